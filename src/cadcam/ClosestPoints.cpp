/*
 * Finds which vertices of a polyline lie on a 2D segment, and where two 3D lines or segments come
 * nearest to each other. The 2D search compares bounding boxes first and measures single vertices
 * only when the boxes meet. The 3D segment function solves for the infinite lines and then clamps,
 * so it gives up on the same parallel and degenerate input as the line function.
 */
#include "cadcam/ClosestPoints.h"

#include "cadcam/GeometryEvaluator.h"
#include "cadcam/MinSquaredDistance.h"

#include <algorithm>
#include <cmath>

namespace cadcam {

namespace {

double LargestAbsoluteBound(const G2dBoundingBox<double>& box)
{
    return std::max({std::fabs(box.GetMin().GetX()), std::fabs(box.GetMin().GetY()), std::fabs(box.GetMax().GetX()),
                     std::fabs(box.GetMax().GetY())});
}

// Boxes that only touch overlap.
bool BoxesOverlap(const G2dBoundingBox<double>& a, const G2dBoundingBox<double>& b)
{
    return !(a.GetMin().GetX() > b.GetMax().GetX() || b.GetMin().GetX() > a.GetMax().GetX()
             || a.GetMin().GetY() > b.GetMax().GetY() || b.GetMin().GetY() > a.GetMax().GetY());
}

} // namespace

void CollectPointParametersOnSegment(const TPoint2d<double>& a, const TPoint2d<double>& b,
                                     const G2dPolyLine<double>& polyline, std::vector<double>& out)
{
    if (polyline.IsEmpty())
        return;
    G2dBoundingBox<double> box = G2dBoundingBox<double>::FromPoints(a, b);
    const G2dBoundingBox<double> polylineBox = polyline.GetBoundingBox();
    // The tolerance follows the largest coordinate of either box, so coordinates around 1000 allow
    // a distance of about 1e-9. It is squared below to match the squared distance.
    const double tol = std::max(LargestAbsoluteBound(box), LargestAbsoluteBound(polylineBox)) * 1e-12;
    // Inflate keeps the box when it is degenerate and the tolerance is 0.
    box.Inflate(tol);
    if (!BoxesOverlap(box, polylineBox))
        return;
    for (const TPoint2d<double>& p : polyline) {
        double parameter;
        TPoint2d<double> foot;
        if (std::fabs(ProjectPointOnSegment(p, a, b, parameter, foot)) <= tol * tol)
            out.push_back(GetProjectionParameter(a, b, p));
    }
}

bool LineLineClosestParameters(const TPoint3d<double>& p0, const TPoint3d<double>& p1, const TPoint3d<double>& q0,
                               const TPoint3d<double>& q1, double& s, double& t)
{
    const TPoint3d<double> u = p1 - p0, v = q1 - q0;
    const TPoint3d<double> n = Cross(u, v);
    const TPoint3d<double> e1 = Cross(n, u);
    const TPoint3d<double> e2 = Cross(n, e1);
    const TPoint3d<double> w = q0 - p0;
    // e1 and e2 are perpendicular to n, so dotting s*u - t*v = w with each of them drops the
    // offset along n and leaves two equations in s and t. With u = (1,0,0), v = (0,1,0) and w =
    // (2,-3,5), det is -1, s is 2 and t is 3.
    const double ve1 = Dot(v, e1), ue2 = Dot(u, e2), ue1 = Dot(u, e1), ve2 = Dot(v, e2);
    const double we1 = Dot(w, e1), we2 = Dot(w, e2);
    const double det = ve1 * ue2 - ue1 * ve2;
    if (det == 0)
        return false;
    s = (ve1 * we2 - we1 * ve2) / det;
    t = (ue1 * we2 - we1 * ue2) / det;
    return true;
}

bool SegmentSegmentClosestPoints(const TPoint3d<double>& p0, const TPoint3d<double>& p1,
                                 const TPoint3d<double>& q0, const TPoint3d<double>& q1, TPoint3d<double>& onP,
                                 TPoint3d<double>& onQ)
{
    double s, t;
    if (!LineLineClosestParameters(p0, p1, q0, q1, s, t))
        return false;
    s = std::clamp(s, 0.0, 1.0);
    t = std::clamp(t, 0.0, 1.0);
    onP = p0 + (p1 - p0) * s;
    onQ = q0 + (q1 - q0) * t;
    return true;
}

} // namespace cadcam
