/*
 * Decides whether and where planar segments meet, and builds the polyline tests on that. A pair of
 * lines goes first through the degenerate case, then through box and side tests, and only then are
 * parameters computed on each line. When the points computed from the two lines disagree, the
 * result is snapped or refined. General elements reach the line code by double dispatch, which
 * swaps the parameters on the way. The inside and outside tests cut each segment at its meetings
 * with the other polyline and classify the middle of each piece.
 */
#include "cadcam/IsIntersect.h"

#include "cadcam/ClosestPoints.h"
#include "cadcam/Containment.h"
#include "cadcam/GeometryEvaluator.h"
#include "cadcam/MinSquaredDistance.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace cadcam::IsIntersect {

namespace {

constexpr double sideTolerance = 1e-12;

bool In01(double t)
{
    return 0 <= t && t <= 1;
}

// Segments this short are treated as points; their direction is not used.
bool IsDegenerateSegment(const G2dLine<double>& line)
{
    return std::fabs(line.GetLength()) <= 1e-16;
}

// Dispatches the first element of a pair; only a line is accepted.
template <typename Other>
class IntersectionVisitor : public G2dGeometryConstVisitorParam<double>
{
public:
    // Keeps only the addresses of both arguments, so they must outlive the visitor.
    IntersectionVisitor(Intersections& result_, const Other& other_)
        : G2dGeometryConstVisitorParam<double>([] { throw std::logic_error("Not implemented"); }),
          result(&result_), other(&other_)
    {
    }

    using G2dGeometryConstVisitorParam<double>::Visit;
    void Visit(const G2dLine<double>& line) override
    {
        // With a line as the other element this is Intersect(b, a); the
        // caller swaps the parameters back.
        *result = Intersect(line, *other);
    }

private:
    Intersections* result;
    const Other* other;
};

} // namespace

// Each value is a cross product with b's direction, so its sign tells the side and its size grows
// with b's length. In the general case source minus target equals det, up to rounding. Taking
// Cross as x1*y2 - y1*x2, a from (0, 0) to (4, 0) and b from (1, -1) to (1, 3) give det -16,
// source -4 and target 12.
void SideValues(const Point& a0, const Point& a1, const Point& b0, const Point& b1, double& det,
                double& whereIsSource, double& whereIsTarget)
{
    const Point q = b1 - b0;
    det = Cross(q, a1 - a0);
    // A shared end point gets an exact 0, so rounding cannot place it on the wrong side and lose
    // the contact.
    if (a1 == b0 || a1 == b1) {
        whereIsSource = det;
        whereIsTarget = 0;
        return;
    }
    if (a0 == b0 || a0 == b1) {
        whereIsSource = 0;
        whereIsTarget = -det;
        return;
    }
    const double s1 = Cross(a0 - b0, q), t1 = Cross(a1 - b0, q);
    const double s2 = Cross(a0 - b1, q), t2 = Cross(a1 - b1, q);
    if (s1 == 0 && s2 == 0 && (std::fabs(t1 - det) <= sideTolerance || std::fabs(t2 - det) <= sideTolerance)) {
        whereIsSource = 0;
        whereIsTarget = det;
    } else if (t1 == 0 && t2 == 0
               && (std::fabs(s1 - det) <= sideTolerance || std::fabs(s2 - det) <= sideTolerance)) {
        whereIsSource = det;
        whereIsTarget = 0;
    } else {
        // The distance to the line can be measured from either end of b; averaging the two evens
        // out their rounding.
        whereIsSource = (s1 + s2) / 2;
        whereIsTarget = (t1 + t2) / 2;
    }
}

// The roles are swapped in the call, so the values describe b's ends against the line through a.
// Both source and -target must lie between 0 and det, which puts the ends on opposite sides or on
// the line. With det 0, both values must be 0.
bool StraddlesLine(const Point& a0, const Point& a1, const Point& b0, const Point& b1)
{
    double det, source, target;
    SideValues(b0, b1, a0, a1, det, source, target);
    if (det >= 0)
        return 0 <= source && source <= det && 0 <= -target && -target <= det;
    return det <= source && source <= 0 && det <= -target && -target <= 0;
}

bool IsPointOnSegment(const Point& p, const G2dLine<double>& line)
{
    // The distance is squared, so the limit corresponds to 1e-12.
    return MinSquaredDistance::Calculate(p, line) < 1e-24;
}

bool IsPointOnPolyLine(const Point& p, const G2dPolyLine<double>& polyline)
{
    // A single point has no segments to walk, so it is compared directly.
    if (polyline.GetPointCount() == 1)
        return p == polyline[0];
    for (auto s = polyline.SegmentsBegin(), e = polyline.SegmentsEnd(); s != e; ++s)
        if (IsPointOnSegment(p, *s))
            return true;
    return false;
}

// A degenerate line always gets parameter 0, and the other line gets the projection of its start
// point. The point (1, 0) against (0, 0) to (4, 0) gives parameters 0 and 0.25. An empty result is
// also what two ordinary lines get, so it does not mean that they are apart.
Intersections IntersectDegenerate(const G2dLine<double>& p, const G2dLine<double>& q)
{
    const bool pDegenerate = IsDegenerateSegment(p), qDegenerate = IsDegenerateSegment(q);
    if (pDegenerate && qDegenerate) {
        if (IsEqual(p.GetStartPoint(), q.GetStartPoint(), 1e-12))
            return {{0, 0, p.GetStartPoint()}};
        return {};
    }
    if (pDegenerate && IsPointOnSegment(p.GetStartPoint(), q)) {
        const double t = GetProjectionParameter(q, p.GetStartPoint());
        // A point within tolerance but just past an end projects outside [0, 1] and gives no
        // record.
        if (In01(t))
            return {{0, t, p.GetStartPoint()}};
    }
    if (qDegenerate && IsPointOnSegment(q.GetStartPoint(), p)) {
        const double t = GetProjectionParameter(p, q.GetStartPoint());
        if (In01(t))
            return {{t, 0, q.GetStartPoint()}};
    }
    return {};
}

bool SegmentsIntersect(const Point& a0, const Point& a1, const Point& b0, const Point& b1)
{
    if (!IntersectDegenerate(G2dLine<double>(a0, a1), G2dLine<double>(b0, b1)).empty())
        return true;
    // Each segment must straddle the other's line. Collinear segments with a gap pass both of
    // those tests, and only the box test rejects them.
    return SegmentBoxesOverlap(a0, a1, b0, b1) && StraddlesLine(a0, a1, b0, b1) && StraddlesLine(b0, b1, a0, a1);
}

bool SegmentsIntersect(const G2dLine<double>& a, const G2dLine<double>& b)
{
    return SegmentsIntersect(a.GetStartPoint(), a.GetEndPoint(), b.GetStartPoint(), b.GetEndPoint());
}

// For a from (0, 0) to (4, 0) and b from (1, -1) to (1, 3), det is -16, source -4 and target 12,
// so the parameter is (-16 + 12 - 4) / -32 = 0.25.
double GetIntersectionParameter(const Point& a0, const Point& a1, const Point& b0, const Point& b1)
{
    double det, source, target;
    SideValues(a0, a1, b0, b1, det, source, target);
    // The meeting point lies on b, so its parameter must fall between the projections of b's ends.
    // These bounds limit the error when det is small.
    double low = GetProjectionParameter(a0, a1, b0);
    double high = GetProjectionParameter(a0, a1, b1);
    if (high < low)
        std::swap(low, high);
    low = std::max(low, 0.0);
    high = std::min(high, 1.0);
    if (det != 0) {
        // The mean of the estimates from both end points of a.
        const double parameter = (det + target + source) / (2 * det);
        // Cutting to [0, 1] can leave low above high when b projects wholly beyond a, and
        // std::clamp requires ordered bounds.
        return std::clamp(parameter, low, std::max(low, high));
    }
    // Parallel segments share a stretch, so its middle is taken: projections 0.5 and 1.5 are cut
    // to 0.5 and 1 and give 0.75.
    return (low + high) / 2;
}

// Leaves t untouched when the segments do not meet.
bool TryGetIntersectionParameter(const Point& a0, const Point& a1, const Point& b0, const Point& b1, double& t)
{
    if (!SegmentsIntersect(a0, a1, b0, b1))
        return false;
    t = GetIntersectionParameter(a0, a1, b0, b1);
    return true;
}

// Succeeds only when exactly one of the two points lies on the other line. If both or neither do,
// there is no reason to prefer one, and record is left as it was. The parameters are stored as
// given, not recomputed for the chosen point.
bool SnapIntersection(const G2dLine<double>& p, const G2dLine<double>& q, const Point& p1, const Point& p2,
                      double t1, double t2, Intersection& record)
{
    const bool onQ = IsPointOnGeometry(q, p1, 1e-12);
    const bool onP = IsPointOnGeometry(p, p2, 1e-12);
    if (onQ && !onP) {
        record = {t1, t2, p1};
        return true;
    }
    if (onP && !onQ) {
        record = {t1, t2, p2};
        return true;
    }
    return false;
}

Intersection RefineIntersection(const G2dLine<double>& p, const G2dLine<double>& q, const Point& p1,
                                const Point& p2, double t1, double t2)
{
    const Point dP = p.GetEndPoint() - p.GetStartPoint();
    const Point dQ = q.GetEndPoint() - q.GetStartPoint();
    const double lengthP = dP.GetLength(), lengthQ = dQ.GetLength();
    // A line is kept whole unless the other is at most a hundredth of its length. With p 1000 long
    // and q 1 long, p is narrowed and q is kept.
    bool keepP = lengthQ > 0.01 * lengthP;
    bool keepQ = lengthP > 0.01 * lengthQ;
    // Lines of similar length are both narrowed when their points lie more than 1e-6 apart; the
    // limit is squared.
    if (keepP && keepQ && (p2 - p1).Length2() > 1e-12)
        keepP = keepQ = false;
    // A short segment against a long one: narrow the long one around its
    // first estimate.
    const auto window = [](const G2dLine<double>& line, const Point& d, double t, bool whole) {
        if (whole)
            return line;
        // The window reaches 0.01 to each side and is cut at the line's ends: t = 0.5 gives 0.49
        // to 0.51, and t = 0 gives 0 to 0.01.
        return G2dLine<double>(line.GetStartPoint() + d * std::max(t - 0.01, 0.0),
                               line.GetStartPoint() + d * std::min(t + 0.01, 1.0));
    };
    const G2dLine<double> wp = window(p, dP, t1, keepP);
    const G2dLine<double> wq = window(q, dQ, t2, keepQ);
    const double s1 = GetIntersectionParameter(wp.GetStartPoint(), wp.GetEndPoint(), wq.GetStartPoint(),
                                               wq.GetEndPoint());
    const Point point = wp.GetStartPoint() + (wp.GetEndPoint() - wp.GetStartPoint()) * s1;
    // s1 refers to the narrowed line, so the point is projected back onto the full p and q. These
    // parameters are not clamped to [0, 1].
    return {GetProjectionParameter(p, point), GetProjectionParameter(q, point), point};
}

Intersection SnapOrRefineIntersection(const G2dLine<double>& p, const G2dLine<double>& q, const Point& p1,
                                      const Point& p2, double t1, double t2)
{
    Intersection record;
    if (SnapIntersection(p, q, p1, p2, t1, t2, record))
        return record;
    return RefineIntersection(p, q, p1, p2, t1, t2);
}

Intersections Intersect(const G2dLine<double>& p, const G2dLine<double>& q)
{
    // Must come first: the steps below divide by direction vectors or compare them, which means
    // nothing for a line shrunk to a point.
    Intersections degenerate = IntersectDegenerate(p, q);
    if (!degenerate.empty())
        return degenerate;
    if (!SegmentsIntersect(p, q))
        return {};
    const Point &ps = p.GetStartPoint(), &pe = p.GetEndPoint(), &qs = q.GetStartPoint(), &qe = q.GetEndPoint();
    // Parallel lines that meet overlap, and the ends of the overlap are reported. For (0, 0) to
    // (4, 0) and (2, 0) to (6, 0) these are (4, 0) and then (2, 0), so records are not sorted by
    // parameter. An end point common to both lines is recorded twice.
    if (Cross(pe - ps, qe - qs) == 0) {
        Intersections records;
        for (const Point& c : {ps, pe, qs, qe}) {
            const double t1 = GetProjectionParameter(p, c), t2 = GetProjectionParameter(q, c);
            if (In01(t1) && In01(t2))
                records.push_back({t1, t2, c});
        }
        return records;
    }
    const double t1 = GetIntersectionParameter(ps, pe, qs, qe);
    const double t2 = GetIntersectionParameter(qs, qe, ps, pe);
    const Point p1 = ps + (pe - ps) * t1;
    const Point p2 = qs + (qe - qs) * t2;
    // The points agree to within 1e-12, as the limit is squared, so the one on p serves for both.
    if ((p2 - p1).Length2() <= 1e-24)
        return {{t1, t2, p1}};
    return {SnapOrRefineIntersection(p, q, p1, p2, t1, t2)};
}

Intersections Intersect(const G2dLine<double>& a, const G2dGeometry<double>& b)
{
    Intersections result;
    IntersectionVisitor<G2dLine<double>> visitor(result, a);
    b.Accept(visitor);
    // The visitor ran Intersect(b, a), so the first parameter belongs to b until this swap.
    for (Intersection& record : result)
        std::swap(record.firstParameter, record.secondParameter);
    return result;
}

// Resolves a first; its visit calls the line overload above, which then resolves b.
Intersections Intersect(const G2dGeometry<double>& a, const G2dGeometry<double>& b)
{
    Intersections result;
    IntersectionVisitor<G2dGeometry<double>> visitor(result, b);
    a.Accept(visitor);
    return result;
}

bool HasIntersection(const G2dGeometry<double>& a, const G2dGeometry<double>& b, Intersections& out)
{
    const Intersections found = Intersect(a, b);
    out.insert(out.end(), found.begin(), found.end());
    return !found.empty();
}

bool HasIntersection(const G2dLine<double>& a, const G2dLine<double>& b, Intersections& out)
{
    const Intersections found = Intersect(a, b);
    out.insert(out.end(), found.begin(), found.end());
    return !found.empty();
}

// Each axis gives 0 for a gap, 1 for contact and 2 for overlap. Boxes spanning 0 to 2 on both
// axes, and 2 to 4 by 1 to 3, give 1 and 2, so the result is 2. A box without width counts as
// contact on that axis even in the middle of the other box, so 0 is the only value that rules out
// a meeting.
int BoxesOverlapKind(const G2dBoundingBox<double>& box1, const G2dBoundingBox<double>& box2)
{
    const auto axis = [](double min1, double max1, double min2, double max2) {
        const double lo = std::max(min1, min2), hi = std::min(max1, max2);
        return lo > hi ? 0 : lo == hi ? 1 : 2;
    };
    const int x = axis(box1.GetMin().GetX(), box1.GetMax().GetX(), box2.GetMin().GetX(), box2.GetMax().GetX());
    const int y = axis(box1.GetMin().GetY(), box1.GetMax().GetY(), box2.GetMin().GetY(), box2.GetMax().GetY());
    if (x == 0 || y == 0)
        return 0;
    if (x == 2 && y == 2)
        return 3;
    if (x == 1 && y == 1)
        return 1;
    return 2;
}

// Compares outlines only: a polyline lying wholly inside the other without touching it gives
// false.
bool PolyLinesIntersect(const G2dPolyLine<double>& a, const G2dPolyLine<double>& b)
{
    if (a.GetPointCount() == 1)
        return IsPointOnPolyLine(a[0], b);
    if (b.GetPointCount() == 1)
        return IsPointOnPolyLine(b[0], a);
    const G2dBoundingBox<double> boxB = b.GetBoundingBox();
    if (BoxesOverlapKind(a.GetBoundingBox(), boxB) == 0)
        return false;
    // Adding 1 to the index instead of subtracting from the count avoids unsigned wrap-around for
    // an empty polyline.
    for (std::size_t i = 0; i + 1 < a.GetPointCount(); ++i) {
        const Point &u = a[i], &v = a[i + 1];
        // Skips the inner loop for a segment that cannot reach any part of b.
        if (BoxesOverlapKind(G2dBoundingBox<double>::FromPoints(u, v), boxB) == 0)
            continue;
        for (std::size_t j = 0; j + 1 < b.GetPointCount(); ++j)
            if (SegmentsIntersect(u, v, b[j], b[j + 1]))
                return true;
    }
    return false;
}

// Parameters follow the order of the polyline's segments, so they are unsorted, and a meeting at a
// shared vertex can appear twice. A collinear overlap adds only its middle.
bool CollectIntersectionParameters(const G2dLine<double>& segment, const G2dPolyLine<double>& polyline,
                                   std::vector<double>& out)
{
    bool appended = false;
    for (std::size_t i = 0; i + 1 < polyline.GetPointCount(); ++i) {
        double t;
        if (TryGetIntersectionParameter(segment.GetStartPoint(), segment.GetEndPoint(), polyline[i],
                                        polyline[i + 1], t)) {
            out.push_back(t);
            appended = true;
        }
    }
    return appended;
}

// For (0, 0) to (4, 0) crossing a square that spans x from 1 to 3, the cuts are 0, 0.25, 0.75 and
// 1. Seeking Inside, the middle 0.125 fails and 0.5 matches, so t becomes 0.25, the start of that
// piece.
bool FirstPieceParameter(const Point& s0, const Point& s1, const G2dPolyLine<double>& b, int position, double& t)
{
    // The segment's own ends are cuts too, so a segment that never meets b is still tested as one
    // piece.
    std::vector<double> params{0, 1};
    CollectIntersectionParameters(G2dLine<double>(s0, s1), b, params);
    CollectPointParametersOnSegment(s0, s1, b, params);
    // A NaN breaks the sort's ordering, so it is refused before sorting.
    if (std::any_of(params.begin(), params.end(), [](double v) { return std::isnan(v); }))
        throw std::logic_error("Intersection parameters must be sorted!");
    std::sort(params.begin(), params.end());
    for (std::size_t i = 1; i < params.size(); ++i) {
        if (params[i - 1] > params[i])
            throw std::logic_error("Intersection parameters must be sorted!");
        // Position relative to b can change only at a cut, so the middle stands for the whole
        // piece.
        const double middle = (params[i - 1] + params[i]) / 2;
        const Point point = s0 + (s1 - s0) * middle;
        if (IsInsidePolyLine(point, b, 1e-11) == position) {
            t = params[i - 1];
            return true;
        }
    }
    return false;
}

// Stops at the first matching piece and drops its parameter. With fewer than two points in a there
// is no segment, and the result is false.
bool FindPiece(const G2dPolyLine<double>& a, const G2dPolyLine<double>& b, int position)
{
    for (std::size_t i = 0; i + 1 < a.GetPointCount(); ++i) {
        double t;
        if (FirstPieceParameter(a[i], a[i + 1], b, position, t))
            return true;
    }
    return false;
}

// Can be true together with HasPartInside, as when a crosses b's outline.
bool HasPartOutside(const G2dPolyLine<double>& a, const G2dPolyLine<double>& b)
{
    return FindPiece(a, b, Outside);
}

bool HasPartInside(const G2dPolyLine<double>& a, const G2dPolyLine<double>& b)
{
    return FindPiece(a, b, Inside);
}

} // namespace cadcam::IsIntersect
