/*
 * Moves the seam of closed curves, whose last point repeats the first, to a point near a target.
 * MoveClosedStartNear drives the work: with avoidSkipped it first re-seams the curve, then
 * projects the target onto it, shifts the start found, and rebuilds the ring from there. The steps
 * hand on an index and a position, and the index holds only for the point list as the step before
 * left it, so their order matters. OrderingPolyline::MoveStartNear then refreshes the plain
 * polyline from the result, and ChainClosedPolylineStarts does this for a list, one curve's end
 * being the next one's target.
 */
#include "geodesic/ClosedPolylineStarts.h"

#include "cadcam/MinSquaredDistance.h"
#include "cadcam/Tolerances.h"

#include <cmath>

namespace geodesic {

namespace {

double StartDistance(const cadcam::Point3d& a, const cadcam::Point3d& b)
{
    return (b - a).GetLength();
}

bool BothSkipped(const ExtendedPolyLine& e, std::size_t i, std::size_t j)
{
    return e[i].IsSkipped() && e[j].IsSkipped();
}

// A copy of point `from` standing at `position`, then the rest of the ring
// from `from` on, the points after the seam up to `from`, and the closing
// copy of the new first point. Point 0 repeats the last point and is left
// out, except when the seam stays at 0.
ExtendedPolyLine::Points RingFrom(const ExtendedPolyLine& e, std::size_t from, const cadcam::Point3d& position)
{
    // With five points P0 to P4 and from = 2 the ring becomes P2 P3 P4 P1 P2: again five points,
    // as the closing copy takes the place of the dropped P0.
    const std::size_t n = e.GetPointCount();
    ExtendedPolyLine::Points points;
    points.reserve(n + 1);
    if (from == 0) {
        points.assign(e.GetPoints().begin(), e.GetPoints().end() - 1);
    } else {
        points.assign(e.GetPoints().begin() + static_cast<std::ptrdiff_t>(from), e.GetPoints().end());
        points.insert(points.end(), e.GetPoints().begin() + 1,
                      e.GetPoints().begin() + static_cast<std::ptrdiff_t>(from));
    }
    // Set before the closing copy is taken, so that the first and last points are identical. This
    // overwrites the tip point of `from`, which is why a start inside a segment needs a point of
    // its own beforehand.
    points.front().SetTipPoint(position);
    points.push_back(points.front());
    return points;
}

// A shifted start that stops inside the segment into point `start` gets a
// point of its own there, so that re-seaming does not cut the corner at
// `start` off the curve.
void InsertShiftedStart(ExtendedPolyLine& e, std::size_t start, const cadcam::Point3d& position)
{
    if (start == 0 || start >= e.GetPointCount())
        return;
    const cadcam::Point3d& a = e[start - 1].GetTipPoint();
    const cadcam::Point3d& b = e[start].GetTipPoint();
    const double length = StartDistance(a, b);
    // A position already on point `start` needs no extra point, and a segment without length would
    // make the blend fraction below divide by nearly zero.
    if (length <= 1e-12 || StartDistance(position, b) <= 1e-12)
        return;
    double parameter = 0;
    cadcam::Point3d foot;
    // A position off the segment gets no point either; RingFrom then moves point `start` itself
    // there.
    if (cadcam::ProjectPointOnSegment(position, a, b, parameter, foot) > 1e-18)
        return;
    ExtendedPoint inserted;
    // The fraction runs from the earlier point: 4 along a segment of length 10 blends at 0.4.
    ExtendedPoint::Blend(e[start - 1], e[start], StartDistance(a, position) / length, inserted);
    inserted.SetTipPoint(position);
    // The new point takes index `start` and the old corner moves to start + 1, so the caller's
    // index now names the inserted point. The references a and b must not be used after this
    // insert.
    e.GetPoints().insert(e.GetPoints().begin() + static_cast<std::ptrdiff_t>(start), inserted);
}

} // namespace

bool IsExtendedPolyLineClosed(const OrderingPolyline& p, double tolerance)
{
    const ExtendedPolyLine& e = *p.GetExtendedPolyLine();
    // The extra 1e-12 lets a tolerance of zero still accept ends that differ by rounding.
    return e.GetPointCount() > 2 && StartDistance(e.Front().GetTipPoint(), e.Back().GetTipPoint()) <= tolerance + 1e-12;
}

void OrderingPolyline::MoveStartNear(const cadcam::Point3d& target, double shiftDistance, bool avoidSkipped,
                                     double closingTolerance)
{
    if (!IsExtendedPolyLineClosed(*this, closingTolerance))
        return;
    // The calculator follows the new seam: its segment indices are those of
    // the curve's points, which skipped-segment hiding relies on.
    if (MoveClosedStartNear(target, shiftDistance, avoidSkipped, closingTolerance, *extendedPolyLine))
        SetPolyLine(ToG3dPolyLine(*extendedPolyLine));
}

bool MoveClosedStartNear(const cadcam::Point3d& target, double shiftDistance, bool avoidSkipped, double closingTolerance,
                         ExtendedPolyLine& e)
{
    if (e.GetPointCount() <= 2
        || StartDistance(e.Front().GetTipPoint(), e.Back().GetTipPoint()) > closingTolerance + 1e-12)
        return false;
    // Kept because the re-seaming below changes the curve before the projection can fail.
    const ExtendedPolyLine::Points original = e.GetPoints();
    if (avoidSkipped)
        ReseamAtLongestUnskippedStretch(e);
    std::size_t start = 0;
    cadcam::Point3d position;
    if (!InsertNearestPoint(target, e, start, position)) {
        // Nothing to project onto: the curve keeps its seam.
        e.SetPoints(original);
        return false;
    }
    if (avoidSkipped) {
        // The shift may stop between two points, so the insertion has to follow it and come before
        // the ring is rebuilt.
        ShiftStartFromSkippedStretch(target, shiftDistance, e, start, position);
        InsertShiftedStart(e, start, position);
    }
    e.SetPoints(RingFrom(e, start, position));
    return true;
}

void ReseamAtLongestUnskippedStretch(ExtendedPolyLine& e)
{
    const std::size_t n = e.GetPointCount();
    if (!e.HoldsSkippedPoints() || n <= 2)
        return;
    double best = 0;
    std::size_t middle = 0;
    std::size_t i = 0;
    while (i < n) {
        if (e[i].IsSkipped()) {
            ++i;
            continue;
        }
        double length = 0;
        std::size_t end = i + 1;
        for (; end < n; ++end) {
            // The segment that leads into the next skipped point still counts towards the stretch.
            // A stretch running over the present seam is measured as two separate ones.
            length += StartDistance(e[end - 1].GetTipPoint(), e[end].GetTipPoint());
            if (e[end].IsSkipped())
                break;
        }
        if (length > best) {
            best = length;
            // The middle goes by point count, not by length: for unskipped points 3 to 7, end is 8
            // and the middle is 3 + 4 / 2 = 5.
            middle = i + (end - i - 1) / 2;
        }
        i = end;
    }
    // The seam is placed on the segment into `middle`, and point 0 has none. This also covers a
    // curve whose points are all skipped, where no stretch was found.
    if (middle == 0)
        middle = 1;
    // The new seam point halfway along the segment into the middle point;
    // the middle point itself stays.
    ExtendedPoint seam = e[middle];
    seam.SetTipPoint((e[middle - 1].GetTipPoint() + e[middle].GetTipPoint()) * 0.5);
    // With six points and middle = 3 the result is S P3 P4 P5 P1 P2 S, one point more than before;
    // P0 goes because P5 repeats it.
    ExtendedPolyLine::Points points{seam};
    points.reserve(n + 1);
    points.insert(points.end(), e.GetPoints().begin() + static_cast<std::ptrdiff_t>(middle), e.GetPoints().end());
    points.insert(points.end(), e.GetPoints().begin() + 1, e.GetPoints().begin() + static_cast<std::ptrdiff_t>(middle));
    points.push_back(seam);
    e.SetPoints(std::move(points));
}

bool InsertNearestPoint(const cadcam::Point3d& target, ExtendedPolyLine& e, std::size_t& startIndex, cadcam::Point3d& nearest)
{
    bool found = false;
    double best = 0;
    double fraction = 0;
    std::size_t start = 0;
    cadcam::Point3d position;
    for (std::size_t k = 0; k + 1 < e.GetPointCount(); ++k) {
        const cadcam::Point3d& a = e[k].GetTipPoint();
        const cadcam::Point3d& b = e[k + 1].GetTipPoint();
        const double length = StartDistance(a, b);
        if (length <= 1e-12 || BothSkipped(e, k, k + 1))
            continue;
        const cadcam::Point3d direction = (b - a) / length;
        double t = Dot(target - a, direction);
        if (t <= 0)
            t = 0;
        else if (t >= length)
            t = length;
        const cadcam::Point3d q = a + direction * t;
        const double d = StartDistance(target, q);
        // On a tie the earlier segment stays. For a target nearest to a shared vertex the choice
        // does not matter: fraction 1 on one segment and fraction 0 on the next lead to the same
        // index.
        if (!found || cadcam::IsValueLess(d, best)) {
            found = true;
            best = d;
            position = q;
            start = k;
            fraction = t / length;
        }
    }
    if (!found)
        return false;
    if (cadcam::AreValuesEqual(fraction, 1.0)) {
        ++start;
    } else if (!cadcam::IsZeroValue(fraction)) {
        ExtendedPoint inserted;
        ExtendedPoint::Blend(e[start], e[start + 1], fraction, inserted);
        // With fraction 0.3 on segment k the blended point becomes k + 1, and the index moves on
        // to it.
        e.GetPoints().insert(e.GetPoints().begin() + static_cast<std::ptrdiff_t>(start + 1), inserted);
        ++start;
    }
    startIndex = start;
    nearest = position;
    return true;
}

SeamWalk WalkForward(const ExtendedPolyLine& e, double distance, std::size_t from)
{
    SeamWalk walk;
    const std::size_t n = e.GetPointCount();
    std::size_t i = from;
    const std::size_t start = from + 1 >= n ? 0 : from;
    bool exceeded = false;
    // The step count bounds the walk, because the `continue` for skipped segments passes by the
    // comparison with `start`.
    for (std::size_t step = 0; step < n; ++step) {
        if (i + 1 >= n)
            i = 0;
        if (e[i].IsSkipped()) {
            walk.sawSkip = true;
            // A segment skipped at both ends is crossed without adding length, so a long skipped
            // stretch does not use up the distance.
            if (e[i + 1].IsSkipped()) {
                ++i;
                continue;
            }
        }
        walk.length += StartDistance(e[i].GetTipPoint(), e[i + 1].GetTipPoint());
        if (walk.length > distance) {
            exceeded = true;
            break;
        }
        ++i;
        if (i == start)
            break;
    }
    walk.stopIndex = i;
    // Only a walk that went past the distance stops inside a segment; one
    // that came round short of it would put the point beyond the segment,
    // off the curve.
    if (walk.sawSkip && exceeded && i + 1 < n) {
        const cadcam::Point3d& a = e[i].GetTipPoint();
        const cadcam::Point3d& b = e[i + 1].GetTipPoint();
        // The overshoot is measured back from b: for distance 5 over segments of 3 and 4 the
        // length is 7, so the stop lies 2 before b, which is 2 past a.
        walk.stopPoint = b + (a - b).NormalizedOrZero() * (walk.length - distance);
    } else {
        walk.stopPoint = e[i].GetTipPoint();
    }
    return walk;
}

SeamWalk WalkBackward(const ExtendedPolyLine& e, double distance, std::size_t from)
{
    SeamWalk walk;
    const std::size_t n = e.GetPointCount();
    std::size_t i = from;
    const std::size_t start = from == 0 ? n - 1 : from;
    bool exceeded = false;
    for (std::size_t step = 0; step < n; ++step) {
        if (i == 0)
            i = n - 1;
        if (e[i].IsSkipped()) {
            walk.sawSkip = true;
            if (e[i - 1].IsSkipped()) {
                --i;
                // A skipped stretch that reaches point 0 ends the walk there with stopIndex 0; the
                // forward walk goes on over the seam instead.
                if (i == 0)
                    break;
                continue;
            }
        }
        walk.length += StartDistance(e[i - 1].GetTipPoint(), e[i].GetTipPoint());
        if (walk.length > distance) {
            exceeded = true;
            break;
        }
        --i;
        if (i == 0)
            i = n - 1;
        if (i == start)
            break;
    }
    walk.stopIndex = i;
    // As forward: a walk short of the distance stops on a point.
    if (walk.sawSkip && exceeded && i > 1) {
        const cadcam::Point3d& a = e[i - 1].GetTipPoint();
        const cadcam::Point3d& b = e[i].GetTipPoint();
        walk.stopPoint = a + (b - a).NormalizedOrZero() * (walk.length - distance);
    } else {
        walk.stopPoint = e[i].GetTipPoint();
    }
    return walk;
}

void ShiftStartFromSkippedStretch(const cadcam::Point3d& target, double shiftDistance, const ExtendedPolyLine& e,
                                  std::size_t& startIndex, cadcam::Point3d& startPosition)
{
    const std::size_t n = e.GetPointCount();
    if (!e.HoldsSkippedPoints() || n <= 2)
        return;
    double d = 0;
    SeamWalk forward, backward;
    // On a curve too short for the full distance the walks are retried with less: a shift of 8
    // tries 8, 2, 0.5, 0.125 and 0.03125. If none lets both walks pass d, the results of the last
    // try are used.
    for (double share : {1.0, 1.0 / 4, 1.0 / 16, 1.0 / 64, 1.0 / 256}) {
        d = shiftDistance * share;
        forward = WalkForward(e, d, startIndex);
        backward = WalkBackward(e, d, startIndex);
        if (forward.length > d && backward.length > d)
            break;
    }
    if (forward.length > d && backward.length > d && !forward.sawSkip && !backward.sawSkip)
        return;
    // Skipped points on both sides and no room either way: the start goes to the point halfway, by
    // index, between the two stops.
    if (forward.length < d && backward.length < d && forward.sawSkip && backward.sawSkip) {
        if (forward.stopIndex >= backward.stopIndex) {
            startIndex = backward.stopIndex + (forward.stopIndex - backward.stopIndex) / 2;
        } else {
            // The forward walk wrapped past the seam: halfway round the ring
            // (whose last point repeats the first).
            const std::size_t period = n - 1;
            const std::size_t span = forward.stopIndex + period - backward.stopIndex;
            // With n = 11, a backward stop at 8 and a forward stop at 2, the period is 10, the
            // span 4 and the start (8 + 2) % 10 = 0.
            startIndex = (backward.stopIndex + span / 2) % period;
        }
        startPosition = e[startIndex].GetTipPoint();
        return;
    }
    if (StartDistance(target, forward.stopPoint) > StartDistance(target, backward.stopPoint)) {
        startIndex = backward.stopIndex;
        startPosition = backward.stopPoint;
    } else {
        // InsertShiftedStart expects the index of the point at the far end of the segment holding
        // the position. The forward stop lies after stopIndex, hence the + 1; the backward stop
        // lies before it.
        startIndex = forward.stopIndex + 1;
        startPosition = forward.stopPoint;
    }
    if (startIndex == 0 || startIndex >= n)
        startIndex = 1;
}

void ChainClosedPolylineStarts(std::vector<OrderingPolyline>& list, const cadcam::Point3d& startPoint,
                               const GeodesicCurveParams::StartPointCallback& callback, double shiftDistance,
                               bool avoidSkipped, double closingTolerance)
{
    cadcam::Point3d p = startPoint;
    for (OrderingPolyline& entry : list) {
        // The callback's point replaces the chained one for each curve, so the chaining takes
        // effect only without a callback.
        if (callback)
            p = callback(*entry.GetPolyLine());
        entry.MoveStartNear(p, shiftDistance, avoidSkipped, closingTolerance);
        const ExtendedPolyLine& e = *entry.GetExtendedPolyLine();
        // An open curve is not moved, but its end still becomes the next target; an empty one
        // passes the previous target on.
        if (!e.IsEmpty())
            p = e.Back().GetTipPoint();
    }
}

} // namespace geodesic
