#pragma once

#include "GeodesicFixtures.h"

#include <cmath>
#include <vector>

// Meshes for mapping curves onto meshes: all geodesic meshes.
namespace curvesfixtures {

using geodesicfixtures::Grid;
using geodesicfixtures::MakeMesh;
using geodesicfixtures::Mesh;
using P = Mesh::Point;
using V = OpenMesh::VertexHandle;
using F = OpenMesh::FaceHandle;

// The grid vertex (i, j) of geodesicfixtures::Grid(n).
inline V GridVertex(int n, int i, int j)
{
    return V(j * (n + 1) + i);
}

// A strip of `cells` unit squares along x, two triangles each.
inline Mesh Strip(int cells)
{
    std::vector<P> points;
    for (int i = 0; i <= cells; ++i) {
        points.push_back({double(i), 0, 0});
        points.push_back({double(i), 1, 0});
    }
    std::vector<std::array<int, 3>> faces;
    for (int i = 0; i < cells; ++i) {
        const int a = 2 * i;
        faces.push_back({a, a + 2, a + 3});
        faces.push_back({a, a + 3, a + 1});
    }
    return MakeMesh(points, faces);
}

// The n x n grid without its cells whose lower corner lies in [lo, hi)^2:
// a plate with a square hole.
inline Mesh Annulus(int n, int lo, int hi)
{
    return geodesicfixtures::GridWithout(n, [lo, hi](int i, int j) { return i >= lo && i < hi && j >= lo && j < hi; });
}

// A closed latitude-longitude sphere of radius r around the origin, outward
// faces; vertex 0 is the south pole, then rings of `slices` vertices from
// south to north, and the north pole last.
inline Mesh Sphere(double r, int slices, int stacks)
{
    const double pi = 3.141592653589793;
    std::vector<P> points{{0, 0, -r}};
    for (int j = 1; j < stacks; ++j) {
        const double phi = -pi / 2 + pi * j / stacks;
        for (int i = 0; i < slices; ++i) {
            const double theta = 2 * pi * i / slices;
            points.push_back({r * std::cos(phi) * std::cos(theta), r * std::cos(phi) * std::sin(theta), r * std::sin(phi)});
        }
    }
    points.push_back({0, 0, r});
    const int north = int(points.size()) - 1;
    auto at = [slices](int ring, int i) { return 1 + ring * slices + (i % slices); };
    std::vector<std::array<int, 3>> faces;
    for (int i = 0; i < slices; ++i)
        faces.push_back({0, at(0, i + 1), at(0, i)});
    for (int ring = 0; ring + 1 < stacks - 1; ++ring)
        for (int i = 0; i < slices; ++i) {
            faces.push_back({at(ring, i), at(ring, i + 1), at(ring + 1, i + 1)});
            faces.push_back({at(ring, i), at(ring + 1, i + 1), at(ring + 1, i)});
        }
    for (int i = 0; i < slices; ++i)
        faces.push_back({north, at(stacks - 2, i), at(stacks - 2, i + 1)});
    return MakeMesh(points, faces);
}

// Two n x n grids side by side with a gap: the second starts at x = n + gap.
inline Mesh TwoGrids(int n, double gap)
{
    std::vector<P> points;
    std::vector<std::array<int, 3>> faces;
    for (int part = 0; part < 2; ++part) {
        const int base = int(points.size());
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                points.push_back({i + part * (n + gap), double(j), 0});
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const int a = base + j * (n + 1) + i;
                faces.push_back({a, a + 1, a + n + 2});
                faces.push_back({a, a + n + 2, a + n + 1});
            }
    }
    return MakeMesh(points, faces);
}

} // namespace curvesfixtures
