#pragma once

#include "MeshFixtures.h"

#include "OpenMeshUtils/OpenMeshUtils.h"

#include <functional>

// Grids and boxes for the mesh utility tests.
namespace meshutilsfixtures {

using meshfixtures::Mesh;
using meshfixtures::P3;

// An n x n vertex grid with spacing h over the XY plane, heights from z,
// triangles counter-clockwise seen from above.
inline Mesh Grid(int n, double h, const std::function<double(double, double)>& z = {})
{
    std::vector<P3> points;
    std::vector<std::array<std::uint32_t, 3>> corners;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double x = i * h, y = j * h;
            points.emplace_back(x, y, z ? z(x, y) : 0.0);
        }
    auto at = [n](int i, int j) { return static_cast<std::uint32_t>(j * n + i); };
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            corners.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            corners.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    return meshfixtures::MakeMesh(points, corners);
}

// The closed box [0, sx] x [0, sy] x [0, sz] with outward faces.
inline Mesh Box(double sx, double sy, double sz)
{
    std::vector<P3> p{P3(0, 0, 0),   P3(sx, 0, 0),   P3(sx, sy, 0),  P3(0, sy, 0),
                      P3(0, 0, sz),  P3(sx, 0, sz),  P3(sx, sy, sz), P3(0, sy, sz)};
    return meshfixtures::MakeMesh(p, {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                      {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}});
}

// The mesh moved by offset.
inline Mesh Translated(const Mesh& mesh, const P3& offset)
{
    std::vector<P3> points;
    for (std::size_t i = 0; i < mesh.GetPointCount(); ++i)
        points.push_back(mesh.GetPoint(i) + offset);
    std::vector<std::array<std::uint32_t, 3>> corners;
    for (std::size_t i = 0; i < mesh.GetTriangleCount(); ++i) {
        const auto& t = mesh.GetTriangle(i);
        corners.push_back({t.GetPointIndex(0), t.GetPointIndex(1), t.GetPointIndex(2)});
    }
    return meshfixtures::MakeMesh(points, corners);
}

} // namespace meshutilsfixtures
