/*
 * Copies an indexed triangle list into a surface mesh, builds one slicer over it, and answers
 * every horizontal cut from that slicer.
 */
#include "vtlcam_mesh_cgal.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_slicer.h>
#include <CGAL/Surface_mesh.h>

#include <list>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
using Slicer = CGAL::Polygon_mesh_slicer<SurfaceMesh, Kernel>;

} // namespace

struct CgalSlicer::Impl
{
    SurfaceMesh mesh;
    // Refers to mesh rather than copying it, so mesh is declared first and destroyed last.
    std::unique_ptr<Slicer> slicer;
};

CgalSlicer::CgalSlicer(const std::vector<Point>& points, const std::vector<std::array<std::uint32_t, 3>>& triangles)
    : impl(std::make_unique<Impl>())
{
    std::vector<SurfaceMesh::Vertex_index> vertices;
    vertices.reserve(points.size());
    for (const auto& p : points)
        vertices.push_back(impl->mesh.add_vertex(Kernel::Point_3(p[0], p[1], p[2])));
    for (const auto& t : triangles)
        impl->mesh.add_face(vertices[t[0]], vertices[t[1]], vertices[t[2]]);
    // Built after the last face, since its search tree covers the faces present now.
    impl->slicer = std::make_unique<Slicer>(impl->mesh);
}

// Defined here because deleting Impl needs its complete type.
CgalSlicer::~CgalSlicer() = default;

std::size_t CgalSlicer::SliceZ(double height, std::size_t& points) const
{
    std::list<std::vector<Kernel::Point_3>> polylines;
    (*impl->slicer)(Kernel::Plane_3(0, 0, 1, -height), std::back_inserter(polylines));
    // Never resets the caller's total; a closed polyline repeats its first point, so a triangular
    // section adds 4.
    for (const auto& line : polylines)
        points += line.size();
    return polylines.size();
}
