/*
 * Decides whether a point or a whole polygon lies inside a closed polygon, and whether a point
 * lies on a geometry. The point test counts the edges crossed by a ray and takes odd as inside,
 * after a separate test for the boundary. The polygon test uses it on one vertex, then looks for
 * crossing edges, and leaves contacts that prove nothing by themselves to
 * IsIntersect::HasPartOutside.
 */
#include "cadcam/Containment.h"

#include "cadcam/IsIntersect.h"
#include "cadcam/MinSquaredDistance.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace cadcam {

namespace {

// Whether the horizontal ray from p towards +x crosses the edge a-b. An
// edge counts a vertex on the ray only when that vertex is its upper end.
bool RayCrossesEdge(const Point2d& p, const Point2d& a, const Point2d& b)
{
    const Point2d& upper = a.GetY() > b.GetY() ? a : b;
    // This keeps the parity right at vertices on the ray. Where one edge rises and the other falls
    // from the vertex, only the falling one counts, giving 1; at a peak both count, giving 2; at a
    // valley none does.
    if (upper.GetY() == p.GetY())
        return upper.GetX() > p.GetX();
    if (upper.GetY() > p.GetY() && std::min(a.GetY(), b.GetY()) < p.GetY()) {
        const double s = (p.GetY() - a.GetY()) / (b.GetY() - a.GetY());
        return 0 <= s && s <= 1 && a.GetX() + s * (b.GetX() - a.GetX()) >= p.GetX();
    }
    return false;
}

} // namespace

int IsInsidePolyLine(const Point2d& point, const G2dPolyLine<double>& polygon, double tolerance)
{
    if (!polygon.IsClosed())
        throw std::logic_error("Open polylines not supported");
    const std::size_t n = polygon.GetPointCount();
    if (n == 1)
        return IsEqual(point, polygon[0], tolerance) ? OnBoundary : Outside;
    const double t = tolerance;
    const double px = point.GetX(), py = point.GetY();
    int count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point2d& a = polygon[i];
        const Point2d& b = polygon[(i + 1) % n];
        if ((a.GetY() < py - t && b.GetY() < py - t) || (a.GetY() > py + t && b.GetY() > py + t))
            continue;
        // An edge this flat is tested by its x range, widened by the tolerance at both ends,
        // instead of by distance.
        if (std::fabs(a.GetY() - b.GetY()) <= t) {
            const double lowX = std::min(a.GetX(), b.GetX()), highX = std::max(a.GetX(), b.GetX());
            if (lowX <= px + t && px <= highX + t)
                return OnBoundary;
            // An exactly horizontal edge is never a crossing, whereas a slightly tilted one still
            // has to be counted below.
            if (a.GetY() == b.GetY())
                continue;
        } else {
            double parameter;
            Point2d foot;
            if (ProjectPointOnSegment(point, a, b, parameter, foot) <= t * t)
                return OnBoundary;
        }
        if (RayCrossesEdge(point, a, b))
            ++count;
    }
    return count % 2 == 1 ? Inside : Outside;
}

bool IsPolygonInsidePolygon(const G2dPolyLine<double>& outer, const G2dPolyLine<double>& inner)
{
    if (outer.IsEmpty())
        return false;
    if (inner.IsEmpty())
        throw std::logic_error("IsPolygonInsidePolygon: empty inner polygon isn't supported.");
    if (!outer.IsClosed())
        throw std::logic_error("IsPolygonInsidePolygon: provided outer polygon is open.");
    if (outer.GetPointCount() == 1)
        return inner.GetPoints() == outer.GetPoints();
    // With no crossing, all of inner lies on the same side as its first vertex, so one vertex
    // outside settles the answer.
    const int position = IsInsidePolyLine(inner[0], outer, 0);
    if (position == Outside)
        return false;
    if (inner.GetPointCount() == 1)
        return true;
    const G2dBoundingBox<double> outerBox = outer.GetBoundingBox();
    bool touched = false;
    // A crossing counts as proof only away from the ends of both segments. A contact at an end may
    // be a mere touch and is decided after the loop.
    const auto strictlyInside = [](double t) { return t > 1e-12 && t < 1 - 1e-12; };
    for (std::size_t i = 0; i + 1 < inner.GetPointCount(); ++i) {
        const Point2d &u = inner[i], &v = inner[i + 1];
        if (IsIntersect::BoxesOverlapKind(G2dBoundingBox<double>::FromPoints(u, v), outerBox) == 0)
            return false;
        for (std::size_t j = 0; j + 1 < outer.GetPointCount(); ++j) {
            const Point2d &w = outer[j], &z = outer[j + 1];
            if (!IsIntersect::SegmentsIntersect(u, v, w, z))
                continue;
            touched = true;
            if (std::fabs(Cross(v - u, z - w)) > 1e-16
                && strictlyInside(IsIntersect::GetIntersectionParameter(u, v, w, z))
                && strictlyInside(IsIntersect::GetIntersectionParameter(w, z, u, v)))
                return false;
        }
    }
    if (touched || position == OnBoundary)
        return !IsIntersect::HasPartOutside(inner, outer);
    return true;
}

bool IsPointOnGeometry(const G2dGeometry<double>& geometry, const Point2d& point, double tolerance)
{
    const double d2 = MinSquaredDistance::Calculate(point, geometry);
    const double scale = std::max(std::fabs(point.GetX()), std::fabs(point.GetY()));
    // For the point (2000, 5) and tolerance 1e-6 the allowed distance is 0.002.
    const double widened = tolerance * std::max(1.0, scale);
    return std::fabs(d2) <= widened * widened;
}

} // namespace cadcam
