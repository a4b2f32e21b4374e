/*
 * Checks how extended curves become ordering polylines with levels, and how these are reversed and
 * grouped. An ordering polyline shares its curve instead of copying it, so a reversal through one
 * holder shows in the others. Levels are ranks among all curves in the target and can change
 * whenever more are added.
 */
#include "geodesic/OrderingPolyline.h"
#include "geodesic/OrderingPolylineGroup.h"

#include "OrderingFixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ordering_fixtures;
using geodesic::OrderingPolyline;
using geodesic::OrderingPolylineGroup;

TEST(OrderingPolylines, LevelsAreTheRanksOfTheFirstDistances)
{
    std::vector<OrderingPolyline> target;
    geodesic::CreateOrderingPolylines({}, target);
    EXPECT_TRUE(target.empty());

    const std::vector<std::shared_ptr<geodesic::ExtendedPolyLine>> curves{
        Curve(LineX(0, 3, 0), 2.0), Curve({}, 0.5), Curve(LineX(0, 3, 1), 1.0), Curve({P3(5, 5, 0)}, 2.0)};
    geodesic::CreateOrderingPolylines(curves, target);
    // The empty curve is left out; its distance takes no rank.
    ASSERT_EQ(target.size(), 3u);
    // The remaining distances are 2.0, 1.0 and 2.0. Equal distances share a rank, so 1.0 gives
    // level 0 and both 2.0 give level 1.
    EXPECT_EQ(target[0].GetLevel(), 1u);
    EXPECT_EQ(target[1].GetLevel(), 0u);
    EXPECT_EQ(target[2].GetLevel(), 1u);
    EXPECT_EQ(target[0].GetExtendedPolyLine(), curves[0]); // shared, not copied
    EXPECT_EQ(target[2].GetPolyLine()->GetPointCount(), 1u);
    EXPECT_TRUE(target[0].IsDirectionSettled());
    EXPECT_FALSE(target[0].GetSide());

    // Levels are assigned over everything in the target.
    geodesic::CreateOrderingPolylines({Curve(LineX(0, 1, 4), 0.25)}, target);
    // The new 0.25 takes rank 0 and pushes 1.0 to 1 and 2.0 to 2, so levels read before this call
    // no longer hold.
    EXPECT_EQ(target[3].GetLevel(), 0u);
    EXPECT_EQ(target[1].GetLevel(), 1u);
    EXPECT_EQ(target[0].GetLevel(), 2u);

    std::vector<std::shared_ptr<geodesic::ExtendedPolyLine>> back{Curve({P3()})};
    geodesic::WriteBackExtendedPolyLines(target, back);
    // The four curves replace the one that was there; appending would give five.
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[1], curves[2]);
}

TEST(OrderingPolylines, PlainPolylineDropsRepeatedTips)
{
    const auto curve = Curve({P3(0, 0, 0), P3(1e-13, 0, 0), P3(1, 0, 0)});
    // Tips 1e-13 apart count as the same, so the second point is dropped.
    EXPECT_EQ(geodesic::ToG3dPolyLine(*curve)->GetPointCount(), 2u);
}

TEST(OrderingPolylines, ReversalIsSeenByEveryHolderOfTheCurve)
{
    const auto curve = Curve(LineX(0, 3, 0), 1.0, {}, 42);
    curve->SetStartLink(true);
    OrderingPolyline first = Ordering(curve, 1);
    const OrderingPolyline second = first; // shares the curve objects
    OrderingPolylineGroup group(first);

    first.Reverse();
    EXPECT_EQ(second.GetStartPoint(), P3(3, 0, 0));
    EXPECT_EQ(second.GetExtendedPolyLine()->Front().GetTipPoint(), P3(3, 0, 0));
    EXPECT_EQ(group.GetStartPoint(), P3(3, 0, 0));
    EXPECT_EQ(curve->GetUserValue(), 42u);
    EXPECT_TRUE(curve->IsStartLink());
    // Reverse turns the points but leaves the reversed mark unset, unlike AlternateRunDirections,
    // which sets it.
    EXPECT_FALSE(curve->IsReversed());
    // The reversing holder searches the reversed segments.
    EXPECT_EQ(first.GetDistCalc()->GetLine(0).GetStartPoint(), P3(3, 0, 0));
}

TEST(OrderingPolylines, GroupOperations)
{
    const OrderingPolyline a = Ordering(LineX(0, 2, 0));
    const OrderingPolyline b = Ordering(LineX(5, 8, 0));
    OrderingPolylineGroup group(a);
    group.Append(OrderingPolylineGroup(b));
    EXPECT_EQ(group.GetStartPoint(), P3(0, 0, 0));
    EXPECT_EQ(group.GetEndPoint(), P3(8, 0, 0));

    // Swaps the curves without turning them: b runs 5 to 8, then a runs 0 to 2.
    group.ReverseOrder();
    EXPECT_EQ(group.GetStartPoint(), P3(5, 0, 0));
    EXPECT_EQ(group.GetEndPoint(), P3(2, 0, 0));

    // Turns each curve where it stands: b runs 8 to 5, then a runs 2 to 0.
    group.ReverseDirections();
    EXPECT_EQ(group.GetStartPoint(), P3(8, 0, 0));
    EXPECT_EQ(group.GetEndPoint(), P3(0, 0, 0));

    // Source and target are the same object, so Append must cope with its source growing.
    group.Append(group);
    EXPECT_EQ(group.Polylines().size(), 4u);

    const OrderingPolylineGroup empty;
    EXPECT_THROW(empty.GetStartPoint(), std::logic_error);
    EXPECT_THROW(empty.GetEndPoint(), std::logic_error);
}
