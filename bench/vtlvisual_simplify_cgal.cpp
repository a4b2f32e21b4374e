#include "vtlvisual_simplify_cgal.h"

#include "CgalSurfaceMesh.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_simplification/Policies/Edge_collapse/Count_stop_predicate.h>
#include <CGAL/Surface_mesh_simplification/edge_collapse.h>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

} // namespace

struct CgalEdgeCollapse::Impl
{
    SurfaceMesh original;
    SurfaceMesh work;
};

CgalEdgeCollapse::CgalEdgeCollapse(const std::vector<Point>& points,
                                   const std::vector<std::array<std::uint32_t, 3>>& triangles)
    : impl(std::make_unique<Impl>())
{
    FillSurfaceMesh(impl->original, points, triangles);
}

CgalEdgeCollapse::~CgalEdgeCollapse() = default;

void CgalEdgeCollapse::PrepareCopy() { impl->work = impl->original; }

std::size_t CgalEdgeCollapse::SimplifyTo(std::size_t triangles)
{
    namespace SMS = CGAL::Surface_mesh_simplification;
    // A closed triangle mesh has 3/2 edges per face; the predicate stops
    // below its edge count, so one more keeps the face count at the target.
    SMS::Count_stop_predicate<SurfaceMesh> stop(triangles * 3 / 2 + 1);
    SMS::edge_collapse(impl->work, stop);
    return impl->work.number_of_faces();
}
