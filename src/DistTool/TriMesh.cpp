/*
 * Decides which triangles may take part in distances and finds the point of one triangle nearest
 * to a query point. The query multiplies by reciprocals held in FaceData, which stay finite only
 * for edges and areas away from zero, so faces are tested before their data are used.
 */
#include "DistTool/TriMesh.h"

#include <cmath>

namespace dist {

namespace {

bool IsFiniteCorner(const Vec3d& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool AwayFromZero(double v)
{
    // NaN fails the comparison and so counts as zero.
    return std::fabs(v) > 1e-12;
}

} // namespace

bool IsUsableFace(const Vec3d& p0, const Vec3d& p1, const Vec3d& p2)
{
    // A corner at infinity would make the face data NaN and every distance
    // to it meaningless.
    if (!IsFiniteCorner(p0) || !IsFiniteCorner(p1) || !IsFiniteCorner(p2))
        return false;
    if (!AwayFromZero((p1 - p0).norm()) || !AwayFromZero((p2 - p1).norm()) || !AwayFromZero((p2 - p0).norm()))
        return false;
    // Right-angled legs of 1e-6 pass the edge test, but their area of 5e-13 fails here.
    return AwayFromZero(cross(p1 - p0, p2 - p0).norm() / 2);
}

double PointTriangleSqrDistance(const Vec3d& P, const Vec3d& A, const Vec3d& B, const Vec3d& C, const FaceData& data,
                                Vec3d& nearest)
{
    const Vec3d AB = B - A, AC = C - A, BC = C - B, AP = P - A;
    const Vec3d W = cross(AP, data.N);
    // P projects to A + u*AB + v*AC; the signs pick the region, so data must stem from these
    // corners in this order.
    const double u = -dot(W, AC) * data.invNN;
    const double v = dot(W, AB) * data.invNN;

    // The fall-back edges take the open parameter interval; at its ends
    // both forms give the same corner.
    const auto edgeAB = [&] {
        const double k = dot(AB, AP) * data.invAB;
        return k > 0 && k < 1 ? A + AB * k : k >= 1 ? B : A;
    };
    const auto edgeAC = [&] {
        const double k = dot(AC, AP) * data.invAC;
        return k > 0 && k < 1 ? A + AC * k : k >= 1 ? C : A;
    };
    const auto edgeBC = [&] {
        const double k = dot(BC, P - B) * data.invBC;
        return k > 0 && k < 1 ? B + BC * k : k <= 0 ? B : C;
    };

    if (u >= 0 && v >= 0) {
        if (u + v <= 1) {
            nearest = P - data.N * (dot(data.N, AP) * data.invNN);
        } else {
            const double kBC = dot(BC, P - B) * data.invBC;
            if (kBC > 0 && kBC < 1)
                nearest = B + BC * kBC;
            else
                nearest = kBC >= 1 ? edgeAC() : edgeAB();
        }
    } else if (u >= 0) {
        // With A (0,0,0), B (1,0,0), C (0,1,0), P (2,-1,0): v = -1, kAB = 2, edgeBC clamps to B,
        // result 2.
        const double kAB = dot(AB, AP) * data.invAB;
        if (kAB >= 0 && kAB <= 1)
            nearest = A + AB * kAB;
        else
            nearest = kAB > 1 ? edgeBC() : edgeAC();
    } else {
        // Also taken when both weights are negative; before A, edgeAB decides.
        const double kAC = dot(AC, AP) * data.invAC;
        if (kAC >= 0 && kAC <= 1)
            nearest = A + AC * kAC;
        else
            nearest = kAC > 1 ? edgeBC() : edgeAB();
    }
    return (nearest - P).sqrnorm();
}

} // namespace dist
