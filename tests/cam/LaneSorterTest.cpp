/*
 * Checks the order in which LaneSorter and OrderByLanes put cuts that lie around a guide curve,
 * for open and closed guides. Sorting works on the list in place: it reorders the entries, sets
 * the side of a cut and may move the start of a closed one. The tests therefore recognise a cut
 * afterwards by its start height or by the curve pointer saved before the sort. Each cut carries
 * an unsigned level, its lane number, and the side adds the sign.
 */
#include "geodesic/LaneSorter.h"

#include "OrderingFixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ordering_fixtures;
using geodesic::LaneSorter;
using geodesic::OrderingPolyline;

namespace {

using Guide = std::shared_ptr<cadcam::G3dPolyLine<double>>;

Guide MakeGuide(const std::vector<P3>& points)
{
    auto g = std::make_shared<cadcam::G3dPolyLine<double>>();
    for (const P3& p : points)
        g->AddPoint(p);
    return g;
}

LaneSorter Sorter(bool reverseRuns = false, bool startAtStartPoint = false, const P3& start = P3(0, 0, 0))
{
    return LaneSorter(reverseRuns, 1e-3, 1.0, startAtStartPoint, start);
}

// Open lines along x at the given heights, with the given levels.
std::vector<OrderingPolyline> Lines(const std::vector<std::pair<double, std::uint64_t>>& lines)
{
    std::vector<OrderingPolyline> list;
    for (const auto& [y, level] : lines)
        list.push_back(Ordering(LineX(0, 10, y), level));
    return list;
}

// The lines run along x, so the start height names a line even if the sort has turned it round.
std::vector<double> Heights(const std::vector<OrderingPolyline>& list)
{
    std::vector<double> heights;
    for (const auto& p : list)
        heights.push_back(p.GetStartPoint().GetY());
    return heights;
}

} // namespace

TEST(LaneSorter, LanesSweepFromTheLowerSideAcrossTheGuide)
{
    const Guide guide = MakeGuide(LineX(0, 10, 0));
    // Listed out of order on purpose. The level tells how far a lane is from the guide, not on
    // which side, so -2 and 2 share level 2.
    auto list = Lines({{3, 3}, {-1, 1}, {0.25, 0}, {2, 2}, {-2, 2}, {1, 1}});
    Sorter().Sort({guide}, list);
    EXPECT_EQ(Heights(list), (std::vector<double>{-2, -1, 0.25, 1, 2, 3}));
    // The stored level is 2; the sign comes from the side that the sort has worked out.
    EXPECT_EQ(geodesic::SignedLevel(list[0]), -2);

    // Without the line at height 3 the sweep runs the other way, from 2 down to -2.
    auto even = Lines({{-1, 1}, {0.25, 0}, {2, 2}, {-2, 2}, {1, 1}});
    Sorter().Sort({guide}, even);
    EXPECT_EQ(Heights(even), (std::vector<double>{2, 1, 0.25, -1, -2}));

    // Reversed runs: every lane of level 1 or more is one run.
    auto reversed = Lines({{3, 3}, {-1, 1}, {0.25, 0}, {2, 2}, {-2, 2}, {1, 1}});
    Sorter(true).Sort({guide}, reversed);
    EXPECT_EQ(Heights(reversed), (std::vector<double>{3, 2, 1, 0.25, -1, -2}));
}

TEST(LaneSorter, NoSideWithoutASingleGuideOrWithOneLevelOneCurve)
{
    const Guide line = MakeGuide(LineX(0, 10, 0));
    const Guide point = MakeGuide({P3(0, 0, 0)});
    struct Case
    {
        const char* name;
        std::vector<Guide> guides;
        std::vector<std::pair<double, std::uint64_t>> lines;
        std::vector<double> expected;
    };
    // With no side the order is by unsigned level, and equal levels keep their list order: levels
    // 0, 1, 1, 2 give heights 0.25, -1, 1, -2. Lanes from both sides of the guide are then mixed.
    const std::vector<Case> cases{
        {"two guides", {line, line}, {{-2, 2}, {-1, 1}, {0.25, 0}, {1, 1}}, {0.25, -1, 1, -2}},
        {"one-point guide", {point}, {{-2, 2}, {-1, 1}, {0.25, 0}, {1, 1}}, {0.25, -1, 1, -2}},
        {"one level-1 curve", {line}, {{-2, 2}, {-1, 1}, {0.25, 0}}, {0.25, -1, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = Lines(c.lines);
        Sorter().Sort(c.guides, list);
        EXPECT_EQ(Heights(list), c.expected);
        for (const auto& p : list)
            EXPECT_FALSE(p.GetSide());
    }
}

TEST(LaneSorter, RingAroundAnOpenGuideKeepsItsSideAndAClosedGuideTestsIt)
{
    {
        const Guide guide = MakeGuide(LineX(0, 10, 0));
        auto list = Lines({{0.5, 0}, {-0.5, 0}, {1.5, 1}});
        list.push_back(Ordering(Square(5, 0, 6), 1));
        // The side is set before the sort to show that an open guide leaves it alone for a closed
        // cut, while the open line at 1.5 gets its side from the sort.
        list.back().SetSide(true);
        // Taken before sorting, since the ring's index may change.
        const auto ring = list.back().GetExtendedPolyLine();
        Sorter().Sort({guide}, list);
        for (const auto& p : list) {
            if (p.GetExtendedPolyLine() == ring)
                EXPECT_TRUE(p.GetSide());
            else if (p.GetStartPoint().GetY() == 1.5)
                EXPECT_FALSE(p.GetSide());
        }
    }
    {
        const Guide guide = MakeGuide(Square(0, 0, 3));
        std::vector<OrderingPolyline> list{Ordering(Square(0, 0, 2.5), 0), Ordering(Square(0, 0, 2), 1),
                                           Ordering(Square(0, 0, 4), 1)};
        // Set to the wrong side on purpose: with a closed guide the sort must overwrite it, giving
        // false for the ring within the guide and true for the one around it.
        list[1].SetSide(true);
        const auto inner = list[1].GetExtendedPolyLine();
        const auto outer = list[2].GetExtendedPolyLine();
        Sorter().Sort({guide}, list);
        for (const auto& p : list) {
            if (p.GetExtendedPolyLine() == inner)
                EXPECT_FALSE(p.GetSide());
            if (p.GetExtendedPolyLine() == outer)
                EXPECT_TRUE(p.GetSide());
        }
    }
}

TEST(LaneSorter, ClosedGuideWithStartAtStartPointStartsEveryLaneThere)
{
    const Guide guide = MakeGuide(Square(0, 0, 3));
    // Builds a new list for each run, because the sort changes the one it gets.
    const auto make = [] {
        return std::vector<OrderingPolyline>{Ordering(LineX(-5, -1, 0), 0), Ordering(LineX(5, 9, 0), 0)};
    };
    auto fromGuide = make();
    Sorter().Sort({guide}, fromGuide);
    EXPECT_EQ(fromGuide.front().GetStartPoint(), P3(-5, 0, 0));

    auto fromStart = make();
    // With the flag set, the given point (5, 1) replaces the guide as the place to start from, so
    // the line starting at (5, 0) comes first.
    Sorter(false, true, P3(5, 1, 0)).Sort({guide}, fromStart);
    EXPECT_EQ(fromStart.front().GetStartPoint(), P3(5, 0, 0));
}

TEST(LaneSorter, ClosedCutsOfALaneStartNearTheEndOfTheCutBefore)
{
    const Guide guide = MakeGuide(LineX(0, 10, 0));
    // Equal start distances keep the list order; the ring is chosen next by
    // its start and re-seamed at its corner nearest to (4, 1).
    const std::vector<P3> ring{P3(7, 3, 0), P3(7, 2, 0), P3(9, 2, 0), P3(9, 4, 0), P3(7, 4, 0), P3(7, 3, 0)};
    // From (4, 1), where the first line ends, the ring's start (7, 3) is about 3.6 away and the
    // other line's start (0, -1) about 4.5, so the ring is next.
    std::vector<OrderingPolyline> list{Ordering(LineX(0, 4, 1), 0), Ordering(LineX(0, 4, -1), 0),
                                       Ordering(ring, 0)};
    const auto first = list[0].GetExtendedPolyLine();
    const auto closed = list[2].GetExtendedPolyLine();
    Sorter().Sort({guide}, list);
    EXPECT_EQ(list[0].GetExtendedPolyLine(), first);
    ASSERT_EQ(list[1].GetExtendedPolyLine(), closed);
    EXPECT_NEAR((list[1].GetStartPoint() - P3(7, 2, 0)).GetLength(), 0, 1e-9);
    // The pointer was saved before the sort, so this shows that the shared curve itself got the
    // new start, not a copy.
    EXPECT_EQ(closed->Front().GetTipPoint(), list[1].GetStartPoint());
}

TEST(LaneSorter, OrderByLanesRefusesCutsWithoutAGuide)
{
    geodesic::GeodesicCurveParams params;
    auto one = Lines({{0, 0}});
    params.cutOrder = 3;
    // A single cut needs no ordering, so the missing guide does not matter here.
    geodesic::OrderByLanes(params, false, 1.0, {}, one);
    EXPECT_EQ(one.size(), 1u);

    auto two = Lines({{0, 0}, {1, 1}});
    EXPECT_THROW(geodesic::OrderByLanes(params, false, 1.0, {}, two), std::logic_error);
    // The error comes before the list is touched: both cuts are still there in their old order.
    EXPECT_EQ(Heights(two), (std::vector<double>{0, 1}));
}

TEST(LaneSorter, OrderByLanesBlendsNestedRings)
{
    const Guide guide = MakeGuide(Square(0, 0, 0.5));
    std::vector<OrderingPolyline> list{Ordering(Circle(0, 0, 1, 16), 0), Ordering(Circle(0, 0, 1.5, 16), 1)};
    geodesic::GeodesicCurveParams params;
    params.linkMode = 2;
    params.coveredWidth = 10;
    params.spiralLinkFactor = 0.2;
    geodesic::OrderByLanes(params, false, 0.5, {guide}, list);
    // The two rings have been linked into one curve, so the list itself gets shorter.
    EXPECT_EQ(list.size(), 1u);
}
