/*
 * Turns the curves of a multi-level list so that neighbours run alike. Run links each curve to
 * near ones on the levels below and above, then fixes starting directions by the signed projected
 * area of closed curves or through SettleFirstCurve. Propagate spreads them by comparing an
 * unsettled curve with a settled one and reversing the former if they disagree. The settled flag
 * on the curves carries the state between these steps, and the links are list positions, so the
 * list must keep its order throughout.
 */
#include "geodesic/CurveDirectionHarmoniser.h"

#include "cadcam/ContourNesting.h"
#include "cadcam/G2dPolyLine.h"
#include "cadcam/Tolerances.h"
#include "geodesic/DirectionAgreement.h"
#include "geodesic/OrderingListOperations.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace geodesic {

namespace {

// Tangents more than 90 degrees apart, those with a negative dot product, count as opposed.
constexpr double halfTurn = std::numbers::pi / 2;

bool HarmoniserAgree(OrderingPolyline& a, OrderingPolyline& b)
{
    return !DirectionsDisagree(false, halfTurn, *a.GetDistCalc(), *b.GetDistCalc());
}

// Reversal rebuilds the distance calculator; its skipped segments stay
// hidden until the propagation shows them again.
void ReverseHidingSkipped(OrderingPolyline& p)
{
    p.Reverse();
    p.IgnoreSkippedSegments();
}

} // namespace

CurveDirectionHarmoniser::CurveDirectionHarmoniser(std::int32_t mode_, double closingTolerance_, double stepover_,
                                                   bool flag_, const Point& referencePoint_)
    : mode(mode_), closingTolerance(closingTolerance_), stepover(stepover_), flag(flag_),
      referencePoint(referencePoint_)
{
}

cadcam::TPoint3d<double> DominantAxis(const std::vector<OrderingPolyline>& list)
{
    if (list.empty())
        return {0, 0, 1};
    const OrderingPolyline* low = &list.front();
    // The front and back are starting candidates even when closed; the loop lets open curves alone
    // replace them, on a strictly lower or higher level.
    const OrderingPolyline* high = &list.back();
    for (const OrderingPolyline& p : list) {
        if (p.GetPolyLine()->IsClosed())
            continue;
        if (p.GetLevel() < low->GetLevel())
            low = &p;
        if (p.GetLevel() > high->GetLevel())
            high = &p;
    }
    double lowArea = 0, highArea = 0;
    cadcam::TPoint3d<double> lowAxis, highAxis;
    low->GetPolyLine()->GetBestProjectionAxis(lowArea, lowAxis);
    high->GetPolyLine()->GetBestProjectionAxis(highArea, highAxis);
    return cadcam::IsValueGreater(lowArea, highArea) ? lowAxis : highAxis;
}

bool ProjectedSignedArea(const ExtendedPolyLine& e, const cadcam::TPoint3d<double>& axis, double& area)
{
    const cadcam::TPoint3d<double> n = axis.Normalized();
    // Any perpendicular serves: e1, e2 and n form a right-handed frame, so another choice merely
    // rotates the projection and keeps the area's sign.
    const cadcam::TPoint3d<double> e1 = n.GetPerpendicular().Normalized();
    const cadcam::TPoint3d<double> e2 = Cross(n, e1).Normalized();
    cadcam::G2dPolyLine<double> projected;
    const std::size_t count = e.GetPointCount();
    for (std::size_t i = 0; i + 1 < count; ++i) {
        // A point is dropped when it and its successor are both skipped, so the last point of a
        // skipped run stays as the corner where the kept part resumes. With points 2 to 4 skipped,
        // 2 and 3 go and 4 stays.
        if (e[i].IsSkipped() && e[i + 1].IsSkipped())
            continue;
        const auto& tip = e[i].GetTipPoint();
        projected.AddPoint(cadcam::TPoint2d<double>(Dot(e1, tip), Dot(e2, tip)));
    }
    if (projected.GetPointCount() <= 1)
        return false;
    projected.Close();
    // A polygon needs three corners and a turning sense to speak of.
    if (projected.GetPointCount() < 4)
        return false;
    area = cadcam::GetSignedArea(projected);
    // area is written here even if the result is false, so callers must test the result first.
    return std::isfinite(area) && !cadcam::IsZeroValue(area);
}

void CurveDirectionHarmoniser::Run(const Guides&, std::vector<OrderingPolyline>& list) const
{
    std::uint64_t maxLevel = 0;
    for (OrderingPolyline& p : list) {
        maxLevel = std::max(maxLevel, p.GetLevel());
        p.SetDirectionSettled(false);
    }
    // An empty list leaves here too, which is why SettleFirstCurve may read list[0].
    if (maxLevel == 0)
        return;

    // Only successes count here, so far curves need not be measured.
    std::vector<cadcam::G3dBoundingBox<double>> boxes;
    boxes.reserve(list.size());
    for (const OrderingPolyline& p : list)
        boxes.push_back(p.GetPolyLine()->GetBoundingBox());
    std::vector<Neighbours> neighbours(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::uint64_t level = list[i].GetLevel();
        std::size_t index = 0;
        // Levels are unsigned: without the first test, level - 1 would wrap to a huge number on
        // level 0.
        if (level > 0 && FindNearPolylineOfLevel(stepover, level - 1, list, list[i], boxes, boxes[i], index)) {
            neighbours[i].hasInner = true;
            neighbours[i].inner = index;
        }
        if (FindNearPolylineOfLevel(stepover, level + 1, list, list[i], boxes, boxes[i], index)) {
            neighbours[i].hasOuter = true;
            neighbours[i].outer = index;
        }
    }

    bool settledAny = false;
    if (mode == 0 || mode == 1) {
        const cadcam::TPoint3d<double> axis = DominantAxis(list);
        for (OrderingPolyline& p : list) {
            if (!p.GetPolyLine()->IsClosed())
                continue;
            settledAny = true;
            double area = 0;
            const bool usable = ProjectedSignedArea(*p.GetExtendedPolyLine(), axis, area);
            // With an area of -5, mode 0 reverses the curve and mode 1 keeps it; with 5 it is the
            // other way round. A curve without a usable area is left as it is and unsettled, so
            // Propagate decides its direction.
            if (usable && (mode == 0 ? area < 0 : !(area < 0)))
                p.Reverse();
            p.SetDirectionSettled(usable);
        }
    }
    if (!settledAny) {
        if (mode == 2 || mode == 3)
            throw std::runtime_error("todo...");
        SettleFirstCurve(list);
    }

    Propagate(neighbours, list);

    if (mode == 3)
        for (OrderingPolyline& p : list)
            p.Reverse();
}

void CurveDirectionHarmoniser::SettleFirstCurve(std::vector<OrderingPolyline>& list) const
{
    std::size_t first = 0;
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i].GetLevel() < list[first].GetLevel())
            first = i;
    OrderingPolyline& f = list[first];
    f.SetDirectionSettled(true);
    bool reverse = false;
    if (f.GetPolyLine()->IsClosed())
        f.MoveStartNear(referencePoint, stepover, false, closingTolerance);
    else
        reverse = cadcam::IsValueLess((f.GetEndPoint() - referencePoint).GetLength(),
                                      (f.GetStartPoint() - referencePoint).GetLength());
    // In mode 0 an open curve whose end is 3 from the reference point and whose start is 8 away is
    // reversed, so that it begins at the near end; mode 1 inverts the choice and begins at the far
    // end.
    if (mode == 1)
        reverse = !reverse;
    if (reverse)
        f.Reverse();
}

void CurveDirectionHarmoniser::Propagate(const std::vector<Neighbours>& neighbours,
                                         std::vector<OrderingPolyline>& list) const
{
    // Hides the skipped segments of unsettled curves from the comparisons below; the last loop
    // shows them again.
    for (OrderingPolyline& p : list)
        if (!p.IsDirectionSettled())
            p.IgnoreSkippedSegments();

    const auto settled = [&](std::size_t i) { return list[i].IsDirectionSettled(); };
    // Every pass settles at least one entry, so there are at most as many
    // passes as entries.
    for (std::size_t pass = 0; pass <= list.size(); ++pass) {
        bool allSettled = true;
        bool settledSome = false;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (settled(i))
                continue;
            allSettled = false;
            const Neighbours& n = neighbours[i];
            // The outer neighbour takes precedence over the inner one. Entries settled earlier in
            // this pass already count, so a linked list in rising level order can settle in one
            // sweep, while falling order may need a pass per level.
            std::size_t partner = list.size();
            if (n.hasOuter && settled(n.outer))
                partner = n.outer;
            else if (n.hasInner && settled(n.inner))
                partner = n.inner;
            if (partner == list.size())
                continue;
            // The shorter curve supplies the samples, so fewer of them fall where the other curve
            // has no counterpart. Whichever is longer, list[i] is the one reversed, because other
            // curves may already be aligned to the partner.
            const bool iLonger = list[i].GetPolyLine()->GetLength() > list[partner].GetPolyLine()->GetLength();
            OrderingPolyline& longer = iLonger ? list[i] : list[partner];
            OrderingPolyline& shorter = iLonger ? list[partner] : list[i];
            if (!HarmoniserAgree(longer, shorter))
                ReverseHidingSkipped(list[i]);
            list[i].SetDirectionSettled(true);
            settledSome = true;
        }
        if (allSettled)
            break;
        if (settledSome)
            continue;

        // The pass stalled: no unsettled curve links to a settled one. Links can be one-sided, so
        // a settled curve may still point to an unsettled one, and that target is taken first.
        std::size_t seed = list.size();
        for (std::size_t i = 0; i < list.size() && seed == list.size(); ++i) {
            if (!settled(i))
                continue;
            const Neighbours& n = neighbours[i];
            if (n.hasOuter && !settled(n.outer))
                seed = n.outer;
            else if (n.hasInner && !settled(n.inner))
                seed = n.inner;
        }
        for (std::size_t i = 0; i < list.size() && seed == list.size(); ++i) {
            const Neighbours& n = neighbours[i];
            if (!settled(i) && ((n.hasOuter && settled(n.outer)) || (n.hasInner && settled(n.inner))))
                seed = i;
        }
        if (seed == list.size()) {
            for (std::size_t i = 0; i < list.size(); ++i)
                if (!settled(i) && (seed == list.size() || list[i].GetLevel() < list[seed].GetLevel()))
                    seed = i;
        }
        std::size_t nearest = 0;
        double best = 0;
        bool found = false;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!settled(i))
                continue;
            // The seed has no settled link of its own, so the closest settled curve stands in,
            // however far away it is. This one entry is settled before the next pass tries the
            // links again.
            const double d = MidSampleDistanceBetweenPolylines(list[seed], list[i]);
            if (!found || cadcam::IsValueLess(d, best)) {
                best = d;
                nearest = i;
                found = true;
            }
        }
        if (nearest != seed && !HarmoniserAgree(list[seed], list[nearest]))
            ReverseHidingSkipped(list[seed]);
        list[seed].SetDirectionSettled(true);
    }

    for (OrderingPolyline& p : list)
        p.UnignoreAllSegments();
}

} // namespace geodesic
