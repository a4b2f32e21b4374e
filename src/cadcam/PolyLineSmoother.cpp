/*
 * Smooths lists of 3D points in fixed steps: drop duplicates, find corners and pull in spikes,
 * split the rest into runs between corners, spread samples evenly along each run, then replace run
 * interiors by segment midpoints. All steps after duplicate removal are written once as a
 * template, and a small traits type tells it how to read, blend and append plain points or
 * drive-curve points. Corner flags and runs are plain indices, so they fit only the list they were
 * made for: the corner step keeps the point count, and the sampling step rewrites the runs
 * together with the points. A plain polyline is written back once at the end, a drive curve after
 * each step. Lists shorter than the base length only lose their duplicates.
 */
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

using ExtendedPoints = PolyLineSmoother::ExtendedPoints;

// Radians per degree, so 45.0 times this is about 0.7854.
constexpr double kSmootherDegree = 0.017453292519943295;

// Turn between two directions in radians: 0 means straight on, pi a full reversal. A vector
// without length counts as a reversal, so it passes every "sharper than" test and fails the
// "nearly straight" one.
double SmootherAngle(const Point3d& u, const Point3d& v)
{
    const double lu = u.GetLength();
    const double lv = v.GetLength();
    if (lu <= 1e-16 || lv <= 1e-16)
        return std::numbers::pi;
    // Rounding can push the quotient slightly outside -1..1 for parallel vectors, where a plain
    // arc cosine gives NaN.
    return misc::SafeAcos(Dot(u, v) / (lu * lv), 1e-10);
}

// What the smoothing steps need of a point kind.
struct PlainPoints
{
    using Element = Point3d;

    static const Point3d& Position(const Point3d& p) { return p; }
    static Point3d Blend(const Point3d& a, const Point3d& b, double t) { return a + (b - a) * t; }
    static Point3d Midpoint(const Point3d& a, const Point3d& b) { return (a + b) * 0.5; }
    static bool IsFlaggedCorner(const Point3d&) { return false; }
    // A point that coincides with the last one is dropped.
    static void Append(PolyLineSmoother::Points& points, const Point3d& p)
    {
        if (points.empty() || !IsEqual(p, points.back(), DefaultPointTolerance()))
            points.push_back(p);
    }
    static bool IsClosed(const PolyLineSmoother::Points& points) { return points.size() > 2 && points.front() == points.back(); }
};

// All distances and angles are taken at the tip point, while blending works on the whole extended
// point. Append keeps coincident points here, so the sampling and midpoint steps never shrink a
// drive curve by dropping what they add.
struct DriveCurvePoints
{
    using Element = geodesic::ExtendedPoint;

    static const Point3d& Position(const geodesic::ExtendedPoint& p) { return p.GetTipPoint(); }
    static geodesic::ExtendedPoint Blend(const geodesic::ExtendedPoint& a, const geodesic::ExtendedPoint& b, double t)
    {
        geodesic::ExtendedPoint out;
        geodesic::ExtendedPoint::Blend(a, b, t, out);
        return out;
    }
    static geodesic::ExtendedPoint Midpoint(const geodesic::ExtendedPoint& a, const geodesic::ExtendedPoint& b) { return Blend(a, b, 0.5); }
    // Either flag makes the vertex a corner before its angle is looked at, so it is not tested as
    // a spike.
    static bool IsFlaggedCorner(const geodesic::ExtendedPoint& p) { return p.IsMarked() || p.IsSkipped(); }
    static void Append(ExtendedPoints& points, const geodesic::ExtendedPoint& p) { points.push_back(p); }
    static bool IsClosed(const ExtendedPoints& points)
    {
        return points.size() > 2 && (points.front().GetTipPoint() - points.back().GetTipPoint()).GetLength() < 1e-16;
    }
};

} // namespace

// The corner, sampling and midpoint steps, once for every point kind.
template <typename Traits>
class SmootherSteps
{
public:
    using Element = typename Traits::Element;
    using List = std::vector<Element>;
    using Run = PolyLineSmoother::Run;

    // Holds only a reference to the smoother, which must outlive this object; the callers here use
    // it as a temporary within one call.
    explicit SmootherSteps(const PolyLineSmoother& smoother_) : s(smoother_) {}

    // Needs segment + 1 to be a valid index; segment k runs from point k to point k + 1.
    static double SegmentLength(const List& points, std::size_t segment)
    {
        return (Traits::Position(points[segment + 1]) - Traits::Position(points[segment])).GetLength();
    }

    static double Length(const List& points)
    {
        double length = 0;
        for (std::size_t k = 0; k + 1 < points.size(); ++k)
            length += SegmentLength(points, k);
        return length;
    }

    static double RunLength(const List& points, const Run& run)
    {
        double length = 0;
        for (std::size_t k = run.first; k < run.last; ++k)
            length += SegmentLength(points, k);
        return length;
    }

    // Long enough to be smoothed beyond the removal of duplicates.
    bool NeedsSmoothing(const List& points) const { return points.size() > 1 && Length(points) >= s.baseLength; }

    // Returns one flag per point and may move spike vertices, but never changes the point count,
    // so the flags still fit the list afterwards. Both ends are flagged up front, which gives the
    // section step a corner to start and to finish at.
    std::vector<bool> Corners(List& points) const
    {
        const std::size_t n = points.size();
        std::vector<bool> corners(n, false);
        if (n == 0)
            return corners;
        corners.front() = corners.back() = true;
        if (n < 3)
            return corners;

        // How far to look along each arm of a sharp bend. Without resampling it is capped at a
        // third of the path: with a search length of 12 and a path of 9, the span is 3.
        const double span = s.resample ? s.searchLength : std::min(s.searchLength, Length(points) / 3);
        const Neighbours step(n, Traits::IsClosed(points));
        const List& pl = points;
        // Moved vertices go into a copy, so every decision reads the original positions and does
        // not depend on spikes already pulled in.
        List newLine = points;
        auto at = [&](std::size_t k) -> const Point3d& { return Traits::Position(pl[k]); };

        // The ends of an open polyline lack a neighbour and are skipped. On a closed one both ends
        // are judged against the same neighbours, n - 2 and 1, so with equal flags a spike at the
        // seam moves at both ends and the polyline stays closed.
        for (std::size_t i = 0; i < n; ++i) {
            const auto p = step.Previous(i);
            const auto q = step.Next(i);
            if (!p || !q)
                continue;
            const Point3d& a = at(*p);
            const Point3d& c = at(i);
            const Point3d& e = at(*q);
            const Point3d vecLeft = c - a;
            const Point3d vecRight = e - c;
            // With a practically zero segment beside it the vertex has no usable direction; it is
            // neither flagged nor moved here, even if it carries a corner flag.
            if (vecLeft.GetLength() * vecRight.GetLength() < 1e-12)
                continue;

            bool corner = Traits::IsFlaggedCorner(pl[i]);
            // Without resampling, a segment longer than the base length pins both of its end
            // points, so long straight stretches are not rounded off.
            if (!corner && !s.resample)
                corner = vecLeft.GetLength() > s.baseLength || vecRight.GetLength() > s.baseLength;
            bool spike = false;
            // A sharp bend is taken for a corner until the search below proves it a spike. With
            // fewer than five points there is no room for two vertices on each side, and the angle
            // then decides nothing.
            if (!corner && SmootherAngle(vecLeft, vecRight) > s.cornerAngle && n >= 5) {
                corner = true;
                std::size_t leftIdx = *p;
                std::size_t rightIdx = *q;
                double distL = (c - a).GetLength();
                double distR = (c - e).GetLength();
                bool isSpikeLeft = false;
                bool isSpikeRight = false;
                // Both arms step outward together until each has covered the span, so one may run
                // past it. Reaching the end of an open polyline stops the search and the bend
                // stays a corner; the second and the second to last vertex therefore cannot become
                // spikes.
                while (span > distL || span > distR) {
                    const auto nextLeft = step.Previous(leftIdx);
                    const auto nextRight = step.Next(rightIdx);
                    if (!nextLeft || !nextRight)
                        break;
                    leftIdx = *nextLeft;
                    rightIdx = *nextRight;
                    // The left index is already the start of the segment just crossed, whereas on
                    // the right that segment starts one index earlier. This also holds after a
                    // wrap: stepping back from 0 gives n - 2, and segment n - 2 ends at the
                    // repeated start point.
                    distL += SegmentLength(pl, leftIdx);
                    distR += SegmentLength(pl, rightIdx - 1);

                    // Stepping back from an index never leaves it without a
                    // successor, nor stepping on without a predecessor.
                    const Point3d& l0 = at(leftIdx);
                    // Index 0 is the outermost point of an arm, 1 and 2 follow towards the vertex.
                    // In the first round l2 and r2 are the vertex itself.
                    const Point3d& l1 = at(*step.Next(leftIdx));
                    const Point3d& l2 = at(*step.Next(*step.Next(leftIdx)));
                    const Point3d& r0 = at(rightIdx);
                    const Point3d& r1 = at(*step.Previous(rightIdx));
                    const Point3d& r2 = at(*step.Previous(*step.Previous(rightIdx)));
                    // An arm counts as a spike's side if the path bends sharply at its foot, close
                    // to the vertex. For (0,0), (1,0), (1.5,1), (2,0), (3,0) with resampling and
                    // base length 1, the tip turns by about 127 degrees; the foot (1,0) is 1.12
                    // away, under 3, and turns by about 63 degrees, over 45. The right side
                    // mirrors this, so the tip is a spike.
                    if (!isSpikeLeft)
                        isSpikeLeft = (c - l1).GetLength() < s.spikeArmLength && SmootherAngle(l1 - l2, l0 - l1) > s.spikeArmAngle;
                    if (!isSpikeRight)
                        isSpikeRight =
                            (c - r1).GetLength() < s.spikeArmLength && SmootherAngle(r1 - r2, r0 - r1) > s.spikeArmAngle;
                    // The path leaves and rejoins in one direction.
                    if (SmootherAngle(l1 - l0, r0 - r1) < s.straightAngle)
                        isSpikeLeft = isSpikeRight = true;
                    // The two sides may be recognised in different rounds, since each result is
                    // kept until the search ends.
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
                // Onto the neighbours' midpoint, moving at most maxShift.
                Element middle = Traits::Midpoint(pl[*p], pl[*q]);
                // Continuing the example, the neighbours' midpoint is (1.5,0) at distance 1. With
                // a maxShift of 0.25 the blend factor is 0.25 and the tip moves from (1.5,1) to
                // (1.5,0.75).
                const double distance = (Traits::Position(middle) - c).GetLength();
                if (distance > s.maxShift)
                    middle = Traits::Blend(pl[i], middle, s.maxShift / distance);
                newLine[i] = middle;
            }
        }
        // Must come after the loop, because pl refers to this same list.
        points = std::move(newLine);
        return corners;
    }

    // Here i always stands on a corner. Flags 1 0 0 1 1 0 1 give the runs {0,3} and {4,6}:
    // adjacent corners such as 3 and 4 yield none, so each run has at least one point inside. Runs
    // come out in ascending order and may share a corner, which the later steps rely on.
    std::vector<Run> Sections(const List& points, const std::vector<bool>& corners) const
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
            runs.push_back({i, j});
            i = j;
        }
        return runs;
    }

    // Places count points at equal path distance strictly between the run's ends. A run of length
    // 10 with count 4 has a stride of 2 and samples at 2, 4, 6 and 8. May return fewer than count,
    // so callers check the size.
    List SampleRun(const List& points, const Run& run, std::size_t count) const
    {
        List samples;
        samples.reserve(count);
        const double stride = RunLength(points, run) / static_cast<double>(count + 1);
        std::size_t segment = run.first;
        double into = 0;
        for (std::size_t k = 0; k < count; ++k) {
            // Distance into the current segment; crossing a segment subtracts its length, so the
            // remainder carries over into the next one.
            into += stride;
            while (segment + 1 < run.last && into > SegmentLength(points, segment)) {
                into -= SegmentLength(points, segment);
                ++segment;
            }
            const double length = SegmentLength(points, segment);
            // The last sample should lie one stride before the end, so only rounding can lead past
            // it; stopping avoids a blend beyond the corner.
            if (segment + 1 == run.last && into > length)
                break;
            // A segment without length has no ratio to form, so its middle is used.
            const double t = length <= 1e-16 ? 0.5 : std::clamp(into / length, 0.0, 1.0);
            samples.push_back(Traits::Blend(points[segment], points[segment + 1], t));
        }
        return samples;
    }

    // Samples are always read from the untouched points and written to a second list, since runs
    // index the old one.
    void Sample(List& points, std::vector<Run>& runs) const
    {
        if (!s.resample) {
            List sampled = points;
            for (const Run& run : runs) {
                // The interior points are overwritten one for one, so the indices in runs stay
                // valid. If sampling stopped early, the run keeps its old points instead of a
                // partly replaced interior.
                const std::size_t count = run.last - run.first - 1;
                const List samples = SampleRun(points, run, count);
                if (samples.size() == count)
                    std::copy(samples.begin(), samples.end(),
                              sampled.begin() + static_cast<std::ptrdiff_t>(run.first + 1));
            }
            points = std::move(sampled);
            return;
        }
        List newPolyline;
        std::vector<Run> newRuns;
        std::size_t previousEnd = 0;
        for (const Run& run : runs) {
            // Copies what lies between runs, including the corner that starts this one. When two
            // runs share a corner, previousEnd equals run.first and the corner is added once.
            for (std::size_t k = previousEnd; k <= run.first; ++k)
                Traits::Append(newPolyline, points[k]);
            // A run of length 10 with base length 3 gets 3 samples at a stride of 2.5. Dividing by
            // count + 1 keeps the stride below the base length.
            const auto count = static_cast<std::size_t>(std::floor(RunLength(points, run) / s.baseLength));
            // Taken before the samples are added, so the new run covers only samples and not the
            // corners beside them. The midpoint pass then keeps the first and last sample as well.
            // Counting from the list also allows for samples dropped as coincident.
            const std::size_t start = newPolyline.size();
            for (const Element& sample : SampleRun(points, run, count))
                Traits::Append(newPolyline, sample);
            // A run too short for a sample keeps only its corners. No
            // sample or a single one has no segment to halve; listing it
            // would repeat points in the midpoint pass.
            if (newPolyline.size() > start + 1)
                newRuns.push_back({start, newPolyline.size() - 1});
            previousEnd = run.last;
        }
        for (std::size_t k = previousEnd; k < points.size(); ++k)
            Traits::Append(newPolyline, points[k]);
        points = std::move(newPolyline);
        runs = std::move(newRuns);
    }

    // A run of m segments turns its m - 1 interior points into m midpoints, one point more per
    // run, hence the reserve. Points 0, 1, 2, 3 on a line with run {0,3} become 0, 0.5, 1.5, 2.5,
    // 3. The runs must be ascending and refer to this very list.
    static void Midpoints(List& points, const std::vector<Run>& runs)
    {
        List smoothed;
        smoothed.reserve(points.size() + runs.size());
        std::size_t previousEnd = 0;
        for (const Run& run : runs) {
            for (std::size_t k = previousEnd; k <= run.first; ++k)
                Traits::Append(smoothed, points[k]);
            for (std::size_t k = run.first; k < run.last; ++k)
                Traits::Append(smoothed, Traits::Midpoint(points[k], points[k + 1]));
            previousEnd = run.last;
        }
        for (std::size_t k = previousEnd; k < points.size(); ++k)
            Traits::Append(smoothed, points[k]);
        points = std::move(smoothed);
    }

private:
    // Neighbour stepping; a closed polyline wraps past its repeated end point.
    class Neighbours
    {
    public:
        // When closed, the first and last index are the same place, so stepping skips the twin:
        // before 0 comes count - 2, after count - 1 comes 1. Closed lists have at least three
        // points, so both indices exist.
        Neighbours(std::size_t count_, bool closed_) : count(count_), closed(closed_) {}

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

    const PolyLineSmoother& s;
};

namespace {
using Plain = SmootherSteps<PlainPoints>;
using DriveCurve = SmootherSteps<DriveCurvePoints>;
} // namespace

// The lengths scale with the base length: 0.5 gives spike arms of 1.5 and a search length of 6.
// Angles are held in radians; the straight limit is 15 degrees and the spike arm limit 45. The
// check is written as a negated comparison so that NaN fails it too.
PolyLineSmoother::PolyLineSmoother(bool resample_, double baseLength_, double maxShift_)
    : resample(resample_),
      baseLength(baseLength_),
      spikeArmLength(3 * baseLength_),
      cornerAngle((resample_ ? 45.0 : 36.0) * kSmootherDegree),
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

// Delegates, so the base length check applies here as well.
PolyLineSmoother::PolyLineSmoother(bool resample_, double baseLength_, double, double maxShift_)
    : PolyLineSmoother(resample_, baseLength_, maxShift_)
{
}

void PolyLineSmoother::SmoothPolyLines(const std::vector<std::shared_ptr<G3dPolyLine<double>>>& polylines) const
{
    for (const auto& polyline : polylines)
        if (polyline)
            SmoothPolyLine(*polyline);
}

// Works on a copy and refills the polyline only at the end, so an exception in a step leaves it as
// it was. The order is fixed: flags come from the list without duplicates, and the midpoints need
// the runs as rewritten by the sampling.
void PolyLineSmoother::SmoothPolyLine(G3dPolyLine<double>& polyline) const
{
    PolyLineSmoother::Points points = polyline.GetPoints();
    noDuplicates(points);
    if (Plain(*this).NeedsSmoothing(points)) {
        const std::vector<bool> corners = isPointCorner(points);
        std::vector<Run> runs = sectionsToSample(points, corners);
        sampledPoints(points, runs);
        smoothSections(points, runs);
    }
    polyline.Clear();
    for (const Point3d& p : points)
        polyline.AddPoint(p);
}

void PolyLineSmoother::noDuplicates(PolyLineSmoother::Points& points) const
{
    if (points.size() <= 1)
        return;
    PolyLineSmoother::Points kept;
    kept.reserve(points.size());
    for (const Point3d& p : points)
        PlainPoints::Append(kept, p);
    points = std::move(kept);
}

std::vector<bool> PolyLineSmoother::isPointCorner(PolyLineSmoother::Points& points) const
{
    return Plain(*this).Corners(points);
}

std::vector<PolyLineSmoother::Run> PolyLineSmoother::sectionsToSample(const PolyLineSmoother::Points& points,
                                                                      const std::vector<bool>& corners) const
{
    return Plain(*this).Sections(points, corners);
}

void PolyLineSmoother::sampledPoints(PolyLineSmoother::Points& points, std::vector<Run>& runs) const
{
    Plain(*this).Sample(points, runs);
}

void PolyLineSmoother::smoothSections(PolyLineSmoother::Points& points, const std::vector<Run>& runs) const
{
    Plain::Midpoints(points, runs);
}

// The list is a copy, so the caller's list keeps its entries while the shared curves themselves
// change. Removing repeats first ensures that a curve is smoothed once and that no null entry is
// dereferenced. An exception from one curve ends the loop and leaves the later ones untouched.
void PolyLineSmoother::Smooth(ExtendedPolyLineList polylines) const
{
    RemoveDuplicatePolylines(polylines);
    for (std::size_t i = 0; i < polylines.size(); ++i)
        SmoothPolyLine(i, polylines);
}

// Compares pointers, not contents. An entry goes if the same pointer occurs further on: A, B, A,
// null becomes B, A.
void PolyLineSmoother::RemoveDuplicatePolylines(ExtendedPolyLineList& polylines)
{
    for (auto c = polylines.begin(); c != polylines.end();) {
        if (!*c || std::find(std::next(c), polylines.end(), *c) != polylines.end())
            c = polylines.erase(c);
        else
            ++c;
    }
}

// The entry at the index must not be null; an index out of range throws from at().
void PolyLineSmoother::SmoothPolyLine(std::size_t index, const ExtendedPolyLineList& polylines) const
{
    geodesic::ExtendedPolyLine& polyline = *polylines.at(index);
    // Each step leaves its result on the curve before the next one starts.
    ExtendedPoints& points = polyline.GetPoints();
    noDuplicates(points);
    if (!DriveCurve(*this).NeedsSmoothing(points))
        return;
    // Steps that blend run on this copy, and the curve is assigned only after they succeed.
    ExtendedPoints work = points;
    const std::vector<bool> corners = isPointCorner(work);
    points = work;
    // Changes neither count nor positions, so the corner flags from the step before still fit.
    normalizeNormals(points);
    std::vector<Run> runs = sectionsToSample(points, corners);
    work = points;
    sampledPoints(work, runs);
    points = work;
    smoothSections(work, runs);
    points = std::move(work);
}

// Measures against the direct predecessor in the original list, even if that one was dropped. Tips
// at 0, 0.0008, 0.0016 and 0.0024 along a line all collapse into the first, although the last is
// more than 0.001 away from it.
void PolyLineSmoother::noDuplicates(ExtendedPoints& points) const
{
    if (points.empty())
        return;
    ExtendedPoints kept;
    kept.reserve(points.size());
    kept.push_back(points.front());
    for (std::size_t k = 1; k < points.size(); ++k) {
        const geodesic::ExtendedPoint& p = points[k];
        if ((p.GetTipPoint() - points[k - 1].GetTipPoint()).GetLength() > 0.001)
            kept.push_back(p);
        else if (p.IsMarked() || p.IsSkipped())
            // The kept point stands in for the dropped one as a corner.
            kept.back().SetMarked(true);
    }
    points = std::move(kept);
}

std::vector<bool> PolyLineSmoother::isPointCorner(ExtendedPoints& points) const
{
    return DriveCurve(*this).Corners(points);
}

// Normals of practically zero length have no direction to scale and stay as they are.
void PolyLineSmoother::normalizeNormals(ExtendedPoints& points)
{
    for (geodesic::ExtendedPoint& p : points)
        if (p.GetNormal().GetLength() > 1e-16)
            p.SetNormal(p.GetNormal().Normalized());
}

std::vector<PolyLineSmoother::Run> PolyLineSmoother::sectionsToSample(const ExtendedPoints& points,
                                                                      const std::vector<bool>& corners) const
{
    return DriveCurve(*this).Sections(points, corners);
}

void PolyLineSmoother::sampledPoints(ExtendedPoints& points, std::vector<Run>& runs) const
{
    DriveCurve(*this).Sample(points, runs);
}

void PolyLineSmoother::smoothSections(ExtendedPoints& points, const std::vector<Run>& runs) const
{
    DriveCurve::Midpoints(points, runs);
}

} // namespace cadcam
