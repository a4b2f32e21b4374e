/*
 * Counts the boundary cycles and boundary points that remain once a triangle soup's matching
 * borders are joined.
 */
#include "vtlcam_boundary_cgal.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/border.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/stitch_borders.h>
#include <CGAL/Surface_mesh.h>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

} // namespace

std::size_t CgalStitchedBoundary(const std::vector<std::array<double, 3>>& points,
                                 const std::vector<std::array<std::size_t, 3>>& triangles, std::size_t& cyclePoints)
{
    std::vector<Kernel::Point_3> cgalPoints;
    cgalPoints.reserve(points.size());
    for (const auto& p : points)
        cgalPoints.emplace_back(p[0], p[1], p[2]);
    SurfaceMesh mesh;
    // Points are not merged here, so patches with their own copies of seam points stay separate,
    // each with a full border, until the stitching joins edges whose end points coincide exactly.
    // Two triangles with six points of their own along a common edge end as one cycle of four
    // points.
    PMP::polygon_soup_to_polygon_mesh(cgalPoints, triangles, mesh);
    PMP::stitch_borders(mesh);
    std::vector<SurfaceMesh::Halfedge_index> cycles;
    // Yields one border halfedge per cycle; walking around its missing face follows the whole
    // border.
    PMP::extract_boundary_cycles(mesh, std::back_inserter(cycles));
    // The cycles as point lists, as the kernel hands them out.
    std::vector<std::vector<Kernel::Point_3>> polylines;
    for (const auto start : cycles) {
        std::vector<Kernel::Point_3> line;
        for (const auto h : CGAL::halfedges_around_face(start, mesh))
            line.push_back(mesh.point(mesh.target(h)));
        // One point per halfedge, the first not repeated at the end. The sum is added to the
        // caller's value, which therefore has to start at zero.
        cyclePoints += line.size();
        polylines.push_back(std::move(line));
    }
    return polylines.size();
}
