/*
 * Answers nearest-point queries on a triangle mesh by copying the indexed triangles into an array
 * of its own, building a CGAL AABB tree over them once and searching that tree for each query.
 */
#include "vtlcam_distance_cgal.h"

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>

namespace {

using Kernel = CGAL::Simple_cartesian<double>;
using Triangle = Kernel::Triangle_3;
using Iterator = std::vector<Triangle>::const_iterator;
using Primitive = CGAL::AABB_triangle_primitive<Kernel, Iterator>;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<Kernel, Primitive>>;

Kernel::Point_3 ToCgal(const CgalDistance::Point& p)
{
    return {p[0], p[1], p[2]};
}

CgalDistance::Point FromCgal(const Kernel::Point_3& p)
{
    return {p.x(), p.y(), p.z()};
}

} // namespace

struct CgalDistance::Impl
{
    // The tree's primitives hold iterators into this vector, so it is declared first, to be
    // destroyed last, and must not change once the tree is built.
    std::vector<Triangle> triangles;
    Tree tree;
};

CgalDistance::CgalDistance(const std::vector<Point>& points,
                           const std::vector<std::array<std::uint32_t, 3>>& triangles)
    : impl(std::make_unique<Impl>())
{
    impl->triangles.reserve(triangles.size());
    for (const auto& t : triangles)
        impl->triangles.emplace_back(ToCgal(points[t[0]]), ToCgal(points[t[1]]), ToCgal(points[t[2]]));
    impl->tree.rebuild(impl->triangles.cbegin(), impl->triangles.cend());
    impl->tree.build();
    impl->tree.accelerate_distance_queries();
    // Whatever the tree still builds lazily is built by the first query.
    if (!impl->triangles.empty())
        impl->tree.closest_point(impl->triangles.front().vertex(0));
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
CgalDistance::~CgalDistance() = default;

// Needs at least one triangle, since an empty tree has no closest point.
CgalDistance::Point CgalDistance::Closest(const Point& query) const
{
    return FromCgal(impl->tree.closest_point(ToCgal(query)));
}

// The hint is the first candidate and only a nearer triangle replaces it: with the mesh 2 away, an
// off-surface hint 1 away would itself be returned.
CgalDistance::Point CgalDistance::Closest(const Point& query, const Point& hint) const
{
    return FromCgal(impl->tree.closest_point(ToCgal(query), ToCgal(hint)));
}
