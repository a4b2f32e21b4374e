/*
 * Selects what lies inside a screen rectangle. The constructor turns the rectangle's corner rays
 * into four outward-facing planes, and a box or point is outside as soon as one plane has it on
 * its positive side. BVH::volumeQuery uses the box test to prune the tree and gather candidate
 * primitives, while selectPoints tests each point of a cloud in parallel. The volume is not
 * changed by these queries, so the worker threads share it without locks.
 */
#include "selection/PlaneBoundedVolume.h"

#include "selection/BVH.h"
#include "selection/CameraSnapshot.h"
#include "selection/ParallelFor.h"
#include "selection/SelectableObject.h"

#include "visual/Visuals.h"

#include <cassert>
#include <cmath>
#include <stdexcept>

namespace vtl::selection {

// The right-hand rule sets the positive side: (0,0,0), (1,0,0), (0,1,0) give +z, and swapping the
// last two gives -z. Collinear points leave a zero normal, and finite points and boxes then count
// as Both.
Plane::Plane(const rob::Posf& p0, const rob::Posf& p1, const rob::Posf& p2)
{
    normal = (p1 - p0).cross(p2 - p0);
    const float length = normal.length();
    if (length > 0)
        normal = normal * (1 / length);
    d = -normal.dot(p0.toVec3());
}

// Compares the centre's distance with the box's half extent along the normal, which avoids testing
// eight corners. For normal (1,0,0), d = -5 and x from 0 to 4, the distance is -3 and the reach 2,
// so the box is Negative. An invalid or infinite box throws, and the exception passes through
// intersects and volumeQuery.
Plane::Side Plane::side(const visual::Box& box) const
{
    if (!box.isValid() || !std::isfinite(box.min.x) || !std::isfinite(box.max.x) || !std::isfinite(box.min.y)
        || !std::isfinite(box.max.y) || !std::isfinite(box.min.z) || !std::isfinite(box.max.z))
        throw std::logic_error("bb.isFinite()");
    const rob::Vec3f centre((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2);
    const rob::Vec3f half((box.max.x - box.min.x) / 2, (box.max.y - box.min.y) / 2, (box.max.z - box.min.z) / 2);
    const float distance = normal.dot(centre) + d;
    const float reach = std::abs(normal.x * half.x) + std::abs(normal.y * half.y) + std::abs(normal.z * half.z);
    if (distance < -reach)
        return Side::Negative;
    if (distance > reach)
        return Side::Positive;
    return Side::Both;
}

// A NaN distance fails both comparisons and comes out as Both, which contains accepts; this is why
// selectPoints checks that a point is finite first.
Plane::Side Plane::side(const rob::Posf& p) const
{
    const float distance = normal.x * p.x + normal.y * p.y + normal.z * p.z + d;
    if (distance < 0)
        return Side::Negative;
    if (distance > 0)
        return Side::Positive;
    return Side::Both;
}

PlaneBoundedVolume::PlaneBoundedVolume(const CameraSnapshot& camera, float x0, float y0, float x1, float y1)
{
    // The corners must be in order before the walls are built, because a mirrored rectangle would
    // turn normals inwards.
    if (x1 < x0)
        std::swap(x0, x1);
    if (y1 < y0)
        std::swap(y0, y1);
    struct Corner
    {
        rob::Posf o, f;
    };
    auto corner = [&camera](float x, float y) {
        const visual::Ray ray = camera.viewportRay(x, y);
        return Corner{ray.origin, ray.origin + rob::Vec3f(ray.direction) * 100};
    };
    const Corner a = corner(x0, y0), b = corner(x1, y0), c = corner(x0, y1), e = corner(x1, y1);
    planes.reserve(4);
    // Each wall through one corner's origin and the far points of both of its
    // corners: the two origins lie a fraction of a unit apart on the near
    // plane, too close to give the wall's direction.
    planes.emplace_back(a.o, b.f, a.f); // top
    // Every wall lists its points in the same turning direction, which points all four normals
    // outwards. Exchanging the last two arguments of one would reverse that wall.
    planes.emplace_back(c.o, a.f, c.f); // left
    planes.emplace_back(e.o, c.f, e.f); // bottom
    planes.emplace_back(b.o, e.f, b.f); // right
}

// Outside is certain, but Partial is not a promise of overlap: a box near a corner of the volume
// can straddle two walls without touching the inside.
PlaneBoundedVolume::Intersection PlaneBoundedVolume::intersects(const visual::Box& box) const
{
    std::size_t negative = 0;
    for (const Plane& plane : planes) {
        const Plane::Side s = plane.side(box);
        if (s == Plane::Side::Positive)
            return Intersection::Outside;
        negative += s == Plane::Side::Negative;
    }
    return negative == planes.size() ? Intersection::Inside : Intersection::Partial;
}

bool PlaneBoundedVolume::contains(const rob::Posf& point) const
{
    for (const Plane& plane : planes)
        if (plane.side(point) == Plane::Side::Positive)
            return false;
    return true;
}

std::size_t PlaneBoundedVolume::selectPoints(const SelectableObject& object, std::vector<std::size_t>& indices) const
{
    if (!indices.empty())
        throw std::logic_error("indices.size() == 0");
    // The cast is unchecked, so the object passed in must be a PointCloudObject.
    const auto& points = static_cast<const PointCloudObject&>(object).cloud()->getPoints();
    const rob::RotationTemplate<float> rotation = object.worldPose.rotation();
    const rob::Vec3f offset = object.worldPose.pos.toVec3();
    const std::size_t n = points.size();
    const std::size_t workers = PickWorkers();
    const std::size_t chunk = n / workers;
    std::vector<std::vector<std::uint32_t>> found(workers);
    ParallelFor(workers, [&](std::size_t w) {
        // The last worker takes the remainder: 10 points and 4 workers give ranges of 2, 2, 2 and
        // 4. With fewer points than workers the chunk is 0 and the last one does them all.
        const std::size_t begin = w * chunk, end = w + 1 == workers ? n : begin + chunk;
        for (std::size_t i = begin; i < end; ++i) {
            const rob::Posf world = rotation * points[i] + offset;
            // A point that is not finite is never on the screen.
            if (std::isfinite(world.x) && std::isfinite(world.y) && std::isfinite(world.z) && contains(world))
                found[w].push_back(std::uint32_t(i));
        }
    });
    std::size_t total = 0;
    for (const auto& list : found)
        total += list.size();
    indices.reserve(total);
    // Joining the lists in worker order keeps the indices ascending, whichever thread finished
    // first.
    for (const auto& list : found)
        indices.insert(indices.end(), list.begin(), list.end());
    return indices.size();
}

// Returns the number of nodes visited, not of hits, and appends to hits without clearing it. A
// leaf's primitives are added on the strength of the leaf's box alone, so they are candidates for
// an exact test.
std::size_t BVH::volumeQuery(const PlaneBoundedVolume& volume, std::vector<BVHPrimitive*>& hits) const
{
    if (!root)
        return 0;
    std::size_t visited = 0;
    std::vector<const BVHNode*> stack{root};
    while (!stack.empty()) {
        const BVHNode* node = stack.back();
        stack.pop_back();
        ++visited;
        if (volume.intersects(node->box) == PlaneBoundedVolume::Intersection::Outside)
            continue;
        if (node->isLeaf()) {
            const auto* leaf = static_cast<const BVHLeaf*>(node);
            for (std::uint32_t i = 0; i < leaf->count; ++i)
                if (leaf->primitives[i]->enabled)
                    hits.push_back(leaf->primitives[i]);
            continue;
        }
        const auto* inner = static_cast<const BVHInnerNode*>(node);
        stack.push_back(inner->leftChild);
        stack.push_back(inner->rightChild);
    }
    return visited;
}

} // namespace vtl::selection
