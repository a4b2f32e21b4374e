/*
 * Checks that a modified copy of a feature shape gets the right start point, first edge direction
 * and dimensions. The shapes are placed on a tilted centre frame, and expected points are written
 * as offsets from its centre along two axes in the plane, so the numbers read like a flat drawing.
 * A parameter left unset keeps the old value, and the source shape must stay as it was. The tests
 * cover resizing, moving or turning the centre, reversing the travel direction, and input that
 * cannot be built.
 */
#include "task/FeatureShape.h"
#include "task/FeatureShapeBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace tasktest {
namespace feature_shape_modification_test {
namespace {

using vtl::rob::DirTemplate;
using vtl::rob::OrientTemplate;
using vtl::rob::PoseTemplate;
using vtl::rob::PosTemplate;
using vtl::rob::RotationTemplate;
using vtl::rob::Vec3Template;
using namespace vtl::task;

constexpr double pi = std::numbers::pi;

// A centre frame whose axes are not the world's, so that a mix-up of X, W
// and the normal shows.
const PoseTemplate<double> tilted(PosTemplate<double>(10, 20, 30),
                                  OrientTemplate<double>(RotationTemplate<double>(0.7, DirTemplate<double>(1, 2, 3))));

Vec3Template<double> X(const PoseTemplate<double>& pose)
{
    return pose.rotation() * Vec3Template<double>(1, 0, 0);
}

// X cross the normal, which is the frame's negative y axis: (1, 0, 0) x (0, 0, 1) = (0, -1, 0). An
// offset of -10 along W therefore lies at local y = +10.
Vec3Template<double> W(const PoseTemplate<double>& pose)
{
    return X(pose).cross(pose.rotation() * Vec3Template<double>(0, 0, 1));
}

DirTemplate<double> normalOf(const PoseTemplate<double>& pose)
{
    return pose.rotation() * DirTemplate<double>(0, 0, 1);
}

void expectNear(const Vec3Template<double>& actual, const Vec3Template<double>& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

void expectPos(const PosTemplate<double>& actual, const PosTemplate<double>& expected)
{
    expectNear(actual.toVec3(), expected.toVec3());
}

// Writes the placement into the shape that was passed in and returns the same pointer, so each
// call should get a fresh shape. Unless told otherwise the shape runs counter-clockwise on the
// tilted frame.
std::shared_ptr<FeatureShape> placed(std::shared_ptr<FeatureShape> shape, const PosTemplate<double>& start,
                                     const DirTemplate<double>& direction, bool ccw = true,
                                     const PoseTemplate<double>& center = tilted)
{
    shape->setCommonInfo(center, start, direction, ccw);
    return shape;
}

// Starts on a corner: half the long edge, 20, along X and half the short edge, 10, against W.
std::shared_ptr<FeatureShape> sharpRectangle()
{
    const DirTemplate<double> along(X(tilted));
    return placed(std::make_shared<Rectangle>(40, 20, along, 0.0), tilted.pos + X(tilted) * 20.0 - W(tilted) * 10.0,
                  along);
}

// Starts where the straight part of a long side meets the corner arc: 20 - 5 = 15 along X. The
// direction serves both as the rectangle's own and as the first edge direction.
std::shared_ptr<FeatureShape> roundedRectangle(const DirTemplate<double>& direction)
{
    return placed(std::make_shared<Rectangle>(40, 20, direction, 5.0),
                  tilted.pos + X(tilted) * 15.0 - W(tilted) * 10.0, direction);
}

TEST(FeatureShapeModification, Table)
{
    const PosTemplate<double> c = tilted.pos;
    const Vec3Template<double> x = X(tilted);
    const Vec3Template<double> w = W(tilted);
    const DirTemplate<double> alongX(x);
    const DirTemplate<double> alongW(w);
    const DirTemplate<double> normal = normalOf(tilted);

    struct Case
    {
        const char* what;
        // A function, so that each case builds its own shape when its turn comes.
        std::function<std::shared_ptr<FeatureShape>()> make;
        FeatureShapeParams params;
        PosTemplate<double> start;
        DirTemplate<double> direction;
    };
    // Only the fields set here change; the others keep the value of the source shape.
    FeatureShapeParams diameter20;
    diameter20.diameter = 20;
    FeatureShapeParams sixtyByThirty;
    sixtyByThirty.longEdge = 60;
    sixtyByThirty.shortEdge = 30;
    FeatureShapeParams side12;
    side12.sideLength = 12;
    // None of these three is a dimension of a circle, so they must have no effect on one.
    FeatureShapeParams foreign;
    foreign.lineLength = 99;
    foreign.longEdge = 99;
    foreign.sideLength = 99;
    FeatureShapeParams slotValues;
    slotValues.diameter = 8;
    slotValues.lineLength = 50;

    // The start keeps its role on the resized contour. A circle's start moves from 5 to 10 from
    // the centre. A sharp corner goes to half the new edges, 30 and 15. On the rounded rectangle
    // the leaving direction picks the side: along X the start is at 30 - 5 = 25 and 15, along W at
    // 30 and 15 - 5 = 10. The hexagon's start is a vertex, as far out as a side is long, so 5
    // becomes 12. The slot's start goes to 50 / 2 = 25 and 8 / 2 = 4.
    const Case cases[] = {
        {"circle, nothing changed", [&] { return placed(std::make_shared<Circle>(10), c + x * 5.0, alongW); }, {},
         c + x * 5.0, alongW},
        {"circle diameter 20",
         [&] { return placed(std::make_shared<Circle>(10), c + x * 5.0, alongW); }, diameter20, c + x * 10.0,
         alongW},
        {"circle ignores foreign values",
         [&] { return placed(std::make_shared<Circle>(10), c + x * 5.0, alongW); }, foreign, c + x * 5.0, alongW},
        {"sharp rectangle 60 x 30", sharpRectangle, sixtyByThirty, c + x * 30.0 - w * 15.0, alongX},
        {"rounded rectangle leaving along X", [&] { return roundedRectangle(alongX); }, sixtyByThirty,
         c + x * 25.0 - w * 15.0, alongX},
        {"rounded rectangle leaving along W", [&] { return roundedRectangle(alongW); }, sixtyByThirty,
         c + x * 30.0 - w * 10.0, alongW},
        {"hexagon side 12",
         [&] { return placed(std::make_shared<RegularPolygon>(6, 5), c + w * 5.0, alongX); }, side12, c + w * 12.0,
         alongX},
        {"slot",
         [&] { return placed(std::make_shared<Slot>(10, 30, alongX), c - x * 15.0 + w * 5.0, alongX, false); },
         slotValues, c - x * 25.0 + w * 4.0, alongX},
    };
    for (const Case& kase : cases) {
        SCOPED_TRACE(kase.what);
        const auto old = kase.make();
        // Copied before the build, so that a change to the source shape would show at the end.
        const PosTemplate<double> oldStart = old->start();
        const auto made = FeatureShapeBuilder::BuildModified(old, kase.params);
        ASSERT_NE(made, nullptr);
        // Even with nothing to change the result is a new object, not the source handed back.
        ASSERT_NE(made, old);
        EXPECT_EQ(made->type(), old->type());
        expectPos(made->start(), kase.start);
        expectNear(made->firstEdgeDir(), kase.direction);
        EXPECT_EQ(made->isCCW(), old->isCCW());
        EXPECT_TRUE(made->center().isApprox(old->center()));
        expectNear(normalOf(made->center()), normal);
        expectPos(old->start(), oldStart); // the old shape stays
    }
}

TEST(FeatureShapeModification, DimensionsAndUntouchedValues)
{
    // Sets six dimensions at once. Each shape must take its own and pass over the rest, so one set
    // of parameters serves all four.
    FeatureShapeParams all;
    all.diameter = 7;
    all.longEdge = 50;
    all.shortEdge = 25;
    all.cornerRadius = 2;
    all.sideLength = 9;
    all.lineLength = 33;
    const DirTemplate<double> along(X(tilted));

    const auto circle = std::dynamic_pointer_cast<Circle>(FeatureShapeBuilder::BuildModified(
        placed(std::make_shared<Circle>(10), tilted.pos + X(tilted) * 5.0, along), all));
    // The cast gives null if the result is of another shape type, so this guards the reads below.
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->diameter(), 7);

    const auto rectangle =
        std::dynamic_pointer_cast<Rectangle>(FeatureShapeBuilder::BuildModified(sharpRectangle(), all));
    ASSERT_NE(rectangle, nullptr);
    EXPECT_EQ(rectangle->longEdge(), 50);
    EXPECT_EQ(rectangle->shortEdge(), 25);
    EXPECT_EQ(rectangle->cornerRadius(), 2);

    const auto hexagon = std::dynamic_pointer_cast<RegularPolygon>(FeatureShapeBuilder::BuildModified(
        placed(std::make_shared<RegularPolygon>(6, 5), tilted.pos + X(tilted) * 5.0, along), all));
    ASSERT_NE(hexagon, nullptr);
    // No parameter above sets the number of sides, so it must carry over.
    EXPECT_EQ(hexagon->sideNum(), 6u);
    EXPECT_EQ(hexagon->sideLength(), 9);

    const auto slot = std::dynamic_pointer_cast<Slot>(FeatureShapeBuilder::BuildModified(
        placed(std::make_shared<Slot>(10, 30, along), tilted.pos - X(tilted) * 15.0 + W(tilted) * 5.0, along), all));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->diameter(), 7);
    EXPECT_EQ(slot->lineLength(), 33);

    // Unchanged: every value equal.
    const auto same = std::dynamic_pointer_cast<Rectangle>(FeatureShapeBuilder::BuildModified(sharpRectangle(), {}));
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->longEdge(), 40);
    EXPECT_EQ(same->shortEdge(), 20);
    EXPECT_EQ(same->cornerRadius(), 0);
}

TEST(FeatureShapeModification, MovingAndTurningTheCentre)
{
    const DirTemplate<double> along(X(tilted));
    const auto rectangle = sharpRectangle();

    FeatureShapeParams moved;
    // Same orientation, new position: the start moves by the same 100 in world x and the direction
    // stays.
    moved.center = PoseTemplate<double>(tilted.pos + Vec3Template<double>(100, 0, 0), tilted.orient);
    const auto shifted = FeatureShapeBuilder::BuildModified(rectangle, moved);
    expectPos(shifted->start(), rectangle->start() + Vec3Template<double>(100, 0, 0));
    expectNear(shifted->firstEdgeDir(), rectangle->firstEdgeDir());

    // A quarter turn about the normal turns the start offset and the first
    // edge direction with it.
    const RotationTemplate<double> quarter(pi / 2, normalOf(tilted));
    FeatureShapeParams turned;
    // The quarter turn stands on the left, so it acts in world axes on the already tilted frame.
    // The position stays, so the shape turns about its own centre.
    turned.center = PoseTemplate<double>(tilted.pos, OrientTemplate<double>(quarter * tilted.rotation()));
    const auto circle =
        placed(std::make_shared<Circle>(10), tilted.pos + X(tilted) * 5.0, DirTemplate<double>(W(tilted)));
    for (const auto& shape : {rectangle, circle}) {
        const auto made = FeatureShapeBuilder::BuildModified(shape, turned);
        // Only the offset from the centre is turned; turning the whole position would swing the
        // shape about the world origin.
        expectPos(made->start(), tilted.pos + quarter * (shape->start() - tilted.pos));
        expectNear(made->firstEdgeDir(), quarter * shape->firstEdgeDir());
    }
}

TEST(FeatureShapeModification, ChangingTheDirection)
{
    FeatureShapeParams clockwise;
    clockwise.isCCW = false;
    FeatureShapeParams counterClockwise;
    counterClockwise.isCCW = true;
    const DirTemplate<double> normal = normalOf(tilted);

    const auto sharp = sharpRectangle();
    // From a corner, travelling the other way means leaving along the other side, so the direction
    // turns by the inner angle of 90 degrees while the start stays. Switching back must undo the
    // turn exactly once.
    const auto reversed = FeatureShapeBuilder::BuildModified(sharp, clockwise);
    EXPECT_FALSE(reversed->isCCW());
    expectNear(reversed->firstEdgeDir(), RotationTemplate<double>(pi / 2, normal) * sharp->firstEdgeDir());
    expectPos(reversed->start(), sharp->start());
    const auto back = FeatureShapeBuilder::BuildModified(reversed, counterClockwise);
    EXPECT_TRUE(back->isCCW());
    expectNear(back->firstEdgeDir(), sharp->firstEdgeDir());

    // The inner angle of a regular polygon, pi - 2 pi / n. For six sides that is 120 degrees; for
    // two sides it is 0, as both lie on the same line.
    const double hexagonTurn = pi - 2 * pi / 6;
    struct Case
    {
        const char* what;
        std::shared_ptr<FeatureShape> shape;
        double angle;
    };
    const DirTemplate<double> along(X(tilted));
    // At a start within a smooth stretch, as on the circle, the rounded rectangle and the slot,
    // reversing means a half turn. Only the regular polygons start on a corner and need their
    // inner angle.
    const Case cases[] = {
        {"circle",
         placed(std::make_shared<Circle>(10), tilted.pos + X(tilted) * 5.0, DirTemplate<double>(W(tilted))), pi},
        {"rounded rectangle", roundedRectangle(along), pi},
        {"slot",
         placed(std::make_shared<Slot>(10, 30, along), tilted.pos - X(tilted) * 15.0 + W(tilted) * 5.0, along), pi},
        {"hexagon", placed(std::make_shared<RegularPolygon>(6, 5), tilted.pos + X(tilted) * 5.0, along), hexagonTurn},
        {"two sides", placed(std::make_shared<RegularPolygon>(2, 5), tilted.pos + X(tilted) * 2.5, along), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto made = FeatureShapeBuilder::BuildModified(c.shape, clockwise);
        EXPECT_FALSE(made->isCCW());
        expectNear(made->firstEdgeDir(), RotationTemplate<double>(c.angle, normal) * c.shape->firstEdgeDir());
        // The same flag turns nothing.
        expectNear(FeatureShapeBuilder::BuildModified(c.shape, counterClockwise)->firstEdgeDir(),
                   c.shape->firstEdgeDir());
    }
}

TEST(FeatureShapeModification, Failures)
{
    EXPECT_EQ(FeatureShapeBuilder::BuildModified(nullptr, {}), nullptr);
    // The start lies on the centre, so its offset has no direction to scale, and even a build
    // without changes fails.
    const auto centred = placed(std::make_shared<Circle>(10), tilted.pos, DirTemplate<double>(X(tilted)));
    try {
        FeatureShapeBuilder::BuildModified(centred, {});
        FAIL() << "no error";
    } catch (const std::overflow_error& e) {
        EXPECT_STREQ(e.what(), "0-length vector cannot be normalized.");
    }
    // Without sides, or with one, the circumradius divides by a sine of 0.
    for (const unsigned sides : {0u, 1u}) {
        const auto degenerate = placed(std::make_shared<RegularPolygon>(sides, 5), tilted.pos + X(tilted) * 5.0,
                                       DirTemplate<double>(X(tilted)));
        // EXPECT_THROW also accepts types derived from std::logic_error; the side count names the
        // failing run.
        EXPECT_THROW(FeatureShapeBuilder::BuildModified(degenerate, {}), std::logic_error) << sides;
    }
    // Two sides lie half a side from the centre.
    FeatureShapeParams side12;
    side12.sideLength = 12;
    // The circumradius is side / (2 sin(pi / 2)), which is half the side: 2.5 for the side of 5
    // and 6 for the side of 12.
    const auto twoSided = FeatureShapeBuilder::BuildModified(
        placed(std::make_shared<RegularPolygon>(2, 5), tilted.pos + X(tilted) * 2.5, DirTemplate<double>(X(tilted))),
        side12);
    ASSERT_TRUE(twoSided);
    expectPos(twoSided->start(), tilted.pos + X(tilted) * 6.0);
}

} // namespace
} // namespace feature_shape_modification_test
} // namespace tasktest
