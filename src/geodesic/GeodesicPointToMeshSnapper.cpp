/*
 * Moves polyline points onto a triangle mesh in two passes, both started by the constructor, so
 * the work is done once the object exists. The first pass replaces each point by the mesh point
 * reached along its normal. The second needs those snapped points: it halves long segments whose
 * middle is off the mesh and snaps each new point the same way. Both passes write into the
 * caller's polylines and take their distances from the shared calculator.
 */
#include "geodesic/GeodesicPointToMeshSnapper.h"

#include <stdexcept>

namespace geodesic {

namespace {

constexpr int kMaxSnapSteps = 100;
// Counts the subdivision calls of one input segment that get past the length test, over all
// recursion levels together.
constexpr int kMaxSubdivisions = 100;
// How much farther than the segment length a snapped point may have moved.
constexpr double kSnapSlack = 1e-6;

} // namespace

GeodesicPointToMeshSnapper::GeodesicPointToMeshSnapper(std::shared_ptr<Calculator> calculator_, double tolerance_,
                                                       double segmentLength_, double passedOn_,
                                                       PolyLines& polylines)
    : calculator(std::move(calculator_)), tolerance(tolerance_), segmentLength(segmentLength_), passedOn(passedOn_)
{
    SnapPoints(polylines);
    RefinePolyLines(polylines);
}

GeodesicPointToMeshSnapper::Point GeodesicPointToMeshSnapper::SnapPoint(double tol, Point x,
                                                                       const Point& direction) const
{
    Point nearest, normal;
    double dist = calculator->CalcDistance(x, nearest, normal);
    // Without a direction there is no way to step along; the nearest mesh
    // point is the only sensible answer.
    if (!(direction.Length2() > 1e-24))
        return nearest;
    // A unit direction makes each step as long as the measured distance. With a direction 60
    // degrees off a flat surface's normal, a point 0.8 above moves 0.8 and ends 0.4 above, so the
    // error halves per step.
    const Point u = direction / direction.GetLength();
    double last = dist;
    for (int count = 0; count < kMaxSnapSteps && dist > tol + 1e-12; ++count) {
        const Point n = normal.Length2() > 1e-24 ? normal / normal.GetLength() : normal;
        // The sign comes from the mesh normal: below the surface the point moves along u, above it
        // against u. This presumes that u points roughly to the same side as the mesh normal.
        const double side = cadcam::Dot(x - nearest, n) < 0 ? 1.0 : -1.0;
        x = x + u * (side * dist);
        dist = calculator->CalcDistance(x, nearest, normal);
        // No progress: halve the step instead.
        if (last <= dist + 1e-12)
            dist = last / 2;
        last = dist;
    }
    // The result is the mesh point belonging to the last x, also when the step count runs out.
    return nearest;
}

void GeodesicPointToMeshSnapper::SnapPoints(PolyLines& polylines) const
{
    for (const auto& polyline : polylines) {
        if (!polyline)
            continue;
        for (ExtendedPolyLinePoint& point : polyline->GetPoints()) {
            const Point before = point.GetTipPoint();
            const Point snapped = SnapPoint(tolerance, before, point.GetNormal());
            // A throw here leaves the points handled so far already snapped, since the pass works
            // in place.
            if ((snapped - before).GetLength() > segmentLength + kSnapSlack)
                throw std::logic_error("GeodesicPointToMeshSnapper: Snap point to mesh failed, snap distance is "
                                       "larger than cutting tolerance!");
            point.SetTipPoint(snapped);
        }
    }
}

void GeodesicPointToMeshSnapper::RefinePolyLines(PolyLines& polylines) const
{
    for (const auto& polyline : polylines) {
        if (!polyline || polyline->IsEmpty())
            continue;
        ExtendedPolyLine refined(polyline->GetUserValue(), polyline->HoldsSkippedPoints(), polyline->IsReversed(),
                                 polyline->IsStartLink());
        const auto& points = polyline->GetPoints();
        refined.GetPoints().reserve(points.size());
        refined.PushBack(points.front());
        for (std::size_t j = 1; j < points.size(); ++j) {
            int counter = 0;
            Subdivide(points[j - 1], points[j], refined, counter);
            refined.PushBack(points[j]);
        }
        // Swapping just the points keeps the polyline object itself, so other holders of the
        // pointer see the refined curve.
        polyline->GetPoints().swap(refined.GetPoints());
    }
}

void GeodesicPointToMeshSnapper::Subdivide(const ExtendedPolyLinePoint& a, const ExtendedPolyLinePoint& b,
                                           ExtendedPolyLine& out, int& counter) const
{
    // On entry the last point of out equals a, which makes this the length of the segment a-b.
    if ((b.GetTipPoint() - out.Back().GetTipPoint()).GetLength() <= segmentLength || counter >= kMaxSubdivisions)
        return;
    ++counter;
    const Point middle = (a.GetTipPoint() + b.GetTipPoint()) * 0.5;
    Point nearest;
    if (calculator->CalcDistance(middle, nearest) <= tolerance)
        return;
    ExtendedPolyLinePoint n;
    ExtendedPolyLinePoint::Blend(out.Back(), b, 0.5, n);
    n.SetTipPoint(SnapPoint(tolerance, n.GetTipPoint(), n.GetNormal()));
    const double l = (out.Back().GetTipPoint() - n.GetTipPoint()).GetLength();
    const double h = (b.GetTipPoint() - n.GetTipPoint()).GetLength();
    // Both halves must reach the segment length, or the new point is dropped. With a length of 1,
    // a segment of 1.6 stays whole, as its halves are about 0.8. The tiny bounds still reject
    // coinciding points when the length is zero.
    if (!(l >= segmentLength && h >= segmentLength && l > 1e-16 && h > 1e-16))
        return;
    // The first half is filled before n is appended and the second half after it, which keeps out
    // in order along the curve.
    Subdivide(a, n, out, counter);
    out.PushBack(n);
    Subdivide(n, b, out, counter);
}

} // namespace geodesic
