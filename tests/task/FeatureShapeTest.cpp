/*
 * Checks feature shapes once their values are known: reversing the travel, naming, saving to an
 * element tree and loading back. It then covers the polyline machining shape and the
 * FeatureOperation that carries a feature shape below a process. Most shape tests first give a
 * shape a centre frame, start, first direction and sense through one helper, then compare
 * directions in the tilted plane. The element tests rely on Save writing a feature_shape child
 * under the owner and on Load picking the kind from its type text. The operation tests show stored
 * world geometry being converted to the parent's work object when it is read.
 */
#include "OperationTestSupport.h"

#include "task/FeatureShape.h"
#include "task/FeatureShapeBuilder.h"
#include "task/MfgShape.h"

#include "sdformat/SDF.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>

namespace tasktest {
namespace feature_shape_test {
namespace {

using vtl::rob::DirTemplate;
using vtl::rob::OrientTemplate;
using vtl::rob::PoseTemplate;
using vtl::rob::PosTemplate;
using vtl::rob::RotationTemplate;
using namespace vtl::task;

constexpr double pi = std::numbers::pi;

// A centre frame whose normal is not the world Z axis, so that rotations
// about the wrong axis show.
PoseTemplate<double> tiltedCenter()
{
    const RotationTemplate<double> r(0.4, DirTemplate<double>(1.0, 1.0, 0.0));
    return PoseTemplate<double>(PosTemplate<double>(10.0, 20.0, 30.0), OrientTemplate<double>(r));
}

// The first edge direction of shape turned by angle about its normal.
DirTemplate<double> turned(const FeatureShape& shape, double angle)
{
    // The normal comes from the shape's own centre frame, so a positive angle is counter-clockwise
    // as seen from the side that isCCW() refers to.
    const DirTemplate<double> normal = shape.center().rotation() * DirTemplate<double>(0.0, 0.0, 1.0);
    return RotationTemplate<double>(angle, normal) * shape.firstEdgeDir();
}

void expectDir(const DirTemplate<double>& actual, const DirTemplate<double>& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

// The first edge direction lies in the feature's plane.
DirTemplate<double> inPlane(const PoseTemplate<double>& center)
{
    // The components 0.6 and 0.8 give a unit vector along neither local axis, and the zero z keeps
    // it in the plane.
    return center.rotation() * DirTemplate<double>(0.6, 0.8, 0.0);
}

// Sets the common values and returns the same pointer with its concrete type, so a shape can be
// made and placed in one expression. The start (1, 2, 3) need not lie on the outline; the tests
// only check that it is carried along.
template <typename Shape>
std::shared_ptr<Shape> placed(std::shared_ptr<Shape> shape, bool ccw)
{
    const auto center = tiltedCenter();
    shape->setCommonInfo(center, PosTemplate<double>(1.0, 2.0, 3.0), inPlane(center), ccw);
    return shape;
}

// Reversing keeps the start and makes the first direction point along the other way out of it. On
// a circle, or where a straight side meets an arc smoothly, that is a half turn. At a sharp corner
// it is the interior angle, positive when the shape was counter-clockwise and negative when it was
// clockwise.
TEST(FeatureShapes, ReversalTable)
{
    const DirTemplate<double> along = inPlane(tiltedCenter());
    // The interior angle of a hexagon, 180 - 360 / 6 = 120 degrees. The same formula gives -180
    // degrees for one side and 0 for two.
    const double hexagonTurn = pi - 2.0 * pi / 6.0;
    struct Case
    {
        const char* what;
        std::function<std::shared_ptr<FeatureShape>()> make;
        double angle; // expected turn after the flag has been toggled
    };
    // The two rectangles with tiny radii pin the limit between sharp and rounded: 0.001 still
    // turns by a quarter, 0.0011 already by a half. Each entry holds a maker instead of a shape,
    // because reversing changes the object.
    const Case cases[] = {
        {"circle", [] { return placed(std::make_shared<Circle>(10.0), true); }, pi},
        {"slot", [&] { return placed(std::make_shared<Slot>(6.0, 20.0, along), true); }, pi},
        {"rounded rectangle 0.0011", [&] { return placed(std::make_shared<Rectangle>(40, 20, along, 0.0011), true); },
         pi},
        {"sharp rectangle 0.001, ccw", [&] { return placed(std::make_shared<Rectangle>(40, 20, along, 0.001), true); },
         pi / 2},
        {"sharp rectangle, clockwise",
         [&] { return placed(std::make_shared<Rectangle>(40, 20, along, 0.0), false); }, -pi / 2},
        {"hexagon, ccw", [] { return placed(std::make_shared<RegularPolygon>(6, 5.0), true); }, hexagonTurn},
        {"hexagon, clockwise", [] { return placed(std::make_shared<RegularPolygon>(6, 5.0), false); },
         -hexagonTurn},
        // Fewer sides still give a finite turn: a half turn for one, none for two.
        {"one side, ccw", [] { return placed(std::make_shared<RegularPolygon>(1, 5.0), true); }, -pi},
        {"two sides, clockwise", [] { return placed(std::make_shared<RegularPolygon>(2, 5.0), false); }, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto shape = c.make();
        // These are copies taken before the reversal, since the shape itself is about to change.
        const bool ccw = shape->isCCW();
        const auto start = shape->start();
        const auto firstDir = shape->firstEdgeDir();
        shape->reverseDirection();
        EXPECT_EQ(shape->isCCW(), !ccw);
        // Turned back by the expected angle gives the old direction.
        expectDir(turned(*shape, -c.angle), firstDir);
        EXPECT_EQ(shape->start().x, start.x);
        // The flag is now the opposite one, so the turn has the opposite sign and cancels the
        // first: a hexagon goes +120 and then -120 degrees.
        shape->reverseDirection();
        EXPECT_EQ(shape->isCCW(), ccw);
        expectDir(shape->firstEdgeDir(), firstDir);
        EXPECT_EQ(shape->start().y, start.y);
    }
}

TEST(FeatureShapes, AClockwiseSharpRectangleTurnsByMinusAQuarter)
{
    Rectangle rectangle(40, 20, DirTemplate<double>(1, 0, 0), 0.0);
    rectangle.setIsCCW(false);
    rectangle.reverseDirection();
    EXPECT_TRUE(rectangle.isCCW());
    // About the Z axis, (1, 0, 0) turned by -90 degrees is (0, -1, 0). The full vector is
    // compared, so a turn in the wrong sense would give (0, 1, 0) and fail.
    expectDir(rectangle.firstEdgeDir(), DirTemplate<double>(0, -1, 0));
}

TEST(FeatureShapes, TypeNames)
{
    EXPECT_EQ(Circle(1).getTypeName(), "Circle");
    EXPECT_EQ(Slot(1, 2, {}).getTypeName(), "Slot");
    EXPECT_EQ(Rectangle(1, 2, {}, 0).getTypeName(), "Rectangle");
    EXPECT_EQ(RegularPolygon(3, 1).getTypeName(), "Triangle");
    EXPECT_EQ(RegularPolygon(5, 1).getTypeName(), "Pentagon");
    EXPECT_EQ(RegularPolygon(6, 1).getTypeName(), "Hexagon");
    // Four sides are valid for the shape itself, which can be saved and loaded, yet have no type
    // name. Code that shows names must expect the exception for such a polygon.
    for (unsigned sides : {0u, 4u, 8u})
        EXPECT_THROW(RegularPolygon(sides, 1).getTypeName(), std::logic_error) << sides;
    // Without sides the turn is not a number; nothing changes.
    RegularPolygon degenerate(0, 1);
    EXPECT_THROW(degenerate.reverseDirection(), std::logic_error);
    // A new shape starts counter-clockwise, so a flag that is still true shows that the failed
    // reversal did not toggle it.
    EXPECT_TRUE(degenerate.isCCW());
}

// GoogleTest makes a new fixture object for each test, so a feature_shape written by one test is
// not seen by the next.
class FeatureShapeElements : public ::testing::Test
{
public:
    FeatureShapeElements()
        : root(sdf::SpawnRootElement())
        , owner(root->append("station")->append("operation"))
    {
    }

    // Looks the child up on each call, because tests remove and save it again and a kept pointer
    // could refer to the removed element.
    ElementPtr featureShape() { return owner->get("feature_shape"); }

    // Must stay declared before owner: members are initialised in declaration order, and owner is
    // appended below root.
    ElementPtr root;
    ElementPtr owner;
};

TEST_F(FeatureShapeElements, EachKindSavesAndLoads)
{
    const DirTemplate<double> along = inPlane(tiltedCenter());
    const std::shared_ptr<FeatureShape> shapes[] = {
        placed(std::make_shared<Circle>(12.5), false),
        placed(std::make_shared<Rectangle>(50.0, 20.0, along, 3.0), true),
        placed(std::make_shared<RegularPolygon>(6, 7.5), true),
        placed(std::make_shared<RegularPolygon>(4, 7.5), false),
        placed(std::make_shared<Slot>(8.0, 30.0, along), true),
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(FeatureShape::TypeText(shape->type()));
        // Saving over an existing element keeps values of the previous kind, so the old child goes
        // first. On the first pass there is none, and the removal then has nothing to do.
        owner->remove("feature_shape");
        shape->Save(owner);
        EXPECT_EQ(featureShape()->asString("type"), FeatureShape::TypeText(shape->type()));
        const auto loaded = FeatureShapeBuilder::Load(owner);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->type(), shape->type());
        EXPECT_EQ(loaded->isCCW(), shape->isCCW());
        EXPECT_TRUE(loaded->center().isApprox(shape->center()));
        // The 3 is the z of the start given by placed(). It must survive the round trip exactly,
        // while the centre and the direction are compared with a tolerance.
        EXPECT_EQ(loaded->start().z, 3.0);
        expectDir(loaded->firstEdgeDir(), shape->firstEdgeDir());
        if (auto circle = std::dynamic_pointer_cast<Circle>(loaded))
            EXPECT_EQ(circle->diameter(), 12.5);
        if (auto rectangle = std::dynamic_pointer_cast<Rectangle>(loaded)) {
            EXPECT_EQ(rectangle->longEdge(), 50.0);
            EXPECT_EQ(rectangle->shortEdge(), 20.0);
            EXPECT_EQ(rectangle->cornerRadius(), 3.0);
        }
        if (auto polygon = std::dynamic_pointer_cast<RegularPolygon>(loaded)) {
            // Compared with the saved shape and not with a constant, because the list holds a
            // polygon of six sides and one of four.
            EXPECT_EQ(polygon->sideNum(), std::dynamic_pointer_cast<RegularPolygon>(shape)->sideNum());
            EXPECT_EQ(polygon->sideLength(), 7.5);
        }
        if (auto slot = std::dynamic_pointer_cast<Slot>(loaded)) {
            EXPECT_EQ(slot->diameter(), 8.0);
            EXPECT_EQ(slot->lineLength(), 30.0);
        }
    }
}

TEST_F(FeatureShapeElements, LoadingQuirks)
{
    EXPECT_EQ(FeatureShapeBuilder::Load(nullptr), nullptr);
    // Has to run before the first Save below, while the owner still has no feature_shape child.
    EXPECT_EQ(FeatureShapeBuilder::Load(owner), nullptr);

    // Long and short edges come from the larger and the smaller length; a
    // missing corner radius reads 0 and is not added.
    Rectangle(1, 1, {}, 0).Save(owner);
    // The lengths are stored in the unexpected order, smaller first, to show that loading sorts
    // them.
    featureShape()->set("edge_length1", 20.0);
    featureShape()->set("edge_length2", 50.0);
    featureShape()->remove("corner_radius");
    auto rectangle = std::dynamic_pointer_cast<Rectangle>(FeatureShapeBuilder::Load(owner));
    ASSERT_NE(rectangle, nullptr);
    EXPECT_EQ(rectangle->longEdge(), 50.0);
    EXPECT_EQ(rectangle->shortEdge(), 20.0);
    EXPECT_EQ(rectangle->cornerRadius(), 0.0);
    // Loading must not change the document: the fallback value is returned without being written
    // back.
    EXPECT_FALSE(featureShape()->exists("corner_radius"));

    // Kind texts are exact.
    for (const char* text : {"none", "Circle", ""}) {
        // "Circle" is the display name from getTypeName(), not the stored text, so even a
        // difference in capitals gives null.
        featureShape()->set("type", text);
        EXPECT_EQ(FeatureShapeBuilder::Load(owner), nullptr) << text;
    }

    // A circle saved over a rectangle leaves the rectangle's values.
    owner->remove("feature_shape");
    Rectangle(40, 30, {}, 2).Save(owner);
    Circle(9).Save(owner);
    // Save reuses the existing element and writes only its own values. Leftovers are harmless to
    // loading because the type text decides which values are read.
    EXPECT_EQ(featureShape()->asDouble("edge_length1"), 40.0);
    EXPECT_EQ(featureShape()->asDouble("edge_length2"), 30.0);
    EXPECT_EQ(featureShape()->asDouble("corner_radius"), 2.0);
    auto circle = std::dynamic_pointer_cast<Circle>(FeatureShapeBuilder::Load(owner));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->diameter(), 9.0);

    // A zero first edge direction cannot become a direction.
    featureShape()->set("first_edge_dir", vtl::rob::Vec3Template<double>(0, 0, 0));
    // Here loading throws instead of returning null, so callers have two ways of failure to
    // handle.
    EXPECT_THROW(FeatureShapeBuilder::Load(owner), std::overflow_error);
}

TEST(MfgShapes, APolylineKeepsItsPointsAndIsMachinedWhole)
{
    std::vector<cadcam::ExtPoint> points{{1, 2, 3, 0, 0, 1}, {4, 5, 6, 0, 0, 1}};
    PolylineMfgShape polyline(MfgShape::Welding, points, 42);
    EXPECT_EQ(polyline.getType(), MfgShapeType::Polyline);
    EXPECT_TRUE(polyline.isWeldingPath());
    EXPECT_FALSE(polyline.isLinkPath());
    EXPECT_EQ(polyline.getAnchorId(), 42u);
    EXPECT_TRUE(polyline.getPose().isIdentity());
    EXPECT_EQ(polyline.getExtendedPoints(), points);
    // The getter returns a reference to the stored points, so the push changes the shape itself
    // and the count goes from 2 to 3.
    polyline.getExtendedPoints().push_back({7, 8, 9, 1, 0, 0});
    EXPECT_EQ(polyline.getExtendedPoints().size(), 3u);

    // Going through the base class shows that the override is what counts: a polyline ignores
    // start and end distances, and both stay 0 after being set to 5 and 6.
    MfgShape& shape = polyline;
    shape.setStartDis(5.0);
    shape.setEndDis(6.0);
    EXPECT_EQ(shape.getStartDis(), 0.0);
    EXPECT_EQ(shape.getEndDis(), 0.0);

    // Being const, this also exercises the read-only access to the points, along with the
    // defaults: no welding path, anchor 0 and no points.
    const PolylineMfgShape plain;
    EXPECT_EQ(plain.getType(), MfgShapeType::Polyline);
    EXPECT_FALSE(plain.isWeldingPath());
    EXPECT_EQ(plain.getAnchorId(), 0u);
    EXPECT_TRUE(plain.getExtendedPoints().empty());
}

// Joins GoogleTest's fixture with the shared operation support, which supplies the task and the
// fresh ids from next().
class FeatureOperations : public ::testing::Test, public OperationFixture
{
};

TEST_F(FeatureOperations, BuildLoadAndReplaceTheShape)
{
    ProcessOperation* process = ProcessOperation::Build(next(), task->getId(), "P", 0, 0, nullptr, {}, {}, {});
    auto hexagon = std::make_shared<RegularPolygon>(6, 4.0);
    FeatureOperation* feature = FeatureOperation::Build(0, task->getId(), process->getId(), hexagon, "Hex");
    EXPECT_TRUE(feature->isType(sdf::ObjectType::FeatureOperation));
    // The element sits directly under the task, not under the process. The link to the process is
    // kept by id, which is why the process lists the feature's id among its children.
    EXPECT_EQ(feature->getElement()->parent(), task->getElement());
    EXPECT_EQ(process->getObjChildren(), std::vector<unsigned>{feature->getId()});
    EXPECT_EQ(feature->getSideNum(), 6.0);
    EXPECT_EQ(feature->getType(), FeatureShapeType::RegularPolygon);
    // A try block is used instead of EXPECT_THROW because the message text is checked too. FAIL()
    // returns from the test, so a getter that does not throw is still reported.
    try {
        feature->getDiameter();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Feature shape is not a Circle or Slot, no Diameter available.");
    }

    // Loaded from its element, the shape comes back.
    auto copy = feature->getElement()->clone();
    // The clone needs an id of its own before it joins the same task, otherwise two operations
    // would carry the same one.
    copy->setId(next());
    task->getElement()->append(copy);
    auto* loaded = dynamic_cast<FeatureOperation*>(Operation::Create(copy));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getSideLength(), 4.0);

    // Clearing the shape also deletes its element. Afterwards the getters used here fall back to
    // None and counter-clockwise instead of throwing.
    feature->setFeatureShape(nullptr);
    EXPECT_FALSE(feature->getElement()->exists("feature_shape"));
    EXPECT_FALSE(feature->hasFeatureShape());
    EXPECT_EQ(feature->getType(), FeatureShapeType::None);
    EXPECT_TRUE(feature->isCCW());
    feature->setFeatureShape(std::make_shared<Slot>(12.0, 3.0, DirTemplate<double>()));
    // A slot does have a diameter, unlike the hexagon before it: 12 / 2 = 6.
    EXPECT_EQ(feature->getRadius(), 6.0);
    EXPECT_EQ(feature->getElement()->get("feature_shape")->asString("type"), "slot");
}

TEST_F(FeatureOperations, GeometryIsGivenInTheParentsWorkObject)
{
    vtl::rob::WObjData shifted;
    shifted.uframe = PoseTemplate<double>(PosTemplate<double>(100.0, 0.0, 0.0));
    const unsigned wobjId = vtl::task::WObjDataItem::Build(task, next(), shifted, "wobj1", 0)->getId();
    vtl::process::PathGenParams pathGen;
    // The feature names no work object itself; it gets this one through its parent process.
    pathGen.workobject = wobjId;
    ProcessOperation* process = ProcessOperation::Build(next(), task->getId(), "P", 0, 0, nullptr, pathGen, {}, {});
    auto circle = std::make_shared<Circle>(10.0);
    circle->setCommonInfo({}, PosTemplate<double>(150.0, 20.0, 0.0), DirTemplate<double>(0, 1, 0), true);
    FeatureOperation* feature = FeatureOperation::Build(0, task->getId(), process->getId(), circle, "C");

    // The stored world start is taken into the frame at x = 100: 150 - 100 = 50, with y unchanged.
    // The centre at the world origin becomes -100 in the same way, and the direction is untouched
    // because the frame is only shifted.
    const auto start = feature->getStart();
    EXPECT_NEAR(start.x, 50.0, 1e-9);
    EXPECT_NEAR(start.y, 20.0, 1e-9);
    expectDir(feature->getFirstEdgeDir(), DirTemplate<double>(0, 1, 0));
    EXPECT_NEAR(feature->getCenter().pos.x, -100.0, 1e-9);

    // At the top level the stored world values come back unchanged.
    FeatureOperation* top = FeatureOperation::Build(0, task->getId(), 0, circle, "Top");
    // A parent id of 0 means there is no process and so no work object to convert into. The same
    // circle now gives its start as 150 again, so the earlier reads did not alter the stored
    // values.
    EXPECT_TRUE(top->getWobjWorldPose().isIdentity());
    EXPECT_EQ(top->getStart().x, 150.0);
    EXPECT_EQ(top->getElement()->asUInt("parent"), 0u);
}

} // namespace
} // namespace feature_shape_test
} // namespace tasktest
