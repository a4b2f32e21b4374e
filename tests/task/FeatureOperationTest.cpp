/*
 * Checks how a feature operation reports the dimensions and the placement of its shape. Shapes are
 * given in world coordinates, while start, centre and first edge direction are read back relative
 * to a work object. That work object is not set on the feature itself: it is found through the
 * process operation the feature belongs to, so the placement tests build a process first.
 * Dimension reads need no process.
 */
#include "OperationTestSupport.h"

#include "task/FeatureOperation.h"
#include "task/FeatureShape.h"
#include "task/WObjDataItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>

namespace tasktest {
namespace {

using vtl::rob::DirTemplate;
using vtl::rob::OrientTemplate;
using vtl::rob::PoseTemplate;
using vtl::rob::PosTemplate;
using vtl::rob::RotationTemplate;
using namespace vtl::task;

class FeatureOperationGeometry : public ::testing::Test, public OperationFixture
{
public:
    // The work object id goes into the path parameters of a new process, and the feature is tied
    // to that process by its id. The shape may be null, and the id is not checked here, so a test
    // can pass one that does not exist.
    FeatureOperation* underProcess(unsigned workobject, std::shared_ptr<FeatureShape> shape)
    {
        vtl::process::PathGenParams pathGen;
        pathGen.workobject = workobject;
        ProcessOperation* process =
            ProcessOperation::Build(next(), task->getId(), "P", 0, 0, nullptr, pathGen, {}, {});
        return FeatureOperation::Build(0, task->getId(), process->getId(), std::move(shape), "F");
    }
};

TEST_F(FeatureOperationGeometry, DimensionMessages)
{
    const DirTemplate<double> along(1, 0, 0);
    // Shared by getDiameter and getRadius, so a failed radius read also speaks of the diameter.
    const std::string diameter = "Feature shape is not a Circle or Slot, no Diameter available.";
    const std::string longEdge = "Feature shape is not a Rectangle, no LongEdge available.";
    const std::string shortEdge = "Feature shape is not a Rectangle, no ShortEdge available.";
    const std::string cornerRadius = "Feature shape is not a Rectangle, no CornerRadius available.";
    const std::string sideLength = "Feature shape is not a RegularPolygon, no SideLength available.";
    const std::string sideNum = "Feature shape is not a RegularPolygon, no SideNum available.";
    const std::string lineLength = "Feature shape is not a Slot, no LineLength available.";

    using Accessor = double (FeatureOperation::*)() const;
    // Points to the local strings above, which outlive the table.
    struct Read
    {
        Accessor accessor;
        const std::string* message;
    };
    const Read diameterRead{&FeatureOperation::getDiameter, &diameter};
    const Read radiusRead{&FeatureOperation::getRadius, &diameter};
    const Read longRead{&FeatureOperation::getLongEdge, &longEdge};
    const Read shortRead{&FeatureOperation::getShortEdge, &shortEdge};
    const Read cornerRead{&FeatureOperation::getCornerRadius, &cornerRadius};
    const Read sideLengthRead{&FeatureOperation::getSideLength, &sideLength};
    const Read sideNumRead{&FeatureOperation::getSideNum, &sideNum};
    const Read lineRead{&FeatureOperation::getLineLength, &lineLength};
    // The order here fixes the meaning of the columns in Case::values; a new accessor needs a
    // value in every case.
    const Read all[] = {diameterRead,   radiusRead,  longRead, shortRead, cornerRead,
                        sideLengthRead, sideNumRead, lineRead};

    struct Case
    {
        const char* what;
        std::shared_ptr<FeatureShape> shape;
        // The value of every accessor in the order of `all`; NaN: throws.
        double values[8];
    };
    // NaN marks a value that must not exist. It compares unequal even to itself, so the loop has
    // to ask std::isnan instead of comparing.
    constexpr double no = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"circle", std::make_shared<Circle>(10), {10, 5, no, no, no, no, no, no}},
        {"rectangle", std::make_shared<Rectangle>(40, 20, along, 3), {no, no, 40, 20, 3, no, no, no}},
        {"hexagon", std::make_shared<RegularPolygon>(6, 4), {no, no, no, no, no, 4, 6.0, no}},
        {"slot", std::make_shared<Slot>(12, 30, along), {12, 6, no, no, no, no, no, 30}},
        {"no shape", nullptr, {no, no, no, no, no, no, no, no}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The third argument would be the process id; 0 will do, because the dimensions come from
        // the shape alone.
        FeatureOperation* feature = FeatureOperation::Build(0, task->getId(), 0, c.shape, c.what);
        for (std::size_t i = 0; i < std::size(all); ++i) {
            SCOPED_TRACE(i);
            if (!std::isnan(c.values[i])) {
                EXPECT_EQ((feature->*all[i].accessor)(), c.values[i]);
                continue;
            }
            // Written out instead of EXPECT_THROW because the text of the error is compared too.
            // ADD_FAILURE lets the loop go on to the remaining accessors.
            try {
                (feature->*all[i].accessor)();
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(e.what(), *all[i].message);
            }
        }
    }
}

// The getters for the placement do not throw without a shape, unlike those for the dimensions:
// they fall back to an identity centre, a start at the origin, the x direction and
// counter-clockwise.
TEST_F(FeatureOperationGeometry, WithoutAShape)
{
    FeatureOperation* feature = underProcess(0, nullptr);
    EXPECT_FALSE(feature->getElement()->exists("feature_shape"));
    EXPECT_FALSE(feature->hasFeatureShape());
    EXPECT_EQ(feature->getType(), FeatureShapeType::None);
    EXPECT_TRUE(feature->isCCW());
    EXPECT_TRUE(feature->getCenter().isIdentity());
    EXPECT_EQ(feature->getStart().toVec3().length(), 0.0);
    EXPECT_EQ(feature->getFirstEdgeDir().x, 1.0);
}

TEST_F(FeatureOperationGeometry, TranslatedWorkObject)
{
    vtl::rob::WObjData shifted;
    shifted.uframe = PoseTemplate<double>(PosTemplate<double>(100.0, 0.0, 0.0));
    const unsigned wobj = WObjDataItem::Build(task, next(), shifted, "wobj_shifted", 0)->getId();

    const DirTemplate<double> along(0.6, 0.8, 0.0);
    auto rectangle = std::make_shared<Rectangle>(40, 20, along, 0);
    const RotationTemplate<double> turn(0.3, DirTemplate<double>(0, 0, 1));
    const PoseTemplate<double> center(PosTemplate<double>(130, 10, 0), OrientTemplate<double>(turn));
    // With the work object at x = 100, the world start (150, 20, 0) must read back as (50, 20, 0)
    // and the centre (130, 10, 0) as (30, 10, 0).
    rectangle->setCommonInfo(center, PosTemplate<double>(150, 20, 0), along, false);
    FeatureOperation* feature = underProcess(wobj, rectangle);

    EXPECT_TRUE(feature->getWobjWorldPose().isApprox(PoseTemplate<double>(PosTemplate<double>(100, 0, 0))));
    const auto start = feature->getStart();
    EXPECT_NEAR(start.x, 50.0, 1e-9);
    EXPECT_NEAR(start.y, 20.0, 1e-9);
    EXPECT_NEAR(start.z, 0.0, 1e-9);
    const auto direction = feature->getFirstEdgeDir();
    // A shift moves positions only, so the direction and the turn of 0.3 stay as given.
    EXPECT_NEAR(direction.x, 0.6, 1e-12);
    EXPECT_NEAR(direction.y, 0.8, 1e-12);
    const auto local = feature->getCenter();
    EXPECT_NEAR(local.pos.x, 30.0, 1e-9);
    EXPECT_NEAR(local.pos.y, 10.0, 1e-9);
    EXPECT_TRUE(local.rotation().isApprox(center.rotation()));
    EXPECT_FALSE(feature->isCCW());
}

TEST_F(FeatureOperationGeometry, WorkObjectsThatGiveTheWorld)
{
    auto circle = std::make_shared<Circle>(10);
    // The start lies 5 from the centre, which fits the diameter of 10. All three features below
    // share this one shape.
    circle->setCommonInfo(PoseTemplate<double>(PosTemplate<double>(1, 2, 3)), PosTemplate<double>(6, 2, 3),
                          DirTemplate<double>(0, 1, 0), true);

    // The default work object 0 is the world.
    FeatureOperation* unset = underProcess(0, circle);
    EXPECT_TRUE(unset->getWobjWorldPose().isIdentity());
    EXPECT_EQ(unset->getStart().x, 6.0);
    EXPECT_EQ(unset->getCenter().pos.z, 3.0);

    // An object of another kind: the world too.
    FeatureOperation* notWobj = underProcess(tool0, circle);
    EXPECT_TRUE(notWobj->getWobjWorldPose().isIdentity());

    // An id nobody holds is an error of the registry.
    FeatureOperation* dangling = underProcess(next() + 1000, circle);
    // Building the feature succeeded; the missing id shows only when the pose is looked up.
    EXPECT_THROW(dangling->getWobjWorldPose(), std::out_of_range);
}

} // namespace
} // namespace tasktest
