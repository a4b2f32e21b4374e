#include "vtlcam_remesh_cgal.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/remesh.h>
#include <CGAL/Surface_mesh.h>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

} // namespace

struct CgalEdgeSplitter::Impl
{
    SurfaceMesh original;
    SurfaceMesh work;
};

CgalEdgeSplitter::CgalEdgeSplitter(const std::vector<Point>& points,
                                   const std::vector<std::array<std::uint32_t, 3>>& triangles)
    : impl(std::make_unique<Impl>())
{
    std::vector<SurfaceMesh::Vertex_index> vertices;
    vertices.reserve(points.size());
    for (const auto& p : points)
        vertices.push_back(impl->original.add_vertex(Kernel::Point_3(p[0], p[1], p[2])));
    for (const auto& t : triangles)
        impl->original.add_face(vertices[t[0]], vertices[t[1]], vertices[t[2]]);
}

CgalEdgeSplitter::~CgalEdgeSplitter() = default;

void CgalEdgeSplitter::PrepareCopy()
{
    impl->work = impl->original;
}

std::size_t CgalEdgeSplitter::SplitLongEdges(double maxLength)
{
    CGAL::Polygon_mesh_processing::split_long_edges(edges(impl->work), maxLength, impl->work);
    return impl->work.number_of_faces();
}
