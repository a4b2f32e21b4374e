#include "vtlcam_remesh_cgal.h"

#include "CgalSurfaceMesh.h"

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
    FillSurfaceMesh(impl->original, points, triangles);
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
