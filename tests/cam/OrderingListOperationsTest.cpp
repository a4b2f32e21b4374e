/*
 * Checks the list operations that order geodesic curves for machining: hiding skipped segments,
 * distances, grouping into runs, start links, side tests and the smoothing of skipped gaps. Curves
 * are built from small integer lines and squares, so expected values can be worked out by hand.
 * Tests that reorder a list give each curve a tag in its user value and read the tags back
 * afterwards, since level and side alone would not tell curves of one run apart. Several
 * operations change the curve objects themselves, and holders of a curve share them, so input is
 * built anew where a test calls an operation repeatedly.
 */
#include "geodesic/OrderingListOperations.h"
#include "geodesic/SkippedGapSmoother.h"

#include "CamTestSupport.h"
#include "OrderingFixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ordering_list_operations_test {
using namespace ordering_fixtures;
using geodesic::OrderingPolyline;

namespace {

std::vector<std::uint64_t> Levels(const std::vector<OrderingPolyline>& list)
{
    std::vector<std::uint64_t> levels;
    for (const auto& p : list)
        levels.push_back(p.GetLevel());
    return levels;
}

// Reads back the tags stored by Tagged, so the order of a list after an operation can be compared
// as plain numbers.
std::vector<std::uint64_t> UserValues(const std::vector<OrderingPolyline>& list)
{
    std::vector<std::uint64_t> values;
    for (const auto& p : list)
        values.push_back(p.GetExtendedPolyLine()->GetUserValue());
    return values;
}

// The level goes in twice, as the curve's first distance and as the level of the ordering
// polyline, so the two agree. The tag travels in the user value and plays no part in forming runs.
OrderingPolyline Tagged(const std::vector<P3>& points, std::uint64_t level, std::uint64_t tag, bool side = false)
{
    OrderingPolyline p = Ordering(Curve(points, static_cast<double>(level), {}, tag), level);
    p.SetSide(side);
    return p;
}

} // namespace

TEST(OrderingListOperations, SkippedSegmentsAreHiddenOnlyFromCurvesMarkedAsHoldingThem)
{
    // Points 1 to 3 skipped: segments 1 and 2 join two skipped points.
    const std::vector<P3> points = LineX(0, 4, 0);
    // One unit above point 2, the middle of the skipped stretch, so the result depends on whether
    // segments 1 and 2 are searched.
    const P3 probe(2, 1, 0);

    OrderingPolyline unmarked = Ordering(Curve(points, 0, {1, 2, 3}));
    // With the mark cleared, IgnoreSkippedSegments hides nothing, although points 1 to 3 are still
    // skipped, and the nearest spot stays directly below the probe.
    unmarked.GetExtendedPolyLine()->SetHoldsSkippedPoints(false);
    unmarked.IgnoreSkippedSegments();
    EXPECT_DOUBLE_EQ(unmarked.GetDistCalc()->GetDistance(probe), 1.0);

    OrderingPolyline marked = Ordering(Curve(points, 0, {1, 2, 3}));
    marked.IgnoreSkippedSegments();
    EXPECT_EQ(marked.GetDistCalc()->GetActiveLineCount(), 2u);
    // Segments 0 and 3 remain. Their nearest ends are (1, 0) and (3, 0), each one unit across and
    // one down from the probe, which gives the root of 2.
    EXPECT_DOUBLE_EQ(marked.GetDistCalc()->GetDistance(probe), std::sqrt(2.0));
    marked.UnignoreAllSegments();
    EXPECT_DOUBLE_EQ(marked.GetDistCalc()->GetDistance(probe), 1.0);
}

TEST(OrderingListOperations, DistancesLeaveSkippedPointsOut)
{
    const OrderingPolyline a = Ordering(Curve({P3(0, 0, 0), P3(0, 1, 0)}, 0, {0}));
    const OrderingPolyline b = Ordering(LineX(0, 4, 3));
    // Only a's point (0, 1) counts towards b; b's points towards a all count.
    EXPECT_DOUBLE_EQ(geodesic::MinDistanceToDistCalc(a, *b.GetDistCalc()), 2.0);
    // From (0, 1) up to the line y = 3 is 2, and from (0, 3) down to a's segment is 2 as well.
    EXPECT_DOUBLE_EQ(geodesic::MinDistanceBetweenPolylines(a, b), 2.0);

    const OrderingPolyline allSkipped = Ordering(Curve({P3(0, 0, 0), P3(0, 1, 0)}, 0, {0, 1}));
    // With no point left to measure, the result is the huge value 1e308, not zero and not an
    // exception. A caller comparing it with a limit sees "far away".
    EXPECT_EQ(geodesic::MinDistanceToDistCalc(allSkipped, *b.GetDistCalc()), 1e308);
}

TEST(OrderingListOperations, NearestPolylineOfALevel)
{
    const double stepover = 2.0;
    const std::vector<OrderingPolyline> list{Ordering(LineX(0, 4, 5), 0), Ordering(LineX(0, 4, 3), 1),
                                             Ordering(LineX(0, 4, 1.4 * stepover + 10), 1)};
    // A start value that is neither a position in the list nor its size, so the checks show that
    // the index is written even when the function returns false.
    std::size_t index = 99;
    const OrderingPolyline probe = Ordering(LineX(0, 4, 0), 0);

    EXPECT_FALSE(geodesic::FindNearestPolylineOfLevel(stepover, 7, list, probe, index));
    // No curve has level 7. The list size serves as "none found", so the index must be compared
    // with the size before it is used.
    EXPECT_EQ(index, list.size());

    // Exactly 1.5 stepovers away: not near, but the index is given.
    EXPECT_FALSE(geodesic::FindNearestPolylineOfLevel(stepover, 1, list, probe, index));
    EXPECT_EQ(index, 1u);

    // The limit is 1.5 * 2 = 3 and is exclusive: the probe at y = 0 is 3 away from the curve at y
    // = 3, while this one at y = 0.5 is 2.5 away and counts as near.
    const OrderingPolyline nearer = Ordering(LineX(0, 4, 0.5), 0);
    EXPECT_TRUE(geodesic::FindNearestPolylineOfLevel(stepover, 1, list, nearer, index));
    EXPECT_EQ(index, 1u);
}

TEST(OrderingListOperations, RunOrderIsReversed)
{
    struct Case
    {
        std::vector<std::pair<std::uint64_t, bool>> entries; // level, side
        std::vector<std::uint64_t> expected;                 // tags
    };
    // A run is a stretch of neighbours with equal level and side. Runs change places but keep
    // their inner order: in the third case the runs are {0}, {1} and {2, 3}, which come out as 2,
    // 3, 1, 0. A change of side alone splits level 0 there.
    const Case cases[] = {
        {{{0, false}, {0, false}, {0, false}}, {0, 1, 2}},
        {{{1, false}, {1, false}, {2, false}}, {2, 0, 1}},
        {{{0, false}, {0, true}, {1, true}, {1, true}}, {2, 3, 1, 0}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<OrderingPolyline> list;
        for (std::size_t i = 0; i < c.entries.size(); ++i)
            list.push_back(Tagged(LineX(0, 2, double(i)), c.entries[i].first, i, c.entries[i].second));
        geodesic::ReverseRunOrder(list);
        EXPECT_EQ(UserValues(list), c.expected);
    }
}

TEST(OrderingListOperations, AlternationReversesEverySecondRun)
{
    std::vector<OrderingPolyline> list{Tagged(LineX(0, 2, 0), 0, 0), Tagged(LineX(4, 6, 0), 0, 1),
                                       Tagged(LineX(0, 2, 1), 1, 2), Tagged(LineX(4, 6, 1), 1, 3)};
    // The runs are tags {0, 1} and {2, 3}. In the second run both the sequence and each curve are
    // turned, so the path enters at the far end of tag 3, x = 6, and goes on with tag 2 from x =
    // 2.
    geodesic::AlternateRunDirections(1.0, list);
    EXPECT_EQ(UserValues(list), (std::vector<std::uint64_t>{0, 1, 3, 2}));
    EXPECT_EQ(Levels(list), (std::vector<std::uint64_t>{0, 0, 1, 1}));
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(list[i].GetExtendedPolyLine()->IsReversed(), i >= 2) << i;
    EXPECT_EQ(list[2].GetStartPoint(), P3(6, 1, 0));
    EXPECT_EQ(list[3].GetStartPoint(), P3(2, 1, 0));
    EXPECT_EQ(list[0].GetStartPoint(), P3(0, 0, 0));
}

TEST(OrderingListOperations, ClosedCurveStartsARunOfItsOwn)
{
    // Same level and side throughout; the closed square cannot join the
    // open line before it, so it is the second run and is reversed.
    std::vector<OrderingPolyline> list{Tagged(LineX(0, 2, 0), 0, 0), Tagged(Square(10, 10, 1), 0, 1),
                                       Tagged(LineX(0, 2, 5), 0, 2)};
    geodesic::AlternateRunDirections(0.5, list);
    // The line with tag 2 stays in the square's run. Had it begun a third run, the order would
    // still be 0, 1, 2 and only the square would be reversed.
    EXPECT_EQ(UserValues(list), (std::vector<std::uint64_t>{0, 2, 1}));
    EXPECT_FALSE(list[0].GetExtendedPolyLine()->IsReversed());
    EXPECT_TRUE(list[1].GetExtendedPolyLine()->IsReversed());
    EXPECT_TRUE(list[2].GetExtendedPolyLine()->IsReversed());
}

TEST(OrderingListOperations, StartLinksJoinNestedRings)
{
    const std::vector<OrderingPolyline> rings{Tagged(Square(0, 0, 1), 0, 0), Tagged(Square(0, 0, 2), 1, 1),
                                              Tagged(Square(0, 0, 3), 2, 2)};
    std::vector<OrderingPolyline> out;
    // A distance of zero gives no links at all, even for rings that could be joined.
    geodesic::BuildStartLinkPolylines(0.0, rings, out);
    EXPECT_TRUE(out.empty());

    geodesic::BuildStartLinkPolylines(1.0, rings, out);
    ASSERT_EQ(out.size(), 1u);
    const auto& link = *out[0].GetExtendedPolyLine();
    ASSERT_EQ(link.GetPointCount(), 3u);
    // The link takes one point per ring, in list order, at the ring's start point.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(link[i].GetTipPoint(), rings[i].GetStartPoint());
        EXPECT_TRUE(link[i].IsMarked());
    }
    EXPECT_FALSE(rings[0].GetExtendedPolyLine()->Front().IsMarked()); // copies were marked
    EXPECT_TRUE(link.IsStartLink());
    EXPECT_EQ(link.GetUserValue(), 0u);

    // An open curve in between breaks the chain into two links of which
    // neither gets a point.
    const std::vector<OrderingPolyline> broken{rings[0], Tagged(LineX(0, 2, 9), 1, 5), rings[2]};
    out.clear();
    geodesic::BuildStartLinkPolylines(1.0, broken, out);
    EXPECT_TRUE(out.empty());
}

TEST(OrderingListOperations, SideOfACurve)
{
    cadcam::G3dPolyLine<double> guideLine;
    for (const P3& p : LineX(0, 10, 0))
        guideLine.AddPoint(p);
    cadcam::DistCalcPolyLineOpt guide(guideLine);

    // The guide runs along +x, so with normals pointing up its left side is y > 0.
    EXPECT_TRUE(Ordering(LineX(0, 10, 1)).LiesLeftOf(guide));
    EXPECT_FALSE(Ordering(LineX(0, 10, -1)).LiesLeftOf(guide));
    // Seen from below, left and right change places.
    const auto below = Curve(LineX(0, 10, -1));
    for (auto& p : below->GetPoints())
        p.SetNormal(P3(0, 0, -1));
    EXPECT_TRUE(Ordering(below).LiesLeftOf(guide));

    // No usable point: zero normals, or a curve lying on the guide.
    geodesic::ExtendedPolyLine zero;
    zero.PushBack(geodesic::ExtendedPoint());
    zero.PushBack(geodesic::ExtendedPoint());
    // Both tips lie at y = -1, on the right of the guide, yet the answer is true: without a usable
    // point the curve counts as left.
    zero[0].SetTipPoint(P3(0, -1, 0));
    zero[1].SetTipPoint(P3(1, -1, 0));
    auto zeroCurve = std::make_shared<geodesic::ExtendedPolyLine>(zero);
    EXPECT_TRUE(Ordering(zeroCurve).LiesLeftOf(guide));
    EXPECT_TRUE(Ordering(LineX(2, 5, 0)).LiesLeftOf(guide));
}

TEST(OrderingListOperations, MidSampleDistance)
{
    const OrderingPolyline a = Ordering(LineX(0, 3, 0)); // middle (1.5, 0)
    // The middle lies halfway between two vertices, (1.5 + 20) / 2 = 10.75, not at half the
    // curve's length, which would be x = 20.75.
    const OrderingPolyline b = Ordering({P3(1.5, 2, 0), P3(20, 2, 0), P3(40, 2, 0)}); // middle (10.75, 2)
    EXPECT_DOUBLE_EQ(geodesic::MidSampleDistanceBetweenPolylines(a, b), 2.0);
    EXPECT_DOUBLE_EQ(geodesic::MidSampleDistanceBetweenPolylines(b, a), 2.0);
    // The plain polyline here has points. The empty extended curve alone is enough for the
    // exception.
    const OrderingPolyline empty(std::make_shared<geodesic::ExtendedPolyLine>(), a.GetPolyLine());
    EXPECT_THROW(geodesic::MidSampleDistanceBetweenPolylines(empty, a), std::logic_error);
}

TEST(OrderingListOperations, RunsFollowTheGuide)
{
    auto guide = std::make_shared<cadcam::G3dPolyLine<double>>();
    for (const P3& p : LineX(0, 10, 0))
        guide->AddPoint(p);
    // Makes new curves on each call. Copies of one list would share their curve objects, and
    // changes from one call would reach the next.
    const auto list = [] {
        // The level-0 curve first; its neighbour after it lies on the left.
        return std::vector<OrderingPolyline>{Tagged(LineX(0, 10, 1), 0, 0), Tagged(LineX(0, 10, 2), 1, 1)};
    };

    auto runs = list();
    geodesic::ReverseRunsToFollowGuide(false, {guide}, runs);
    EXPECT_EQ(UserValues(runs), (std::vector<std::uint64_t>{1, 0}));

    runs = list();
    geodesic::ReverseRunsToFollowGuide(true, {guide}, runs);
    EXPECT_EQ(UserValues(runs), (std::vector<std::uint64_t>{0, 1}));

    // A guide of one point says nothing.
    auto point = std::make_shared<cadcam::G3dPolyLine<double>>();
    // The same arguments reversed the order above, so the unchanged order here is due to the guide
    // alone.
    point->AddPoint(P3());
    runs = list();
    geodesic::ReverseRunsToFollowGuide(false, {point}, runs);
    EXPECT_EQ(UserValues(runs), (std::vector<std::uint64_t>{0, 1}));

    runs = list();
    // The missing guide matters only when there is something to order: two curves raise the error,
    // a single one does not.
    EXPECT_THROW(geodesic::ReverseRunsToFollowGuide(false, {}, runs), std::logic_error);
    std::vector<OrderingPolyline> one{Tagged(LineX(0, 10, 1), 0, 0)};
    EXPECT_NO_THROW(geodesic::ReverseRunsToFollowGuide(true, {}, one));
}

TEST(OrderingListOperations, SkippedGapSmootherRefusesLongGaps)
{
    const geodesic::SkippedGapSmoother smoother(1.0, 0.5);
    EXPECT_EQ(smoother.GetHalfWidth(), 0.25);
    EXPECT_EQ(smoother.GetDoubleWidth(), 1.0);
    EXPECT_EQ(smoother.GetPassCount(), 5);

    auto single = Curve(LineX(0, 5, 0), 0, {1, 3, 5});
    // A copy of the points, not a reference, so it still holds the old positions after Apply.
    const auto before = single->GetPoints();
    smoother.Apply(2, *single);
    ASSERT_EQ(single->GetPointCount(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(single->GetPoints()[i].GetTipPoint(), before[i].GetTipPoint());

    auto pair = Curve(LineX(0, 5, 0), 0, {2, 3});
    EXPECT_EQ(MessageOf([&] { smoother.Apply(2, *pair); }), "todo...");
    // A run that ends the curve leaves no gap behind it.
    auto tail = Curve(LineX(0, 5, 0), 0, {4, 5});
    EXPECT_NO_THROW(smoother.Apply(2, *tail));
}

TEST(OrderingListOperations, PrintPolylineListCountsPoints)
{
    testing::internal::CaptureStdout();
    // Three points, a null entry that adds nothing, and one point make 4.
    geodesic::PrintPolylineList("curves", {Curve(LineX(0, 2, 0)), nullptr, Curve({P3()})});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "curves\nTotal polyline points: 4\n");
}
} // namespace ordering_list_operations_test
