/*
 * Checks which way curves run after a harmoniser pass over a list of polylines tagged with levels.
 * Each case builds a fresh list, runs it with a mode and a reference point, then reads the
 * direction back from start points or from the signed area along +z. With one level the directions
 * stay and the settled flags end up cleared. With several levels, modes 0 and 1 settle the curves
 * in opposite senses, while modes 2 and 3 throw.
 */
#include "geodesic/CurveDirectionHarmoniser.h"

#include "OrderingFixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ordering_fixtures;
using geodesic::CurveDirectionHarmoniser;
using geodesic::OrderingPolyline;

namespace {

// The sign tells the sense of a closed curve: negative is clockwise seen from +z. A failed
// projection is recorded here without stopping the test, so the caller still gets a number.
double AreaAlongZ(const OrderingPolyline& p)
{
    double area = 0;
    EXPECT_TRUE(geodesic::ProjectedSignedArea(*p.GetExtendedPolyLine(), P3(0, 0, 1), area));
    return area;
}

std::vector<OrderingPolyline> ClockwiseNestedRings()
{
    // Both rings start clockwise, so mode 0 has to turn both and mode 1 has to leave both alone.
    return {Ordering(Circle(0, 0, 1, 16, true), 0), Ordering(Circle(0, 0, 2, 24, true), 1)};
}

CurveDirectionHarmoniser Harmoniser(int mode, const P3& reference = P3(0, 0, 0))
{
    return CurveDirectionHarmoniser(mode, 1e-3, 1.0, false, reference);
}

} // namespace

TEST(CurveDirectionHarmoniser, SingleLevelKeepsDirectionsAndClearsSettledFlags)
{
    std::vector<OrderingPolyline> list{Ordering(Circle(0, 0, 1, 8, true)), Ordering(LineX(5, 0, 0))};
    const P3 firstStart = list[1].GetStartPoint();
    Harmoniser(0).Run({}, list);
    EXPECT_LT(AreaAlongZ(list[0]), 0);
    EXPECT_EQ(list[1].GetStartPoint(), firstStart);
    for (const auto& p : list)
        EXPECT_FALSE(p.IsDirectionSettled());
}

TEST(CurveDirectionHarmoniser, ClosedRingsTurnBySenseOfTheMode)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        auto list = ClockwiseNestedRings();
        Harmoniser(mode).Run({}, list);
        for (const auto& p : list) {
            EXPECT_TRUE(p.IsDirectionSettled());
            if (mode == 0)
                EXPECT_GE(AreaAlongZ(p), 0);
            else
                EXPECT_LT(AreaAlongZ(p), 0);
            // Curve and plain polyline turn together.
            EXPECT_EQ(p.GetExtendedPolyLine()->Front().GetTipPoint(), p.GetStartPoint());
        }
    }
}

TEST(CurveDirectionHarmoniser, OpenFirstCurveFacesTheReferenceAndNeighboursFollow)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // The level-0 line ends next to the reference; the level-1 line runs
        // the other way.
        std::vector<OrderingPolyline> list{Ordering(LineX(0, 10, 0), 0), Ordering(LineX(10, 0, 1), 1)};
        // The reference is 1 away from x = 10 and 11 away from x = 0. Mode 0 starts the first line
        // at the near end, so that line turns and its neighbour already agrees. Mode 1 starts at
        // the far end, so the first line stays and the neighbour turns.
        Harmoniser(mode, P3(11, 0, 0)).Run({}, list);
        if (mode == 0)
            EXPECT_EQ(list[0].GetStartPoint(), P3(10, 0, 0));
        else
            EXPECT_EQ(list[0].GetStartPoint(), P3(0, 0, 0));
        // The neighbour runs the same way as the first curve.
        EXPECT_EQ(list[1].GetStartPoint().GetX(), list[0].GetStartPoint().GetX());
        EXPECT_TRUE(list[1].IsDirectionSettled());
    }
}

TEST(CurveDirectionHarmoniser, PropagationSettlesEveryCurveAcrossLevels)
{
    // Open lines of four levels, alternately reversed, with a skipped
    // stretch on one of them.
    std::vector<OrderingPolyline> list;
    for (int level = 0; level < 4; ++level) {
        auto points = level % 2 ? LineX(10, 0, level) : LineX(0, 10, level);
        // Level 2 hides the stretch from x = 3 to x = 6.
        auto curve = Curve(points, level, level == 2 ? std::vector<std::size_t>{3, 4, 5} : std::vector<std::size_t>{});
        list.push_back(Ordering(curve, level));
    }
    Harmoniser(0, P3(-1, 0, 0)).Run({}, list);
    for (const auto& p : list) {
        EXPECT_TRUE(p.IsDirectionSettled());
        EXPECT_EQ(p.GetStartPoint().GetX(), 0);
        // Skipped segments are shown again at the end.
        for (std::uint64_t k = 0; k < p.GetDistCalc()->GetLineCount(); ++k)
            EXPECT_FALSE(p.GetDistCalc()->IsLineIgnored(k));
    }
}

TEST(CurveDirectionHarmoniser, ModesTwoAndThreeWithSeveralLevelsFailAndChangeNothing)
{
    for (int mode : {2, 3}) {
        SCOPED_TRACE(mode);
        auto list = ClockwiseNestedRings();
        // Turning a closed ring leaves its start point in place, so the second point is compared
        // instead: it would jump to the other side of the seam.
        const auto before = list[0].GetExtendedPolyLine()->GetPoints()[1].GetTipPoint();
        try {
            Harmoniser(mode).Run({}, list);
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "todo...");
        }
        EXPECT_EQ(list[0].GetExtendedPolyLine()->GetPoints()[1].GetTipPoint(), before);
    }
}
