/*
 * Measures how far cuts lie from each other and uses this, with their levels and sides, to find
 * neighbours, reorder or flip runs and link nested closed cuts. Distances go from the points of
 * one curve to the segments of another through the calculator each OrderingPolyline carries, so
 * segments hidden by IgnoreSkippedSegments stay out of later measurements until
 * UnignoreAllSegments restores them. Reordering builds a new sequence and then replaces the
 * caller's list, while reversing a cut changes the curve behind its shared pointer.
 */
#include "geodesic/OrderingListOperations.h"

#include "cadcam/Tolerances.h"
#include "misc/FastTrig.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>
#include <set>
#include <stdexcept>

namespace geodesic {

namespace {

// Start value of the minimum searches and the result when nothing was measured. It is finite, so
// LiesLeftOf compares against it rather than testing for infinity.
constexpr double kOrderingNoDistance = 1e308;

// The smallest distance from the calculator to any tip point of e.
double MinDistanceToPoints(const ExtendedPolyLine& e, cadcam::DistCalcPolyLineOpt& calculator)
{
    double best = kOrderingNoDistance;
    for (const ExtendedPoint& p : e.GetPoints())
        best = std::min(best, calculator.GetDistance(p.GetTipPoint()));
    return best;
}

bool SameRun(const OrderingPolyline& a, const OrderingPolyline& b)
{
    return a.GetLevel() == b.GetLevel() && a.GetSide() == b.GetSide();
}

// A gap equal to the distance still counts as closed. Curves of one or two points are never closed
// here, so a short single segment is not taken for a loop.
bool ClosedWithin(const OrderingPolyline& p, double distance)
{
    const ExtendedPolyLine& e = *p.GetExtendedPolyLine();
    return e.GetPointCount() > 2 && (e.Back().GetTipPoint() - e.Front().GetTipPoint()).GetLength() <= distance;
}

cadcam::TPoint3d<double> MiddleSample(const ExtendedPolyLine& e)
{
    const std::size_t n = e.GetPointCount();
    if (n == 0)
        throw std::logic_error("the middle of an empty polyline is asked for");
    if (n == 1)
        return e.Front().GetTipPoint();
    // Four points give the midpoint of points 1 and 2. Five points use the same pair, so an odd
    // count yields a spot just before the middle point, not the point itself.
    return (e[n / 2 - 1].GetTipPoint() + e[n / 2].GetTipPoint()) * 0.5;
}

} // namespace

// Point pair k, k + 1 stands for segment k of the calculator. Both ends must be skipped: with
// points 2, 3 and 4 skipped, segments 2 and 3 are hidden while 1 and 4, which touch a kept point,
// still count.
void OrderingPolyline::IgnoreSkippedSegments()
{
    const ExtendedPolyLine& e = *extendedPolyLine;
    if (!e.HoldsSkippedPoints())
        return;
    // A point dropped from the plain polyline as a repeat leaves fewer
    // segments than point pairs; the ones beyond are not there to hide.
    const std::uint64_t segments = distCalc->GetLineCount();
    for (std::size_t k = 0; k + 1 < e.GetPointCount() && k < segments; ++k)
        if (e[k].IsSkipped() && e[k + 1].IsSkipped())
            distCalc->IgnoreLine(k);
}

void OrderingPolyline::UnignoreAllSegments()
{
    if (!extendedPolyLine->HoldsSkippedPoints())
        return;
    for (std::uint64_t k = 0; k < distCalc->GetLineCount(); ++k)
        distCalc->UnignoreLine(k);
}

// The point of this curve nearest to the other one decides. If its directions degenerate, it is
// excluded and the next nearest is tried. The last point is never tried, and true is also the
// answer when the curves touch, there is nothing to measure, or every candidate is excluded.
bool OrderingPolyline::LiesLeftOf(cadcam::DistCalcPolyLineOpt& other) const
{
    const ExtendedPolyLine& e = *extendedPolyLine;
    const std::size_t n = e.GetPointCount();
    const std::uint64_t segments = other.GetLineCount();
    std::set<std::size_t> excluded;
    while (excluded.size() + 1 < n) {
        double best = kOrderingNoDistance;
        std::size_t i = 0;
        Point nearest;
        std::uint64_t k = 0;
        for (std::size_t j = 0; j + 1 < n; ++j) {
            if (excluded.count(j))
                continue;
            Point foot;
            double parameter = 0;
            std::uint64_t segment = 0;
            const double d = other.CalcMinDistance(e[j].GetTipPoint(), foot, parameter, segment);
            if (d < best) {
                best = d;
                i = j;
                nearest = foot;
                k = segment;
            }
        }
        if (best >= kOrderingNoDistance || best == 0 || segments == 0)
            return true;

        const Point normal = e[i].GetNormal().NormalizedOrZero();
        const Point offset = (e[i].GetTipPoint() - nearest).NormalizedOrZero();
        // The tangent spans the segments on both sides of the foot, so a corner there does not
        // decide alone. At the ends it is clamped: with four segments, k = 0 uses segments 0 to 1
        // and k = 3 uses 2 to 3.
        const std::uint64_t last = k + 1 < segments ? k + 1 : k;
        const std::uint64_t first = k > 0 ? k - 1 : k;
        const Point tangent =
            (other.GetLine(last).GetEndPoint() - other.GetLine(first).GetStartPoint()).NormalizedOrZero();
        // With normal (0,0,1) and tangent (1,0,0) the side vector is (0,1,0). An offset of (0,1,0)
        // then makes an angle of 0 and lies left; (0,-1,0) makes pi and lies right.
        const Point side = Cross(normal, tangent).NormalizedOrZero();
        if (normal.IsZero() || offset.IsZero() || tangent.IsZero() || side.IsZero()) {
            excluded.insert(i);
            continue;
        }
        return cadcam::IsValueLess(misc::SafeAcos(Dot(side, offset), 1e-10), std::numbers::pi / 2);
    }
    return true;
}

double MinDistanceToDistCalc(const OrderingPolyline& p, cadcam::DistCalcPolyLineOpt& calculator)
{
    double best = kOrderingNoDistance;
    for (const ExtendedPoint& point : p.GetExtendedPolyLine()->GetPoints())
        if (!point.IsSkipped())
            best = std::min(best, calculator.GetDistance(point.GetTipPoint()));
    return best;
}

double MinDistanceBetweenPolylines(const OrderingPolyline& a, const OrderingPolyline& b)
{
    // Both directions are needed because only points are sampled. For a straight cut from (0,0) to
    // (100,0) and a tiny one near (50,1), the long cut's ends measure about 50, the tiny cut's
    // points about 1.
    return std::min(MinDistanceToDistCalc(a, *b.GetDistCalc()), MinDistanceToDistCalc(b, *a.GetDistCalc()));
}

namespace {

// Measures from the curve with fewer points to the segments of the other, which keeps the number
// of queries low but samples one direction only. Skipped points are measured too. The limit is
// strict: with a stepover of 2, a distance of 2.9 succeeds and 3 fails. The probe is not excluded,
// so a probe in the list at the requested level can find itself.
template <typename Skip>
bool NearestOfLevel(double stepover, std::uint64_t level, const std::vector<OrderingPolyline>& list,
                    const OrderingPolyline& probe, std::size_t& index, const Skip& skip)
{
    index = list.size();
    double best = kOrderingNoDistance;
    const std::size_t probeCount = probe.GetExtendedPolyLine()->GetPointCount();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const OrderingPolyline& entry = list[i];
        if (entry.GetLevel() != level || skip(i))
            continue;
        const bool probeIsShort = probeCount < entry.GetExtendedPolyLine()->GetPointCount();
        const OrderingPolyline& shorter = probeIsShort ? probe : entry;
        const OrderingPolyline& longer = probeIsShort ? entry : probe;
        const double d = MinDistanceToPoints(*shorter.GetExtendedPolyLine(), *longer.GetDistCalc());
        if (best > d) {
            best = d;
            index = i;
        }
    }
    return index != list.size() && best < 1.5 * stepover;
}

} // namespace

bool FindNearestPolylineOfLevel(double stepover, std::uint64_t level, const std::vector<OrderingPolyline>& list,
                                const OrderingPolyline& probe, std::size_t& index)
{
    return NearestOfLevel(stepover, level, list, probe, index, [](std::size_t) { return false; });
}

bool FindNearPolylineOfLevel(double stepover, std::uint64_t level, const std::vector<OrderingPolyline>& list,
                             const OrderingPolyline& probe, const std::vector<cadcam::G3dBoundingBox<double>>& boxes,
                             const cadcam::G3dBoundingBox<double>& probeBox, std::size_t& index)
{
    const double reach = 1.5 * stepover;
    // The gap between two boxes cannot exceed the distance between the curves inside, so an entry
    // dropped here could not have passed the 1.5 stepover limit. The boxes must be in list order;
    // an entry without one is measured.
    return NearestOfLevel(stepover, level, list, probe, index, [&](std::size_t i) {
        return i < boxes.size() && cadcam::SquaredGapBetween(boxes[i], probeBox) >= reach * reach;
    });
}

void ReverseRunOrder(std::vector<OrderingPolyline>& list)
{
    std::vector<OrderingPolyline> result;
    result.reserve(list.size());
    std::size_t end = list.size();
    // Runs are cut off from the back: levels 0, 0, 1, 2, 2 on one side give the blocks [3,5),
    // [2,3) and [0,2), so the result reads 2, 2, 1, 0, 0.
    while (end > 0) {
        std::size_t begin = end - 1;
        while (begin > 0 && SameRun(list[begin - 1], list[end - 1]))
            --begin;
        result.insert(result.end(), list.begin() + static_cast<std::ptrdiff_t>(begin),
                      list.begin() + static_cast<std::ptrdiff_t>(end));
        end = begin;
    }
    list = std::move(result);
}

void AlternateRunDirections(double stepover, std::vector<OrderingPolyline>& list)
{
    std::vector<OrderingPolyline> result;
    result.reserve(list.size());
    bool reverse = false;
    std::size_t i = 0;
    while (i < list.size()) {
        std::vector<std::size_t> run{i};
        // Closedness is tested on the joining entry only, so open cuts of the same level and side
        // can still follow a closed one into its run.
        for (std::size_t j = i + 1; j < list.size() && SameRun(list[j], list[i]) && !ClosedWithin(list[j], stepover);
             ++j)
            run.push_back(j);
        const std::size_t next = run.back() + 1;
        // Runs a, then b1 b2, then c come out as a, b2 b1, c, with both b cuts also flipped, so
        // the second run is travelled backwards as a whole.
        if (reverse)
            std::reverse(run.begin(), run.end());
        for (std::size_t j : run) {
            result.push_back(list[j]);
            if (reverse) {
                result.back().Reverse();
                result.back().GetExtendedPolyLine()->SetReversed(true);
            }
        }
        reverse = !reverse;
        i = next;
    }
    list = std::move(result);
}

void BuildStartLinkPolylines(double stepover, const std::vector<OrderingPolyline>& list,
                             std::vector<OrderingPolyline>& out)
{
    if (stepover == 0 || list.empty())
        return;
    const auto newLink = [] { return std::make_shared<ExtendedPolyLine>(0, false, false, true); };
    std::vector<std::shared_ptr<ExtendedPolyLine>> links{newLink()};

    // The cheap tests on closedness and level come first, so distances are measured just for the
    // pairs that pass. Entry i tells whether cut i joins cut i - 1; entry 0 is not read.
    std::vector<bool> joinable(list.size(), true);
    for (std::size_t i = 1; i < list.size(); ++i) {
        const OrderingPolyline& before = list[i - 1];
        const OrderingPolyline& current = list[i];
        const std::uint64_t a = before.GetLevel();
        const std::uint64_t b = current.GetLevel();
        const bool neighbourLevels = a + 1 == b || b + 1 == a;
        if (!(before.GetPolyLine()->IsClosed() && current.GetPolyLine()->IsClosed() && neighbourLevels))
            joinable[i] = false;
    }
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (!joinable[i])
            continue;
        std::size_t index = 0;
        // Only the index matters here, not whether the distance is within the limit. The levels
        // differ by one, so the current cut cannot find itself.
        FindNearestPolylineOfLevel(stepover, list[i - 1].GetLevel(), list, list[i], index);
        if (index != i - 1)
            joinable[i] = false;
    }
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (!joinable[i]) {
            links.push_back(newLink());
            continue;
        }
        if (links.back()->IsEmpty())
            links.back()->PushBack(list[i - 1].GetExtendedPolyLine()->Front());
        links.back()->PushBack(list[i].GetExtendedPolyLine()->Front());
    }
    for (const auto& link : links)
        for (ExtendedPoint& p : link->GetPoints())
            p.SetMarked(true);
    // Links that stayed empty are dropped by this call, which also renumbers the levels of
    // everything already in out.
    CreateOrderingPolylines(links, out);
}

double MidSampleDistanceBetweenPolylines(const OrderingPolyline& a, const OrderingPolyline& b)
{
    const double ab = b.GetDistCalc()->GetDistance(MiddleSample(*a.GetExtendedPolyLine()));
    const double ba = a.GetDistCalc()->GetDistance(MiddleSample(*b.GetExtendedPolyLine()));
    return cadcam::IsValueLess(ab, ba) ? ab : ba;
}

void ReverseRunsToFollowGuide(bool invert, const std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>& guides,
                              std::vector<OrderingPolyline>& list)
{
    bool decision = false;
    if (list.size() > 1) {
        if (guides.empty() || !guides.front())
            throw std::logic_error("the runs cannot follow a guide curve: there is none");
        const cadcam::G3dPolyLine<double>& guide = *guides.front();
        std::size_t first = list.size();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].GetLevel() == 0) {
                first = i;
                break;
            }
        // If no cut has level 0, first is the list size and the neighbour is the last entry. If
        // the level-0 cut leads the list, the neighbour is entry 1, which exists because the list
        // has at least two.
        const bool before = first > 0;
        const OrderingPolyline& neighbour = list[before ? first - 1 : first + 1];
        const cadcam::G3dPolyLine<double>& neighbourLine = *neighbour.GetPolyLine();
        // A guide without a segment says nothing (and an empty one has no
        // closedness to ask for).
        if (guide.GetPointCount() <= 1)
            decision = false;
        else if (!guide.IsClosed() && neighbourLine.IsClosed()
                 && neighbourLine.GetLength() > 1.5 * guide.GetLength())
            decision = false;
        else {
            cadcam::DistCalcPolyLineOpt calculator(guide);
            // The order is kept when the neighbour comes before the level-0 cut and lies left of
            // the guide, or comes after it and lies right. The other two combinations reverse the
            // runs.
            decision = before != neighbour.LiesLeftOf(calculator);
        }
    }
    // The undecided cases above arrive as false, so inverting them reverses the order.
    if (invert)
        decision = !decision;
    if (decision)
        ReverseRunOrder(list);
}

void PrintPolylineList(const std::string& title, const std::vector<std::shared_ptr<ExtendedPolyLine>>& list)
{
    std::size_t total = 0;
    for (const auto& e : list)
        total += e ? e->GetPointCount() : 0;
    std::cout << title << '\n' << "Total polyline points: " << total << '\n';
    std::cout.flush();
}

} // namespace geodesic
