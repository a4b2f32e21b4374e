/*
 * Gives the distance tool a plain value vector over any coordinate type: the compound operators
 * change the left side in place and return it, while the free functions build new values from
 * unchanged inputs.
 */
#pragma once

#include <cassert>
#include <cmath>

namespace dist {

// The distance tool's own small vector: three coordinates, not initialised
// by default.
template <typename T>
struct Vector3T
{
    T x, y, z;

    Vector3T() = default;
    Vector3T(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}

    T& operator[](int _i)
    {
        // The index must be 0, 1 or 2; the assertion checks this only where NDEBUG is not defined.
        assert(_i >= 0 && _i < 3);
        return _i == 0 ? x : _i == 1 ? y : z;
    }
    const T& operator[](int _i) const
    {
        assert(_i >= 0 && _i < 3);
        return _i == 0 ? x : _i == 1 ? y : z;
    }

    Vector3T& operator+=(const Vector3T& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vector3T& operator-=(const Vector3T& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vector3T& operator*=(T s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3T& operator/=(T s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    T sqrnorm() const { return x * x + y * y + z * z; }
    T norm() const { return std::sqrt(sqrnorm()); }

    // Lexicographic; an unordered pair (NaN) counts as different.
    bool operator<(const Vector3T& v) const
    {
        // The first differing coordinate decides: (1, 5, 0) comes before (2, 0, 0) although its y
        // is larger.
        if (x != v.x)
            return x < v.x;
        if (y != v.y)
            return y < v.y;
        return z < v.z;
    }
};

template <typename T>
Vector3T<T> operator-(const Vector3T<T>& a, const Vector3T<T>& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

template <typename T>
Vector3T<T> operator+(const Vector3T<T>& a, const Vector3T<T>& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

// T is deduced from both arguments and must agree: for a Vec3d, v * 2.0 compiles and v * 2 does
// not.
template <typename T>
Vector3T<T> operator*(const Vector3T<T>& a, T s)
{
    return {a.x * s, a.y * s, a.z * s};
}

template <typename T>
T dot(const Vector3T<T>& a, const Vector3T<T>& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

template <typename T>
Vector3T<T> cross(const Vector3T<T>& a, const Vector3T<T>& b)
{
    // The order of the arguments sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), swapped
    // it gives (0, 0, -1).
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

using Vec3d = Vector3T<double>;

} // namespace dist
