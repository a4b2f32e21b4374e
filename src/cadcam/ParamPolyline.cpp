/*
 * Measures a 3D polyline by parameter: it finds the segment for a t value, evaluates position and
 * direction there, and projects points back onto the line. Three parallel vectors carry the state,
 * where tValues[i] belongs to point i and distances[i] is the length from point i - 1 to point i.
 * Queries rely on these being in step and on tValues not decreasing, so points added without a
 * parameter need an Update first. Evaluation goes from GetSegmentIndex to GetPointOnSegment, while
 * the nearest-point search walks the segments through ProjectOnSegment instead.
 */
#include "cadcam/ParamPolyline.h"

#include "cadcam/Tolerances.h"
#include "misc/FastTrig.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

namespace cadcam {

namespace {

std::size_t LowerBound(const std::vector<double>& values, double t)
{
    return static_cast<std::size_t>(std::distance(values.begin(), std::lower_bound(values.begin(), values.end(), t)));
}

} // namespace

void ParamPolyline::AddPoint(const Point& point)
{
    points.push_back(point);
}

void ParamPolyline::AddPoint(const Point& point, double tValue)
{
    // Measured before the point is stored, while points.back() is still the predecessor.
    distances.push_back(points.empty() ? 0.0 : (point - points.back()).GetLength());
    tValues.push_back(tValue);
    points.push_back(point);
}

void ParamPolyline::Update()
{
    // Read before tValues is cleared. With an old length of 12 and a main length of 10 the
    // extension is 2, so a new length of 15 gives a main length of 13.
    double extension = 0;
    if (!IsZeroValue(mainLength) && !tValues.empty())
        extension = tValues.back() - mainLength;
    tValues.clear();
    distances.clear();
    if (points.empty()) {
        mainLength = 0;
        return;
    }
    tValues.push_back(0);
    distances.push_back(0);
    for (std::size_t i = 1; i < points.size();) {
        const double d = (points[i] - points[i - 1]).GetLength();
        if (d <= 1e-16) {
            // The index stays put, so the next point is compared with the same kept predecessor.
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        tValues.push_back(tValues.back() + d);
        distances.push_back(d);
        ++i;
    }
    const double length = tValues.back();
    mainLength = IsZeroValue(extension) || extension >= length - 1e-12 ? length : length - extension;
}

std::uint64_t ParamPolyline::GetSegmentIndex(double t) const
{
    const double length = GetLength();
    if (t <= 1e-12)
        t = 0;
    else if (t >= length - 1e-12)
        t = length;
    const std::size_t n = points.size();
    // A t on an inner point belongs to the segment that ends there: with t values 0, 5, 8, t = 5
    // gives bound 1 and segment 0.
    std::size_t r = LowerBound(tValues, t);
    if (r > 0) {
        r = r == n ? r - 2 : r - 1;
    } else {
        // Leading segments without a parameter span hold no t value.
        while (r + 1 < n && tValues[r] == tValues[r + 1])
            ++r;
    }
    // A segment with length but practically no span would make the division by the span in
    // GetPointOnSegment useless, so the next one is taken.
    if (r + 2 < n && tValues[r + 1] - tValues[r] <= 2e-12 && distances[r + 1] > 2e-12)
        ++r;
    return r;
}

ParamPolylinePoint ParamPolyline::GetPointOnSegment(double t, std::uint64_t segment) const
{
    const double length = GetLength();
    if (t >= length - 1e-12)
        t = length;
    else if (t <= 1e-12)
        t = 0;
    const std::size_t r = segment;
    const std::size_t n = points.size();
    const Point& p = points[r];
    const Point& q = points[r + 1];
    ParamPolylinePoint result;
    result.tValue = t;
    // Needs a segment with a non-zero span; a t outside the segment extrapolates.
    const double fraction = (t - tValues[r]) / (tValues[r + 1] - tValues[r]);
    if (distances[r + 1] > 1e-16) {
        result.direction = (q - p).Normalized();
        result.position = p + (q - p) * fraction;
        return result;
    }
    result.position = p;
    if (r == 0) {
        result.direction = (points[2] - q).Normalized();
    } else if (r == n - 2) {
        result.direction = (p - points[r - 1]).Normalized();
    } else {
        // A corner with a parameter span: the direction turns from the
        // segment before to the one after in proportion to t.
        const Point previous = (p - points[r - 1]).Normalized();
        const Point next = (points[r + 2] - q).Normalized();
        // Parallel directions have no usable cross product for a rotation axis.
        if ((previous - next).Length2() <= 1e-12) {
            result.direction = previous;
        } else {
            const Point normal = Cross(previous, next).Normalized();
            const Point e = Cross(normal, previous).Normalized();
            const double angle = std::atan2(Dot(next, e), Dot(next, previous));
            // From (1,0,0) to (0,1,0) the angle is 90 degrees, so fraction 0.5 gives about
            // (0.707,0.707,0).
            const double a = angle * fraction;
            result.direction = previous * misc::Cos(a) + e * misc::Sin(a);
        }
    }
    return result;
}

bool ParamPolyline::IsClosedWithin(double maxDistance) const
{
    // The gap is also capped at 1% of the length: for length 50 and maxDistance 2 the limit is
    // 0.5.
    return (points.back() - points.front()).GetLength() <= std::min(maxDistance, 0.01 * GetLength()) + 1e-12;
}

double ParamPolyline::ProjectOnSegment(std::uint64_t segment, const Point& point) const
{
    const std::size_t i = segment;
    const Point along = points[i + 1] - points[i];
    const double s = Dot(point - points[i], along.Normalized());
    const double span = tValues[i + 1] - tValues[i];
    // Converts distance to parameter: 1 along a segment of length 4 and span 8 gives 2.
    double h = s / along.GetLength() * span;
    if (h <= 0)
        h = 0;
    else if (h >= span)
        h = span;
    return tValues[i] + h;
}

void ParamPolyline::ClampParameter(double from, double to, double& t)
{
    if (from > t)
        t = from;
    // Tested last, so the upper bound wins if the bounds cross.
    if (to < t)
        t = to;
}

void ParamPolyline::FindNearestPoint(const Point& point, double from, double to, ParamPolylinePoint& result) const
{
    const std::size_t n = points.size();
    std::size_t i = 0;
    if (from != 0) {
        i = LowerBound(tValues, from);
        // Steps back to the segment that contains or ends at the lower bound.
        if (i > 0)
            --i;
    }
    bool found = false;
    double best = 0;
    for (; i + 1 < n && tValues[i] <= to + 1e-12; ++i) {
        if (points[i + 1] == points[i] || tValues[i + 1] == tValues[i])
            continue;
        double h = ProjectOnSegment(i, point);
        // The first and last segments may reach beyond the window.
        ClampParameter(from, to, h);
        const ParamPolylinePoint candidate = GetPointOnSegment(h, i);
        const double d = (point - candidate.position).Length2();
        // Near-ties keep the earlier segment.
        if (!found || d < best - 1e-12) {
            found = true;
            best = d;
            result = candidate;
        }
    }
}

double ParamPolyline::GetDistance(const Point& point) const
{
    ParamPolylinePoint nearest;
    FindNearestPoint(point, 0, GetLength(), nearest);
    return (point - nearest.position).GetLength();
}

} // namespace cadcam
