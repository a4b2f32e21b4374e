#pragma once

#include "rob/Line.h"
#include "rob/Pos.h"
#include "rob/Pose.h"
#include "rob/Triangle.h"
#include "rob/Vec3.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iosfwd>
#include <limits>
#include <span>

class gp_Trsf;

namespace vtl::visual {

struct Ray;

// An axis-aligned box; empty (not valid) until a point is added. The centre is
// cached: points mark it dirty, corner setters recompute it.
struct Box
{
    rob::PosTemplate<float> min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::max()};
    rob::PosTemplate<float> max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                                -std::numeric_limits<float>::max()};
    rob::PosTemplate<float> center;
    bool centerDirty = false;

    Box() = default;
    Box(float minX, float minY, float minZ, float maxX, float maxY, float maxZ)
    {
        set(minX, minY, minZ, maxX, maxY, maxZ);
    }
    Box(const Box&) = default;
    Box& operator=(const Box& other)
    {
        if (this != &other) {
            min = other.min;
            max = other.max;
            updateCenter();
        }
        return *this;
    }

    void set(float minX, float minY, float minZ, float maxX, float maxY, float maxZ)
    {
        min = {minX, minY, minZ};
        max = {maxX, maxY, maxZ};
        updateCenter();
    }
    bool isValid() const { return max.x >= min.x && max.y >= min.y && max.z >= min.z; }

    void addPoint(const rob::PosTemplate<float>& p)
    {
        centerDirty = true;
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    void addPoints(std::span<const rob::PosTemplate<float>> points)
    {
        for (const auto& p : points)
            addPoint(p);
    }
    // Adding an empty box changes nothing.
    void addBox(const Box& other)
    {
        min = {std::min(min.x, other.min.x), std::min(min.y, other.min.y), std::min(min.z, other.min.z)};
        max = {std::max(max.x, other.max.x), std::max(max.y, other.max.y), std::max(max.z, other.max.z)};
        updateCenter();
    }
    void updateCenter()
    {
        center = {(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2};
        centerDirty = false;
    }
    const rob::PosTemplate<float>& getCenter()
    {
        if (centerDirty)
            updateCenter();
        return center;
    }
    // One unit on every side; the stored centre stays.
    void expand()
    {
        min = {min.x - 1, min.y - 1, min.z - 1};
        max = {max.x + 1, max.y + 1, max.z + 1};
    }

    float getExtent(unsigned axis) const
    {
        assert(isValid());
        return axis == 0 ? max.x - min.x : axis == 1 ? max.y - min.y : max.z - min.z;
    }
    // The axis of the largest extent; ties go to the later axis.
    unsigned maxDim() const
    {
        assert(isValid());
        const float dx = max.x - min.x, dy = max.y - min.y, dz = max.z - min.z;
        if (dx > dy && dx > dz)
            return 0;
        return dy > dz ? 1 : 2;
    }
    float getArea() const
    {
        assert(isValid());
        const float dx = max.x - min.x, dy = max.y - min.y, dz = max.z - min.z;
        return 2 * dx * dy + 2 * dx * dz + 2 * dy * dz;
    }
    float getSurfaceArea() const
    {
        const float hx = (max.x - min.x) * 0.5f, hy = (max.y - min.y) * 0.5f, hz = (max.z - min.z) * 0.5f;
        return 8 * (hx * hy + hy * hz + hz * hx);
    }
    // Corners 0-3 run round the bottom (min z) from the minimum corner, 4-7
    // above them.
    rob::PosTemplate<float> getCorner(unsigned i) const;
    Box transformed(const rob::PoseTemplate<float>& pose) const;
    void transform(const rob::PoseTemplate<float>& pose) { *this = transformed(pose); }

    bool isPointInside(float x, float y, float z) const
    {
        return x >= min.x && x <= max.x && y >= min.y && y <= max.y && z >= min.z && z <= max.z;
    }
    // Touching counts.
    bool intersect(const Box& other) const
    {
        assert(isValid() && other.isValid());
        return max.x >= other.min.x && other.max.x >= min.x && max.y >= other.min.y && other.max.y >= min.y
            && max.z >= other.min.z && other.max.z >= min.z;
    }
    bool intersect(const Ray& ray) const;
    bool intersect(const rob::LineTemplate<float>& segment) const;
    // The box's centre must be current (updateCenter after adding points).
    bool intersect(const rob::TriangleTemplate<float>& triangle) const;

    // The slab test of a ray: hits from `origin` up to `limit` along the
    // direction; a ray starting inside hits.
    bool intersectRay(const rob::PosTemplate<float>& origin, const rob::Vec3Template<float>& direction,
                      float limit) const
    {
        assert(isValid());
        return SlabHit(min, max, origin, direction, limit);
    }
    // The slab test of the boxes lo..hi: whether the line from `origin` along
    // the unit `direction` meets the box between 0 and `tFar`. Directions
    // within 0.001 of a slab count as parallel to it.
    static bool SlabHit(const rob::PosTemplate<float>& lo, const rob::PosTemplate<float>& hi,
                        const rob::PosTemplate<float>& origin, const rob::Vec3Template<float>& direction, float tFar)
    {
        float tNear = 0;
        for (unsigned i = 0; i < 3; ++i) {
            const float o = origin[i], d = direction[i], l = lo[i], h = hi[i];
            if (std::abs(d) < 0.001f) {
                if (o < std::min(l, h) || o > std::max(l, h))
                    return false;
                continue;
            }
            const float t1 = ((d > 0 ? l : h) - o) / d;
            const float t2 = ((d > 0 ? h : l) - o) / d;
            tNear = std::max(tNear, t1);
            tFar = std::min(tFar, t2);
            if (tNear > tFar)
                return false;
        }
        return true;
    }

    void dump(std::ostream& os) const;

private:
    bool intersect(const rob::Vec3Template<float>& normal, const rob::PosTemplate<float>& vertex) const;
};

std::ostream& operator<<(std::ostream& os, const Box& box);

// The points p with n·p = d.
struct Plane
{
    rob::PosTemplate<float> normal{0, 0, 1};
    float d = 0;

    // The ray parameter of the intersection; 0 when the ray runs parallel.
    float intersect(const rob::PosTemplate<float>& origin, const rob::PosTemplate<float>& direction) const;
};

// The ray parameter t of origin + t·direction on the plane; 0 for a ray
// within 0.001 of parallel, which callers read as no hit.
float IntersectRayWithPlane(const Plane& plane, const rob::PosTemplate<float>& origin,
                            const rob::Vec3Template<float>& direction);
// The point where the line meets the plane; std::logic_error for a line
// within 0.001 of parallel.
rob::PosTemplate<float> IntersectLineWithPlane(const Plane& plane, const rob::PosTemplate<float>& point,
                                               const rob::Vec3Template<float>& direction);

// A truncated cone along the z axis of the pose it is tested at: the radius
// runs from startRadius at the pose's origin to endRadius at `height`.
struct Cone
{
    double startRadius = 0;
    double endRadius = 0;
    double height = 0;

    // Both end planes belong to the cone, its mantle does not.
    bool isPointInside(const rob::PoseTemplate<float>& pose, const rob::Vec3Template<float>& point) const;
};

// An OpenCASCADE transformation as a single-precision pose; a scale factor is
// dropped.
rob::PoseTemplate<float> GP_Trsf2Posef(const gp_Trsf& trsf);

} // namespace vtl::visual
