/*
 * Builds the test meshes and finds nearest points by trying each triangle in turn. The mesh
 * builders collect points and index triples and hand them to MakeMesh, while BruteDistance runs
 * NearestOnTriangle over the finished mesh and keeps the smallest length. Nothing here uses a tree
 * or remembers earlier queries, so the results can judge code that does.
 */
#pragma once

#include "MeshFixtures.h"

#include <cmath>
#include <limits>
#include <random>

// Meshes and an independent nearest-point reference for the point-to-mesh
// distance tests.
namespace distfixtures {

using meshfixtures::Mesh;
using meshfixtures::P3;

// The point of triangle abc nearest to p, by Voronoi regions of the corners
// and edges.
inline P3 NearestOnTriangle(const P3& p, const P3& a, const P3& b, const P3& c)
{
    const P3 ab = b - a, ac = c - a, ap = p - a;
    const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    // The corner and edge regions are tested in turn, and the first match returns. The formula at
    // the end is therefore reached only for points over the inside.
    if (d1 <= 0 && d2 <= 0)
        return a;
    const P3 bp = p - b;
    const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    // A value of vc at or below 0 puts p on or outside edge ab. The divisor d1 - d3 equals the
    // squared length of ab. For a = (0, 0, 0), b = (2, 0, 0), c = (0, 2, 0) and p = (1, -3, 2), d1
    // = 2 and d3 = -2 give 2 / 4, so the point is (1, 0, 0).
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + ab * (d1 / (d1 - d3));
    const P3 cp = p - c;
    const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + ac * (d2 / (d2 - d6));
    // The differences d4 - d3 and d5 - d6 measure p along bc from either end, and their sum is the
    // squared length of bc.
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // The three terms are the unscaled corner weights. With the same triangle and p = (0.5, 0.5,
    // 0) they are 8, 4 and 4, so b and c each get 4 / 16 = 0.25.
    const double denominator = 1 / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

// The smallest distance from p to any triangle of the mesh.
inline double BruteDistance(const Mesh& mesh, const P3& p)
{
    // A mesh without triangles returns this start value.
    double best = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < mesh.GetTriangleCount(); ++i) {
        const auto c = meshfixtures::Corners(mesh, i);
        best = std::min(best, (NearestOnTriangle(p, c[0], c[1], c[2]) - p).GetLength());
    }
    return best;
}

// A UV sphere of radius r about the origin.
inline Mesh Sphere(double r, int rings, int segments)
{
    // The poles take indices 0 and 1, so the rings start at index 2.
    std::vector<P3> points{P3(0, 0, r), P3(0, 0, -r)};
    std::vector<std::array<std::uint32_t, 3>> faces;
    const double pi = 3.141592653589793;
    // Runs from 1 to rings - 1, because at either pole all segments would fall on one point.
    for (int i = 1; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const double t = pi * i / rings, f = 2 * pi * j / segments;
            points.emplace_back(r * std::sin(t) * std::cos(f), r * std::sin(t) * std::sin(f), r * std::cos(t));
        }
    // The remainder closes the ring: with 16 segments, at(1, 16) is at(1, 0), so no seam of
    // doubled points arises.
    const auto at = [&](int i, int j) { return std::uint32_t(2 + (i - 1) * segments + (j % segments)); };
    for (int j = 0; j < segments; ++j) {
        faces.push_back({0, at(1, j), at(1, j + 1)});
        // The order is reversed against the top cap so that both caps face outwards.
        faces.push_back({1, at(rings - 1, j + 1), at(rings - 1, j)});
        for (int i = 1; i < rings - 1; ++i) {
            faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            faces.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    return meshfixtures::MakeMesh(points, faces);
}

// An n x n wavy grid over [0, 1]^2, or a flat one at z = 0.
inline Mesh Grid(int n, bool flat)
{
    std::vector<P3> points;
    std::vector<std::array<std::uint32_t, 3>> faces;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const double x = double(i) / n, y = double(j) / n;
            points.emplace_back(x, y, flat ? 0.0 : 0.2 * std::sin(6 * x) * std::cos(5 * y));
        }
    // A row has n + 1 points, so Grid(10, true) has 121 points and 200 triangles.
    const auto at = [&](int i, int j) { return std::uint32_t(i * (n + 1) + j); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            faces.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    return meshfixtures::MakeMesh(points, faces);
}

// Unconnected random triangles in the unit cube.
inline Mesh Soup(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> u(0, 1), small(-0.1, 0.1);
    std::vector<P3> points;
    std::vector<std::array<std::uint32_t, 3>> faces;
    for (int i = 0; i < count; ++i) {
        // Only this corner is sure to lie in the cube; the others may be up to 0.1 away along each
        // axis.
        const P3 a(u(random), u(random), u(random));
        const auto n = std::uint32_t(points.size());
        points.push_back(a);
        points.push_back(a + P3(small(random), small(random), small(random)));
        points.push_back(a + P3(small(random), small(random), small(random)));
        faces.push_back({n, n + 1, n + 2});
    }
    return meshfixtures::MakeMesh(points, faces);
}

} // namespace distfixtures
