/*
 * Checks the targets made from parametric features such as circles, rectangles, polygons and
 * slots, which come straight from the feature's dimensions and not from sampling an edge. Each
 * shape is first given its frame, start point, first direction and sense of rotation, and then
 * passed to a static generator. The first target is the start, and each later one ends a straight
 * side or an arc.
 */
#include "process/FeatureTargetPoseGenerator.h"

#include "task/EdgeMfgShape.h"
#include "task/FeatureShape.h"
#include "task/MfgShape.h"

#include <BRepBuilderAPI_MakeEdge.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

using namespace vtl::process;
using vtl::task::FeatureShape;

// Takes the shape by value, sets its common data and returns it, so a test can build and place a
// shape in one expression. The start and first direction have to fit the shape's outline and the
// ccw flag, as each caller works them out by hand.
template <typename Shape>
Shape placed(Shape shape, const Pos& start, const Dir& firstDir, bool ccw)
{
    shape.setCommonInfo(Pose(), start, firstDir, ccw);
    return shape;
}

void expectPos(const Pos& p, double x, double y, double z = 0.0)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

TEST(FeatureTargets, CircleCounterClockwiseAndClockwise)
{
    PathGenParams params;
    auto poses = FeatureTargetPoseGenerator::Generate(
        placed(vtl::task::Circle(20), Pos(10, 0, 0), Dir(0, 1, 0), true), params);
    // The size of 20 is a diameter. The circle is made of two half arcs, so there is a start and
    // two arc ends; going counterclockwise from (10, 0), the first half passes (0, 10).
    ASSERT_EQ(poses.size(), 3u);
    EXPECT_EQ(poses[0].moveType, 0);
    expectPos(poses[0].pose.pos, 10, 0);
    EXPECT_EQ(poses[1].moveType, 2);
    expectPos(poses[1].pose.pos, -10, 0);
    expectPos(poses[1].viaPose.pos, 0, 10);
    EXPECT_EQ(poses[2].moveType, 2);
    expectPos(poses[2].pose.pos, 10, 0);
    expectPos(poses[2].viaPose.pos, 0, -10);
    // Travel along the tangent: the movement axis X follows it.
    const Vec3 travel = poses[1].pose.rotation() * Vec3(1, 0, 0);
    EXPECT_NEAR(travel.y, -1, 1e-9);

    // The first direction is turned round together with the flag, so that both describe the same
    // clockwise travel; only the via points change places.
    poses = FeatureTargetPoseGenerator::Generate(placed(vtl::task::Circle(20), Pos(10, 0, 0), Dir(0, -1, 0), false),
                                                 params);
    expectPos(poses[1].viaPose.pos, 0, -10);
    expectPos(poses[2].viaPose.pos, 0, 10);
}

TEST(FeatureTargets, RectanglesSharpAndRounded)
{
    PathGenParams params;
    // A radius of 1e-6 counts as a sharp corner: it gives the same five linear targets as 0,
    // without tiny arcs.
    for (const double radius : {0.0, 1e-6}) {
        const auto poses = FeatureTargetPoseGenerator::Generate(
            placed(vtl::task::Rectangle(40, 20, Dir(1, 0, 0), radius), Pos(-20, -10, 0), Dir(1, 0, 0), true),
            params);
        ASSERT_EQ(poses.size(), 5u);
        expectPos(poses[1].pose.pos, 20, -10);
        expectPos(poses[2].pose.pos, 20, 10);
        expectPos(poses[3].pose.pos, -20, 10);
        expectPos(poses[4].pose.pos, -20, -10);
        for (const auto& p : poses)
            EXPECT_EQ(p.moveType, 0);
    }
    // Rounded: start where the bottom side begins, eight steps alternating side ends and corner arcs.
    const auto rounded = FeatureTargetPoseGenerator::Generate(
        placed(vtl::task::Rectangle(40, 20, Dir(1, 0, 0), 5), Pos(-15, -10, 0), Dir(1, 0, 0), true), params);
    ASSERT_EQ(rounded.size(), 9u);
    expectPos(rounded[1].pose.pos, 15, -10);
    EXPECT_EQ(rounded[2].moveType, 2);
    expectPos(rounded[2].pose.pos, 20, -5);
    // The corner arc has its centre at (15, -5) and radius 5; its via point lies at 45° below the
    // X axis, halfway between (15, -10) and (20, -5).
    expectPos(rounded[2].viaPose.pos, 15 + 5 * std::sqrt(0.5), -5 - 5 * std::sqrt(0.5));
    expectPos(rounded[8].pose.pos, -15, -10);
}

TEST(FeatureTargets, PolygonsAndSlots)
{
    PathGenParams params;
    const auto hexagon = FeatureTargetPoseGenerator::Generate(
        placed(vtl::task::RegularPolygon(6, 10), Pos(10, 0, 0), Dir(-0.5, std::sqrt(3) / 2, 0), true), params);
    ASSERT_EQ(hexagon.size(), 7u);
    // The second argument is the distance from centre to corner. The next corner is at 60°, so x =
    // 10 * cos 60° = 5 and y = 10 * sin 60° = √75.
    expectPos(hexagon[1].pose.pos, 5, std::sqrt(75.0));
    expectPos(hexagon[6].pose.pos, 10, 0);
    EXPECT_THROW(FeatureTargetPoseGenerator::Generate(
                     placed(vtl::task::RegularPolygon(2, 10), Pos(10, 0, 0), Dir(0, 1, 0), true), params),
                 std::invalid_argument);

    // Slot of straight length 20 and diameter 10, started on its lower straight along +X.
    auto slot = FeatureTargetPoseGenerator::Generate(
        placed(vtl::task::Slot(10, 20, Dir(1, 0, 0)), Pos(-10, -5, 0), Dir(1, 0, 0), true), params);
    ASSERT_EQ(slot.size(), 5u);
    const int straightFirst[] = {0, 0, 2, 0, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(slot[i].moveType, straightFirst[i]);
    expectPos(slot[2].pose.pos, 10, 5);
    expectPos(slot[2].viaPose.pos, 15, 0);
    expectPos(slot[4].pose.pos, -10, -5);
    // Started at the far left of the first half circle, going down.
    slot = FeatureTargetPoseGenerator::Generate(
        placed(vtl::task::Slot(10, 20, Dir(1, 0, 0)), Pos(-15, 0, 0), Dir(0, -1, 0), true), params);
    // The start lies in the middle of a half circle, but that arc isn't split: there are still
    // four moves, now beginning with an arc.
    ASSERT_EQ(slot.size(), 5u);
    const int arcFirst[] = {0, 2, 0, 2, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(slot[i].moveType, arcFirst[i]);
}

TEST(FeatureTargets, ShapeListKeepsEmptyPlaces)
{
    auto edge = std::make_shared<vtl::task::EdgeMfgShape>();
    auto circle = std::make_shared<vtl::task::Circle>(20);
    circle->setCommonInfo(Pose(), Pos(10, 0, 0), Dir(0, 1, 0), true);
    edge->setFeatureShape(circle);
    const std::vector<std::shared_ptr<vtl::task::MfgShape>> shapes{
        std::make_shared<vtl::task::PolylineMfgShape>(vtl::task::MfgShape::Plain,
                                                      std::vector<cadcam::ExtPoint>{{0, 0, 0, 0, 0, 1}}, 0u),
        edge};
    const auto lists = FeatureTargetPoseGenerator::Generate(shapes, PathGenParams());
    // Each shape keeps its index in the result. The polyline carries no feature and yields an
    // empty list, so callers can still match lists to shapes by position.
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_TRUE(lists[0].empty());
    EXPECT_EQ(lists[1].size(), 3u);
}

} // namespace
