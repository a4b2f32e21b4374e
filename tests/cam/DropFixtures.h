/*
 * Builds simple triangle meshes and a ball mill in memory and measures point-to-mesh distances by
 * trying each triangle, with no search structure in between. The mesh builders hand points and
 * index triples to MakeMesh, and Set packs the results into the list type that takes several
 * meshes. MeshDistance works on squared distances from PointTriangleDistance2 and takes one root
 * at the end. The distance has no sign, so it can't tell a point above a surface from one below
 * it.
 */
#pragma once

#include "cadcam/Tool.h"
#include "camcore/CreatorGeometryUtils.h"

#include "MeshFixtures.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

// Meshes and tools shared by the tool-dropping tests.
namespace dropfixtures {

using meshfixtures::Mesh;
using meshfixtures::P3;

// A ball mill of the given diameter, flute 30, shoulder 50.
inline std::shared_ptr<cadcam::SphereMill> Ball(double diameter = 10)
{
    return std::make_shared<cadcam::SphereMill>(diameter, cadcam::HolderDefinition<double>(nullptr), 50.0, 30.0,
                                                cadcam::ArborDefinition<double>(nullptr));
}

// The rectangle [x0, x1] x [y0, y1] at height z as two triangles.
inline std::shared_ptr<Mesh> Rectangle(double x0, double y0, double x1, double y1, double z = 0)
{
    // Both triangles share the diagonal from corner 0 to corner 2. With x0 < x1 and y0 < y1 they
    // run counterclockwise seen from above, so their normals point to +z.
    return std::make_shared<Mesh>(
        meshfixtures::MakeMesh({P3(x0, y0, z), P3(x1, y0, z), P3(x1, y1, z), P3(x0, y1, z)}, {{0, 1, 2}, {0, 2, 3}}));
}

// The upper half of a sphere of radius r around the origin.
inline std::shared_ptr<Mesh> Hemisphere(double r, int around = 32, int rings = 12)
{
    // Point 0 is the pole, and the rings follow with around points each, the last one on the
    // equator. The defaults give 1 + 12 * 32 = 385 points. The points lie on the sphere, so the
    // flat triangles run slightly inside it, and the base stays open.
    std::vector<P3> points{P3(0, 0, r)};
    for (int i = 1; i <= rings; ++i) {
        const double polar = std::numbers::pi / 2 * i / rings;
        for (int j = 0; j < around; ++j) {
            const double a = 2 * std::numbers::pi * j / around;
            points.emplace_back(r * std::sin(polar) * std::cos(a), r * std::sin(polar) * std::sin(a),
                                r * std::cos(polar));
        }
    }
    std::vector<std::array<std::uint32_t, 3>> triangles;
    // Rings count from 1 because the pole has index 0. The modulo closes each ring: with 32
    // points, at(1, 32) is at(1, 0) = 1, and at(2, 0) is 33.
    auto at = [&](int ring, int j) { return std::uint32_t(1 + (ring - 1) * around + (j % around)); };
    for (int j = 0; j < around; ++j)
        triangles.push_back({0, at(1, j), at(1, j + 1)});
    for (int i = 1; i < rings; ++i)
        for (int j = 0; j < around; ++j) {
            // Each quad between two rings is split in the same winding as the fan at the pole,
            // which keeps all normals pointing outward.
            triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    return std::make_shared<Mesh>(meshfixtures::MakeMesh(points, triangles));
}

// The squared distance from p to the triangle abc.
inline double PointTriangleDistance2(const P3& p, const P3& a, const P3& b, const P3& c)
{
    const P3 ab = b - a, ac = c - a, ap = p - a;
    const double d1 = cadcam::Dot(ab, ap), d2 = cadcam::Dot(ac, ap);
    // The corner regions come first: here p lies behind a along both edges, so a itself is
    // nearest.
    if (d1 <= 0 && d2 <= 0)
        return ap.Length2();
    const P3 bp = p - b;
    const double d3 = cadcam::Dot(ab, bp), d4 = cadcam::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return bp.Length2();
    // vc, vb and va are the unscaled barycentric weights of c, b and a. A weight that isn't
    // positive puts the projection of p on or beyond the opposite edge.
    const double vc = d1 * d4 - d3 * d2;
    // For a = (0, 0, 0), b = (4, 0, 0), c = (0, 4, 0) and p = (1, -2, 0), d1 = 4 and d3 = -12. The
    // fraction 4 / 16 gives the foot (1, 0, 0) and the result 4.
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return (p - (a + ab * (d1 / (d1 - d3)))).Length2();
    const P3 cp = p - c;
    const double d5 = cadcam::Dot(ab, cp), d6 = cadcam::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return cp.Length2();
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return (p - (a + ac * (d2 / (d2 - d6)))).Length2();
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return (p - (b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6))))).Length2();
    // Only a projection inside the triangle gets here, so dividing by the sum turns the weights
    // into fractions that add up to 1.
    const double denom = 1 / (va + vb + vc);
    return (p - (a + ab * (vb * denom) + ac * (vc * denom))).Length2();
}

inline double MeshDistance(const P3& p, const Mesh& mesh)
{
    // A mesh without triangles keeps this start value and yields a distance of 1e154.
    double best = 1e308;
    for (std::size_t t = 0; t < mesh.GetTriangleCount(); ++t)
        best = std::min(best, PointTriangleDistance2(p, mesh.GetTrianglePoint0(t), mesh.GetTrianglePoint1(t),
                                                     mesh.GetTrianglePoint2(t)));
    return std::sqrt(best);
}

inline camcore::MeshWithStockList Set(std::vector<std::shared_ptr<Mesh>> meshes)
{
    camcore::MeshWithStockList set;
    for (auto& mesh : meshes)
        set.push_back({mesh, 0, 0});
    return set;
}

} // namespace dropfixtures
