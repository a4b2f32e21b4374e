#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Fills a CGAL surface mesh from the point and triangle arrays the
// benchmarks share with their own side.
template <typename SurfaceMesh>
void FillSurfaceMesh(SurfaceMesh& mesh, const std::vector<std::array<double, 3>>& points,
                     const std::vector<std::array<std::uint32_t, 3>>& triangles)
{
    using Point = typename SurfaceMesh::Point;
    std::vector<typename SurfaceMesh::Vertex_index> vertices;
    vertices.reserve(points.size());
    for (const auto& p : points)
        vertices.push_back(mesh.add_vertex(Point(p[0], p[1], p[2])));
    for (const auto& t : triangles)
        mesh.add_face(vertices[t[0]], vertices[t[1]], vertices[t[2]]);
}
