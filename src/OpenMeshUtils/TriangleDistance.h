#pragma once

#include <OpenMesh/Core/Geometry/VectorT.hh>

namespace OpenMeshUtils {

// Squared distance from p to the closest point of the triangle (a, b, c),
// by the Voronoi regions of its corners and edges; a degenerate triangle
// gives the distance to its nearest edge or corner.
inline double SquaredDistanceToTriangle(const OpenMesh::Vec3d& p, const OpenMesh::Vec3d& a, const OpenMesh::Vec3d& b,
                                        const OpenMesh::Vec3d& c)
{
    const OpenMesh::Vec3d ab = b - a, ac = c - a, ap = p - a;
    const double d1 = OpenMesh::dot(ab, ap), d2 = OpenMesh::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return ap.sqrnorm();
    const OpenMesh::Vec3d bp = p - b;
    const double d3 = OpenMesh::dot(ab, bp), d4 = OpenMesh::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return bp.sqrnorm();
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        const double v = d1 / (d1 - d3);
        return (p - (a + ab * v)).sqrnorm();
    }
    const OpenMesh::Vec3d cp = p - c;
    const double d5 = OpenMesh::dot(ab, cp), d6 = OpenMesh::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return cp.sqrnorm();
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        const double w = d2 / (d2 - d6);
        return (p - (a + ac * w)).sqrnorm();
    }
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        const double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return (p - (b + (c - b) * w)).sqrnorm();
    }
    const double sum = va + vb + vc;
    if (!(sum != 0)) {
        // Degenerate: the nearest of the three edges.
        auto segment = [&p](const OpenMesh::Vec3d& s, const OpenMesh::Vec3d& e) {
            const OpenMesh::Vec3d d = e - s;
            const double l = d.sqrnorm();
            double t = l > 0 ? OpenMesh::dot(p - s, d) / l : 0.0;
            t = t < 0 ? 0 : (t > 1 ? 1 : t);
            return (p - (s + d * t)).sqrnorm();
        };
        const double x = segment(a, b), y = segment(b, c), z = segment(c, a);
        return x < y ? (x < z ? x : z) : (y < z ? y : z);
    }
    const double denom = 1.0 / sum;
    const double v = vb * denom, w = vc * denom;
    return (p - (a + ab * v + ac * w)).sqrnorm();
}

} // namespace OpenMeshUtils
