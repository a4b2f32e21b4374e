/*
 * Geometry tests for picking and culling: boxes against rays, segments and triangles, planes
 * against rays and lines, and points against cones. Ray and segment queries both end in SlabHit
 * and differ only in the far limit they pass. The triangle query works around the cached centre
 * and uses the private plane test as one of its steps. Most box queries assert a valid box, so at
 * least one point must have been added first.
 */
#include "visual/Box.h"

#include "visual/Camera.h"

#include <gp_Quaternion.hxx>
#include <gp_Trsf.hxx>

#include <ostream>
#include <stdexcept>

namespace vtl::visual {

rob::Posf Box::getCorner(unsigned i) const
{
    switch (i) {
    case 0: return {min.x, min.y, min.z};
    case 1: return {max.x, min.y, min.z};
    case 2: return {max.x, max.y, min.z};
    case 3: return {min.x, max.y, min.z};
    case 4: return {min.x, min.y, max.z};
    case 5: return {max.x, min.y, max.z};
    case 6: return {max.x, max.y, max.z};
    case 7: return {min.x, max.y, max.z};
    default: assert(0); return {};
    }
}

// Encloses the eight moved corners, so the result is axis-aligned again and may be larger: a unit
// cube turned 45 degrees about z becomes about 1.414 wide in x and y. The final updateCenter
// clears the dirty mark that addPoint leaves.
Box Box::transformed(const rob::PoseTemplate<float>& pose) const
{
    assert(isValid());
    const rob::RotationTemplate<float> rotation = pose.rotation();
    const rob::Vec3f offset = pose.pos.toVec3();
    Box result;
    for (unsigned i = 0; i < 8; ++i)
        result.addPoint(rotation * getCorner(i) + offset);
    result.updateCenter();
    return result;
}

bool Box::intersect(const Ray& ray) const { return intersectRay(ray.origin, ray.direction, ray.limit); }

bool Box::intersect(const rob::LineTemplate<float>& segment) const
{
    assert(isValid());
    // The segment's length is the far limit, so a box beyond its end is not hit.
    return SlabHit(min, max, segment.start, segment.getDirection(), segment.getLength());
}

// Tells whether a plane cuts the box, with the box centred on the origin and vertex a point of the
// plane. vMin and vMax are the corners lying furthest against and along the normal; the plane cuts
// when they are on opposite sides or touch it. For normal (0, 0, 1), half height 1 and vertex z
// 0.5, the products are -1.5 and 0.5, a hit; at vertex z 2 they are -3 and -1, a miss.
bool Box::intersect(const rob::Vec3f& normal, const rob::Posf& vertex) const
{
    assert(isValid());
    rob::Vec3f vMin, vMax;
    for (unsigned q = 0; q < 3; ++q) {
        const float h = getExtent(q) / 2;
        if (normal[q] > 0) {
            vMin[q] = -h - vertex[q];
            vMax[q] = h - vertex[q];
        } else {
            vMin[q] = h - vertex[q];
            vMax[q] = -h - vertex[q];
        }
    }
    return normal.dot(vMin) <= 0 && normal.dot(vMax) >= 0;
}

// The separating-axis test with the box moved to the origin.
bool Box::intersect(const rob::TriangleTemplate<float>& triangle) const
{
    assert(isValid());
    // A stale centre would shift the triangle relative to the box.
    assert(!centerDirty && "centerDirty");
    const rob::Vec3f c = center.toVec3();
    const rob::Posf a = triangle.p1 - c, b = triangle.p2 - c, cc = triangle.p3 - c;
    const rob::Vec3f va = a.toVec3(), vb = b.toVec3(), vc = cc.toVec3();
    const rob::Vec3f edges[3] = {vb - va, vc - vb, va - vc};
    const rob::Vec3f extent(max.x - min.x, max.y - min.y, max.z - min.z);
    const rob::Vec3f axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const rob::Vec3f& u : axes) {
        for (const rob::Vec3f& e : edges) {
            // An edge parallel to u gives a zero axis; all projections and r are then 0, so it
            // separates nothing.
            const rob::Vec3f axis = u.cross(e);
            const float p0 = va.dot(axis), p1 = vb.dot(axis), p2 = vc.dot(axis);
            const float r = (extent.x * std::abs(axis.x) + extent.y * std::abs(axis.y) + extent.z * std::abs(axis.z)) / 2;
            // True when the triangle lies wholly beyond r on either side: projections 3, 4, 5 give
            // max(-5, 3) = 3, which separates for r = 2.
            if (std::max(-std::max({p0, p1, p2}), std::min({p0, p1, p2})) > r)
                return false;
        }
    }
    // A degenerate triangle has a zero normal, which passes here and leaves the decision to the
    // other axes.
    if (!intersect(edges[0].cross(edges[1]), a))
        return false;
    for (unsigned q = 0; q < 3; ++q) {
        const float h = extent[q] / 2;
        if (std::min({va[q], vb[q], vc[q]}) > h || std::max({va[q], vb[q], vc[q]}) < -h)
            return false;
    }
    return true;
}

void Box::dump(std::ostream& os) const
{
    os << "box:\n" << min.x << ", " << min.y << ", " << min.z << "\n" << max.x << ", " << max.y << ", " << max.z << '\n';
}

std::ostream& operator<<(std::ostream& os, const Box& box)
{
    box.dump(os);
    return os;
}

rob::PoseTemplate<float> GP_Trsf2Posef(const gp_Trsf& trsf)
{
    const gp_XYZ t = trsf.TranslationPart();
    const gp_Quaternion q = trsf.GetRotation();
    // The quaternion is passed with its scalar part W first.
    return rob::PoseTemplate<float>(
        rob::PosTemplate<float>(float(t.X()), float(t.Y()), float(t.Z())),
        rob::OrientTemplate<float>(float(q.W()), float(q.X()), float(q.Y()), float(q.Z())));
}

float Plane::intersect(const rob::PosTemplate<float>& origin, const rob::PosTemplate<float>& direction) const
{
    return IntersectRayWithPlane(*this, origin, direction.toVec3());
}

float IntersectRayWithPlane(const Plane& plane, const rob::PosTemplate<float>& origin,
                            const rob::Vec3Template<float>& direction)
{
    const rob::Vec3Template<float> n = plane.normal.toVec3();
    const float denominator = n.dot(direction);
    if (std::abs(denominator) < 0.001f)
        return 0;
    // Solves n·(origin + t·direction) = d. With normal (0, 0, 1), d 2, origin z 10 and direction
    // (0, 0, -1), t is -((10 - 2) / -1) = 8. A plane behind the origin gives a negative t.
    return -((n.dot(origin.toVec3()) - plane.d) / denominator);
}

rob::PosTemplate<float> IntersectLineWithPlane(const Plane& plane, const rob::PosTemplate<float>& point,
                                               const rob::Vec3Template<float>& direction)
{
    const rob::Vec3Template<float> n = plane.normal.toVec3();
    const float denominator = n.dot(direction);
    if (std::abs(denominator) < 0.001f)
        throw std::logic_error("The line is parallel with the plane");
    // The line runs both ways, so a negative t is as good as a positive one.
    const float t = -(n.dot(point.toVec3()) - plane.d) / denominator;
    return point + direction * t;
}

bool Cone::isPointInside(const rob::PoseTemplate<float>& pose, const rob::Vec3Template<float>& point) const
{
    const rob::Vec3Template<float> axis = pose.rotation() * rob::Vec3Template<float>(0, 0, 1);
    const rob::Vec3Template<float> v = point - pose.pos.toVec3();
    const float h = v.dot(axis);
    if (h < 0 || double(h) > height)
        return false;
    const double d = double((v - axis * h).length());
    // The allowed radius is interpolated along the axis: radii 10 and 20 over height 100 allow 15
    // at h = 50. With height 0 the quotient is 0 / 0, the comparison fails and no point is inside.
    return d < startRadius + (endRadius - startRadius) * (double(h) / height);
}

} // namespace vtl::visual
