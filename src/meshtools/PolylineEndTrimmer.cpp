/*
 * Shortens one end of a cut to the place where it comes closest to another polyline. TrimEnd walks
 * the cut's segments inwards from the chosen end and asks FindClosestSegment for the nearest
 * approach of each one. A remaining gap is accepted only if it is small in the tangent plane of
 * the mesh surface. The cut is modified only after these tests have passed, so a false result
 * leaves it as it was.
 */
#include "meshtools/PolylineEndTrimmer.h"

#include "cadcam/ClosestPoints.h"
#include "cadcam/MinSquaredDistance.h"
#include "cadcam/Tolerances.h"
#include "meshtools/SmoothedNormal.h"

#include <cmath>

namespace meshtools {


bool PolylineEndTrimmer::FindClosestSegment(const cadcam::G3dPolyLine<double>& other,
                                            const cadcam::G3dLine<double>& seg, cadcam::Point3d& onSegment, cadcam::Point3d& onOther,
                                            double& squaredDistance) const
{
    const auto& points = other.GetPoints();
    const std::size_t m = points.size();
    // The value m marks that no pair was found. A polyline with fewer than two points never enters
    // the loop and gives false, with squaredDistance at 1e308 and both output points untouched.
    std::size_t best = m;
    double minimum = 1e308;
    for (std::size_t j = 0; j + 1 < m; ++j) {
        cadcam::Point3d r, q;
        if (!cadcam::SegmentSegmentClosestPoints(seg.GetStartPoint(), seg.GetEndPoint(), points[j], points[j + 1],
                                                 r, q))
            continue;
        const double d = (q - r).Length2();
        if (d < minimum) {
            minimum = d;
            best = j;
            onSegment = r;
            onOther = q;
            if (std::fabs(minimum) <= searchTolerance)
                break;
        }
    }
    squaredDistance = minimum;
    return best != m;
}

bool PolylineEndTrimmer::TrimEnd(bool atEnd, const cadcam::G3dPolyLine<double>& other,
                                 const std::shared_ptr<cadcam::G3dPolyLine<double>>& cut,
                                 const std::shared_ptr<distcalc::G3dIDistCalcMesh<double>>& calc) const
{
    const auto& points = cut->GetPoints();
    const long n = static_cast<long>(points.size());
    if (n < 2)
        return false;
    const long step = atEnd ? -1 : 1;
    const long startIndex = atEnd ? n - 1 : 0;
    const long stopIndex = atEnd ? 0 : n - 1;
    // An end that already lies this close to the other polyline is left alone. The limit is on the
    // square: 0.1 means a distance of about 0.316.
    if (cadcam::MinSquaredDistance::Calculate(points[std::size_t(startIndex)], other) < sampleDistance)
        return false;

    double best = 1e308, previous = 1e308;
    long bestIndexPolyline = startIndex;
    cadcam::Point3d bestCut, bestOther;
    for (long i = startIndex; i != stopIndex; i += step) {
        const cadcam::G3dLine<double> seg(points[std::size_t(i)], points[std::size_t(i + step)]);
        cadcam::Point3d pc, po;
        double d2 = 0;
        if (!FindClosestSegment(other, seg, pc, po, d2))
            continue;
        if (d2 < best) {
            best = d2;
            bestIndexPolyline = i;
            bestCut = pc;
            bestOther = po;
            if (std::fabs(best) <= searchTolerance)
                break;
        }
        // The cut moves away from the limit again.
        if (d2 > previous)
            break;
        previous = d2;
    }
    if (std::fabs(best - 1e308) <= 1e-12)
        return false;

    // Segment k runs from point k to point k + step, so point k + step lies on the side that is
    // kept and always exists.
    const long k = bestIndexPolyline;
    if (best > maximumGap) {
        // A gap along the surface normal is no gap on the surface: measure
        // it in the tangent plane.
        const cadcam::Point3d t = (points[std::size_t(k)] - points[std::size_t(k + step)]).NormalizedOrZero();
        cadcam::Point3d nearest, normal;
        GetNearestPointAndSmoothedNormal(sampleDistance, bestOther, t, calc, nearest, normal);
        const cadcam::Point3d p = normal.GetPerpendicular();
        const cadcam::Point3d q = cadcam::Cross(p, normal).Normalized();
        // Only the parts of the gap along p and q count. With the normal along z, a gap of (0.05,
        // 0, 3) has the square 9.0025 but only 0.0025 in the plane, which passes the limit of
        // 0.01.
        const double gp = cadcam::Dot(p, bestOther) - cadcam::Dot(p, bestCut);
        const double gq = cadcam::Dot(q, bestOther) - cadcam::Dot(q, bestCut);
        if (gp * gp + gq * gq > maximumGap)
            return false;
    }

    // The new end replaces the points beyond it; it is left out where it
    // coincides with the old point next to it.
    const double tol = cadcam::DefaultPointTolerance();
    // With six points and k = 4, points 5 and 4 go and the new end follows point 3. At the start,
    // k = 1 removes points 0 and 1 and puts the new point before the old point 2.
    if (atEnd) {
        while (cut->GetPointCount() > std::size_t(k))
            cut->RemovePoint(cut->GetPointCount() - 1);
        cut->AddPoint(bestCut);
    } else {
        for (long j = 0; j <= k; ++j)
            cut->RemovePoint(0);
        if (!cadcam::IsEqual(cut->GetStartPoint(), bestCut, tol))
            cut->InsertPoint(bestCut, 0);
    }
    return true;
}

} // namespace meshtools
