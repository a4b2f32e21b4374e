/*
 * Holds one CGAL surface mesh behind a pointer, filled once by the constructor, and runs the heat
 * method on it for each set of sources. A query borrows a vertex property of that shared mesh for
 * its result, so calls on one object must not overlap.
 */
#include "vtlcam_offsetcuts_cgal.h"

#include "CgalSurfaceMesh.h"

#include <CGAL/Heat_method_3/Surface_mesh_geodesic_distances_3.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>

namespace {
using Kernel = CGAL::Simple_cartesian<double>;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
using VertexIndex = SurfaceMesh::Vertex_index;
} // namespace

struct CgalHeatDistances::Impl
{
    SurfaceMesh mesh;
};

CgalHeatDistances::CgalHeatDistances(const std::vector<Point>& points,
                                     const std::vector<std::array<std::uint32_t, 3>>& triangles)
    : impl(std::make_unique<Impl>())
{
    FillSurfaceMesh(impl->mesh, points, triangles);
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
CgalHeatDistances::~CgalHeatDistances() = default;

std::vector<double> CgalHeatDistances::Distances(const std::vector<std::uint32_t>& sources) const
{
    auto distance = impl->mesh.add_property_map<VertexIndex, double>("v:heat_distance", 0).first;
    std::vector<VertexIndex> seeds;
    for (std::uint32_t s : sources)
        seeds.push_back(VertexIndex(s));
    CGAL::Heat_method_3::estimate_geodesic_distances(impl->mesh, distance, seeds);
    std::vector<double> out;
    out.reserve(impl->mesh.number_of_vertices());
    for (VertexIndex v : impl->mesh.vertices())
        out.push_back(distance[v]);
    // Without this the next call would get the old property back under the same name.
    impl->mesh.remove_property_map(distance);
    return out;
}
