/*
 * Checks the whole ordering step, which rewrites a list of shared curves in cutting order, and two
 * group-level steps that bridge level-0 curves and link groups by nearness. The tests take a
 * common parameter set, change the few settings at stake and recognise the curves afterwards by
 * user value or height. Since a run rewrites its list, a comparison of two runs makes fresh curves
 * for each, and the failure test keeps copies to compare with.
 */
#include "geodesic/CurveDirectionHarmoniser.h"
#include "geodesic/OrderCutPolylines.h"

#include "OrderingFixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ordering_fixtures;
using geodesic::OrderingPolyline;
using geodesic::OrderingPolylineGroup;
using Curves = std::vector<std::shared_ptr<geodesic::ExtendedPolyLine>>;

namespace {

// The stepover of 0.5 equals the spacing of the island rings. The start point lies far to the
// left, so the island at x -5 is nearer than the one at x 5.
geodesic::GeodesicCurveParams Params()
{
    geodesic::GeodesicCurveParams p;
    p.useMaxStepover = true;
    p.maxStepoverDistance = 0.5;
    p.coveredWidth = 1.5;
    p.keepSequenceDirection = true;
    p.closingTolerance = 1e-3;
    p.startPoint = P3(-20, 0, 0);
    return p;
}

// Rings of levels 0, 1 and 2 around each of two islands, the ring's
// distance value being its level; user values number them.
Curves IslandRings()
{
    Curves curves;
    std::uint64_t id = 0;
    for (double cx : {-5.0, 5.0})
        for (int level = 0; level < 3; ++level)
            curves.push_back(Curve(Circle(cx, 0, 1 + 0.5 * level, 24, level == 1), level, {}, id++));
    return curves;
}

std::vector<std::uint64_t> Ids(const Curves& curves)
{
    std::vector<std::uint64_t> ids;
    for (const auto& c : curves)
        ids.push_back(c->GetUserValue());
    return ids;
}

std::vector<std::pair<std::uint64_t, P3>> IdsAndStarts(const Curves& curves)
{
    std::vector<std::pair<std::uint64_t, P3>> out;
    for (const auto& c : curves)
        out.emplace_back(c->GetUserValue(), c->Front().GetTipPoint());
    return out;
}

// Compares the end points for equality without a tolerance, so a loop that was rotated or reversed
// has to repeat its first point exactly. Fewer than three points never count as a loop.
bool ExactlyClosed(const geodesic::ExtendedPolyLine& e)
{
    return e.GetPointCount() > 2 && e.Front().GetTipPoint() == e.Back().GetTipPoint();
}

// Copies the curves themselves rather than the pointers, so that a later change made through a
// shared pointer can be noticed.
std::vector<geodesic::ExtendedPolyLine> Contents(const Curves& curves)
{
    std::vector<geodesic::ExtendedPolyLine> out;
    for (const auto& c : curves)
        out.push_back(*c);
    return out;
}

// Compares point counts and positions only. It returns void because the fatal assertions of
// GoogleTest require that, and a failure ends just this helper.
void ExpectSameContents(const Curves& curves, const std::vector<geodesic::ExtendedPolyLine>& before)
{
    ASSERT_EQ(curves.size(), before.size());
    for (std::size_t i = 0; i < curves.size(); ++i) {
        ASSERT_EQ(curves[i]->GetPointCount(), before[i].GetPointCount());
        for (std::size_t k = 0; k < before[i].GetPointCount(); ++k)
            ASSERT_EQ((*curves[i])[k].GetTipPoint(), before[i][k].GetTipPoint());
    }
}

} // namespace

TEST(OrderCutPolylines, RingsAroundIslandsAreCutIslandByIslandFromTheInside)
{
    Curves curves = IslandRings();
    geodesic::OrderCutPolylines(Params(), {}, curves);
    // The island nearer the start first, each from its innermost ring out.
    EXPECT_EQ(Ids(curves), (std::vector<std::uint64_t>{0, 1, 2, 3, 4, 5}));
    // Both areas and closure are checked on every ring: the middle ones were built clockwise, so a
    // positive area about the z axis means that they were turned.
    for (const auto& c : curves) {
        EXPECT_TRUE(ExactlyClosed(*c));
        double area = 0;
        ASSERT_TRUE(geodesic::ProjectedSignedArea(*c, P3(0, 0, 1), area));
        EXPECT_GT(area, 0) << c->GetUserValue();
    }
}

TEST(OrderCutPolylines, EmptyListStaysEmpty)
{
    Curves empty;
    // Default parameters suffice here, as an empty list gives nothing to order.
    geodesic::OrderCutPolylines(geodesic::GeodesicCurveParams(), {}, empty);
    EXPECT_TRUE(empty.empty());
}

TEST(OrderCutPolylines, FailuresLeaveTheListAndItsCurvesUnchanged)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(geodesic::GeodesicCurveParams&);
    };
    const std::vector<Case> cases{
        {"cut order 3", [](auto& p) { p.cutOrder = 3; }},
        {"harmonisation mode 2", [](auto& p) { p.oneWayDirection = 2; }},
        {"harmonisation mode 3", [](auto& p) { p.oneWayDirection = 3; }},
        {"no stepover", [](auto& p) { p.maxStepoverDistance = 0; }},
        {"no number of cuts", [](auto& p) { p.useMaxStepover = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Curves curves = IslandRings();
        // Holds the same pointers in the same order, so the comparison after the throw detects
        // replaced or reordered entries, while the copied contents detect edited points.
        const Curves pointers = curves;
        const auto before = Contents(curves);
        auto params = Params();
        c.change(params);
        EXPECT_THROW(geodesic::OrderCutPolylines(params, {}, curves), std::exception);
        EXPECT_EQ(curves, pointers);
        ExpectSameContents(curves, before);
    }
    // The loop above already demands that these settings throw; the blocks below pin the type and
    // the text. An exception of another type would pass the handler and fail the test.
    Curves curves = IslandRings();
    auto params = Params();
    params.cutOrder = 3;
    try {
        geodesic::OrderCutPolylines(params, {}, curves);
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "todo");
    }
    params = Params();
    params.oneWayDirection = 2;
    try {
        // Uses the list from the failed call above again, which relies on a failure leaving it
        // untouched.
        geodesic::OrderCutPolylines(params, {}, curves);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "todo...");
    }
}

TEST(OrderCutPolylines, ClearedSequenceDirectionReversesTheOrderAndWithZigZagEveryCut)
{
    // Parallel open lines of one level: every line is a group of its own.
    const auto lines = [] {
        Curves curves;
        for (std::uint64_t i = 0; i < 4; ++i)
            curves.push_back(Curve(LineX(0, 10, 3.0 * i), 0, {}, i));
        return curves;
    };
    for (bool zigZag : {false, true}) {
        SCOPED_TRACE(zigZag);
        auto params = Params();
        params.zigZag = zigZag;
        Curves kept = lines();
        geodesic::OrderCutPolylines(params, {}, kept);
        const auto forward = IdsAndStarts(kept);
        // The end points of the forward run are kept because a reversed zigzag starts each cut
        // where the forward run finished it.
        std::vector<P3> ends;
        for (const auto& c : kept)
            ends.push_back(c->Back().GetTipPoint());

        params.keepSequenceDirection = false;
        Curves reversed = lines();
        geodesic::OrderCutPolylines(params, {}, reversed);
        const auto backward = IdsAndStarts(reversed);
        ASSERT_EQ(backward.size(), forward.size());
        for (std::size_t i = 0; i < forward.size(); ++i) {
            // Position i of the reversed run matches position j counted from the back: with four
            // cuts, 0 pairs with 3 and 1 with 2.
            const std::size_t j = forward.size() - 1 - i;
            EXPECT_EQ(backward[i].first, forward[j].first);
            // With zigzag the whole path is walked backwards, so each cut changes direction too.
            // Without it only the sequence turns round and each cut keeps its start.
            EXPECT_EQ(backward[i].second, zigZag ? ends[j] : forward[j].second);
        }
    }
}

TEST(OrderCutPolylines, LinkModeOneLosesNoCut)
{
    Curves curves = IslandRings();
    auto params = Params();
    params.linkMode = 1;
    params.useEndFactor = true;
    params.endFactor = 0.5;
    geodesic::OrderCutPolylines(params, {}, curves);
    // All six rings must still be there and closed; their order is not checked.
    ASSERT_EQ(curves.size(), 6u);
    for (const auto& c : curves)
        EXPECT_TRUE(ExactlyClosed(*c));
}

TEST(OrderCutPolylines, LinkModeTwoMakesOneSpiralPerIsland)
{
    Curves curves = IslandRings();
    auto params = Params();
    params.linkMode = 2;
    geodesic::OrderCutPolylines(params, {}, curves);
    ASSERT_EQ(curves.size(), 2u);
    // Three rings become one curve per island, and that curve carries the user value of the
    // innermost ring: 0 for the first island and 3 for the second.
    EXPECT_EQ(Ids(curves), (std::vector<std::uint64_t>{0, 3}));
}

TEST(OrderCutPolylines, LaneBranchOrdersAlongTheGuide)
{
    auto guide = std::make_shared<cadcam::G3dPolyLine<double>>();
    for (const P3& p : LineX(0, 10, 0))
        guide->AddPoint(p);
    Curves curves;
    std::uint64_t id = 0;
    for (double y : {-1.0, 2.0, 0.25, 1.0, -2.0})
        curves.push_back(Curve(LineX(0, 10, y), std::fabs(std::round(y)), {}, id++));
    auto params = Params();
    params.laneOrdering = true;
    params.maxStepoverDistance = 1.0;
    geodesic::OrderCutPolylines(params, {guide}, curves);
    // Both sides up to level 2: left 2, left 1, 0, right 1, right 2.
    EXPECT_EQ(Ids(curves), (std::vector<std::uint64_t>{1, 3, 2, 0, 4}));
}

TEST(OrderCutPolylines, ZeroLevelCurveBridgesTwoChainsOnlyWhenCloseAndAlike)
{
    struct Case
    {
        const char* name;
        double chainOffset; // of each level-1 chain from the level-0 line
        double zeroLength;
        std::size_t groups;
    };
    const std::vector<Case> cases{
        {"bridged", 1.0, 10.0, 1},
        {"3 stepovers apart", 1.5, 10.0, 3},
        {"level-0 curve four times shorter", 1.0, 2.5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<OrderingPolylineGroup> groups;
        groups.emplace_back(Ordering(LineX(0, c.zeroLength, 0), 0));
        for (double sign : {1.0, -1.0}) {
            OrderingPolylineGroup chain;
            // Each chain is listed from level 1 outwards, so joining two of them across the middle
            // requires one to be walked the other way.
            chain.SetPolylines({Ordering(LineX(0, 10, sign * c.chainOffset), 1),
                                Ordering(LineX(0, 10, sign * (c.chainOffset + 1)), 2)});
            groups.push_back(chain);
        }
        // With an offset of 1 the chains are 2 stepovers apart and join through the level-0 line.
        // With 1.5 they are 3 apart and all three groups remain.
        geodesic::BridgeZeroGroups(1.0, groups);
        ASSERT_EQ(groups.size(), c.groups);
        if (c.groups == 1) {
            std::vector<double> heights;
            for (const auto& p : groups[0].Polylines())
                heights.push_back(p.GetStartPoint().GetY());
            // The first chain is reversed to run inwards, the level-0 line follows and the second
            // chain runs outwards, so each step is 1.
            EXPECT_EQ(heights, (std::vector<double>{2, 1, 0, -1, -2}));
        }
    }
}

TEST(OrderCutPolylines, FirstLinkedGroupIsNeverReversed)
{
    auto params = Params();
    params.zigZag = true;
    params.startPoint = P3(11, 0, 0);
    // The first line ends next to the start point; the second is entered
    // from its end.
    std::vector<OrderingPolylineGroup> groups{OrderingPolylineGroup(Ordering(LineX(0, 10, 0), 0)),
                                              OrderingPolylineGroup(Ordering(LineX(0, 10, 30), 0))};
    // Replaces the curve at y 30, so linking has to work from the group's present curve: a
    // leftover of the old one would show as a start at y 30.
    groups[1].SetPolylines({Ordering(LineX(0, 10, 1), 0)});
    geodesic::LinkNearestGroups(params, 1.0, groups);
    ASSERT_EQ(groups.size(), 2u);
    // The first line's end is 1 from the start point and its beginning 11, yet it is not turned,
    // even with zigzag on.
    EXPECT_EQ(groups[0].GetStartPoint(), P3(0, 0, 0));
    // From the first line's end at (10, 0) the second line's end is 1 away and its beginning about
    // 10, so it is reversed.
    EXPECT_EQ(groups[1].GetStartPoint(), P3(10, 1, 0));
}

TEST(OrderCutPolylines, LevelZeroCutBetweenTwoChainsIsBridgedOnlyWithinTwoAndAHalfStepovers)
{
    // A level-0 cut between two chains of levels 1 and 2, one on each side.
    for (double offset : {1.0, 1.5}) {
        SCOPED_TRACE(offset);
        Curves curves{Curve(LineX(0, 10, 0), 0)};
        for (double sign : {1.0, -1.0})
            for (int level = 1; level <= 2; ++level)
                curves.push_back(Curve(LineX(0, 10, sign * (offset + level - 1)), level));
        // Here the stepover is 1, so the offsets 1 and 1.5 put the chains 2 and 3 stepovers apart,
        // on either side of the limit of 2.5.
        auto params = Params();
        params.maxStepoverDistance = 1.0;
        params.startPoint = P3(-5, 0, 0);
        geodesic::OrderCutPolylines(params, {}, curves);
        std::vector<double> heights;
        for (const auto& c : curves)
            heights.push_back(c->Front().GetTipPoint().GetY());
        ASSERT_EQ(heights.size(), 5u);
        if (offset == 1.0) { // one group: across the level-0 cut from one chain's end to the other's
            // The two sides mirror each other about the start point's height, so either chain may
            // come first. Multiplying by the sign maps both outcomes to 2, 1, 0, -1, -2.
            const double sign = heights[0] > 0 ? 1 : -1;
            for (std::size_t i = 0; i < heights.size(); ++i)
                EXPECT_EQ(sign * heights[i], 2.0 - static_cast<double>(i));
        }
        else
            EXPECT_EQ(heights.front(), 0); // the level-0 cut is a group of its own, cut first
    }
}
