#pragma once

#include "rob/Dir.h"
#include "rob/Pos.h"
#include "rob/Vec3.h"
#include "rob/Vector4.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace vtl::rob {

template <typename T> struct OrientTemplate;

// A rotation as a unit quaternion stored vector part first (x, y, z, w),
// unlike OrientTemplate, which puts the scalar part first. Compiled in the
// library for float and double; the small arithmetic that pose code uses is
// inline here, so header-only users of poses need not link the library.
template <typename T>
class RotationTemplate {
public:
    T x{0};
    T y{0};
    T z{0};
    T w{1};

    RotationTemplate() = default;
    // Normalises; a quaternion of (nearly) zero length throws
    // std::logic_error "normalize quaternion of 0 magnitude".
    inline RotationTemplate(T w_, T x_, T y_, T z_);
    // Euler angles in radians: R = Rz(rz)·Ry(ry)·Rx(rx).
    RotationTemplate(T rx, T ry, T rz);
    RotationTemplate(T angle, const DirTemplate<T>& axis);
    // The axis is normalised first; a zero axis throws std::overflow_error.
    RotationTemplate(T angle, const Vec3Template<T>& axis);
    // The orientation's four values through the normalising constructor.
    explicit RotationTemplate(const OrientTemplate<T>& orient);

    static RotationTemplate Identity();
    // The shortest rotation that turns `from` into `to`.
    static RotationTemplate From2Dirs(const DirTemplate<T>& from, const DirTemplate<T>& to);
    static RotationTemplate From2Vectors(const Vec3Template<T>& from, const Vec3Template<T>& to);
    // The rotation whose matrix has the three directions as its columns.
    static RotationTemplate FromAxes(const DirTemplate<T>& xAxis, const DirTemplate<T>& yAxis,
                                     const DirTemplate<T>& zAxis);
    // Interpolation between two orientations along the shorter arc.
    static OrientTemplate<T> Slerp(const OrientTemplate<T>& a, const OrientTemplate<T>& b, T t);
    // Angle of the rotation between two orientations, in [0, pi].
    static T AngularDistance(const OrientTemplate<T>& a, const OrientTemplate<T>& b);

    // Stores the values as given.
    void set(T w_, T x_, T y_, T z_);

    // this · other: other is applied first.
    RotationTemplate operator*(const RotationTemplate& other) const;
    Vec3Template<T> operator*(const Vec3Template<T>& v) const;
    PosTemplate<T> operator*(const PosTemplate<T>& p) const;
    DirTemplate<T> operator*(const DirTemplate<T>& d) const;
    Vec3Template<T> rotateVector(const Vec3Template<T>& v) const;
    DirTemplate<T> rotateDir(const DirTemplate<T>& d) const;

    RotationTemplate inverse() const;
    T dot(const RotationTemplate& other) const;
    // Compares coefficients: q and -q are not approximately equal.
    bool isApprox(const RotationTemplate& other) const;
    bool isIdentity() const;

    // Axis in elements 0..2, angle in [0, pi] in element 3.
    Vector4 log() const;
    Vec3Template<T> toEuler() const;
    Vec3Template<T> toEulerDegree() const;
    OrientTemplate<T> toOrient() const;
    // "{w, x, y, z}", six significant digits.
    std::string toString() const;

private:
    void normalize();
};

// Quaternion arithmetic as Eigen's Quaternion performs it (Hamilton product,
// v + w·2(u×v) + u×2(u×v) for a vector, conjugate over squared norm for the
// inverse, coefficient-wise isApprox with the default precision of T).

template <typename T>
RotationTemplate<T>::RotationTemplate(T w_, T x_, T y_, T z_) : x(x_), y(y_), z(z_), w(w_)
{
    normalize();
}

template <typename T>
inline void RotationTemplate<T>::set(T w_, T x_, T y_, T z_)
{
    w = w_;
    x = x_;
    y = y_;
    z = z_;
}

template <typename T>
inline RotationTemplate<T> RotationTemplate<T>::operator*(const RotationTemplate& b) const
{
    return RotationTemplate(w * b.w - x * b.x - y * b.y - z * b.z, w * b.x + x * b.w + y * b.z - z * b.y,
                            w * b.y + y * b.w + z * b.x - x * b.z, w * b.z + z * b.w + x * b.y - y * b.x);
}

template <typename T>
inline Vec3Template<T> RotationTemplate<T>::rotateVector(const Vec3Template<T>& v) const
{
    const Vec3Template<T> u(x, y, z);
    Vec3Template<T> uv = u.cross(v);
    uv += uv;
    return v + uv * w + u.cross(uv);
}

template <typename T>
inline Vec3Template<T> RotationTemplate<T>::operator*(const Vec3Template<T>& v) const
{
    return rotateVector(v);
}

template <typename T>
inline PosTemplate<T> RotationTemplate<T>::operator*(const PosTemplate<T>& p) const
{
    return PosTemplate<T>(rotateVector(p.toVec3()));
}

template <typename T>
inline DirTemplate<T> RotationTemplate<T>::rotateDir(const DirTemplate<T>& d) const
{
    return DirTemplate<T>(rotateVector(d));
}

template <typename T>
inline DirTemplate<T> RotationTemplate<T>::operator*(const DirTemplate<T>& d) const
{
    return rotateDir(d);
}

template <typename T>
inline RotationTemplate<T> RotationTemplate<T>::inverse() const
{
    RotationTemplate r;
    const T n2 = x * x + y * y + z * z + w * w;
    if (n2 > T(0))
        r.set(w / n2, -x / n2, -y / n2, -z / n2);
    else
        r.set(T(0), T(0), T(0), T(0));
    return r;
}

template <typename T>
inline T RotationTemplate<T>::dot(const RotationTemplate& other) const
{
    return x * other.x + y * other.y + z * other.z + w * other.w;
}

template <typename T>
inline bool RotationTemplate<T>::isApprox(const RotationTemplate& other) const
{
    constexpr T precision = std::is_same_v<T, float> ? T(1e-5) : T(1e-12);
    const T dx = x - other.x, dy = y - other.y, dz = z - other.z, dw = w - other.w;
    const T difference = dx * dx + dy * dy + dz * dz + dw * dw;
    const T a = dot(*this), b = other.dot(other);
    return difference <= precision * precision * (a < b ? a : b);
}

template <typename T>
inline bool RotationTemplate<T>::isIdentity() const
{
    return std::abs(w - T(1)) < T(0.001) && std::abs(x) < T(0.001) && std::abs(y) < T(0.001)
        && std::abs(z) < T(0.001);
}

template <typename T>
inline void RotationTemplate<T>::normalize()
{
    const T n2 = x * x + y * y + z * z + w * w;
    if (std::abs(static_cast<double>(n2)) < 1e-6)
        throw std::logic_error("normalize quaternion of 0 magnitude");
    if (std::abs(static_cast<double>(n2) - 1.0) < 1e-6)
        return;
    const T n = std::sqrt(n2);
    x /= n;
    y /= n;
    z /= n;
    w /= n;
}

using Rotation = RotationTemplate<double>;
using Rotationf = RotationTemplate<float>;

} // namespace vtl::rob

#include "rob/Orient.h"
