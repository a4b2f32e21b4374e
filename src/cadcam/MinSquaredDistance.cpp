/*
 * Computes squared distances between points, lines and polylines in two and three dimensions,
 * along with the nearest points. Callers holding a concrete line or polyline reach the projection
 * or the segment scan directly, while those holding a general geometry go through a visitor that
 * picks between the same two routines. Distances between two polylines reduce to pairs of
 * segments, and a pair reduces to a closed formula or to four end-point projections. Results stay
 * squared throughout, so a caller who wants a length must take the root.
 */
#include "cadcam/MinSquaredDistance.h"

#include "cadcam/SegmentProjection.h"

#include <cmath>
#include <stdexcept>

namespace cadcam {

namespace {

// Treats a and b as two points of an unbounded line, so the parameter may lie outside 0 to 1. For
// a = (0, 0), b = (4, 0), p = (6, 3) it is 24 / 16 = 1.5, the foot is (6, 0) and the result is 9,
// the square of the distance.
template <typename Point>
double MinDistanceToLine(const Point& p, const Point& a, const Point& b, double& parameter, Point& foot)
{
    const Point d = b - a;
    const double length2 = Dot(d, d);
    if (length2 == 0)
        throw std::logic_error("Impossible to calculate distance to degenerate line");
    parameter = Dot(d, p - a) / length2;
    foot = a + d * parameter;
    return (foot - p).Length2();
}

// The returned parameter belongs to the nearest segment alone; which segment that was is not
// reported.
template <typename Point, typename PolyLine>
double ScanPolyLine(const Point& p, const PolyLine& polyline, double& parameter, Point& witness)
{
    const auto& points = polyline.GetPoints();
    if (points.empty())
        throw std::logic_error("Impossible to calculate distance to empty polyline");
    // A single point forms no segment, so the loop below would never run and leave the outputs
    // unset.
    if (points.size() == 1) {
        parameter = 0;
        witness = points.front();
        return (points.front() - p).Length2();
    }
    double best = 1e308;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        double t;
        Point foot;
        const double d2 = ProjectOnSegment(p, points[i], points[i + 1], t, foot);
        // The strict comparison keeps the earlier segment on a tie, for instance when the nearest
        // point is a shared vertex.
        if (best > d2) {
            best = d2;
            parameter = t;
            witness = foot;
        }
    }
    return best;
}

// The point, line and polyline types of one dimension, and its visitor base.
template <typename BaseT, typename PointT, typename LineT, typename PolyLineT>
struct DimensionTraits
{
    using Base = BaseT;
    using Point = PointT;
    using Line = LineT;
    using PolyLine = PolyLineT;
};

// These bundles let one visitor template serve both dimensions.
template <typename T>
using G2dTraits = DimensionTraits<G2dGeometryConstVisitorParam<T>, TPoint2d<T>, G2dLine<T>, G2dPolyLine<T>>;
template <typename T>
using G3dTraits = DimensionTraits<G3dGeometryConstVisitorParam<T>, TPoint3d<T>, G3dLine<T>, G3dPolyLine<T>>;

// Carries the query point into Accept and the results out of it, since Visit returns nothing. The
// results are read from the public fields afterwards.
template <typename Traits>
class TSquaredDistanceCalculateVisitor : public Traits::Base
{
public:
    using Base = typename Traits::Base;
    using Point = typename Traits::Point;
    using Line = typename Traits::Line;
    using PolyLine = typename Traits::PolyLine;

    // The callback handed to the base throws when it is run; the overrides here handle only lines
    // and polylines.
    explicit TSquaredDistanceCalculateVisitor(const Point& point_)
        : Base([] { throw std::logic_error("Not implemented"); }), point(point_)
    {
    }

    using Base::Visit;
    void Visit(const Line& line) override
    {
        squaredDistance = ProjectOnSegment(point, line.GetStartPoint(), line.GetEndPoint(), witnessParameter,
                                           witnessPoint);
    }
    void Visit(const PolyLine& polyline) override
    {
        squaredDistance = ScanPolyLine(point, polyline, witnessParameter, witnessPoint);
    }

    Point point;
    // A squared distance cannot be negative, so -1 stands until a Visit stores a result.
    double squaredDistance = -1.0;
    double witnessParameter = -1.0;
    Point witnessPoint;
};

using Visitor2d = TSquaredDistanceCalculateVisitor<G2dTraits<double>>;
using Visitor3d = TSquaredDistanceCalculateVisitor<G3dTraits<double>>;

} // namespace

double ProjectPointOnSegment(const TPoint2d<double>& p, const TPoint2d<double>& a, const TPoint2d<double>& b,
                             double& parameter, TPoint2d<double>& foot)
{
    return ProjectOnSegment(p, a, b, parameter, foot);
}

double ProjectPointOnSegment(const TPoint3d<double>& p, const TPoint3d<double>& a, const TPoint3d<double>& b,
                             double& parameter, TPoint3d<double>& foot)
{
    return ProjectOnSegment(p, a, b, parameter, foot);
}

// The result is the squared distance, despite the name, and a line whose two points coincide
// raises std::logic_error.
double DistancePointToLine(const TPoint2d<double>& p, const TPoint2d<double>& a, const TPoint2d<double>& b,
                           double& parameter, TPoint2d<double>& foot)
{
    return MinDistanceToLine(p, a, b, parameter, foot);
}

double DistancePointToLine(const TPoint3d<double>& p, const TPoint3d<double>& a, const TPoint3d<double>& b,
                           double& parameter, TPoint3d<double>& foot)
{
    return MinDistanceToLine(p, a, b, parameter, foot);
}

namespace MinSquaredDistance {

double Calculate(const TPoint2d<double>& p, const G2dGeometry<double>& geometry, double& parameter,
                 TPoint2d<double>& witness)
{
    Visitor2d visitor(p);
    geometry.Accept(visitor);
    parameter = visitor.witnessParameter;
    // A geometry of zero length reports its start point as witness instead of the visitor's point;
    // the parameter and distance still come from the visitor. The three-dimensional counterpart
    // has no such case.
    witness = std::fabs(geometry.GetLength()) == 0 ? geometry.GetStartPoint() : visitor.witnessPoint;
    return visitor.squaredDistance;
}

double Calculate(const TPoint2d<double>& p, const G2dGeometry<double>& geometry)
{
    double parameter;
    TPoint2d<double> witness;
    return Calculate(p, geometry, parameter, witness);
}

double Calculate(const TPoint2d<double>& p, const G2dLine<double>& line, double& parameter,
                 TPoint2d<double>& witness)
{
    return ProjectOnSegment(p, line.GetStartPoint(), line.GetEndPoint(), parameter, witness);
}

double Calculate(const TPoint2d<double>& p, const G2dLine<double>& line)
{
    double parameter;
    TPoint2d<double> witness;
    return Calculate(p, line, parameter, witness);
}

double Calculate(const TPoint2d<double>& p, const G2dPolyLine<double>& polyline, double& parameter,
                 TPoint2d<double>& witness)
{
    return ScanPolyLine(p, polyline, parameter, witness);
}

double Calculate(const TPoint3d<double>& p, const G3dGeometry<double>& geometry, double& parameter,
                 TPoint3d<double>& witness)
{
    Visitor3d visitor(p);
    geometry.Accept(visitor);
    parameter = visitor.witnessParameter;
    witness = visitor.witnessPoint;
    return visitor.squaredDistance;
}

double Calculate(const TPoint3d<double>& p, const G3dGeometry<double>& geometry)
{
    double parameter;
    TPoint3d<double> witness;
    return Calculate(p, geometry, parameter, witness);
}

double Calculate(const TPoint3d<double>& p, const G3dLine<double>& line, double& parameter,
                 TPoint3d<double>& witness)
{
    return ProjectOnSegment(p, line.GetStartPoint(), line.GetEndPoint(), parameter, witness);
}

double Calculate(const TPoint3d<double>& p, const G3dPolyLine<double>& polyline, double& parameter,
                 TPoint3d<double>& witness)
{
    return ScanPolyLine(p, polyline, parameter, witness);
}

double Calculate(const G3dLine<double>& p, const G3dLine<double>& q, TPoint3d<double>& nearestOnP,
                 TPoint3d<double>& nearestOnQ)
{
    using P3 = TPoint3d<double>;
    const P3& p0 = p.GetStartPoint();
    const P3& p1 = p.GetEndPoint();
    const P3& q0 = q.GetStartPoint();
    const P3& q1 = q.GetEndPoint();
    const P3 d1 = p1 - p0, d2 = q1 - q0, w = p0 - q0;
    const double a = Dot(d1, d1), b = Dot(d1, d2), c = Dot(d2, d2), d = Dot(w, d1), e = Dot(w, d2);
    // Setting the derivatives of the squared distance between p0 + d1 * s and q0 + d2 * t to zero
    // gives two linear equations with this determinant. It is zero when the directions are
    // parallel or a segment has no length.
    const double det = b * b - a * c;
    constexpr double tol = 1e-12;
    if (std::fabs(det) > tol) {
        // With p from (0, 0, 0) to (2, 0, 0) and q from (1, -1, 1) to (1, 1, 1), a = c = 4, b = 0,
        // d = -2, e = 2 and det = -16. That gives s = t = 0.5, nearest points (1, 0, 0) and (1, 0,
        // 1), and a result of 1.
        const double s = (c * d - b * e) / det;
        const double t = (b * d - a * e) / det;
        if (-tol <= s && s <= 1 + tol && -tol <= t && t <= 1 + tol) {
            nearestOnP = p0 + d1 * s;
            nearestOnQ = q0 + d2 * t;
            return (nearestOnQ - nearestOnP).Length2();
        }
    }
    // Parallel, or the lines meet outside a segment: the nearest pair has an
    // end point among its points.
    double t;
    P3 foot[4];
    // Entries 0 and 1 project the ends of p onto q, entries 2 and 3 the ends of q onto p. The
    // switch below relies on this order. The parameter t is overwritten by each call and not used.
    const double r[4] = {ProjectOnSegment(p0, q0, q1, t, foot[0]), ProjectOnSegment(p1, q0, q1, t, foot[1]),
                         ProjectOnSegment(q0, p0, p1, t, foot[2]), ProjectOnSegment(q1, p0, p1, t, foot[3])};
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (r[i] < r[best])
            best = i;
    // The projected end is itself the nearest point on its own segment, and the foot is the one on
    // the other.
    switch (best) {
    case 0: nearestOnP = p0, nearestOnQ = foot[0]; break;
    case 1: nearestOnP = p1, nearestOnQ = foot[1]; break;
    case 2: nearestOnP = foot[2], nearestOnQ = q0; break;
    default: nearestOnP = foot[3], nearestOnQ = q1; break;
    }
    return r[best];
}

double Calculate(const G3dPolyLine<double>& p, const G3dPolyLine<double>& q, TPoint3d<double>& nearestOnP,
                 TPoint3d<double>& nearestOnQ)
{
    // Compares every segment of p with every segment of q, so the cost grows with the product of
    // their counts. If either has no segments, 1e308 is returned and the nearest points are left
    // untouched.
    double best = 1e308;
    for (auto s = p.SegmentsBegin(), se = p.SegmentsEnd(); s != se; ++s)
        for (auto u = q.SegmentsBegin(), ue = q.SegmentsEnd(); u != ue; ++u) {
            TPoint3d<double> onP, onQ;
            const double d2 = Calculate(*s, *u, onP, onQ);
            if (d2 < best) {
                best = d2;
                nearestOnP = onP;
                nearestOnQ = onQ;
            }
        }
    return best;
}

double Calculate(const G3dPolyLine<double>& p, const G3dPolyLine<double>& q)
{
    TPoint3d<double> onP, onQ;
    return Calculate(p, q, onP, onQ);
}

} // namespace MinSquaredDistance

} // namespace cadcam
