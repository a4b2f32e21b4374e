// Rectangle volumes, lasso classification and the parallel loop of point
// selection, on a camera snapshot made by hand.
#include "selection/CameraSnapshot.h"
#include "selection/LassoSelector.h"
#include "selection/ParallelFor.h"
#include "selection/PlaneBoundedVolume.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace {

using namespace vtl::selection;
using vtl::visual::Box;
using Pos = vtl::rob::PosTemplate<float>;
using Pose = vtl::rob::PoseTemplate<float>;

// At the origin looking down -z, 800 x 600 pixels.
CameraSnapshot camera() { return CameraSnapshot::Perspective(Pose(), 1.0f, 800, 600); }

TEST(SelectionVolume, CornerOrderGivesOneVolume)
{
    // a, b and c name the same two opposite corners with both axes swapped or just x. The
    // comparison is exact and index by index, so the walls must come out in the same sequence with
    // the same bits, not merely close.
    const CameraSnapshot cam = camera();
    const PlaneBoundedVolume a(cam, 100, 50, 300, 250), b(cam, 300, 250, 100, 50), c(cam, 300, 50, 100, 250);
    ASSERT_EQ(a.planes.size(), 4u);
    for (const PlaneBoundedVolume* other : {&b, &c}) {
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(a.planes[i].normal.x, other->planes[i].normal.x);
            EXPECT_EQ(a.planes[i].normal.y, other->planes[i].normal.y);
            EXPECT_EQ(a.planes[i].normal.z, other->planes[i].normal.z);
            EXPECT_EQ(a.planes[i].d, other->planes[i].d);
        }
    }
}

TEST(SelectionVolume, BoxesAreInsidePartialOrOutside)
{
    // The walls are at x = 266.7 and 533.3 and y = 200 and 400 pixels. Near z = -100 a box of
    // half-width 5 fits between them, one reaching to x = 500 crosses the right wall, and one
    // starting at x = 300 is wholly past it.
    const CameraSnapshot cam = camera();
    // The middle third of the view.
    const PlaneBoundedVolume volume(cam, 800.0f / 3, 200, 1600.0f / 3, 400);
    using I = PlaneBoundedVolume::Intersection;
    struct Case
    {
        Box box;
        I expected;
        const char* what;
    };
    for (const Case& c : {Case{Box(-5, -5, -105, 5, 5, -95), I::Inside, "small box on the view axis"},
                          Case{Box(-5, -5, -105, 500, 5, -95), I::Partial, "cut by the right wall"},
                          Case{Box(300, -5, -105, 400, 5, -95), I::Outside, "beside the volume"},
                          Case{Box(-5, -5, 95, 5, 5, 105), I::Outside, "behind the camera"}})
        EXPECT_EQ(volume.intersects(c.box), c.expected) << c.what;
    // The volume has four walls and no separate near plane, so a point behind the eye has to be
    // turned away by the walls themselves.
    EXPECT_TRUE(volume.contains(Pos(0, 0, -50)));
    EXPECT_FALSE(volume.contains(Pos(0, 0, 50))) << "behind the eye";
}

TEST(SelectionVolume, PointOnAWallIsInside)
{
    // The normal follows the order of the points: (1, 0, 0) x (0, 1, 0) is +z, so z = 1 is the
    // positive side. A volume counts the positive side of a wall as outside, and swapping two
    // points would turn the wall round.
    const Plane floor(Pos(0, 0, 0), Pos(1, 0, 0), Pos(0, 1, 0));
    EXPECT_EQ(floor.side(Pos(5, 7, 0)), Plane::Side::Both);
    EXPECT_EQ(floor.side(Pos(5, 7, 1)), Plane::Side::Positive);
    // Built just to have a volume; its own walls are replaced by two whose positions are exact in
    // floats.
    PlaneBoundedVolume volume(camera(), 0, 0, 800, 600);
    volume.planes.clear();
    volume.planes.push_back(floor);
    volume.planes.emplace_back(Pos(0, 0, 0), Pos(0, 1, 0), Pos(0, 0, 1)); // x = 0, outside toward +x
    EXPECT_TRUE(volume.contains(Pos(0, 3, 0))) << "on both walls";
    EXPECT_TRUE(volume.contains(Pos(-1, 3, -1)));
    // Below the floor but past x = 0: one wall is enough to exclude a point.
    EXPECT_FALSE(volume.contains(Pos(1, 3, -1)));
}

TEST(SelectionLasso, SegmentsCrossAtEndPointsButNeverWhenParallel)
{
    EXPECT_TRUE(LassoSelector::SegmentsIntersect(0, 0, 2, 2, 0, 2, 2, 0)) << "an X";
    // The meeting point is the end of the first segment and the start of the second, so both ends
    // count as part of a segment.
    EXPECT_TRUE(LassoSelector::SegmentsIntersect(0, 0, 1, 0, 1, 0, 1, 1)) << "touching at an end point";
    EXPECT_FALSE(LassoSelector::SegmentsIntersect(0, 0, 2, 0, 0, 1, 2, 1)) << "parallel";
    EXPECT_FALSE(LassoSelector::SegmentsIntersect(0, 0, 2, 0, 1, 0, 3, 0)) << "collinear overlapping";
    // The lines meet at (2, 0), but the first segment stops at x = 1.
    EXPECT_FALSE(LassoSelector::SegmentsIntersect(0, 0, 1, 0, 2, -1, 2, 1)) << "apart";
}

TEST(SelectionLasso, RectanglesAreClassifiedAgainstThePolygon)
{
    const CameraSnapshot cam = camera();
    // Pixels to NDC: x = 2 px / 800 - 1, y = 1 - 2 py / 600.
    auto lasso = [&](std::initializer_list<std::pair<float, float>> pixels) {
        std::vector<Pos> points;
        for (const auto& [x, y] : pixels)
            points.emplace_back(x, y, 0);
        return LassoSelector(cam, points);
    };
    using C = LassoSelector::Coverage;
    // In pixels the square is x 300 to 500 and y 225 to 375, for example 2 x 300 / 800 - 1 =
    // -0.25.
    const NdcRect square{-0.25f, -0.25f, 0.25f, 0.25f};

    const auto big = lasso({{0, 0}, {800, 0}, {800, 600}, {0, 600}});
    EXPECT_EQ(big.classifyRect(square), C::Covered);
    // A concave notch from the top edge reaching into the square: every
    // corner is still inside, but the lasso cuts the square.
    const auto notched = lasso({{0, 0}, {380, 0}, {400, 300}, {420, 0}, {800, 0}, {800, 600}, {0, 600}});
    EXPECT_TRUE(notched.contains(-0.2f, 0.2f) && notched.contains(0.2f, 0.2f));
    // The notch's tip at pixel (400, 300) is NDC (0, 0), the centre of the square. Testing corners
    // alone would answer Covered, so the lasso's edges must be tested against the rectangle's
    // sides too.
    EXPECT_EQ(notched.classifyRect(square), C::Overlap);
    // Wholly inside the square: no corner inside the lasso.
    const auto small = lasso({{390, 290}, {410, 290}, {410, 310}, {390, 310}});
    // The lasso spans about 0.025 by 0.033 either side of the centre, so no edges cross and no
    // corner of the square is inside. Only looking for lasso points within the rectangle tells
    // this from Disjoint.
    EXPECT_EQ(small.classifyRect(square), C::Overlap);
    const auto away = lasso({{0, 0}, {50, 0}, {50, 50}, {0, 50}});
    EXPECT_EQ(away.classifyRect(square), C::Disjoint);
    // The line runs from NDC (-1, 1) to (1, -1) and meets the square at two opposite corners.
    EXPECT_EQ(lasso({{0, 0}, {800, 600}}).classifyRect(square), C::Overlap) << "two points still cross";
    EXPECT_FALSE(lasso({{0, 0}, {800, 600}}).contains(0, 0)) << "fewer than three points hold nothing";
}

TEST(SelectionLasso, BoxAtOrBehindTheEyeIsTestedPointByPoint)
{
    const CameraSnapshot cam = camera();
    const LassoSelector whole(cam, {{0, 0, 0}, {800, 0, 0}, {800, 600, 0}, {0, 600, 0}});
    using C = LassoSelector::Coverage;
    EXPECT_EQ(whole.classifyBox(Box(-1, -1, -101, 1, 1, -99), Pose()), C::Covered);
    // Overlap here means undecided: corners at or behind the eye have no usable projection, so the
    // answer is neither Covered nor Disjoint even though the lasso spans the whole view.
    EXPECT_EQ(whole.classifyBox(Box(-1, -1, -1, 1, 1, 1), Pose()), C::Overlap) << "around the eye";
    EXPECT_EQ(whole.classifyBox(Box(-1, -1, 99, 1, 1, 101), Pose()), C::Overlap) << "behind the eye";
    // A default-built box has no extent to classify, and it throws instead of passing as one of
    // the coverages.
    EXPECT_THROW(whole.classifyBox(Box(), Pose()), std::logic_error);
}

TEST(SelectionParallel, EveryIndexRunsOnceAndAFailureReachesTheCaller)
{
    std::vector<std::atomic<int>> runs(10000);
    // The counters are read straight after the call, so it must not return before each index has
    // run.
    ParallelFor(runs.size(), [&](std::size_t i) { ++runs[i]; });
    for (const auto& r : runs)
        ASSERT_EQ(r.load(), 1);
    std::atomic<int> done{0};
    EXPECT_THROW(ParallelFor(100,
                             [&](std::size_t i) {
                                 if (i == 37)
                                     throw std::runtime_error("chunk failed");
                                 ++done;
                             }),
                 std::runtime_error);
    // Index 37 throws before it counts, leaving 100 - 1. The exception must be held until the
    // remaining indices are done, then thrown in the caller.
    EXPECT_EQ(done.load(), 99) << "the other chunks still ran";
    // With a count of zero the body must not be called at all.
    ParallelFor(0, [](std::size_t) { FAIL(); });
}

} // namespace
