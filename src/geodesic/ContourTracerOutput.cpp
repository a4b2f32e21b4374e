// Contours become drive-curve polylines whose points carry unit tool normals
// blended from the face and vertex normals of the mesh.
#include "geodesic/GeodesicContourTracer.h"

#include "OpenMeshUtils/OpenMeshUtils.h"
#include "cadcam/G3dPolyLine.h"
#include "geodesic/PolylineReduction.h"
#include "geodesic/SkippedGapSmoother.h"

#include <cmath>

namespace geodesic {

namespace {


// 5 degrees: the normal turn at which the reduction keeps a point.
constexpr double kReductionNormalAngle = 0.08726646259971647;

} // namespace

// Appends one polyline per non-empty contour. The shared pointer goes into out before it is
// filled, so the later steps still change the stored object. Their order matters: points first,
// then the joint of a closed contour, then smoothing, and the reduction last, on the smoothed
// points.
void GeodesicContourTracer::AppendExtendedPolyLine(const IsoContour& contour, PolyLineList& out) const
{
    if (contour.points.empty())
        return;
    // The spacing scales with the model: a reference length of 10 gives 0.001.
    const double minPointDistance = referenceLength * 1e-4;
    auto polyline = std::make_shared<ExtendedPolyLine>(0, false, false, false);
    polyline->SetHoldsSkippedPoints(false);
    out.push_back(polyline);
    bool skipSeen = false;
    for (const IsoContourPoint& point : contour.points) {
        Point3 currentNormal;
        ToolNormalAt(currentNormal, point);
        // The distance is taken to the last kept point, not to the previous contour point, so a
        // run of tiny steps adds up until it passes the threshold instead of vanishing as a whole.
        if (!polyline->IsEmpty() &&
            (point.position - polyline->Back().GetTipPoint()).GetLength() <= minPointDistance + 1e-12)
            continue;
        polyline->PushBack(
            ExtendedPoint(point.position, currentNormal, point.value, point.flag1, false, point.flag2, point.flag3,
                          false));
        if (point.flag2)
            skipSeen = true;
    }
    // In a closed polyline the first and last points are the same place. If one of them is
    // skipped, both are marked, so the joint reads the same from either end.
    if (polyline->GetPointCount() > 1 &&
        (polyline->Front().GetTipPoint() - polyline->Back().GetTipPoint()).GetLength() <= 1e-16 &&
        (polyline->Front().IsSkipped() || polyline->Back().IsSkipped())) {
        polyline->Front().SetSkipped(true);
        polyline->Back().SetSkipped(true);
    }
    // A zero radius switches the smoothing off.
    if (std::abs(normalSmoothingRadius) > 1e-16)
        SkippedGapSmoother(normalSmoothingParameter, normalSmoothingRadius).Apply(2, *polyline);
    ReducePolyline(halfCurveEndDistance, normalBlendRadius, kReductionNormalAngle, pointReductionLength, *polyline);
    polyline->SetHoldsSkippedPoints(skipSeen);
}

// Writes into the caller's normal and returns that same reference. The face normal is stored
// first, so the early return and a vanishing blend both leave a usable result. The mesh's stored
// face and vertex normals must be current, since they are read and not computed here.
Point3& GeodesicContourTracer::ToolNormalAt(Point3& normal, const IsoContourPoint& point) const
{
    const Point3 faceNormal = OpenMeshUtils::ToTPoint3d(mesh->normal(point.face));
    normal = faceNormal;
    Point3 pt[3];
    Point3 vertexNormal[3];
    int k = 0;
    for (auto v : mesh->fv_range(point.face)) {
        if (k == 3)
            break;
        pt[k] = OpenMeshUtils::ToTPoint3d(mesh->point(v));
        vertexNormal[k] = OpenMeshUtils::ToTPoint3d(mesh->normal(v));
        ++k;
    }
    const double l1 = (pt[0] - pt[1]).GetLength();
    const double l2 = (pt[1] - pt[2]).GetLength();
    const double l3 = (pt[2] - pt[0]).GetLength();
    // The side lengths are divisors below, so a collapsed side leaves the face normal in place.
    if (k < 3 || l1 <= 1e-16 || l2 <= 1e-16 || l3 <= 1e-16)
        return normal;
    const Point3& p = point.position;
    const double m1 = (p - pt[0]).GetLength();
    const double m2 = (p - pt[1]).GetLength();
    const double m3 = (p - pt[2]).GetLength();
    // Each ratio is the way between two corners through the point, divided by the side. It is 1 on
    // the side and grows away from it: for a side of 10, a point 3 off its middle gives 11.66 / 10
    // = 1.17.
    const double r1 = (m1 + m2) / l1;
    const double r2 = (m2 + m3) / l2;
    const double r3 = (m3 + m1) / l3;

    Point3 sum = faceNormal;
    if (refineCrossings) {
        const double radius = normalBlendRadius;
        bool near1 = radius > m1;
        bool near2 = radius > m2;
        bool near3 = radius > m3;
        if (near1 && near2 && near3) {
            // Keep the two vertices of the side the point lies nearest to.
            if (r1 <= r2 && r1 <= r3)
                near3 = false;
            else if (r2 <= r1 && r2 <= r3)
                near1 = false;
            else if (r3 <= r1 && r3 <= r2)
                near2 = false;
        }
        // The weights are crossed, so the nearer corner counts more: with m1 = 1 and m2 = 3,
        // corner 0 gets 3 parts and corner 1 gets 1. A single near corner fades out at the radius:
        // radius 2 and distance 0.5 give 1.5 parts vertex and 0.5 face normal. With no corner
        // near, the face normal stays.
        if (near1 && near2)
            sum = vertexNormal[1] * m1 + vertexNormal[0] * m2;
        else if (near2 && near3)
            sum = vertexNormal[2] * m2 + vertexNormal[1] * m3;
        else if (near3 && near1)
            sum = vertexNormal[0] * m3 + vertexNormal[2] * m1;
        else if (near1)
            sum = faceNormal * m1 + vertexNormal[0] * (radius - m1);
        else if (near2)
            sum = faceNormal * m2 + vertexNormal[1] * (radius - m2);
        else if (near3)
            sum = faceNormal * m3 + vertexNormal[2] * (radius - m3);
    } else {
        // Interpolation along the nearest side; a later side wins a tie.
        if (r1 <= r2 && r1 <= r3)
            sum = vertexNormal[1] * (m1 / r1) + vertexNormal[0] * (m2 / r1);
        // Dividing both weights by the same ratio changes the length of the sum, not its
        // direction, and the length is normalized away below.
        if (r2 <= r1 && r2 <= r3)
            sum = vertexNormal[2] * (m2 / r2) + vertexNormal[1] * (m3 / r2);
        if (r3 <= r1 && r3 <= r2)
            sum = vertexNormal[0] * (m3 / r3) + vertexNormal[2] * (m1 / r3);
    }
    // Normals that cancel each other give no direction to normalize, so the face normal set at the
    // start is kept.
    if (sum.Length2() > 1e-24)
        normal = sum / sum.GetLength();
    return normal;
}

// Copies the positions alone, without normals or flags. Earlier contents of the polyline are
// discarded, and an empty contour leaves it empty.
cadcam::G3dPolyLine<double>& GeodesicContourTracer::ToG3dPolyLine(cadcam::G3dPolyLine<double>& polyline,
                                                                   const IsoContour& contour) const
{
    polyline = cadcam::G3dPolyLine<double>();
    for (const IsoContourPoint& point : contour.points)
        polyline.AddPoint(point.position);
    return polyline;
}

} // namespace geodesic
