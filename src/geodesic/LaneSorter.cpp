/*
 * Puts cuts into an order of lanes running from one side of a guide curve to the other. Sort
 * orients a private copy of the first guide, gives each cut a side where that can be decided, and
 * then collects the cuts lane by lane, a lane being one signed level. Within a lane the cuts are
 * chained by nearest start point. OrderByLanes wraps this and applies the optional run reversal
 * and spiral blending to the finished order.
 */
#include "geodesic/LaneSorter.h"

#include "cadcam/Tolerances.h"
#include "geodesic/DirectionAgreement.h"
#include "geodesic/OrderingListOperations.h"
#include "geodesic/SpiralBlending.h"

#include <algorithm>
#include <numbers>
#include <stdexcept>

namespace geodesic {

namespace {
constexpr double kLaneNoDistance = 1e308;
}

// The right side counts negative: level 3 with the side flag set gives -3, without it 3. Level 0
// gives 0 for both sides, so those cuts share one lane.
std::int32_t SignedLevel(const OrderingPolyline& p)
{
    const auto level = static_cast<std::int32_t>(p.GetLevel());
    return p.GetSide() ? -level : level;
}

LaneSorter::LaneSorter(bool reverseRuns_, double closingTolerance_, double stepover_, bool startAtStartPoint_,
                       const Point& startPoint_)
    : reverseRuns(reverseRuns_), startAtStartPoint(startAtStartPoint_), stepover(stepover_),
      closingTolerance(closingTolerance_), startPoint(startPoint_)
{
}

void LaneSorter::Sort(const GuideCurves& guides, std::vector<OrderingPolyline>& list)
{
    // Fewer than two cuts need no order, so such a list returns unchanged even when there is no
    // guide.
    if (list.size() < 2)
        return;
    if (guides.empty() || !guides.front() || guides.front()->GetPointCount() == 0)
        throw std::logic_error("the cuts cannot be ordered by lanes: there is no guide curve to order them along");

    // The backward scan ends with the lowest index of a level 0 cut. Without one it stays 0, and
    // the first cut of the list orients the guide.
    std::size_t firstLevelZero = 0;
    std::uint64_t maxLevel = 0;
    for (std::size_t i = list.size(); i-- > 0;)
        if (list[i].GetLevel() == 0)
            firstLevelZero = i;
    for (const OrderingPolyline& p : list)
        maxLevel = std::max(maxLevel, p.GetLevel());

    for (OrderingPolyline& p : list)
        p.IgnoreSkippedSegments();
    // A copy, because OrientGuideCopy may reverse it and the caller's guide must keep its
    // direction.
    guideCopy = std::make_shared<cadcam::G3dPolyLine<double>>(*guides.front());
    guideCalculator = std::make_shared<cadcam::DistCalcPolyLineOpt>(*guideCopy);

    OrientGuideCopy(firstLevelZero, list);
    // With several guides or a single-point guide, the cuts keep the sides they came with.
    if (guides.size() == 1 && guides.front()->GetPointCount() > 1)
        AssignSides(maxLevel, list);
    SortLanes(maxLevel, list);

    for (OrderingPolyline& p : list)
        p.UnignoreAllSegments();
}

void LaneSorter::OrientGuideCopy(std::size_t firstLevelZero, const std::vector<OrderingPolyline>& list)
{
    if (guideCopy->GetPointCount() < 2 || firstLevelZero >= list.size())
        return;
    if (DirectionsDisagree(false, std::numbers::pi / 2, *guideCalculator, *list[firstLevelZero].GetDistCalc())) {
        guideCopy->Reverse();
        // The calculator has to follow the reversed curve, since left and right in AssignSides
        // depend on its direction.
        guideCalculator = std::make_shared<cadcam::DistCalcPolyLineOpt>(*guideCopy);
    }
}

void LaneSorter::AssignSides(std::uint64_t maxLevel, std::vector<OrderingPolyline>& list)
{
    const auto levelOne = std::count_if(list.begin(), list.end(), [](const auto& p) { return p.GetLevel() == 1; });
    if (levelOne <= 1)
        return;
    const std::uint64_t segments = guideCalculator->GetLineCount();
    const bool guideClosed =
        segments > 0
        && (guideCalculator->GetLine(0).GetStartPoint() - guideCalculator->GetLine(segments - 1).GetEndPoint())
                   .GetLength()
               < closingTolerance - 1e-12;

    // Levels are handled in ascending order because from level 2 on a cut takes its side from a
    // neighbour one level lower, whose side must be settled by then.
    for (std::uint64_t v = 0; v <= maxLevel; ++v) {
        for (OrderingPolyline& p : list) {
            if (p.GetLevel() != v)
                continue;
            bool left = true;
            if (v <= 1) {
                if (!guideClosed && p.GetPolyLine()->IsClosed())
                    continue;
                left = p.LiesLeftOf(*guideCalculator);
            } else {
                // The list size stands for "no neighbour". An index can also be set while the
                // search returns false; that neighbour is dropped when the guide is closer than
                // the nearest cut NearestLowerLevelDistance considers.
                std::size_t n = list.size();
                const bool found = FindNearestPolylineOfLevel(stepover, v - 1, list, p, n);
                bool useNeighbour = n < list.size();
                if (useNeighbour && !found) {
                    const double lower = NearestLowerLevelDistance(p, list);
                    const double toGuide = MinDistanceToDistCalc(p, *guideCalculator);
                    if (toGuide < lower - 1e-12)
                        useNeighbour = false;
                }
                // Three cases: a neighbour on the right is itself the reference; with no
                // neighbour, or a left one below level 2, the guide is; a left neighbour of level
                // 2 or more passes its side on untested. So a level 3 cut beside a left level 2
                // cut becomes lane +3.
                if (useNeighbour && list[n].GetSide())
                    left = p.LiesLeftOf(*list[n].GetDistCalc());
                else if (!useNeighbour || list[n].GetLevel() < 2)
                    left = p.LiesLeftOf(*guideCalculator);
                else
                    left = true;
            }
            p.SetSide(!left);
        }
    }
}

double LaneSorter::NearestLowerLevelDistance(const OrderingPolyline& p, const std::vector<OrderingPolyline>& list) const
{
    if (p.GetLevel() == 0)
        return kLaneNoDistance;
    double best = kLaneNoDistance;
    for (const OrderingPolyline& q : list) {
        // Leaves out p itself through the shared extended polyline, and higher levels. Cuts of p's
        // own level do count.
        if (q.GetExtendedPolyLine() == p.GetExtendedPolyLine() || q.GetLevel() > p.GetLevel())
            continue;
        best = std::min(best, MinDistanceBetweenPolylines(p, q));
    }
    return best;
}

void LaneSorter::SortLanes(std::uint64_t, std::vector<OrderingPolyline>& list)
{
    std::int32_t maxRight = 0, maxLeft = 0;
    for (const OrderingPolyline& p : list) {
        const auto level = static_cast<std::int32_t>(p.GetLevel());
        if (p.GetSide())
            maxRight = std::max(maxRight, level);
        else
            maxLeft = std::max(maxLeft, level);
    }
    // The caller's start point is used only on a closed guide; otherwise lanes start where the
    // oriented guide copy starts.
    const Point laneStart =
        startAtStartPoint && guideCopy->IsClosed() ? startPoint : guideCopy->GetStartPoint();

    std::vector<OrderingPolyline> sorted;
    sorted.reserve(list.size());
    // Begins at the outermost lane of the side with fewer levels, crosses level 0 and ends at the
    // far side. Example: maxRight 1 and maxLeft 3 give -1, 0, 1, 2, 3; maxRight 3 and maxLeft 1
    // give 1, 0, -1, -2, -3. The range spans all signed levels present, so no cut is lost.
    if (maxRight < maxLeft)
        for (std::int32_t j = -maxRight; j <= maxLeft; ++j)
            AppendLane(j, laneStart, list, sorted);
    else
        for (std::int32_t j = maxLeft; j >= -maxRight; --j)
            AppendLane(j, laneStart, list, sorted);
    if (reverseRuns)
        ReverseRunOrder(sorted);
    list = std::move(sorted);
}

void LaneSorter::AppendLane(std::int32_t signedLevel, const Point& laneStart,
                            const std::vector<OrderingPolyline>& list, std::vector<OrderingPolyline>& sorted) const
{
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (SignedLevel(list[i]) == signedLevel)
            candidates.push_back(i);
    // Choosing starts afresh at laneStart in each lane, whereas target below is the end of the
    // last cut placed, possibly in the lane before. Distances use the start points as given in
    // list, before MoveStartNear changes the copy; near-equal ones keep the earlier cut.
    Point reference = laneStart;
    while (!candidates.empty()) {
        std::size_t best = 0;
        double nearest = (list[candidates[0]].GetStartPoint() - reference).GetLength();
        for (std::size_t c = 1; c < candidates.size(); ++c) {
            const double d = (list[candidates[c]].GetStartPoint() - reference).GetLength();
            if (d < nearest - 1e-12) {
                nearest = d;
                best = c;
            }
        }
        const Point target = sorted.empty() ? laneStart : sorted.back().GetEndPoint();
        sorted.push_back(list[candidates[best]]);
        sorted.back().MoveStartNear(target, stepover, false, closingTolerance);
        reference = sorted.back().GetEndPoint();
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(best));
    }
}

void OrderByLanes(const GeodesicCurveParams& params, bool reverseRuns, double stepover, const GuideCurves& guides,
                  std::vector<OrderingPolyline>& list)
{
    LaneSorter sorter(reverseRuns, params.closingTolerance, stepover, params.startAtStartPoint, params.startPoint);
    sorter.Sort(guides, list);
    // These steps also run for lists that Sort left alone. Blending comes last because it works on
    // the final order; a spiralLinkFactor of 2 and a coveredWidth of 5 pass 11 to it.
    if (params.cutOrder == 3)
        ReverseRunsToFollowGuide(!params.keepSequenceDirection, guides, list);
    if (params.linkMode == 2 || params.linkMode == 3)
        BlendSpirals(params.blendLength, params.blendSampling, params.linkMode, params.keepFirstCurve,
                     params.keepLastCurve, params.spiralLinkFactor * params.coveredWidth * 1.1, list);
}

} // namespace geodesic
