/*
 * Puts the cuts into machining order and links them. OrderCutPolylines wraps the curves in
 * ordering objects, harmonises their directions and then takes either the lane branch or the
 * constraint branch. The constraint branch builds the group graph, sequences the groups, orients
 * each from low to high level, bridges single level-zero curves, chains the groups by nearness,
 * optionally reverses everything and finally links inside each group. The wrapped curves are
 * shared and changed in place, so the top function keeps copies to restore after an exception.
 */
#include "geodesic/OrderCutPolylines.h"

#include "geodesic/ClosedPolylineStarts.h"
#include "geodesic/CurveDirectionHarmoniser.h"
#include "geodesic/GroupSequencing.h"
#include "geodesic/OrderConstraintsGraph.h"
#include "geodesic/OrderingListOperations.h"
#include "geodesic/SpiralBlending.h"
#include "geodesic/ZLevelSpiralLinks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace geodesic {

namespace {

// Also catches what a zero number of cuts makes of the division, since infinity and NaN are not
// finite.
void RequirePositiveCut(const char* what, double value)
{
    if (!(std::isfinite(value) && value > 0))
        throw std::invalid_argument(std::string("the cuts cannot be ordered: the ") + what
                                    + " must be positive and finite, not " + std::to_string(value));
}

// An empty group yields UINT64_MAX, so it does not lower a minimum taken over several groups.
std::uint64_t MinLevel(const OrderingPolylineGroup& g)
{
    std::uint64_t level = UINT64_MAX;
    for (const OrderingPolyline& p : g.Polylines())
        level = std::min(level, p.GetLevel());
    return level;
}

} // namespace

void OrderCutPolylines(const GeodesicCurveParams& params, const GuideCurves& guides,
                       std::vector<std::shared_ptr<ExtendedPolyLine>>& list)
{
    std::vector<OrderingPolyline> orderings;
    CreateOrderingPolylines(list, orderings);
    if (orderings.empty()) {
        WriteBackExtendedPolyLines(orderings, list);
        return;
    }

    // The stepover divides the width by the cuts, the distance by the gaps between them: a width
    // of 10 with 5 cuts gives 2 and 2.5. A single cut would leave no gap, so the divisor is held
    // at 1 and the distance becomes the full width.
    const double cuts = static_cast<double>(params.numberOfCuts);
    const double stepover = params.useMaxStepover ? params.maxStepoverDistance : params.coveredWidth / cuts;
    const double distance =
        params.useMaxStepover ? params.maxStepoverDistance : params.coveredWidth / std::max(1.0, cuts - 1);
    // Checked before the curves are touched, so these exceptions need no restoring.
    RequirePositiveCut("stepover", stepover);
    RequirePositiveCut("distance between cuts", distance);

    // The ordering reverses and re-seams the shared curves as it goes; a
    // failure puts them back.
    std::vector<std::pair<std::shared_ptr<ExtendedPolyLine>, ExtendedPolyLine>> saved;
    saved.reserve(orderings.size());
    for (const OrderingPolyline& p : orderings)
        saved.emplace_back(p.GetExtendedPolyLine(), *p.GetExtendedPolyLine());
    try {
        CurveDirectionHarmoniser(params.oneWayDirection, params.closingTolerance, stepover, params.laneOrdering,
                                 params.startPoint)
            .Run(guides, orderings);
        for (OrderingPolyline& p : orderings)
            p.IgnoreSkippedSegments();
        // Only the lane branch drops the reversal for cut order 3, and it works with the stepover
        // where the constraint branch takes the distance.
        if (params.laneOrdering)
            OrderByLanes(params, !params.keepSequenceDirection && params.cutOrder != 3, stepover, guides, orderings);
        else
            OrderByConstraints(params, !params.keepSequenceDirection, distance, guides, orderings);
    } catch (...) {
        // Assigns into the same objects, so everyone who shares a curve sees the old state again.
        for (auto& [curve, copy] : saved)
            *curve = std::move(copy);
        throw;
    }
    WriteBackExtendedPolyLines(orderings, list);
    for (OrderingPolyline& p : orderings)
        p.UnignoreAllSegments();
}

// The list is replaced only after all steps have succeeded. The highest level is taken from the
// whole list, because LinkInsideGroup later needs to know which curves lie on the outermost level.
void OrderByConstraints(const GeodesicCurveParams& params, bool reverse, double distance, const GuideCurves& guides,
                        std::vector<OrderingPolyline>& list)
{
    const double closingTolerance = params.closingTolerance;
    triax::OrderConstraintsGraphBuilder builder([distance, closingTolerance](const auto& a, const auto& b) {
        return AreAdjacentOffsets(a, b, distance, closingTolerance);
    });
    const auto graph = builder.Build(list);
    triax::GenericDistCalc<OrderingPolylineGroup> finder;
    std::uint64_t maxLevel = 0;
    for (const OrderingPolyline& p : list)
        maxLevel = std::max(maxLevel, p.GetLevel());
    std::vector<OrderingPolylineGroup> groups = SequenceGroups(finder, *graph, nullptr);
    std::vector<OrderingPolyline> linked;
    LinkOrderedGroups(std::move(groups), params, distance, maxLevel, reverse, guides, linked);
    list = std::move(linked);
}

void LinkOrderedGroups(std::vector<OrderingPolylineGroup> groups, const GeodesicCurveParams& params, double distance,
                       std::uint64_t maxLevel, bool reverse, const GuideCurves&, std::vector<OrderingPolyline>& out)
{
    out.clear();
    if (!groups.empty()) {
        // Each group is to run from its lower to its higher level, since BridgeZeroGroups reads
        // the level next to the zero curve from the front.
        for (OrderingPolylineGroup& g : groups) {
            const auto& polylines = g.Polylines();
            if (!polylines.empty() && polylines.back().GetLevel() < polylines.front().GetLevel())
                g.ReverseOrder();
        }
        BridgeZeroGroups(distance, groups);
        LinkNearestGroups(params, distance, groups);
        if (params.cutOrder == 3)
            throw std::logic_error("todo");
        // Runs the whole sequence backwards: [A, B], [C] becomes [C], [B, A]. With zigzag each
        // curve is turned as well, so the path is retraced from its end; otherwise the curves keep
        // their directions.
        if (reverse) {
            std::reverse(groups.begin(), groups.end());
            for (OrderingPolylineGroup& g : groups) {
                g.ReverseOrder();
                if (params.zigZag)
                    g.ReverseDirections();
            }
        }
    }
    // Collected apart, so that the start links of all groups come after all the cuts.
    std::vector<OrderingPolyline> startLinks;
    for (const OrderingPolylineGroup& g : groups) {
        std::vector<OrderingPolyline> polylines = g.GetPolylines();
        // Linking waits until the reversal is done, because it treats the first and the last curve
        // of a group differently.
        LinkInsideGroup(params, distance, maxLevel, polylines);
        BuildStartLinkPolylines(params.startLinkParameter, polylines, startLinks);
        out.insert(out.end(), polylines.begin(), polylines.end());
    }
    out.insert(out.end(), startLinks.begin(), startLinks.end());
}

// Joins a lone level-zero curve with the level-one groups on its two sides into one group. From
// [1, 2], [0] and [1, 2, 3] comes [2, 1, 0, 1, 2, 3]: the smaller group is reversed and goes
// first, so the run passes through the zero curve without a jump.
void BridgeZeroGroups(double distance, std::vector<OrderingPolylineGroup>& groups)
{
    std::size_t i = 0;
    while (i < groups.size()) {
        const auto& single = groups[i].Polylines();
        if (single.size() != 1 || single.front().GetLevel() != 0) {
            ++i;
            continue;
        }
        // A copy, because the group it comes from is overwritten by the merged one.
        const OrderingPolyline zero = single.front();
        std::vector<std::size_t> candidates;
        for (std::size_t c = 0; c < groups.size(); ++c)
            if (!groups[c].Polylines().empty() && groups[c].Polylines().front().GetLevel() == 1)
                candidates.push_back(c);
        // With more than two candidates the two nearest to the zero curve are tried. If they are
        // closer to each other than the nearer one is to the zero curve, it does not lie between
        // them and no bridge is made.
        if (candidates.size() > 2) {
            std::map<double, std::size_t> byDistance;
            for (std::size_t c : candidates)
                byDistance.emplace(MinDistanceBetweenPolylines(zero, groups[c].Polylines().front()), c);
            candidates.clear();
            if (byDistance.size() >= 2) {
                auto nearest = byDistance.begin();
                const double smaller = nearest->first;
                std::size_t c0 = nearest->second;
                std::size_t c1 = std::next(nearest)->second;
                if (c1 < c0)
                    std::swap(c0, c1);
                const double between =
                    MinDistanceBetweenPolylines(groups[c0].Polylines().front(), groups[c1].Polylines().front());
                if (!(smaller > between))
                    candidates = {c0, c1};
            }
        }
        bool bridge = false;
        if (candidates.size() == 2) {
            std::vector<OrderingPolyline> a = groups[candidates[0]].GetPolylines();
            std::vector<OrderingPolyline> b = groups[candidates[1]].GetPolylines();
            a.front().IgnoreSkippedSegments();
            b.front().IgnoreSkippedSegments();
            const double gap = MinDistanceBetweenPolylines(a.front(), b.front());
            const double l0 = a.front().GetPolyLine()->GetLength();
            const double l1 = b.front().GetPolyLine()->GetLength();
            const double l = zero.GetPolyLine()->GetLength();
            // Neighbours one distance away on either side are about two distances apart, so 2.5
            // leaves some slack. With a distance of 2 the gap may be up to 5, and for a zero curve
            // of length 100 both neighbours must measure between 50 and 200.
            bridge = gap <= 2.5 * distance && std::max(l0, l1) <= 2 * l && std::min(l0, l1) >= 0.5 * l;
        }
        if (!bridge) {
            ++i;
            continue;
        }
        std::size_t first = candidates[0], last = candidates[1];
        if (groups[last].Polylines().size() < groups[first].Polylines().size())
            std::swap(first, last);
        OrderingPolylineGroup merged = groups[first];
        merged.ReverseOrder();
        merged.Append(OrderingPolylineGroup(zero));
        merged.Append(groups[last]);
        // Stored before the erasures, while the index is still valid. The higher candidate is then
        // erased first, so that the lower index stays right, and the scan restarts because
        // positions have moved. Each bridge makes the list two groups shorter, so this ends.
        groups[i] = merged;
        const std::size_t high = std::max(candidates[0], candidates[1]);
        const std::size_t low = std::min(candidates[0], candidates[1]);
        groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(high));
        groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(low));
        i = 0;
    }
}

// Picks groups greedily: among those that reach the lowest remaining level, the one nearest to the
// end of the previous group, or to the start point for the first. A higher level waits until the
// lower one is used up, even if it is nearer.
void LinkNearestGroups(const GeodesicCurveParams& params, double distance, std::vector<OrderingPolylineGroup>& groups)
{
    std::vector<OrderingPolylineGroup> out;
    out.reserve(groups.size());
    while (!groups.empty()) {
        std::uint64_t lowest = UINT64_MAX;
        for (const OrderingPolylineGroup& g : groups)
            lowest = std::min(lowest, MinLevel(g));
        const OrderingPolyline::Point reference = out.empty() ? params.startPoint : out.back().GetEndPoint();

        std::size_t chosen = groups.size();
        double best = 0;
        bool fromEnd = false;
        for (std::size_t c = 0; c < groups.size(); ++c) {
            // Once only empty groups remain, their level equals the minimum too, so emptiness is
            // tested separately.
            if (MinLevel(groups[c]) != lowest || groups[c].Polylines().empty())
                continue;
            const OrderingPolyline& f = groups[c].Polylines().front();
            double d = 0;
            bool end = false;
            // The distance to the whole curve counts here. A closed curve gets its start chosen
            // further down, so its present start says little; an open curve with zigzag is entered
            // at one of its ends, and the nearer one is noted.
            if (IsExtendedPolyLineClosed(f, params.closingTolerance) || !params.zigZag) {
                d = f.GetDistCalc()->GetDistance(reference);
            } else {
                d = (f.GetStartPoint() - reference).GetLength();
                const double toEnd = (f.GetEndPoint() - reference).GetLength();
                if (toEnd < d) {
                    d = toEnd;
                    end = true;
                }
            }
            // The small margin keeps the earlier group when distances differ only by rounding.
            if (chosen == groups.size() || d < best - 1e-12) {
                chosen = c;
                best = d;
                fromEnd = end;
            }
        }
        if (chosen == groups.size())
            break; // only empty groups are left

        OrderingPolylineGroup copy = groups[chosen];
        // The first group keeps its directions even if its end is nearer to the start point.
        if (fromEnd && !out.empty())
            copy.ReverseDirections();
        std::vector<OrderingPolyline> polylines = copy.GetPolylines();
        bool skipped = false;
        for (const OrderingPolyline& p : polylines)
            skipped = skipped || p.GetExtendedPolyLine()->HoldsSkippedPoints();
        // With linking on and skipped points present, the starts are chained from the last curve
        // to the first; the second reversal restores the order and keeps the starts.
        const bool turned = params.linkMode != 0 && skipped;
        if (turned)
            std::reverse(polylines.begin(), polylines.end());
        ChainClosedPolylineStarts(polylines, reference, params.startPointCallback, distance, true,
                                  params.closingTolerance);
        if (turned)
            std::reverse(polylines.begin(), polylines.end());
        // Follows the choice of starts and comes before the group is stored, so that the end point
        // read in the next round is that of the final directions.
        if (params.zigZag)
            AlternateRunDirections(params.closingTolerance, polylines);
        copy.SetPolylines(std::move(polylines));
        out.push_back(std::move(copy));
        groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(chosen));
    }
    groups = std::move(out);
}

// Links the curves of one group according to the link mode; modes other than 1, 2 and 3 leave them
// as they are.
void LinkInsideGroup(const GeodesicCurveParams& params, double distance, std::uint64_t maxLevel,
                     std::vector<OrderingPolyline>& polylines)
{
    if (polylines.size() <= 1 || params.linkMode == 0)
        return;
    const auto atBoundary = [maxLevel](const OrderingPolyline& p) {
        return p.GetLevel() == 0 || p.GetLevel() == maxLevel;
    };
    // An end curve may be given up only when it lies on level zero or on the highest level and the
    // parameters do not ask to keep it. An end at a level in between is kept in any case.
    const bool keepFirst = params.keepFirstCurve || !atBoundary(polylines.front());
    const bool keepLast = params.keepLastCurve || !atBoundary(polylines.back());
    const double linkDistance = params.spiralLinkFactor * params.coveredWidth * 3.333;
    if (params.linkMode == 2 || params.linkMode == 3) {
        BlendSpirals(params.blendLength, params.blendSampling, params.linkMode, keepFirst, keepLast, linkDistance,
                     polylines);
    } else if (params.linkMode == 1) {
        // The end factor applies only if the last curve lies on one of the two boundary levels;
        // elsewhere the neutral 1.0 is passed.
        const double endFactor = params.useEndFactor && atBoundary(polylines.back()) ? params.endFactor : 1.0;
        LinkZLevelSpirals(distance, params.closingTolerance, endFactor, polylines);
    }
}

} // namespace geodesic
