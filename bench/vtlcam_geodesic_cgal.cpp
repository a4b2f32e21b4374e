/*
 * Copies a triangle soup with shared indices into a CGAL surface mesh once, then answers each
 * distance query from a sequence tree built for that query alone, so queries share only the
 * unchanged mesh.
 */
#include "vtlcam_geodesic_cgal.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_shortest_path.h>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
using Traits = CGAL::Surface_mesh_shortest_path_traits<Kernel, SurfaceMesh>;
using ShortestPath = CGAL::Surface_mesh_shortest_path<Traits>;

} // namespace

struct CgalGeodesic::Impl
{
    SurfaceMesh mesh;
};

CgalGeodesic::CgalGeodesic(const std::vector<Point>& points,
                           const std::vector<std::array<std::uint32_t, 3>>& triangles)
    : impl(std::make_unique<Impl>())
{
    // Three half-edges per triangle, two per edge: 81,920 closed triangles give 122,880 edges,
    // plus 16. An open mesh has more (a 200 x 200 grid has 120,400 against 120,016 reserved), and
    // storage then grows.
    impl->mesh.reserve(SurfaceMesh::size_type(points.size()), SurfaceMesh::size_type(3 * triangles.size() / 2 + 16),
                       SurfaceMesh::size_type(triangles.size()));
    // Added in input order, so that vertex i is points[i]; the faces, the source index and the
    // order of the results rely on it.
    for (const auto& p : points)
        impl->mesh.add_vertex(Kernel::Point_3(p[0], p[1], p[2]));
    for (const auto& t : triangles)
        impl->mesh.add_face(SurfaceMesh::Vertex_index(t[0]), SurfaceMesh::Vertex_index(t[1]),
                            SurfaceMesh::Vertex_index(t[2]));
}

// Defined here, where Impl is complete, as unique_ptr needs to delete it.
CgalGeodesic::~CgalGeodesic() = default;

std::vector<double> CgalGeodesic::Distances(std::uint32_t source) const
{
    ShortestPath paths(impl->mesh);
    paths.add_source_point(SurfaceMesh::Vertex_index(source));
    paths.build_sequence_tree();
    std::vector<double> distances;
    distances.reserve(impl->mesh.number_of_vertices());
    // Nothing is ever removed from the mesh, so this visits indices 0, 1, 2 and so on, and
    // distances[i] belongs to points[i].
    for (auto v : impl->mesh.vertices())
        distances.push_back(paths.shortest_distance_to_source_points(v).first);
    return distances;
}
