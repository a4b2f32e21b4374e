#pragma once

#include "geodesic/GeodesicT.h"

#include <array>
#include <vector>

// Small OpenMesh meshes and a propagator set-up for the geodesic tests.
namespace geodesicfixtures {

using Mesh = db::GeodesicMesh;
using Geodesic = db::GeodesicT<Mesh>;
using Window = Geodesic::WindowT;

inline Mesh MakeMesh(const std::vector<Mesh::Point>& points, const std::vector<std::array<int, 3>>& faces)
{
    Mesh mesh;
    std::vector<Mesh::VertexHandle> v;
    for (const auto& p : points)
        v.push_back(mesh.add_vertex(p));
    for (const auto& f : faces)
        mesh.add_face(v[f[0]], v[f[1]], v[f[2]]);
    return mesh;
}

// Two triangles on either side of the edge from (0,0,0) to (3,0,0).
inline Mesh Diamond()
{
    return MakeMesh({{0, 0, 0}, {3, 0, 0}, {1.5, 2, 0}, {1.5, -2, 0}}, {{0, 1, 2}, {0, 3, 1}});
}

// The edge between vertices 0 and 1.
inline OpenMesh::EdgeHandle EdgeBetween(const Mesh& mesh, int a, int b)
{
    for (auto h : mesh.halfedges())
        if (mesh.from_vertex_handle(h).idx() == a && mesh.to_vertex_handle(h).idx() == b)
            return mesh.edge_handle(h);
    return OpenMesh::EdgeHandle();
}

// A flat grid of n x n unit squares, each split into two triangles.
inline Mesh Grid(int n)
{
    std::vector<Mesh::Point> points;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            points.push_back({double(i), double(j), 0});
    std::vector<std::array<int, 3>> faces;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i;
            faces.push_back({a, a + 1, a + n + 2});
            faces.push_back({a, a + n + 2, a + n + 1});
        }
    return MakeMesh(points, faces);
}

} // namespace geodesicfixtures
