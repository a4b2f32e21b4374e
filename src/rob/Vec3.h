/*
 * Provides the arithmetic, products, measures and text form of free vectors in three dimensions.
 * Division, normalizing, angles and the zero and parallel tests share the absolute tolerance of
 * isZeroWithinTolerance, so very short vectors count as having no direction whatever the unit.
 * Operators returning a vector leave their operands alone; the compound ones and normalize change
 * the vector in place.
 */
#pragma once

#include "rob/NumberText.h"
#include "rob/XYZ.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <type_traits>

namespace vtl::rob {

template <typename T> struct PosTemplate;

// A free vector: difference of positions, axis, velocity, normal.
template <typename T>
struct Vec3Template : XYZTemplate<T> {
    using XYZTemplate<T>::x;
    using XYZTemplate<T>::y;
    using XYZTemplate<T>::z;

    constexpr Vec3Template() = default;
    constexpr Vec3Template(T x_, T y_, T z_) : XYZTemplate<T>(x_, y_, z_) {}
    // Explicit, so that a position does not silently turn into a free vector.
    constexpr explicit Vec3Template(const XYZTemplate<T>& p) : XYZTemplate<T>(p) {}
    // Implicit in both directions, so a double vector can lose precision on becoming a float one
    // without a cast in sight.
    template <typename U>
        requires(!std::is_same_v<T, U>)
    constexpr Vec3Template(const Vec3Template<U>& o)
        : XYZTemplate<T>(static_cast<T>(o.x), static_cast<T>(o.y), static_cast<T>(o.z))
    {
    }

    Vec3Template operator+(const Vec3Template& b) const { return {x + b.x, y + b.y, z + b.z}; }
    Vec3Template operator-(const Vec3Template& b) const { return {x - b.x, y - b.y, z - b.z}; }
    Vec3Template operator-() const { return {-x, -y, -z}; }
    Vec3Template& operator+=(const Vec3Template& b)
    {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    Vec3Template& operator-=(const Vec3Template& b)
    {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    Vec3Template operator*(T s) const { return {x * s, y * s, z * s}; }
    Vec3Template& operator*=(T s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vec3Template operator/(T s) const
    {
        // Refuses every divisor of magnitude up to 1e-7, not just exact zero: dividing by 5e-8
        // throws.
        if (isZeroWithinTolerance(static_cast<double>(s)))
            throw std::overflow_error("cannot divide a vector by 0.");
        return {x / s, y / s, z / s};
    }

    T dot(const Vec3Template& b) const { return x * b.x + y * b.y + z * b.z; }
    Vec3Template cross(const Vec3Template& b) const
    {
        return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x};
    }
    T length() const { return std::sqrt(squaredLength()); }
    T squaredLength() const { return x * x + y * y + z * z; }

    void normalize()
    {
        // Taken once, before a component changes, since all three need the same divisor: (3, 0, 4)
        // has length 5 and becomes (0.6, 0, 0.8). When this throws, the vector is unchanged.
        const T l = length();
        if (isZeroWithinTolerance(static_cast<double>(l)))
            throw std::overflow_error("0-length vector cannot be normalized.");
        x /= l;
        y /= l;
        z /= l;
    }
    Vec3Template normalized() const
    {
        Vec3Template copy(*this);
        copy.normalize();
        return copy;
    }

    bool isZero() const
    {
        // Tested by component, not by length: (9e-8, 9e-8, 9e-8) counts as zero although its
        // length is about 1.56e-7, which normalize still accepts.
        return isZeroWithinTolerance(static_cast<double>(x)) && isZeroWithinTolerance(static_cast<double>(y))
            && isZeroWithinTolerance(static_cast<double>(z));
    }
    // The cross product of the vectors as they are: short vectors count as
    // parallel, since their product is small.
    bool isParallel(const Vec3Template& b) const { return cross(b).isZero(); }

    // In [0, pi]; 0 when either vector has no length.
    T angle(const Vec3Template& b) const
    {
        const T la = length();
        const T lb = b.length();
        if (isZeroWithinTolerance(static_cast<double>(la)) || isZeroWithinTolerance(static_cast<double>(lb)))
            return T(0);
        // Rounding can push the cosine of nearly parallel vectors just past 1 or -1, where acos
        // would give NaN. For (1, 0, 0) and (0, 2, 0) the cosine is 0 and the angle pi/2.
        const T c = std::clamp(dot(b) / (la * lb), T(-1), T(1));
        return std::acos(c);
    }
};

// T is deduced from both arguments and must agree: 2.0 * v works for a double vector, the int 2 *
// v does not match.
template <typename T>
Vec3Template<T> operator*(T s, const Vec3Template<T>& v)
{
    return v * s;
}

template <typename T>
std::ostream& operator<<(std::ostream& os, const Vec3Template<T>& v)
{
    text::write(os, v.x);
    text::writeBlank(os);
    text::write(os, v.y);
    text::writeBlank(os);
    text::write(os, v.z);
    return os;
}

// Reads three numbers straight into the components; on failure the stream
// fails and the components from the bad number on keep their values.
template <typename T>
std::istream& operator>>(std::istream& is, Vec3Template<T>& v)
{
    // The && chain stops at the first failed read; its result is dropped because the stream
    // carries the failure.
    text::read(is, v.x) && text::read(is, v.y) && text::read(is, v.z);
    return is;
}

using Vec3 = Vec3Template<double>;
using Vec3f = Vec3Template<float>;

} // namespace vtl::rob
