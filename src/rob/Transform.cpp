/*
 * Composes and inverts rigid transforms, takes their logarithm, and carries points, vectors,
 * screws, twists and wrenches between two frames. The rotation is applied before the translation,
 * so a * b applies b first. The Twist adjoint goes through the ScrewAxis one; adjointT is the
 * transpose of that map, so wrenches travel the opposite way.
 */
#include "rob/Transform.h"

#include <cmath>

namespace vtl::rob {

Transform::Transform(const OrientTemplate<double>& o, const Vec3Template<double>& t)
    : rotation(o.toRotation()), translation(t)
{
}

Transform Transform::inverse() const
{
    // The conjugate, which inverts a unit quaternion; the translation must be turned by it as well
    // as negated.
    const RotationTemplate<double> inverted(rotation.w, -rotation.x, -rotation.y, -rotation.z);
    return Transform(inverted, -(inverted * translation));
}

Transform Transform::operator*(const Transform& other) const
{
    return Transform(rotation * other.rotation, rotation * other.translation + translation);
}

Transform& Transform::operator*=(const Transform& other)
{
    // Must precede rotation.set: it needs the old rotation, and a and b are references, not
    // copies.
    translation = translation + rotation * other.translation;
    const RotationTemplate<double>& a = rotation;
    const RotationTemplate<double>& b = other.rotation;
    // The plain quaternion product, kept as it comes out.
    rotation.set(a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                 a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w);
    return *this;
}

Vector6 Transform::log() const
{
    const Vector4 axisAngle = rotation.log();
    const double theta = axisAngle(3);
    const Vec3Template<double>& p = translation;
    // At zero angle, half / tan(half) below would be 0 / 0.
    if (theta < 1e-6)
        return Vector6(0, 0, 0, p.x, p.y, p.z);
    const Vec3Template<double> w(axisAngle(0), axisAngle(1), axisAngle(2));
    const double half = theta / 2;
    const Vec3Template<double> wp = w.cross(p);
    const Vec3Template<double> wwp = w.cross(wp);
    // Already multiplied by theta. Axis (0, 0, 1), theta pi and p (1, 0, 0) give wp (0, 1, 0), wwp
    // (-1, 0, 0) and v (0, -pi/2, 0).
    const Vec3Template<double> v = p - wp * half + wwp * (1 - half / std::tan(half));
    return Vector6(w.x * theta, w.y * theta, w.z * theta, v.x, v.y, v.z);
}

PosTemplate<double> Transform::transform(const PosTemplate<double>& x) const
{
    return rotation * x + translation;
}

Vec3Template<double> Transform::transform(const Vec3Template<double>& x) const
{
    return rotation * x;
}

ScrewAxis Transform::adjoint(const ScrewAxis& S) const
{
    const Vec3Template<double> rw = rotation * S.w;
    return ScrewAxis(rw, translation.cross(rw) + rotation * S.v);
}

Twist Transform::adjoint(const Twist& V) const
{
    const ScrewAxis S = adjoint(ScrewAxis(V.w, V.v));
    return Twist(S.w, S.v);
}

Wrench Transform::adjointT(const Wrench& F) const
{
    const RotationTemplate<double> inverted = rotation.inverse();
    // Without rotation, p (1, 0, 0) and force (0, 1, 0) add the moment (0, 0, -1).
    return Wrench(inverted * F.moment - inverted * translation.cross(F.force), inverted * F.force);
}

} // namespace vtl::rob
