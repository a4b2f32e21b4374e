#include "geodesic/ClosedPolylineStarts.h"

#include "OrderingFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ordering_fixtures;
using geodesic::ExtendedPolyLine;
using geodesic::OrderingPolyline;

namespace {

constexpr double tolerance = 1e-3;

std::vector<P3> Tips(const ExtendedPolyLine& e)
{
    std::vector<P3> tips;
    for (const auto& p : e.GetPoints())
        tips.push_back(p.GetTipPoint());
    return tips;
}

// A square ring of side 4 from (0, 0) with a point at every unit: 17
// points, counter-clockwise, the last repeating the first.
std::vector<P3> UnitRing()
{
    std::vector<P3> points;
    for (int i = 0; i < 4; ++i)
        points.emplace_back(i, 0, 0);
    for (int i = 0; i < 4; ++i)
        points.emplace_back(4, i, 0);
    for (int i = 0; i < 4; ++i)
        points.emplace_back(4 - i, 4, 0);
    for (int i = 0; i < 4; ++i)
        points.emplace_back(0, 4 - i, 0);
    points.emplace_back(0, 0, 0);
    return points;
}

} // namespace

TEST(ClosedPolylineStarts, OpenCurvesAndShortRingsStayAsTheyAre)
{
    for (const auto& points : {LineX(0, 4, 0), std::vector<P3>{P3(0, 0, 0), P3(0, 0, 0)},
                               std::vector<P3>{P3(0, 0, 0), P3(1, 0, 0), P3(0, 0.01, 0)}}) {
        OrderingPolyline p = Ordering(Curve(points));
        const auto polyline = p.GetPolyLine();
        p.MoveStartNear(P3(2, 1, 0), 1.0, false, tolerance);
        EXPECT_EQ(Tips(*p.GetExtendedPolyLine()), points);
        EXPECT_EQ(p.GetPolyLine(), polyline);
    }
    // Closed within the tolerance counts.
    EXPECT_TRUE(geodesic::IsExtendedPolyLineClosed(
        Ordering(Curve({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(0, 0.001, 0)})), tolerance));
}

TEST(ClosedPolylineStarts, SeamMovesToTheNearestPoint)
{
    const auto curve = Curve(Square(0, 0, 1), 2.0, {}, 77);
    curve->SetReversed(true);
    OrderingPolyline p = Ordering(curve);
    // Nearest to the middle of the third side, (1, 1) -> (-1, 1).
    p.MoveStartNear(P3(0, 3, 0), 1.0, false, tolerance);
    const auto& e = *p.GetExtendedPolyLine();
    EXPECT_EQ(Tips(e), (std::vector<P3>{P3(0, 1, 0), P3(-1, 1, 0), P3(-1, -1, 0), P3(1, -1, 0), P3(1, 1, 0),
                                        P3(0, 1, 0)}));
    EXPECT_EQ(e.GetUserValue(), 77u);
    EXPECT_TRUE(e.IsReversed());
    EXPECT_FALSE(e.HoldsSkippedPoints());
    EXPECT_FALSE(e.IsStartLink());
    EXPECT_DOUBLE_EQ(e[0].GetGeodesicDistance(), 2.0);
    // The plain polyline follows; the search keeps the same geometry.
    EXPECT_EQ(p.GetPolyLine()->GetStartPoint(), P3(0, 1, 0));
    EXPECT_EQ(p.GetPolyLine()->GetPointCount(), 6u);
}

TEST(ClosedPolylineStarts, TargetOnAVertexAddsNoPoint)
{
    for (const P3& vertex : {P3(1, 1, 0), P3(-1, -1, 0)}) {
        SCOPED_TRACE(testing::Message() << vertex.GetX());
        auto e = Curve(Square(0, 0, 1));
        EXPECT_TRUE(geodesic::MoveClosedStartNear(vertex * 1.5, 1.0, false, tolerance, *e));
        ASSERT_EQ(e->GetPointCount(), 5u);
        EXPECT_EQ(e->Front().GetTipPoint(), vertex);
        EXPECT_EQ(e->Back().GetTipPoint(), vertex);
        // No repeated point at the seam.
        for (std::size_t i = 0; i + 1 < e->GetPointCount(); ++i)
            EXPECT_NE(e->GetPoints()[i].GetTipPoint(), e->GetPoints()[i + 1].GetTipPoint());
    }
}

TEST(ClosedPolylineStarts, AvoidingSkippedPointsReseamsAtTheLongestFreeStretch)
{
    // Points 2 to 4 skipped: the longest free stretch runs from point 5 to
    // the end; its middle is point 6, entered halfway from point 5.
    const std::vector<P3> ring{P3(0, 0, 0), P3(1, 0, 0), P3(2, 0, 0), P3(2, 1, 0), P3(2, 2, 0),
                               P3(1, 2, 0), P3(0, 2, 0), P3(0, 1, 0), P3(0, 0, 0)};
    auto e = Curve(ring, 0, {2, 3, 4}, 5);
    geodesic::ReseamAtLongestUnskippedStretch(*e);
    EXPECT_EQ(Tips(*e), (std::vector<P3>{P3(0.5, 2, 0), P3(0, 2, 0), P3(0, 1, 0), P3(0, 0, 0), P3(1, 0, 0),
                                         P3(2, 0, 0), P3(2, 1, 0), P3(2, 2, 0), P3(1, 2, 0), P3(0.5, 2, 0)}));
    EXPECT_EQ(e->GetUserValue(), 5u);
    EXPECT_TRUE(e->HoldsSkippedPoints());

    // Without the flag the curve keeps its seam.
    auto unflagged = Curve(ring, 0, {2, 3, 4});
    unflagged->SetHoldsSkippedPoints(false);
    geodesic::ReseamAtLongestUnskippedStretch(*unflagged);
    EXPECT_EQ(Tips(*unflagged), ring);
}

TEST(ClosedPolylineStarts, StartIsShiftedOffASkippedStretch)
{
    // Points 2 and 3 skipped; the target projects onto point 2.
    auto e = Curve(UnitRing(), 0, {2, 3});
    std::size_t start = 0;
    P3 position;
    ASSERT_TRUE(geodesic::InsertNearestPoint(P3(2.5, -1, 0), *e, start, position));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(position, P3(2, 0, 0));

    // Half the shift distance either way sees skipped points; the
    // backward end (1, 0) is nearer to the target.
    geodesic::ShiftStartFromSkippedStretch(P3(2.5, -1, 0), 1.5, *e, start, position);
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(position, P3(1, 0, 0));

    // The whole move first re-seams at the free stretch, which makes the
    // backward walk end inside a segment; the forward end (4, 0.5) is then
    // nearer. The seam gets a point of its own: no vertex is lost.
    auto moved = Curve(UnitRing(), 0, {2, 3});
    ASSERT_TRUE(geodesic::MoveClosedStartNear(P3(2.5, -1, 0), 1.5, true, tolerance, *moved));
    const auto tips = Tips(*moved);
    EXPECT_EQ(tips.front(), P3(4, 0.5, 0));
    EXPECT_EQ(tips[1], P3(4, 1, 0));
    EXPECT_EQ(tips.back(), P3(4, 0.5, 0));
    EXPECT_FALSE(moved->Front().IsSkipped());
    for (const P3& vertex : UnitRing())
        EXPECT_NE(std::find(tips.begin(), tips.end(), vertex), tips.end());
}

TEST(ClosedPolylineStarts, NoSegmentToProjectOntoLeavesTheCurve)
{
    // Every segment joins two skipped points: nowhere to put the seam.
    for (bool avoid : {false, true}) {
        SCOPED_TRACE(avoid);
        auto e = Curve(Square(0, 0, 1), 0, {0, 1, 2, 3, 4});
        const auto before = Tips(*e);
        EXPECT_FALSE(geodesic::MoveClosedStartNear(P3(0, 3, 0), 1.0, avoid, tolerance, *e));
        EXPECT_EQ(Tips(*e), before);
    }
}

TEST(ClosedPolylineStarts, StartsAreChained)
{
    std::vector<OrderingPolyline> list{Ordering(Square(0, 0, 1)), Ordering(LineX(-1, 3, -3)),
                                       Ordering(Square(0, 0, 5))};
    geodesic::ChainClosedPolylineStarts(list, P3(0, 4, 0), nullptr, 1.0, false, tolerance);
    EXPECT_EQ(list[0].GetStartPoint(), P3(0, 1, 0));
    EXPECT_EQ(list[1].GetStartPoint(), P3(-1, -3, 0)); // open: untouched
    // Near the end of the open line before it, (3, -3).
    EXPECT_EQ(list[2].GetStartPoint(), P3(3, -5, 0));

    // A callback picks the point per curve.
    std::vector<OrderingPolyline> called{Ordering(Square(0, 0, 1))};
    geodesic::ChainClosedPolylineStarts(
        called, P3(0, 4, 0), [](const cadcam::G3dPolyLine<double>&) { return P3(-3, 0, 0); }, 1.0, false,
        tolerance);
    EXPECT_EQ(called[0].GetStartPoint(), P3(-1, 0, 0));
}

TEST(ClosedPolylineStarts, DistCalcOperations)
{
    OrderingPolyline p = Ordering(LineX(0, 3, 0));
    auto other = std::make_shared<cadcam::G3dPolyLine<double>>();
    other->AddPoint(P3(0, 5, 0));
    other->AddPoint(P3(1, 5, 0));
    p.ResetDistCalc(other);
    EXPECT_DOUBLE_EQ(p.GetDistCalc()->GetDistance(P3(0, 0, 0)), 5.0);
    EXPECT_EQ(p.GetPolyLine()->GetPointCount(), 4u);
    p.SetPolyLine(other);
    EXPECT_EQ(p.GetPolyLine(), other);
    EXPECT_EQ(p.GetDistCalc()->GetLineCount(), 1u);
}
