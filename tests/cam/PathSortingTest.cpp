/*
 * Checks the order in which PathSorting visits nested wall polylines and the point at which each
 * one begins. The input is a list of groups, one for each wall from the outermost inward, and the
 * result is a list of ids into them plus the polylines turned to start at their entry points. Each
 * pick is the nearest allowed candidate from where the last one ended, and the depth level decides
 * which candidates are allowed. SortedOrder runs the usual case, while the failure tests call Sort
 * directly and compare the text that MessageOf returns.
 */
#include "AdditiveFixtures.h"
#include "CamTestSupport.h"

#include "additive/PathSorting.h"

#include <gtest/gtest.h>

namespace path_sorting_test {
namespace {

using namespace additive;
using namespace additive_test;
using Id = OffsetNesting::PolylineId;
using Polylines = std::vector<Polyline>;

// Pass sorted to receive the reordered polylines as well; the order alone is returned otherwise.
PolylineOrder SortedOrder(const PolylineGroups& groups, P2 start, std::int32_t level = 1,
                          Polylines* sorted = nullptr)
{
    PolylineOrder order;
    Polylines polylines;
    PathSorting(level, true).Sort(groups, true, start, order, polylines);
    if (sorted)
        *sorted = polylines;
    return order;
}

TEST(PathSorting, IslandByIslandFromTheNearest)
{
    const PolylineGroups groups{{Square(0, 0, 10), Square(30, 0, 10)}, {Square(0, 0, 8), Square(30, 0, 8)}};
    // An Id is (group, index in the group). From (36, 0) the island at x = 30 is nearer, so both
    // of its walls come first, and only then the island at 0.
    EXPECT_EQ(SortedOrder(groups, P2(36, 0)), (PolylineOrder{Id(0, 1), Id(1, 1), Id(0, 0), Id(1, 0)}));
    EXPECT_EQ(SortedOrder(groups, P2(-6, 0)), (PolylineOrder{Id(0, 0), Id(1, 0), Id(0, 1), Id(1, 1)}));
    // Level 0 goes group by group over all islands.
    EXPECT_EQ(SortedOrder(groups, P2(36, 0), 0), (PolylineOrder{Id(0, 1), Id(0, 0), Id(1, 0), Id(1, 1)}));
}

TEST(PathSorting, OuterWallThenInnerRingsThenTheHole)
{
    // The last argument true marks a hole. A hole's ring in group 1 is larger than the hole
    // itself, as it lies in the material around it, so the hole edge (0, 1) can come last.
    const PolylineGroups groups{{Rect(0, 0, 20, 10), Rect(12, 3, 16, 7, true)},
                                {Rect(1, 1, 19, 9), Rect(11, 2, 17, 8, true)}};
    EXPECT_EQ(SortedOrder(groups, P2(-1, 5)), (PolylineOrder{Id(0, 0), Id(1, 0), Id(1, 1), Id(0, 1)}));
    // From the right the hole's ring of wall 1 is nearer than the outer's.
    const PolylineGroups nearHole{{Rect(0, 0, 20, 10), Rect(15, 3, 18, 7, true)},
                                  {Rect(1, 1, 12, 9), Rect(14, 2, 18.5, 8, true)}};
    // The outer wall is entered at (20, 5). From there the hole's ring, with its right side at x =
    // 18.5, is 1.5 away and the outer's inner ring, ending at x = 12, is 8 away.
    EXPECT_EQ(SortedOrder(nearHole, P2(21, 5)), (PolylineOrder{Id(0, 0), Id(1, 1), Id(1, 0), Id(0, 1)}));
    // Levels 2 and 3 keep the outers before the holes.
    EXPECT_EQ(SortedOrder(nearHole, P2(21, 5), 2), (PolylineOrder{Id(0, 0), Id(1, 0), Id(0, 1), Id(1, 1)}));
    EXPECT_EQ(SortedOrder(nearHole, P2(21, 5), 3), (PolylineOrder{Id(0, 0), Id(1, 0), Id(0, 1), Id(1, 1)}));
}

TEST(PathSorting, PolylinesBeginAtTheirEntry)
{
    const PolylineGroups groups{{Rect(0, 0, 10, 10)}};
    // An entry inside an edge is inserted as a new point, so the 5 points of the closed rectangle
    // become 6: (5, -1) enters at (5, 0). An entry at a corner only turns the ring and keeps 5.
    // Either way the ring stays closed and its length stays 40.
    struct Case
    {
        P2 start;
        std::size_t points;
        P2 begin;
    } cases[] = {{P2(5, -1), 6, P2(5, 0)}, {P2(-1, -1), 5, P2(0, 0)}, {P2(11, -1), 5, P2(10, 0)},
                 {P2(11, 4), 6, P2(10, 4)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        Polylines sorted;
        SortedOrder(groups, c.start, 1, &sorted);
        ASSERT_EQ(sorted.size(), 1u);
        EXPECT_EQ(sorted[0].GetPointCount(), c.points);
        EXPECT_EQ(sorted[0].GetStartPoint(), c.begin);
        EXPECT_TRUE(sorted[0].IsClosed());
        EXPECT_NEAR(sorted[0].GetLength(), 40, 1e-12);
    }
}

TEST(PathSorting, PointEditsAndTheirErrors)
{
    Polyline square = Rect(0, 0, 1, 1);
    // The ring has 5 points, so index 5 would be behind the closing point, which must stay last.
    EXPECT_EQ(MessageOf([&] { InsertPoint(square, P2(0, 0), 5); }), "Index of point to insert is out of range");
    EXPECT_EQ(InsertPoint(square, P2(0.5, 0), 1), 1u);
    EXPECT_EQ(square.GetPointCount(), 6u);
    EXPECT_EQ(square[1], P2(0.5, 0));
    CycleBeginPoint(square, square.GetPoints().begin() + 2);
    // The old closing (0, 0) is dropped and the new start (1, 0) repeated at the end, so the count
    // stays 6.
    EXPECT_EQ(square.GetPoints(),
              (std::vector<P2>{P2(1, 0), P2(1, 1), P2(0, 1), P2(0, 0), P2(0.5, 0), P2(1, 0)}));
    // The last point is the closing copy of the start, so cycling to it leaves the ring beginning
    // at (1, 0).
    CycleBeginPoint(square, square.GetPoints().end() - 1);
    EXPECT_EQ(square.GetStartPoint(), P2(1, 0));
    EXPECT_EQ(MessageOf([&] { CycleBeginPoint(square, square.GetPoints().end()); }), "Invalid input iterator");
    Polyline open;
    open.AddPoint(P2(0, 0));
    open.AddPoint(P2(1, 0));
    EXPECT_EQ(MessageOf([&] { CycleBeginPoint(open, open.GetPoints().begin()); }),
              "Can't cycle begin point on open polyline.");

    EXPECT_EQ(MessageOf([] { PathSorting(1, true, false); }), "separateOuterAndHoles = false not implemented yet.");
    PolylineOrder order;
    Polylines out;
    const PolylineGroups groups{{Square(0, 0, 10)}, {Square(0, 0, 8)}};
    EXPECT_EQ(MessageOf([&] { PathSorting(1, true).Sort(groups, false, P2(0, 0), order, out); }), "todo");
    EXPECT_EQ(MessageOf([&] { PathSorting(5, true).Sort(groups, true, P2(0, 0), order, out); }),
              "Invalid sort depth level");
    // None of the failed sorts left a polyline in the output.
    EXPECT_TRUE(out.empty());
}

// A walk that would ask for candidates of a kind that no level holds stops
// instead of searching around the levels for ever; the polyline it cannot
// reach is reported.
TEST(PathSorting, SearchesEndOnceEveryLevelWasTried)
{
    PolylineOrder order;
    Polylines out;
    // The empty middle group cuts the innermost square off from the outer one.
    const PolylineGroups gap{{Square(0, 0, 10)}, {}, {Square(0, 0, 6)}};
    EXPECT_EQ(MessageOf([&] { PathSorting(1, true).Sort(gap, true, P2(0, 0), order, out); }),
              "PathSorting could not successfully order all paths.");
    // The square at 30 lies outside the only outer polyline, so no outer can be found for it.
    const PolylineGroups stray{{Square(0, 0, 10)}, {Square(30, 0, 4)}};
    EXPECT_EQ(MessageOf([&] { PathSorting(1, true).Sort(stray, true, P2(0, 0), order, out); }),
              "Could not find outer polyline belonging to first offset");
    // Level 0 goes group after group and ends at an empty group, before or
    // after the first.
    for (const PolylineGroups& groups : {gap, PolylineGroups{{}, {Square(0, 0, 6)}}}) {
        EXPECT_EQ(MessageOf([&] { PathSorting(0, true).Sort(groups, true, P2(0, 0), order, out); }),
                  "PathSorting could not successfully order all paths.");
    }
}

// Level 3 steps inward after every pick; a long chain of picks is a loop,
// not a recursion as deep as the chain.
TEST(PathSorting, DepthThreeOverManyHoles)
{
    PolylineGroups groups(1);
    groups[0].push_back(Rect(0, 0, 200, 200));
    // 3600 holes at a spacing of 3.3 from 2 to 196.7, all within the 200 x 200 outer and clear of
    // each other.
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 60; ++j)
            groups[0].push_back(Square(2 + 3.3 * i, 2 + 3.3 * j, 1, true));
    const PolylineOrder order = SortedOrder(groups, P2(-1, -1), 3);
    ASSERT_EQ(order.size(), groups[0].size());
    EXPECT_EQ(order[0], Id(0, 0));
    // The outer is entered at its corner (0, 0), so the hole at (2, 2), the first one added, is
    // the nearest.
    EXPECT_EQ(order[1], Id(0, 1));
}

} // namespace
} // namespace path_sorting_test
