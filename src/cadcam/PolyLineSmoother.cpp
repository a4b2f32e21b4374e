#include "cadcam/PolyLineSmoother.h"

#include "cadcam/Tolerances.h"
#include "misc/FastTrig.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>

namespace cadcam {

namespace {

using Point = PolyLineSmoother::Point;
using Points = PolyLineSmoother::Points;

constexpr double degree = 0.017453292519943295;

// Appends unless the point coincides with the last one.
void Append(Points& points, const Point& p)
{
    if (points.empty() || !IsEqual(p, points.back(), DefaultPointTolerance()))
        points.push_back(p);
}

double Angle(const Point& u, const Point& v)
{
    const double lu = u.GetLength();
    const double lv = v.GetLength();
    if (lu <= 1e-16 || lv <= 1e-16)
        return std::numbers::pi;
    return misc::SafeAcos(Dot(u, v) / (lu * lv), 1e-10);
}

double SegmentLength(const Points& points, std::size_t segment)
{
    return (points[segment + 1] - points[segment]).GetLength();
}

double RunLength(const Points& points, const PolyLineSmoother::Run& run)
{
    double length = 0;
    for (std::size_t s = run.first; s < run.last; ++s)
        length += SegmentLength(points, s);
    return length;
}

// Neighbour stepping; a closed polyline wraps past its repeated end point.
class Neighbours
{
public:
    explicit Neighbours(const Points& points)
        : count(points.size()), closed(count > 2 && points.front() == points.back())
    {
    }

    std::optional<std::size_t> Previous(std::size_t i) const
    {
        if (i > 0)
            return i - 1;
        if (closed)
            return count - 2;
        return std::nullopt;
    }
    std::optional<std::size_t> Next(std::size_t i) const
    {
        if (i + 1 < count)
            return i + 1;
        if (closed)
            return 1;
        return std::nullopt;
    }

private:
    std::size_t count;
    bool closed;
};

} // namespace

PolyLineSmoother::PolyLineSmoother(bool resample_, double baseLength_, double maxShift_)
    : resample(resample_),
      baseLength(baseLength_),
      spikeArmLength(3 * baseLength_),
      cornerAngle((resample_ ? 45.0 : 36.0) * degree),
      straightAngle(0.2617993877991494),
      spikeArmAngle(0.7853981633974483),
      maxShift(maxShift_),
      searchLength(12 * baseLength_),
      reserveAngle(2.6179938779914944)
{
    // The base length sets the sample count of every run.
    if (!(baseLength > 0) || !std::isfinite(baseLength))
        throw std::logic_error("PolyLineSmoother: the base length must be positive and finite");
}

void PolyLineSmoother::SmoothPolyLines(const std::vector<std::shared_ptr<G3dPolyLine<double>>>& polylines) const
{
    for (const auto& polyline : polylines)
        if (polyline)
            SmoothPolyLine(*polyline);
}

void PolyLineSmoother::SmoothPolyLine(G3dPolyLine<double>& polyline) const
{
    Points points = polyline.GetPoints();
    noDuplicates(points);
    double length = 0;
    for (std::size_t s = 0; s + 1 < points.size(); ++s)
        length += SegmentLength(points, s);
    if (points.size() > 1 && length >= baseLength) {
        const std::vector<bool> corners = isPointCorner(points);
        std::vector<Run> runs = sectionsToSample(points, corners);
        sampledPoints(points, runs);
        smoothSections(points, runs);
    }
    polyline.Clear();
    for (const Point& p : points)
        polyline.AddPoint(p);
}

void PolyLineSmoother::noDuplicates(Points& points) const
{
    if (points.size() <= 1)
        return;
    Points kept;
    kept.reserve(points.size());
    for (const Point& p : points)
        Append(kept, p);
    points = std::move(kept);
}

std::vector<bool> PolyLineSmoother::isPointCorner(Points& points) const
{
    const std::size_t n = points.size();
    std::vector<bool> corners(n, false);
    if (n == 0)
        return corners;
    corners.front() = corners.back() = true;
    if (n < 3)
        return corners;

    double length = 0;
    for (std::size_t s = 0; s + 1 < n; ++s)
        length += SegmentLength(points, s);
    const double span = resample ? searchLength : std::min(searchLength, length / 3);
    const Neighbours step(points);
    const Points& pl = points;
    Points newLine = points;

    for (std::size_t i = 0; i < n; ++i) {
        const auto p = step.Previous(i);
        const auto q = step.Next(i);
        if (!p || !q)
            continue;
        const Point& a = pl[*p];
        const Point& c = pl[i];
        const Point& e = pl[*q];
        const Point vecLeft = c - a;
        const Point vecRight = e - c;
        if (vecLeft.GetLength() * vecRight.GetLength() < 1e-12)
            continue;

        bool corner = false;
        if (!resample)
            corner = vecLeft.GetLength() > baseLength || vecRight.GetLength() > baseLength;
        bool spike = false;
        if (!corner && Angle(vecLeft, vecRight) > cornerAngle && n >= 5) {
            corner = true;
            std::size_t leftIdx = *p;
            std::size_t rightIdx = *q;
            double distL = (c - a).GetLength();
            double distR = (c - e).GetLength();
            bool isSpikeLeft = false;
            bool isSpikeRight = false;
            while (span > distL || span > distR) {
                const auto nextLeft = step.Previous(leftIdx);
                const auto nextRight = step.Next(rightIdx);
                if (!nextLeft || !nextRight)
                    break;
                leftIdx = *nextLeft;
                rightIdx = *nextRight;
                distL += SegmentLength(pl, leftIdx);
                distR += SegmentLength(pl, rightIdx - 1);

                // Stepping back from an index never leaves it without a
                // successor, nor stepping on without a predecessor.
                const Point& l0 = pl[leftIdx];
                const Point& l1 = pl[*step.Next(leftIdx)];
                const Point& l2 = pl[*step.Next(*step.Next(leftIdx))];
                const Point& r0 = pl[rightIdx];
                const Point& r1 = pl[*step.Previous(rightIdx)];
                const Point& r2 = pl[*step.Previous(*step.Previous(rightIdx))];
                if (!isSpikeLeft)
                    isSpikeLeft = (c - l1).GetLength() < spikeArmLength && Angle(l1 - l2, l0 - l1) > spikeArmAngle;
                if (!isSpikeRight)
                    isSpikeRight = (c - r1).GetLength() < spikeArmLength && Angle(r1 - r2, r0 - r1) > spikeArmAngle;
                // The path leaves and rejoins in one direction.
                if (Angle(l1 - l0, r0 - r1) < straightAngle)
                    isSpikeLeft = isSpikeRight = true;
                if (isSpikeLeft && isSpikeRight) {
                    corner = false;
                    spike = true;
                    break;
                }
            }
        }
        if (corner) {
            corners[i] = true;
        } else if (spike) {
            const Point middle = (a + e) * 0.5;
            const Point shift = middle - c;
            const double distance = shift.GetLength();
            newLine[i] = distance > maxShift ? c + shift * (maxShift / distance) : middle;
        }
    }
    points = std::move(newLine);
    return corners;
}

std::vector<PolyLineSmoother::Run> PolyLineSmoother::sectionsToSample(const Points& points,
                                                                      const std::vector<bool>& corners) const
{
    std::vector<Run> runs;
    const std::size_t n = points.size();
    std::size_t i = 0;
    while (i + 1 < n) {
        if (corners[i + 1]) {
            ++i;
            continue;
        }
        std::size_t j = i + 2;
        while (j < n && !corners[j])
            ++j;
        if (j == n)
            break;
        const Run run{i, j};
        if (!resample || RunLength(points, run) >= baseLength)
            runs.push_back(run);
        i = j;
    }
    return runs;
}

PolyLineSmoother::Points PolyLineSmoother::SampleRun(const Points& points, const Run& run, std::size_t count) const
{
    Points samples;
    samples.reserve(count);
    const double stride = RunLength(points, run) / static_cast<double>(count + 1);
    std::size_t segment = run.first;
    double into = 0;
    for (std::size_t k = 0; k < count; ++k) {
        into += stride;
        while (segment + 1 < run.last && into > SegmentLength(points, segment)) {
            into -= SegmentLength(points, segment);
            ++segment;
        }
        const double length = SegmentLength(points, segment);
        if (segment + 1 == run.last && into > length)
            break;
        const double t = length <= 1e-16 ? 0.5 : std::clamp(into / length, 0.0, 1.0);
        samples.push_back(points[segment] + (points[segment + 1] - points[segment]) * t);
    }
    return samples;
}

void PolyLineSmoother::sampledPoints(Points& points, std::vector<Run>& runs) const
{
    if (!resample) {
        for (const Run& run : runs) {
            const std::size_t count = run.last - run.first - 1;
            const Points samples = SampleRun(points, run, count);
            if (samples.size() == count)
                std::copy(samples.begin(), samples.end(), points.begin() + static_cast<std::ptrdiff_t>(run.first + 1));
        }
        return;
    }
    Points newPolyline;
    std::vector<Run> newRuns;
    std::size_t previousEnd = 0;
    for (const Run& run : runs) {
        for (std::size_t k = previousEnd; k <= run.first; ++k)
            Append(newPolyline, points[k]);
        const auto count = static_cast<std::size_t>(std::floor(RunLength(points, run) / baseLength));
        const std::size_t start = newPolyline.size();
        for (const Point& sample : SampleRun(points, run, count))
            Append(newPolyline, sample);
        if (newPolyline.size() > start)
            newRuns.push_back({start, newPolyline.size() - 1});
        previousEnd = run.last;
    }
    for (std::size_t k = previousEnd; k < points.size(); ++k)
        Append(newPolyline, points[k]);
    points = std::move(newPolyline);
    runs = std::move(newRuns);
}

void PolyLineSmoother::smoothSections(Points& points, const std::vector<Run>& runs) const
{
    Points smoothed;
    smoothed.reserve(points.size() + runs.size());
    std::size_t previousEnd = 0;
    for (const Run& run : runs) {
        for (std::size_t k = previousEnd; k <= run.first; ++k)
            Append(smoothed, points[k]);
        for (std::size_t s = run.first; s < run.last; ++s)
            Append(smoothed, (points[s] + points[s + 1]) * 0.5);
        previousEnd = run.last;
    }
    for (std::size_t k = previousEnd; k < points.size(); ++k)
        Append(smoothed, points[k]);
    points = std::move(smoothed);
}

} // namespace cadcam
