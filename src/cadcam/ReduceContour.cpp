/*
 * Reduces a polyline to fewer vertices while staying within a tolerance of the input points.
 * ComputeBackbone first marks the points that must stay vertices and gives each point a safe
 * distance, zero on the backbone. The cone method then moves along the points, choosing a vertex
 * near the current one from which a cone of directions reaches as far ahead as possible; the rays
 * of that cone cut chords around the point reached, and these supply the next candidates. When it
 * returns null, the greedy method joins input points directly.
 */
#include "cadcam/ReduceContour.h"

#include "cadcam/MinSquaredDistance.h"
#include "misc/FastTrig.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace cadcam {

namespace {

using PolyLinePtr = std::shared_ptr<G2dPolyLine<double>>;

// Comparisons with an absolute slack.
constexpr double kReduceSlack = 1e-12;
bool Greater(double a, double b) { return a > b + kReduceSlack; }
bool Less(double a, double b) { return a < b - kReduceSlack; }
bool LessOrEqual(double a, double b) { return a <= b + kReduceSlack; }
bool GreaterOrEqual(double a, double b) { return a >= b - kReduceSlack; }
bool ReduceIsZero(double a) { return std::fabs(a) <= kReduceSlack; }

int Sign(double x)
{
    return (x > 0) - (x < 0);
}

Point2d Unit(const Point2d& v)
{
    if (v.GetX() == 0 && v.GetY() == 0)
        throw std::logic_error("CANNOT_NORMALIZE_NULL_VEC");
    return v * (1 / v.GetLength());
}

Point2d Middle(const Point2d& a, const Point2d& b)
{
    return (a + b) * 0.5;
}

// Counterclockwise by asin(s).
Point2d ReduceRotate(const Point2d& v, double s)
{
    const double c = std::sqrt(1 - s * s);
    return {v.GetX() * c - v.GetY() * s, v.GetX() * s + v.GetY() * c};
}

double DistanceToSegment(const Point2d& p, const Point2d& a, const Point2d& b)
{
    return std::sqrt(MinSquaredDistance::Calculate(p, G2dLine<double>(a, b)));
}

// The directions from the apex counterclockwise from ray1 to ray2.
struct ReduceAngle
{
    Point2d apex;
    Point2d ray1;
    Point2d ray2;
};

// The huge default coordinates mark a missed circle. The validity test looks at first alone, so
// both ends must be set together.
struct Chord
{
    Point2d first{1e308, 1e308};
    Point2d second{1e308, 1e308};

    bool IsValid() const { return first.GetX() != 1e308 || first.GetY() != 1e308; }
};

struct SegmentPair
{
    Chord chord1;
    Chord chord2;
};

// Opens a cone of half angle asin(s) around d, whose rays keep the length of d. The swap puts the
// clockwise ray first: d = (1, 0) with s = 0.5 gives ray1 = (0.866, -0.5) and ray2 = (0.866, 0.5).
ReduceAngle AngleFromRay(const Point2d& apex, const Point2d& d, double s)
{
    ReduceAngle angle{apex, ReduceRotate(d, s), ReduceRotate(d, -s)};
    if (Less(Cross(angle.ray1, angle.ray2), 0))
        std::swap(angle.ray1, angle.ray2);
    return angle;
}

bool IsOnRay(const Point2d& ray, const Point2d& v)
{
    return ReduceIsZero(Cross(ray, v)) && GreaterOrEqual(Dot(ray, v), 0);
}

// Inside means left of ray1 and right of ray2, which works for angles narrower than half a turn.
// The rays and the apex count as inside.
bool IsPointInAngle(const ReduceAngle& angle, const Point2d& p)
{
    const Point2d v = p - angle.apex;
    if (Greater(Cross(angle.ray1, v), 0) && Less(Cross(angle.ray2, v), 0))
        return true;
    return IsOnRay(angle.ray1, v) || IsOnRay(angle.ray2, v);
}

// Narrows the angle to the directions that pass within r of p.
void ShrinkAngle(ReduceAngle& angle, const Point2d& p, double r, bool& totallyShrinked)
{
    totallyShrinked = false;
    const Point2d v = p - angle.apex;
    const double length = v.GetLength();
    if (LessOrEqual(length, r))
        return;
    // r / length is the sine of the half angle under which the circle is seen: r = 1 at distance 2
    // gives 30 degrees.
    const ReduceAngle pointCone = AngleFromRay(angle.apex, v, std::min(r / length, 1.0));
    const bool a = IsPointInAngle(pointCone, angle.apex + angle.ray1);
    const bool b = IsPointInAngle(pointCone, angle.apex + angle.ray2);
    if (a && b)
        return;
    // Edges of the point's cone that fall inside the angle replace its own. An angle from -30 to
    // 30 degrees and a point cone from 10 to 50 leave 10 to 30; with no edge inside, the two are
    // disjoint and the angle stays unchanged.
    const bool c = IsPointInAngle(angle, angle.apex + pointCone.ray1);
    const bool d = IsPointInAngle(angle, angle.apex + pointCone.ray2);
    if (c && d) {
        angle.ray1 = pointCone.ray1;
        angle.ray2 = pointCone.ray2;
    } else if (c) {
        angle.ray1 = pointCone.ray1;
    } else if (d) {
        angle.ray2 = pointCone.ray2;
    } else {
        totallyShrinked = true;
    }
}

// The part of the ray from base that lies in the circle of radius r around
// center; invalid when the ray misses it.
Chord RayCircleChord(const Point2d& base, const Point2d& ray, const Point2d& center, double r)
{
    if (ray.Length2() == 0)
        throw std::logic_error("Can't use zero length crossing ray");
    const Point2d q = center - base;
    const double qLength = q.GetLength();
    if (qLength < r)
        return {base, base + Unit(ray) * r};
    const double dist = std::fabs(Cross(q, ray)) / ray.GetLength();
    if (Greater(dist, r))
        return {};
    if (ReduceIsZero(dist)) {
        const Point2d u = Unit(q);
        return {base + u * (qLength - r), base + u * (qLength + r)};
    }
    // perp is turned to point from the center to the ray's line and scaled to dist, which gives
    // the foot of the perpendicular. For base (0, 0), ray (1, 0), center (6, 3) and r = 5 the foot
    // is (6, 0), h is 4 and the chord runs from (2, 0) to (10, 0).
    Point2d perp(-ray.GetY(), ray.GetX());
    if (Sign(Cross(q + perp, q)) != Sign(Cross(ray, q)))
        perp = perp.Negate();
    perp = perp * (dist / perp.GetLength());
    const Point2d foot = q + perp;
    const double footLength = foot.GetLength();
    if (ReduceIsZero(footLength))
        return {};
    // dist may exceed r by the slack let through above, so the difference is held at zero.
    const double h = std::sqrt(std::max(r * r - dist * dist, 0.0));
    const Point2d u = Unit(foot);
    return {base + u * (footLength - h), base + u * (footLength + h)};
}

SegmentPair ChordsOfAngle(const ReduceAngle& angle, const Point2d& p, double r)
{
    return {RayCircleChord(angle.apex, angle.ray1, p, r), RayCircleChord(angle.apex, angle.ray2, p, r)};
}

// In degrees, in [0, 360).
double ClockwiseAngle(const Point2d& u, const Point2d& w)
{
    double degrees = -misc::Atan2(Cross(u, w), Dot(u, w)) * 57.29577951308232;
    if (degrees < 0)
        degrees += 360;
    return degrees;
}

// Measured clockwise from the edge before to the edge after. Parallel edges, as where the path
// doubles straight back, and edges of no length do not count, so a walk from a sharp corner has a
// first edge that Unit accepts.
bool IsSharpCorner(const Point2d& p, const Point2d& before, const Point2d& after)
{
    const Point2d left = before - p, right = after - p;
    return !ReduceIsZero(Cross(left, right)) && !ReduceIsZero(left.GetLength()) && !ReduceIsZero(right.GetLength())
           && ClockwiseAngle(left, right) < 10;
}

// Walks along the polyline from a corner while it stays within twice the
// tolerance of the corner's first edge and does not turn back to the
// spike's side; the points passed get smaller safe distances.
class BackboneWalker
{
public:
    BackboneWalker(const G2dPolyLine<double>& polyline_, std::vector<double>& safe_, double t_)
        : p(polyline_.GetPoints()), safe(safe_), t(t_), n(static_cast<long>(p.size())),
          closed(polyline_.IsClosed())
    {
    }

    // Returns the index where the walk ended, which becomes backbone: the last point before a turn
    // toward stopSign or before an open end, or the first point outside the band.
    std::size_t Walk(std::size_t from, int step, int stopSign) const
    {
        const long a = static_cast<long>(from);
        long f = a + step;
        if (!Wrap(f))
            return from;
        const Point2d base = Unit(p[f] - p[a]);
        long previous = f;
        // The bound of n steps ends walks that would circle a closed polyline for good; the corner
        // itself is returned then.
        for (long i = 0; i < n; ++i) {
            long k = previous + step;
            if (!Wrap(k))
                return static_cast<std::size_t>(previous);
            const double cross = Cross(p[previous] - p[a], p[k] - p[a]);
            if (!ReduceIsZero(cross) && Sign(cross) == stopSign)
                return static_cast<std::size_t>(previous);
            const double dist = std::fabs(Cross(base, p[k] - p[a]));
            if (Greater(dist, 2 * t))
                return static_cast<std::size_t>(k);
            // dist is at most about 2 * t here, so the new distance stays below t: with t = 0.1
            // and dist = 0.2 it is about 0.095. Points near the edge line get almost no freedom.
            safe[k] = dist / 2.1;
            previous = k;
        }
        return from;
    }

private:
    // False when an open polyline is left; a closed one wraps, skipping
    // index 0, which repeats the last point.
    bool Wrap(long& index) const
    {
        if (index >= 0 && index < n)
            return true;
        if (!closed)
            return false;
        index = (n + index) % n;
        if (index == 0)
            index = 1;
        return true;
    }

    const std::vector<Point2d>& p;
    std::vector<double>& safe;
    double t;
    long n;
    bool closed;
};

// The points of the polyline with the midpoints of its segments.
G2dPolyLine<double> WithMidpoints(const G2dPolyLine<double>& polyline)
{
    // n points become 2n - 1, with the input points at the even indices, so the cones are also
    // held near the middle of long segments.
    G2dPolyLine<double> workingContour;
    for (std::size_t i = 0; i < polyline.GetPointCount(); ++i) {
        workingContour.AddPoint(polyline[i]);
        if (i + 1 < polyline.GetPointCount())
            workingContour.AddPoint(Middle(polyline[i], polyline[i + 1]));
    }
    return workingContour;
}

bool AllWithin(const std::vector<Point2d>& p, std::size_t from, std::size_t to, const Point2d& a, const Point2d& b,
               double t)
{
    for (std::size_t i = from; i <= to; ++i)
        if (Greater(DistanceToSegment(p[i], a, b), t))
            return false;
    return true;
}

} // namespace

std::vector<bool> ComputeBackbone(const G2dPolyLine<double>& polyline, std::vector<double>& safe, double t)
{
    const std::size_t n = polyline.GetPointCount();
    std::vector<bool> backbone(n, false);
    safe.assign(n, t);
    if (n <= 3)
        return backbone;
    const auto& p = polyline.GetPoints();
    const bool closed = polyline.IsClosed();
    const BackboneWalker walker(polyline, safe, t);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (IsSharpCorner(p[i], p[i - 1], p[i + 1])) {
            // Seen from the corner, turning from the edge before to the edge after has sign s, and
            // the way back has -s. Each walk therefore stops when its path turns toward the
            // opposite edge.
            const int s = Sign(Cross(p[i - 1] - p[i], p[i + 1] - p[i]));
            const std::size_t g = walker.Walk(i, -1, s);
            const std::size_t o = walker.Walk(i, +1, -s);
            backbone[o] = backbone[g] = backbone[i] = true;
        }
        // Both ends are the same point, and a walk may have touched either, so they share the flag
        // and the smaller distance.
        if (closed) {
            backbone[0] = backbone[n - 1] = backbone[0] || backbone[n - 1];
            safe[0] = safe[n - 1] = std::min(safe[0], safe[n - 1]);
        }
    }
    if (closed) {
        if (IsSharpCorner(p[0], p[n - 2], p[1])) {
            const int s = Sign(Cross(p[n - 2] - p[0], p[1] - p[0]));
            const std::size_t g = walker.Walk(n - 1, -1, s);
            const std::size_t o = walker.Walk(0, +1, -s);
            backbone[g] = backbone[o] = backbone[0] = backbone[n - 1] = true;
        }
    } else {
        backbone[0] = backbone[n - 1] = true;
    }
    // Comes after the walks, which may still write to the distance of a backbone point. Zero makes
    // the result pass exactly through it.
    for (std::size_t i = 0; i < n; ++i)
        if (backbone[i])
            safe[i] = 0;
    return backbone;
}

PolyLinePtr ReduceContourGreedy(const G2dPolyLine<double>& polyline, double t)
{
    const std::size_t n = polyline.GetPointCount();
    if (n <= 2)
        return std::make_shared<G2dPolyLine<double>>(polyline);
    std::vector<double> safe;
    const std::vector<bool> backbone = ComputeBackbone(polyline, safe, t);
    const auto& p = polyline.GetPoints();
    const std::size_t end = n - 1;
    auto result = std::make_shared<G2dPolyLine<double>>();
    std::size_t a = 0;
    while (a != end) {
        // Stretches the chord from a as long as the points up to b stay within t of it. The step
        // to a + 1 succeeds for t of zero or more, so the outer loop advances. Points (0, 0), (1,
        // 0.05), (2, 0) with t = 0.1 leave the two ends.
        std::size_t b = a;
        while (b != end) {
            if (b != a && backbone[b])
                break;
            if (!AllWithin(p, a, b, p[a], p[b + 1], t))
                break;
            ++b;
        }
        result->AddPoint(p[a]);
        a = b;
    }
    if (polyline.IsClosed()) {
        if (result->GetPointCount() > 1)
            result->Close();
    } else {
        result->AddPoint(p[end]);
    }
    return result;
}

PolyLinePtr ReduceContourByCones(const G2dPolyLine<double>& polyline, double t)
{
    const std::size_t n = polyline.GetPointCount();
    if (n <= 2)
        return std::make_shared<G2dPolyLine<double>>(polyline);
    std::vector<double> safe;
    const std::vector<bool> backbone = ComputeBackbone(polyline, safe, t);
    const auto& p = polyline.GetPoints();
    const bool closed = polyline.IsClosed();
    const std::size_t end = n - 1;

    auto reducedContourPtr = std::make_shared<G2dPolyLine<double>>();
    G2dPolyLine<double>& result = *reducedContourPtr;
    // For each result point, the index of the input point it was placed for.
    std::vector<std::size_t> anchors;
    std::size_t idx = 0;
    ReduceAngle previousAngle;
    SegmentPair currentSegmentPair;
    for (std::size_t iteration = 0;; ++iteration) {
        // Stepping back can revisit points, so the count is capped and null lets the caller fall
        // back.
        if (iteration > 5 * n)
            return nullptr;
        if (idx == 0) {
            // The start has no cone yet, so a chord of half width safe[0] across the first segment
            // stands in. Two equal first points make Unit throw.
            const Point2d ray = p[1] - p[0];
            const Point2d normal = Unit(Point2d(-ray.GetY(), ray.GetX())) * safe[0];
            const Chord across{p[0] + normal, p[0] - normal};
            currentSegmentPair = {across, across};
        }
        const Chord &c1 = currentSegmentPair.chord1, &c2 = currentSegmentPair.chord2;
        const std::array<Point2d, 10> basePoints{c1.first,
                                               c1.second,
                                               c2.first,
                                               c2.second,
                                               Middle(c1.first, c1.second),
                                               Middle(c2.first, c2.second),
                                               Middle(c1.first, c2.first),
                                               Middle(c1.first, c2.second),
                                               Middle(c1.second, c2.first),
                                               Middle(c1.second, c2.second)};

        bool haveBest = false;
        std::size_t bestK = 0;
        Point2d bestCandidate;
        ReduceAngle bestAngle;
        const bool closedEnd = idx == end && closed;
        for (std::size_t j = 0; j < basePoints.size(); ++j) {
            Point2d candidate = basePoints[j];
            // A backbone point or the closing point leaves no choice. The start of the result
            // closes the ring, but a backbone point overrides it.
            if (closedEnd || backbone[idx]) {
                if (j > 0)
                    break;
                if (closedEnd && !result.IsEmpty())
                    candidate = result.GetStartPoint();
                if (backbone[idx])
                    candidate = p[idx];
            }
            // The cones only steer; here the input points passed since the last vertex are checked
            // against the real chord, and a candidate that fails is dropped.
            if (!result.IsEmpty() && !AllWithin(p, anchors.back(), idx, result.GetEndPoint(), candidate, t))
                continue;
            if (idx == end) {
                if (closed) {
                    if (result.GetPointCount() > 1)
                        result.Close();
                } else {
                    result.AddPoint(candidate);
                }
                return reducedContourPtr;
            }

            // Grow the cone of directions from the candidate that pass near
            // the following points.
            std::size_t k = idx + 1;
            Point2d d = p[k] - candidate;
            // Points within t of the candidate are passed over, so the first one farther away, a
            // backbone point or the end sets the aim.
            while (k != end && !backbone[k] && LessOrEqual(d.GetLength(), t)) {
                ++k;
                d = p[k] - candidate;
            }
            if (k == end && closed) {
                if (result.IsEmpty()) {
                    result.AddPoint(p[k]);
                    return reducedContourPtr;
                }
                d = result.GetStartPoint() - candidate;
            }
            const double dLength = d.GetLength();
            ReduceAngle cone = AngleFromRay(candidate, d, dLength < 1e-10 ? 0 : std::min(safe[k] / dLength, 1.0));
            // k now means the last point covered, so the loop below tests the aim point first. A
            // backbone point on the candidate itself stays as reached, and the next round places
            // its vertex there.
            if (!(k != end && backbone[k] && dLength < 1e-10))
                --k;
            bool totallyShrinked = false;
            while (k != end && !(backbone[k] && k != idx)) {
                const ReduceAngle remembered = cone;
                ShrinkAngle(cone, p[k + 1], safe[k + 1], totallyShrinked);
                if (totallyShrinked) {
                    cone = remembered;
                    break;
                }
                ++k;
            }
            // The closing chord must run to the start of the result. When the cone misses that
            // point and it is farther than t from the apex, the end is not taken yet and another
            // vertex comes first.
            if (!totallyShrinked && k == end && !result.IsEmpty() && closed
                && !IsPointInAngle(cone, result.GetStartPoint())
                && Greater((result.GetStartPoint() - cone.apex).GetLength(), t))
                --k;

            // The candidate reaching farthest wins; on a tie the one nearer to p[idx], and within
            // the slack the earlier one.
            const bool keepBest =
                haveBest
                && (bestK > k
                    || (bestK == k
                        && !Less((candidate - p[idx]).GetLength(), (bestCandidate - p[idx]).GetLength())));
            if (!keepBest) {
                haveBest = true;
                bestK = k;
                bestCandidate = candidate;
                bestAngle = cone;
            }
        }

        if (!haveBest) {
            // Step back and look from the previous point again.
            if (idx == 0)
                return nullptr;
            // The last vertex and its cone stay. The target moves one point back, and
            // previousAngle cuts new chords there.
            --idx;
            currentSegmentPair = ChordsOfAngle(previousAngle, p[idx], safe[idx]);
            if (!currentSegmentPair.chord1.IsValid() || !currentSegmentPair.chord2.IsValid())
                return nullptr;
            continue;
        }
        if (p[bestK] == p[idx]) {
            currentSegmentPair = {{p[idx], p[idx]}, {p[idx], p[idx]}};
        } else {
            currentSegmentPair = ChordsOfAngle(bestAngle, p[bestK], safe[bestK]);
            if (!currentSegmentPair.chord1.IsValid() || !currentSegmentPair.chord2.IsValid())
                return nullptr;
        }
        previousAngle = bestAngle;
        // Must come before idx moves on, so that anchors and result stay paired.
        anchors.push_back(idx);
        idx = bestK;
        result.AddPoint(bestCandidate);
    }
}

void ReduceContour(G2dPolyLine<double>& polyline, double tolerance)
{
    if (polyline.GetPointCount() <= 3)
        return;
    PolyLinePtr reducedContourPtr;
    // The cone method may place vertices off the input points; the greedy one picks among them.
    if (tolerance > 1e-9)
        reducedContourPtr = ReduceContourByCones(WithMidpoints(polyline), tolerance);
    if (!reducedContourPtr)
        reducedContourPtr = ReduceContourGreedy(polyline, tolerance);
    polyline = *reducedContourPtr;
}

} // namespace cadcam
