#pragma once

#include "rob/NumberText.h"
#include "rob/Vec3.h"
#include "rob/XYZ.h"

#include <istream>
#include <ostream>
#include <string>
#include <type_traits>

namespace vtl::rob {

// A point.
template <typename T>
struct PosTemplate : XYZTemplate<T> {
    using XYZTemplate<T>::x;
    using XYZTemplate<T>::y;
    using XYZTemplate<T>::z;

    constexpr PosTemplate() = default;
    constexpr PosTemplate(T x_, T y_, T z_) : XYZTemplate<T>(x_, y_, z_) {}
    constexpr explicit PosTemplate(const XYZTemplate<T>& p) : XYZTemplate<T>(p) {}
    constexpr explicit PosTemplate(const Vec3Template<T>& v) : XYZTemplate<T>(v.x, v.y, v.z) {}
    template <typename U>
        requires(!std::is_same_v<T, U>)
    constexpr PosTemplate(const PosTemplate<U>& o)
        : XYZTemplate<T>(static_cast<T>(o.x), static_cast<T>(o.y), static_cast<T>(o.z))
    {
    }

    // The vector from q to this point.
    Vec3Template<T> operator-(const PosTemplate& q) const { return {x - q.x, y - q.y, z - q.z}; }
    PosTemplate operator+(const Vec3Template<T>& v) const { return {x + v.x, y + v.y, z + v.z}; }
    PosTemplate operator-(const Vec3Template<T>& v) const { return {x - v.x, y - v.y, z - v.z}; }
    PosTemplate& operator+=(const Vec3Template<T>& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    // Component sums and scaling, for midpoints and weighted sums of points.
    PosTemplate operator+(const PosTemplate& q) const { return {x + q.x, y + q.y, z + q.z}; }
    PosTemplate operator*(T s) const { return {x * s, y * s, z * s}; }
    PosTemplate operator-() const { return {-x, -y, -z}; }

    T dot(const PosTemplate& q) const { return x * q.x + y * q.y + z * q.z; }
    T length() const { return toVec3().length(); }
    T distance(const PosTemplate& q) const { return (*this - q).length(); }
    T squaredDistance(const PosTemplate& q) const
    {
        return (x - q.x) * (x - q.x) + (y - q.y) * (y - q.y) + (z - q.z) * (z - q.z);
    }
    Vec3Template<T> toVec3() const { return {x, y, z}; }

    // "{x, y, z}" with each coordinate in its shortest round-trip text.
    std::string toString() const
    {
        return "{" + text::shortest(x) + ", " + text::shortest(y) + ", " + text::shortest(z) + "}";
    }
};

template <typename T>
std::ostream& operator<<(std::ostream& os, const PosTemplate<T>& p)
{
    text::write(os, p.x);
    text::writeBlank(os);
    text::write(os, p.y);
    text::writeBlank(os);
    text::write(os, p.z);
    return os;
}

// Reads three numbers straight into the components; on failure the stream
// fails and the components from the bad number on keep their values.
template <typename T>
std::istream& operator>>(std::istream& is, PosTemplate<T>& p)
{
    text::read(is, p.x) && text::read(is, p.y) && text::read(is, p.z);
    return is;
}

using Pos = PosTemplate<double>;
using Posf = PosTemplate<float>;

} // namespace vtl::rob
