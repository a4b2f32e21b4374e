/*
 * Answers whether two triangle meshes really meet, and whether a mesh is convex or flat. A
 * MeshShape keeps its points and triangles in metres beside a tree built by the separately loaded
 * FCL module. Overlap first asks that module for crossing triangles and only then tests whether
 * one closed mesh holds the other. IsConvex and IsFlat work on the raw vertex lists, with
 * tolerances that grow with the mesh's size.
 */
#include "collision/backend/mujoco/MeshShape.h"

#include "collision/backend/mujoco/FclMesh.h"
#include "common/ModuleBeside.h"

#include <Eigen/Geometry>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace vtl::collision {

namespace fcl_mesh {

const Functions& Get()
{
    // A failed load is tried again on the next call.
    return common::ModuleTableBeside<Functions>(reinterpret_cast<const void*>(&Get), "libvtlcol_fcl.so",
                                                "vtlcol_fcl_functions", "Meshes cannot be checked for collisions");
}

} // namespace fcl_mesh

// A function pointer deleter has no default, so the tree starts with one that does nothing until
// the constructor sets the module's release.
struct MeshShape::Private {
    using Triangle = std::array<std::uint32_t, 3>;
    // The tree of the FCL module.
    std::unique_ptr<void, void (*)(void*)> model{nullptr, [](void*) {}};
    // Metres, in the mesh's own frame; the tree is built from these same points.
    std::vector<Eigen::Vector3d> points;
    std::vector<Triangle> triangles;
    // Every edge shared by exactly two triangles: inside and outside exist.
    bool closed = false;
    // Bounding box of the points, the quick way out in meshContains.
    Eigen::Vector3d lo = Eigen::Vector3d::Zero(), hi = Eigen::Vector3d::Zero();
};

namespace {

Eigen::Vector3d vertexAt(const std::vector<float>& v, std::size_t i)
{
    return {v[3 * i], v[3 * i + 1], v[3 * i + 2]};
}

// Longest side of the bounding box, in the unit of the vertices, as the scale for tolerances. A
// box of 200 x 50 x 10 gives 200, hence 0.002 in IsConvex and 0.0002 in IsFlat.
double meshLargestExtent(const std::vector<float>& v)
{
    if (v.size() < 3)
        return 0;
    Eigen::Vector3d lo = vertexAt(v, 0), hi = lo;
    for (std::size_t i = 1; i < v.size() / 3; ++i) {
        lo = lo.cwiseMin(vertexAt(v, i));
        hi = hi.cwiseMax(vertexAt(v, i));
    }
    return (hi - lo).maxCoeff();
}

// Edges are compared by vertex index, so a seam with doubled vertices counts as open. A
// tetrahedron visits 12 edge sides, finds 6 edges twice each and is closed; an empty list is not.
bool isClosed(const std::vector<MeshShape::Private::Triangle>& triangles)
{
    std::map<std::pair<std::size_t, std::size_t>, int> edges;
    for (const auto& t : triangles)
        for (int k = 0; k < 3; ++k) {
            std::size_t a = t[k], b = t[(k + 1) % 3];
            // Neighbours usually walk their common edge in opposite directions; sorting the ends
            // gives both the same key.
            if (a > b)
                std::swap(a, b);
            ++edges[{a, b}];
        }
    return !edges.empty() && std::all_of(edges.begin(), edges.end(), [](const auto& e) { return e.second == 2; });
}

// Places points just as the FCL module does, so both halves of Overlap see the same poses.
Eigen::Isometry3d poseTransform(const double pos[3], const double quat[4])
{
    Eigen::Isometry3d t = Eigen::Isometry3d::Identity();
    t.linear() = Eigen::Quaterniond(quat[0], quat[1], quat[2], quat[3]).normalized().toRotationMatrix();
    t.translation() = Eigen::Vector3d(pos[0], pos[1], pos[2]);
    return t;
}

// Parity of the crossings of a ray from p with the mesh (in its own frame).
// The direction is skewed so that it rarely meets an edge or a vertex.
bool inside(const MeshShape::Private& mesh, const Eigen::Vector3d& p)
{
    const Eigen::Vector3d dir = Eigen::Vector3d(1.0, 0.000137, 0.000291).normalized();
    int crossings = 0;
    for (const auto& t : mesh.triangles) {
        const Eigen::Vector3d& a = mesh.points[t[0]];
        const Eigen::Vector3d e1 = mesh.points[t[1]] - a;
        const Eigen::Vector3d e2 = mesh.points[t[2]] - a;
        const Eigen::Vector3d h = dir.cross(e2);
        const double det = e1.dot(h);
        // The ray runs parallel to the triangle, or the triangle has no area; dividing by det
        // would give meaningless numbers.
        if (std::abs(det) < 1e-18)
            continue;
        const double f = 1.0 / det;
        const Eigen::Vector3d s = p - a;
        // u and v are the hit's coordinates along the two edges; the hit is in the triangle when
        // both are at least 0 and their sum is at most 1.
        const double u = f * s.dot(h);
        if (u < 0.0 || u > 1.0)
            continue;
        const Eigen::Vector3d q = s.cross(e1);
        const double v = f * dir.dot(q);
        if (v < 0.0 || u + v > 1.0)
            continue;
        // Only hits ahead of p count, otherwise the whole line would be tested instead of a ray.
        if (f * e2.dot(q) > 0.0)
            ++crossings;
    }
    // From within a cube the ray leaves once, giving 1; from outside it goes in and out, giving 2,
    // or misses with 0.
    return crossings % 2 == 1;
}

// Whether the mesh a, placed by ta, lies inside the closed mesh b at tb. No
// triangles cross, so one vertex tells, once all of them are in b's box.
bool meshContains(const MeshShape::Private& b, const Eigen::Isometry3d& tb, const MeshShape::Private& a,
                  const Eigen::Isometry3d& ta)
{
    if (!b.closed || a.points.empty())
        return false;
    // Moving a's points into b's frame lets b's box and triangles be used unchanged.
    const Eigen::Isometry3d aInB = tb.inverse() * ta;
    for (const auto& p : a.points) {
        const Eigen::Vector3d q = aInB * p;
        if ((q.array() < b.lo.array()).any() || (q.array() > b.hi.array()).any())
            return false;
    }
    return inside(b, aInB * a.points.front());
}

} // namespace

// Indices must lie within the vertices, because inside reads points by them unchecked; prepareMesh
// tests this beforehand. Throws when the FCL module cannot be loaded.
MeshShape::MeshShape(const std::vector<float>& vertices, const std::vector<std::uint32_t>& faces)
    : d(std::make_unique<Private>())
{
    d->points.reserve(vertices.size() / 3);
    for (std::size_t i = 0; i < vertices.size() / 3; ++i)
        d->points.push_back(vertexAt(vertices, i) * 0.001);
    d->triangles.reserve(faces.size() / 3);
    // An incomplete last triple is dropped.
    for (std::size_t i = 0; i + 2 < faces.size(); i += 3)
        d->triangles.push_back({faces[i], faces[i + 1], faces[i + 2]});
    d->closed = isClosed(d->triangles);
    if (!d->points.empty()) {
        d->lo = d->hi = d->points.front();
        for (const auto& p : d->points) {
            d->lo = d->lo.cwiseMin(p);
            d->hi = d->hi.cwiseMax(p);
        }
    }
    const fcl_mesh::Functions& fcl = fcl_mesh::Get();
    // Both lists hold their triples without gaps, so the first element's address serves as a flat
    // array.
    d->model = {fcl.build(d->points.empty() ? nullptr : d->points.front().data(), d->points.size(),
                          d->triangles.empty() ? nullptr : d->triangles.front().data(), d->triangles.size()),
                fcl.release};
}

MeshShape::~MeshShape() = default;

bool MeshShape::Overlap(const MeshShape& a, const double posA[3], const double quatA[4], const MeshShape& b,
                        const double posB[3], const double quatB[4])
{
    // The tree only sees surfaces, so a miss here does not yet mean the solids are apart.
    if (fcl_mesh::Get().cross(a.d->model.get(), posA, quatA, b.d->model.get(), posB, quatB))
        return true;
    const Eigen::Isometry3d ta = poseTransform(posA, quatA);
    const Eigen::Isometry3d tb = poseTransform(posB, quatB);
    // No triangles cross: one solid may still hold the other whole.
    return meshContains(*b.d, tb, *a.d, ta) || meshContains(*a.d, ta, *b.d, tb);
}

// A flat mesh passes too, since no vertex leaves its plane; prepareMesh therefore asks IsFlat
// first. The cost is triangles times vertices, cut short at the first plane with vertices on both
// sides.
bool IsConvex(const std::vector<float>& vertices, const std::vector<std::uint32_t>& faces)
{
    const std::size_t count = vertices.size() / 3;
    const double tolerance = meshLargestExtent(vertices) * 1e-5;
    for (std::size_t i = 0; i + 2 < faces.size(); i += 3) {
        if (faces[i] >= count || faces[i + 1] >= count || faces[i + 2] >= count)
            return false;
        const Eigen::Vector3d a = vertexAt(vertices, faces[i]);
        Eigen::Vector3d n = (vertexAt(vertices, faces[i + 1]) - a).cross(vertexAt(vertices, faces[i + 2]) - a);
        const double length = n.norm();
        // A triangle without area has no plane to test against.
        if (length == 0)
            continue;
        n /= length;
        // Winding may be either way: all vertices must be on one side.
        bool above = false, below = false;
        for (std::size_t v = 0; v < count; ++v) {
            const double s = n.dot(vertexAt(vertices, v) - a);
            above |= s > tolerance;
            below |= s < -tolerance;
            if (above && below)
                return false;
        }
    }
    return true;
}

bool IsFlat(const std::vector<float>& vertices)
{
    const std::size_t count = vertices.size() / 3;
    if (count < 4)
        return true;
    const double tolerance = meshLargestExtent(vertices) * 1e-6;
    // All vertices coincide.
    if (tolerance == 0)
        return true;
    // The vertex farthest from the first, then the one farthest from that
    // line, give the widest plane through the first vertex.
    const Eigen::Vector3d a = vertexAt(vertices, 0);
    std::size_t far = 0;
    for (std::size_t i = 1; i < count; ++i)
        if ((vertexAt(vertices, i) - a).squaredNorm() > (vertexAt(vertices, far) - a).squaredNorm())
            far = i;
    const Eigen::Vector3d axis = (vertexAt(vertices, far) - a).normalized();
    std::size_t side = 0;
    double best = 0;
    for (std::size_t i = 1; i < count; ++i) {
        // The axis has length 1, so the cross product's length is the distance from the line.
        const double off = (vertexAt(vertices, i) - a).cross(axis).norm();
        if (off > best) {
            best = off;
            side = i;
        }
    }
    // All vertices lie on one line, which leaves no plane to measure from.
    if (best <= tolerance)
        return true;
    const Eigen::Vector3d normal = axis.cross(vertexAt(vertices, side) - a).normalized();
    for (std::size_t i = 1; i < count; ++i)
        if (std::abs(normal.dot(vertexAt(vertices, i) - a)) > tolerance)
            return false;
    return true;
}

} // namespace vtl::collision
