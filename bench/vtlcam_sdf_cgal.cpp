/*
 * Copies indexed triangles into a CGAL surface mesh and answers signed distances to it from one
 * AABB tree. The constructor fills the mesh, then builds the tree over its faces, then the side
 * test over the tree. A query takes its magnitude from the tree and its sign from the side test.
 */
#include "vtlcam_sdf_cgal.h"

#include <CGAL/AABB_face_graph_triangle_primitive.h>
#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Side_of_triangle_mesh.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/helpers.h>

#include <cmath>
#include <optional>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point3 = Kernel::Point_3;
using SurfaceMesh = CGAL::Surface_mesh<Point3>;
using Side = CGAL::Side_of_triangle_mesh<SurfaceMesh, Kernel>;
// The side test's own tree type, so one tree serves both questions.
using Tree = Side::AABB_tree;

} // namespace

struct CgalSignedDistance::Impl
{
    // Order matters: the tree refers to the mesh and the side test to the tree, so reverse
    // destruction removes each user before what it uses.
    SurfaceMesh mesh;
    std::optional<Tree> tree;
    std::optional<Side> side;
};

CgalSignedDistance::CgalSignedDistance(const std::vector<Point>& points,
                                       const std::vector<std::array<std::uint32_t, 3>>& triangles)
    : impl(std::make_unique<Impl>())
{
    std::vector<SurfaceMesh::Vertex_index> vertices;
    vertices.reserve(points.size());
    for (const auto& p : points)
        vertices.push_back(impl->mesh.add_vertex(Point3(p[0], p[1], p[2])));
    // Indices are not checked here; each must be below points.size().
    for (const auto& t : triangles)
        impl->mesh.add_face(vertices[t[0]], vertices[t[1]], vertices[t[2]]);
    impl->tree.emplace(faces(impl->mesh).first, faces(impl->mesh).second, impl->mesh,
                       get(CGAL::vertex_point, impl->mesh));
    impl->tree->build();
    impl->tree->accelerate_distance_queries();
    impl->side.emplace(*impl->tree);
    // Whatever the tree still builds lazily is built by the first query.
    if (!points.empty())
        SignedDistance(points.front());
}

CgalSignedDistance::~CgalSignedDistance() = default;

bool CgalSignedDistance::IsClosed() const
{
    return CGAL::is_closed(impl->mesh);
}

double CgalSignedDistance::SignedDistance(const Point& query) const
{
    const Point3 q(query[0], query[1], query[2]);
    // The tree gives a squared distance: 9 becomes 3, or -3 inside. A point on the surface is not
    // on the bounded side and keeps 0.
    const double d = std::sqrt(CGAL::to_double(impl->tree->squared_distance(q)));
    return (*impl->side)(q) == CGAL::ON_BOUNDED_SIDE ? -d : d;
}
