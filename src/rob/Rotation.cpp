/*
 * Builds rotations from Euler angles, an axis and angle, vector pairs or frame axes, interpolates
 * them and reads them back as axis, angles or text. The harder steps go through Eigen: toEigen()
 * carries a value in, and fromEigen() or set() stores the result without normalising, so it must
 * already be unit. Orientations instead enter through the four-value constructor, which normalises
 * them.
 */
#include "rob/Rotation.h"

#include "rob/Orient.h"

#include <Eigen/Geometry>
#include <Eigen/SVD>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vtl::rob {

namespace {

template <typename T>
Eigen::Quaternion<T> toEigen(const RotationTemplate<T>& r)
{
    // Eigen's constructor takes the scalar first, although its coefficients, like ours, are stored
    // with it last.
    return Eigen::Quaternion<T>(r.w, r.x, r.y, r.z);
}

template <typename T>
RotationTemplate<T> fromEigen(const Eigen::Quaternion<T>& q)
{
    RotationTemplate<T> r;
    r.set(q.w(), q.x(), q.y(), q.z());
    return r;
}

template <typename T>
Eigen::Matrix<T, 3, 1> toEigen(const Vec3Template<T>& v)
{
    return {v.x, v.y, v.z};
}

} // namespace

template <typename T>
RotationTemplate<T>::RotationTemplate(T rx, T ry, T rz)
{
    const T cx = std::cos(rx / 2), sx = std::sin(rx / 2);
    const T cy = std::cos(ry / 2), sy = std::sin(ry / 2);
    const T cz = std::cos(rz / 2), sz = std::sin(rz / 2);
    // The half-angle quaternions multiplied out as z · y · x. With rx = 90° and the others 0 this
    // gives w = x = 0.7071 and y = z = 0.
    w = cx * cy * cz + sx * sy * sz;
    x = sx * cy * cz - cx * sy * sz;
    y = cx * sy * cz + sx * cy * sz;
    z = cx * cy * sz - sx * sy * cz;
    normalize();
}

template <typename T>
RotationTemplate<T>::RotationTemplate(T angle, const DirTemplate<T>& axis)
{
    // Eigen does not normalise the axis here, so the quaternion is only as close to unit as the
    // axis is.
    const Eigen::Quaternion<T> q(Eigen::AngleAxis<T>(angle, toEigen<T>(axis)));
    set(q.w(), q.x(), q.y(), q.z());
}

template <typename T>
RotationTemplate<T>::RotationTemplate(T angle, const Vec3Template<T>& axis)
    : RotationTemplate(angle, DirTemplate<T>(axis))
{
}

template <typename T>
RotationTemplate<T>::RotationTemplate(const OrientTemplate<T>& orient)
    : RotationTemplate(orient.q1, orient.q2, orient.q3, orient.q4)
{
}

template <typename T>
RotationTemplate<T> RotationTemplate<T>::Identity()
{
    return RotationTemplate();
}

template <typename T>
RotationTemplate<T> RotationTemplate<T>::From2Vectors(const Vec3Template<T>& from, const Vec3Template<T>& to)
{
    Eigen::Quaternion<T> q;
    // The lengths of the vectors do not matter. For opposite vectors the axis is not unique, and
    // Eigen picks one perpendicular to them.
    q.setFromTwoVectors(toEigen<T>(from), toEigen<T>(to));
    q.normalize();
    return fromEigen(q);
}

template <typename T>
RotationTemplate<T> RotationTemplate<T>::From2Dirs(const DirTemplate<T>& from, const DirTemplate<T>& to)
{
    return From2Vectors(from, to);
}

template <typename T>
RotationTemplate<T> RotationTemplate<T>::FromAxes(const DirTemplate<T>& xAxis, const DirTemplate<T>& yAxis,
                                                  const DirTemplate<T>& zAxis)
{
    Eigen::Matrix<T, 3, 3> m;
    m.col(0) = toEigen<T>(xAxis);
    m.col(1) = toEigen<T>(yAxis);
    m.col(2) = toEigen<T>(zAxis);
    // The conversion presumes orthonormal, right-handed columns; normalising afterwards fixes the
    // length only.
    Eigen::Quaternion<T> q(m);
    q.normalize();
    return fromEigen(q);
}

template <typename T>
OrientTemplate<T> RotationTemplate<T>::Slerp(const OrientTemplate<T>& a, const OrientTemplate<T>& b, T t)
{
    // A nearly zero orientation throws std::logic_error here.
    const RotationTemplate ra(a.q1, a.q2, a.q3, a.q4);
    const RotationTemplate rb(b.q1, b.q2, b.q3, b.q4);
    // If the dot product is negative, Eigen flips one end's sign, so t = 1 can return -b, the same
    // rotation.
    Eigen::Quaternion<T> q = toEigen(ra).slerp(t, toEigen(rb));
    const T n = q.norm();
    if (n > T(0))
        q.coeffs() /= n;
    return OrientTemplate<T>(q.w(), q.x(), q.y(), q.z());
}

template <typename T>
T RotationTemplate<T>::AngularDistance(const OrientTemplate<T>& a, const OrientTemplate<T>& b)
{
    const RotationTemplate ra(a.q1, a.q2, a.q3, a.q4);
    const RotationTemplate rb(b.q1, b.q2, b.q3, b.q4);
    return toEigen(ra).angularDistance(toEigen(rb));
}

template <typename T>
Vector4 RotationTemplate<T>::log() const
{
    const Eigen::Quaterniond q(static_cast<double>(w), static_cast<double>(x), static_cast<double>(y),
                               static_cast<double>(z));
    // A zero vector part gives angle 0 about (1, 0, 0).
    const Eigen::AngleAxisd aa(q);
    return Vector4(aa.axis().x(), aa.axis().y(), aa.axis().z(), aa.angle());
}

template <typename T>
Vec3Template<T> RotationTemplate<T>::toEuler() const
{
    // At ry = ±90° only rz ∓ rx is defined; it is reported whole in rz.
    constexpr double poleTolerance = 1e-15;
    const T halfPi = std::numbers::pi_v<T> / T(2);
    // This is sin(ry). Rounding can push it just past ±1, where asin would return NaN, hence the
    // clamps below.
    const T s = T(-2) * (x * z - w * y);
    T ry;
    if (s <= T(-1))
        ry = -halfPi;
    else if (s >= T(1))
        ry = halfPi;
    else
        ry = std::asin(s);
    // Here x / w is tan((rx - rz) / 2): rx = 30° and rz = 50° come back as 0 and 20°. At the other
    // pole they add up to 80°.
    if (std::abs(static_cast<double>(s) - 1.0) < poleTolerance)
        return {T(0), ry, T(-2) * std::atan(x / w)};
    if (std::abs(static_cast<double>(s) + 1.0) < poleTolerance)
        return {T(0), ry, T(2) * std::atan(x / w)};
    // Both arguments carry the factor cos(ry), positive away from the poles, so it cancels and
    // atan2 keeps the full range.
    const T rx = std::atan2(T(2) * (y * z + w * x), w * w - x * x - y * y + z * z);
    const T rz = std::atan2(T(2) * (x * y + w * z), w * w + x * x - y * y - z * z);
    return {rx, ry, rz};
}

template <typename T>
Vec3Template<T> RotationTemplate<T>::toEulerDegree() const
{
    const T factor = static_cast<T>(180.0 / 3.141592653589793);
    return toEuler() * factor;
}

template <typename T>
OrientTemplate<T> RotationTemplate<T>::toOrient() const
{
    return OrientTemplate<T>(w, x, y, z);
}

template <typename T>
std::string RotationTemplate<T>::toString() const
{
    return "{" + text::general(w) + ", " + text::general(x) + ", " + text::general(y) + ", " + text::general(z)
        + "}";
}

// Every member, the inline ones included, exported for both precisions.
template class RotationTemplate<float>;
template class RotationTemplate<double>;

} // namespace vtl::rob
