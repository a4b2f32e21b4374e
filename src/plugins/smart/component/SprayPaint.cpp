/*
 * Decides which vertices of a mesh a spray cone reaches and colours them. Points and normals are
 * brought into world space and tested against a cone placed once per pass. PaintStep works on the
 * triangles a query offers, usually narrowed through VisitTrianglesInBox, while PaintEveryVertex
 * tests each vertex without a box. Both return the number of vertices whose colour changed.
 */
#include "plugins/smart/component/SprayPaint.h"

#include "selection/Sensitive.h"

#include "rob/Dir.h"
#include "rob/Rotation.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace plugin::smart {

namespace {

using Vec3F = vtl::rob::Vec3Template<float>;

// The cone test with the cone's frame and axis taken once per pass.
struct PlacedCone {
    // The cone opens along the pose's local z axis, with the nozzle at its origin. The cone is
    // held by reference and must outlive this object.
    PlacedCone(const SprayCone& cone, const PoseF& pose)
        : cone(cone), origin(pose.pos), axis(pose.rotation() * Vec3F(0, 0, 1))
    {
    }
    // Needs a range above 0, because the radius divides by it; callers check that first. With
    // radii 5 and 25 over a range of 50, the radius at 25 along the axis is 5 + 20 * 25 / 50 = 15,
    // so a point 14 off the axis is inside and one at 15 is not.
    bool contains(const PosF& p) const
    {
        const Vec3F d = p - origin;
        const double along = d.dot(axis);
        if (along < 0 || along > cone.range)
            return false;
        // Rounding can bring the difference just below zero for a point on the axis.
        const double radial2 = std::max(0.0, double(d.dot(d)) - along * along);
        const double radius = cone.nozzleRadius + (cone.endRadius - cone.nozzleRadius) * along / cone.range;
        return radial2 < radius * radius;
    }
    const SprayCone& cone;
    PosF origin;
    Vec3F axis;
};

// An exact match, alpha included, keeps a vertex shared by several triangles from being counted
// twice.
bool samePaint(const vtl::visual::Color& a, const vtl::visual::Color& b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

} // namespace

bool SprayCone::contains(const PoseF& conePose, const PosF& point) const
{
    return range > 0 && PlacedCone(*this, conePose).contains(point);
}

vtl::visual::Box SprayCone::worldBox(const PoseF& conePose) const
{
    // The wider end sets the sides, whichever end it is, so the box encloses the whole cone.
    const float r = float(std::max(nozzleRadius, endRadius));
    return vtl::visual::Box(-r, -r, 0, r, r, float(range)).transformed(conePose);
}

// The box comes in the frame the set is placed in and is moved into the set's own. The cast relies
// on the tree holding nothing but indexed triangles.
void VisitTrianglesInBox(const vtl::selection::SensitiveTriangleSet& set, const vtl::visual::Box& box,
                         const std::function<void(std::uint32_t)>& visit)
{
    std::vector<vtl::selection::BVHPrimitive*> hits;
    set.tree.boxQuery(box.transformed(set.inversePose), hits);
    for (const vtl::selection::BVHPrimitive* hit : hits)
        visit(static_cast<const vtl::selection::SensitiveIndexedTriangle*>(hit)->triangleIndex);
}

std::size_t PaintStep(vtl::visual::PaintMesh& mesh, const vtl::visual::Color& paint, const PoseF& paintPose, const PoseF& conePose,
                      const SprayCone& cone, const vtl::visual::Box& coneBox, const TriangleQuery& candidates,
                      std::mutex& writes)
{
    if (cone.range <= 0 || !coneBox.isValid() || !mesh.hasNormal())
        return 0;
    const PlacedCone placed(cone, conePose);
    const auto rotation = paintPose.rotation();
    const Vec3F shift = paintPose.pos.toVec3();
    const std::size_t triangles = mesh.getTriangleCount();
    std::size_t painted = 0;
    candidates([&](std::uint32_t t) {
        // The indices come from the caller's query, so one beyond this mesh is dropped before
        // getIndex uses it.
        if (t >= triangles)
            return;
        for (unsigned k = 0; k < 3; ++k) {
            // Triangle 2 owns index entries 6, 7 and 8.
            const std::uint32_t v = mesh.getIndex(3 * t + k);
            const PosF p = rotation * mesh.getVertex(v) + shift;
            if (!coneBox.isPointInside(p.x, p.y, p.z))
                return;
            const auto& n = mesh.getNormal(v);
            // A positive product means the surface looks away from the nozzle; an edge-on one, at
            // 0, still takes paint. Normals are rotated but not shifted.
            if ((rotation * Vec3F(n[0], n[1], n[2])).dot(placed.axis) > 0)
                return;
            if (!placed.contains(p))
                continue;
            // The count is raised under the lock too, so it stays right if the query calls back
            // from several threads.
            const std::lock_guard lock(writes);
            if (!samePaint(mesh.color(v), paint)) {
                mesh.setColor(v, paint);
                ++painted;
            }
        }
    });
    return painted;
}

std::size_t PaintEveryVertex(vtl::visual::PaintMesh& mesh, const vtl::visual::Color& paint, const PoseF& paintPose, const PoseF& conePose,
                             const SprayCone& cone)
{
    if (cone.range <= 0 || !mesh.hasNormal())
        return 0;
    const PlacedCone placed(cone, conePose);
    const auto rotation = paintPose.rotation();
    const Vec3F shift = paintPose.pos.toVec3();
    std::size_t painted = 0;
    // Goes over vertices, not triangles, so each is tested once and no lock is taken.
    for (unsigned v = 0; v < mesh.getVertexCount(); ++v) {
        const PosF p = rotation * mesh.getVertex(v) + shift;
        const auto& n = mesh.getNormal(v);
        if ((rotation * Vec3F(n[0], n[1], n[2])).dot(placed.axis) > 0 || !placed.contains(p))
            continue;
        if (!samePaint(mesh.color(v), paint)) {
            mesh.setColor(v, paint);
            ++painted;
        }
    }
    return painted;
}

} // namespace plugin::smart
