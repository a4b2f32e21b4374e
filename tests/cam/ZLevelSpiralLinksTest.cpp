/*
 * Tests how runs of closed cuts in an ordering list are replaced by spirals while open cuts stay
 * where they are. Most tests hand LinkZLevelSpirals a list of rings and open lines and then
 * inspect that same list, which is changed in place. A Recorder can stand in for the spiralizer,
 * so a test sees the settings of each call and decides whether a spiral comes back. The densifying
 * of skipped gaps is tested on its own.
 */
#include "geodesic/ZLevelSpiralLinks.h"

#include "OrderingFixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ordering_fixtures;
using geodesic::OrderingPolyline;

namespace {

// The level goes to Circle, Curve and Ordering alike, so rings of different levels differ in all
// three.
OrderingPolyline Ring(double radius, std::uint64_t level = 0)
{
    return Ordering(Curve(Circle(0, 0, radius, 8, false, static_cast<double>(level)), static_cast<double>(level)),
                    level);
}

// Records every call; answers with a two-point spiral from the first
// contour's first point to the second's, or with no spiral.
struct Recorder
{
    bool answer = true;
    std::vector<double> endFactors;
    // These are copies taken at call time, because the caller passes its spiralizer by reference
    // and may change it between pairs.
    std::vector<triax::ZLSpiralizer> seen;

    geodesic::SpiralizePair Function()
    {
        // The function captures this, so the Recorder must stay in place for as long as the
        // function is used.
        return [this](triax::ZLSpiralizer& s, const std::vector<triax::ZLContour>& pair, triax::ZLContour& spiral) {
            endFactors.push_back(s.lastRatio);
            seen.push_back(s);
            // The call is recorded before this exit, so pairs that get no spiral are counted too.
            if (!answer)
                return false;
            spiral.AddPoint(pair[0].GetPoints().front());
            spiral.AddPoint(pair[1].GetPoints().front());
            return true;
        };
    }
};

} // namespace

TEST(ZLevelSpiralLinks, OpenCutsKeepTheirPlacesAroundARun)
{
    const auto first = Ordering(LineX(0, 3, 5), 0);
    const auto last = Ordering(LineX(0, 3, 6), 0);
    std::vector<OrderingPolyline> openOnly{first, last};
    geodesic::LinkZLevelSpirals(2.0, 1e-3, 1.0, openOnly);
    ASSERT_EQ(openOnly.size(), 2u);
    // The curve pointers are compared here, not the points: an open cut must keep its very curve.
    EXPECT_EQ(openOnly[0].GetExtendedPolyLine(), first.GetExtendedPolyLine());

    Recorder recorder;
    std::vector<OrderingPolyline> list{first, Ring(1, 0), Ring(2, 1), last};
    geodesic::LinkZLevelSpirals(2.0, 1e-3, 1.0, list, recorder.Function());
    // The two rings become one spiral, so four entries shrink to three: open, spiral, open.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].GetExtendedPolyLine(), first.GetExtendedPolyLine());
    EXPECT_EQ(list[1].GetExtendedPolyLine()->GetPointCount(), 2u);
    EXPECT_EQ(list[1].GetExtendedPolyLine()->GetUserValue(), 0u);
    EXPECT_EQ(list[2].GetExtendedPolyLine(), last.GetExtendedPolyLine());

    // Using at(0) makes the test fail with an exception if the function was never called.
    const triax::ZLSpiralizer& s = recorder.seen.at(0);
    EXPECT_DOUBLE_EQ(s.firstValue, 1e-2);
    EXPECT_DOUBLE_EQ(s.secondValue, 20000.0);
    EXPECT_DOUBLE_EQ(s.thirdValue, 2.0);
    EXPECT_FALSE(s.unsupportedOption);
    EXPECT_FALSE(s.secondOption);
    EXPECT_EQ(s.mode, 3);
    EXPECT_TRUE(s.builderFlag);
    EXPECT_TRUE(s.zeroValue);
}

TEST(ZLevelSpiralLinks, NoSpiralKeepsEveryClosedCutExactlyClosed)
{
    // The spiralizer gives no spiral yet: the run stays, nothing is lost and
    // no empty curve is added.
    auto nearlyClosed = Curve(Circle(0, 0, 1, 8));
    auto& last = nearlyClosed->Back();
    // The end is 0.5e-3 away from the start, within the 1e-3 passed below, so the cut still counts
    // as closed and is snapped shut.
    last.SetTipPoint(last.GetTipPoint() + P3(0.5e-3, 0, 0));
    // The mark must be gone afterwards as well, so moving the tip back alone would not satisfy the
    // test.
    last.SetMarked(true);
    std::vector<OrderingPolyline> list{Ordering(nearlyClosed, 0), Ring(2, 1), Ordering(LineX(0, 3, 5), 0), Ring(3, 2)};
    // The copied list shares its curves with the original, so the end point corrected in place
    // also shows through this copy.
    const auto before = list;
    geodesic::LinkZLevelSpirals(2.0, 1e-3, 1.0, list);
    ASSERT_EQ(list.size(), 4u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].GetExtendedPolyLine(), before[i].GetExtendedPolyLine());
        EXPECT_FALSE(list[i].GetExtendedPolyLine()->IsEmpty());
    }
    EXPECT_EQ(nearlyClosed->Back().GetTipPoint(), nearlyClosed->Front().GetTipPoint());
    EXPECT_FALSE(nearlyClosed->Back().IsMarked());
    EXPECT_TRUE(list[0].GetPolyLine()->IsClosed());
    EXPECT_TRUE(before[0].GetPolyLine()->IsClosed());
}

TEST(ZLevelSpiralLinks, EndFactorActsOnTheLastPairOfEachRun)
{
    for (double factor : {1.0, 0.5}) {
        SCOPED_TRACE(factor);
        Recorder recorder;
        recorder.answer = false;
        // The open lines separate the runs, so rings on either side of one are never paired.
        std::vector<OrderingPolyline> list{Ring(1, 0), Ring(2, 1), Ring(3, 2), Ordering(LineX(0, 3, 5), 0),
                                           Ring(1, 0), Ring(2, 1), Ordering(LineX(0, 3, 6), 0), Ring(1, 0)};
        geodesic::LinkZLevelSpirals(2.0, 1e-3, factor, list, recorder.Function());
        // Runs of 3, 2 and 1: 2 + 1 + 0 calls.
        const std::vector<double> expected =
            factor == 1.0 ? std::vector<double>{1, 1, 1} : std::vector<double>{1, 0.5, 0.5};
        // With 0.5, the run of three gives 1 and then 0.5, the run of two gives 0.5, and the
        // single ring has no pair to give.
        EXPECT_EQ(recorder.endFactors, expected);
        EXPECT_EQ(list.size(), 8u);
    }
}

TEST(ZLevelSpiralLinks, SkippedGapsGetPointsNoFartherApartThanHalfTheDistance)
{
    struct Case
    {
        double gap;
        bool bothSkipped;
        std::vector<double> expectedX;
    };
    // The spacing limit passed below is 1.0. A gap of 2.5 needs three equal pieces, hence points
    // at 2.5 / 3 and 5 / 3, while a gap of exactly 1.0 needs none. With only one end skipped,
    // nothing is added even to the long gap.
    const std::vector<Case> cases{{2.5, true, {2.5 / 3, 5.0 / 3}}, {1.0, true, {}}, {2.5, false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        const auto curve =
            Curve({P3(0, 0, 0), P3(c.gap, 0, 0)}, 0, c.bothSkipped ? std::vector<std::size_t>{0, 1} : std::vector<std::size_t>{1});
        std::vector<triax::ZLContour> contours(1);
        geodesic::AddDensifiedStaircasePoints(1, 1.0, curve->GetPoints(), contours);
        // Only the points in between are added; the two ends of the gap are not.
        ASSERT_EQ(contours[0].GetPointCount(), c.expectedX.size());
        for (std::size_t i = 0; i < c.expectedX.size(); ++i) {
            EXPECT_NEAR(contours[0].GetPoints()[i].GetPosition().GetX(), c.expectedX[i], 1e-12);
            EXPECT_TRUE(contours[0].GetPoints()[i].IsSkipped());
        }
    }
}

TEST(ZLevelSpiralLinks, SkippedPointsInARunFailAndBadDistancesAreRefused)
{
    auto skipped = Curve(Circle(0, 0, 1, 8), 0, {2, 3});
    std::vector<OrderingPolyline> list{Ordering(skipped, 0), Ring(2, 1)};
    try {
        geodesic::LinkZLevelSpirals(2.0, 1e-3, 1.0, list);
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "todo");
    }
    // The failure must leave both entries in the list.
    EXPECT_EQ(list.size(), 2u);
    // NaN is tested on its own because every ordered comparison with it is false, so it slips past
    // a plain check for distance <= 0.
    for (double distance : {0.0, -1.0, std::nan("")})
        EXPECT_THROW(geodesic::LinkZLevelSpirals(distance, 1e-3, 1.0, list), std::invalid_argument);
}
