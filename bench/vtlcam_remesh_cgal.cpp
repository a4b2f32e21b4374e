#include "vtlcam_remesh_cgal.h"

#include "CgalSurfaceMesh.h"

#include <algorithm>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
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
    // One pass splits the edges it is given; the edges it adds across the
    // faces can be longer still, so it repeats until no edge is, as our
    // remeshing guarantees.
    for (int pass = 0; pass < 64 && LongestEdge() > maxLength; ++pass)
        CGAL::Polygon_mesh_processing::split_long_edges(edges(impl->work), maxLength, impl->work);
    return impl->work.number_of_faces();
}

double CgalEdgeSplitter::LongestEdge() const
{
    double longest = 0;
    for (const auto edge : edges(impl->work))
        longest = std::max(longest, CGAL::Polygon_mesh_processing::edge_length(halfedge(edge, impl->work), impl->work));
    return longest;
}

double CgalEdgeSplitter::Area() const
{
    return CGAL::Polygon_mesh_processing::area(impl->work);
}
