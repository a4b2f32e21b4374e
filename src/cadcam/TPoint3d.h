#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <type_traits>

namespace cadcam {

// A point or a free vector in space: three coordinates, also reachable by
// index. A plain value type.
template <typename T>
class TPoint3d
{
public:
    using value_type = T;

    TPoint3d() : coords{0, 0, 0} {}
    TPoint3d(T x, T y, T z) : coords{x, y, z} {}

    // Narrows a double point into single precision. Coordinates too small
    // for a normal float become exactly 0, so no denormals reach the
    // single-precision directions of the tool paths.
    template <typename U>
        requires(std::is_same_v<T, float> && std::is_same_v<U, double>)
    explicit TPoint3d(const TPoint3d<U>& p)
        : coords{Narrow(p.GetX()), Narrow(p.GetY()), Narrow(p.GetZ())}
    {
    }

    T GetX() const { return coords[0]; }
    T GetY() const { return coords[1]; }
    T GetZ() const { return coords[2]; }
    void SetX(T v) { coords[0] = v; }
    void SetY(T v) { coords[1] = v; }
    void SetZ(T v) { coords[2] = v; }

    T& operator[](std::size_t i)
    {
        CheckIndex(i);
        return coords[i];
    }
    const T& operator[](std::size_t i) const
    {
        CheckIndex(i);
        return coords[i];
    }

    TPoint3d operator-() const { return {-coords[0], -coords[1], -coords[2]}; }

    TPoint3d& operator+=(const TPoint3d& v)
    {
        coords[0] += v.coords[0];
        coords[1] += v.coords[1];
        coords[2] += v.coords[2];
        return *this;
    }
    TPoint3d& operator-=(const TPoint3d& v)
    {
        coords[0] -= v.coords[0];
        coords[1] -= v.coords[1];
        coords[2] -= v.coords[2];
        return *this;
    }
    TPoint3d& operator/=(T s)
    {
        coords[0] /= s;
        coords[1] /= s;
        coords[2] /= s;
        return *this;
    }

    T Length2() const { return coords[0] * coords[0] + coords[1] * coords[1] + coords[2] * coords[2]; }
    T GetLength() const { return std::sqrt(Length2()); }
    bool IsZero() const { return coords[0] == 0 && coords[1] == 0 && coords[2] == 0; }

    // Only the exact zero vector fails; a tiny vector is still normalised.
    void Normalize()
    {
        if (IsZero())
            throw std::logic_error("zero length");
        const T length = GetLength();
        if (length > 0 && std::isfinite(length)) {
            *this /= length;
            return;
        }
        // The squared length under- or overflowed: scale into range first.
        *this /= std::max({std::fabs(coords[0]), std::fabs(coords[1]), std::fabs(coords[2])});
        *this /= GetLength();
    }
    TPoint3d Normalized() const
    {
        TPoint3d p(*this);
        p.Normalize();
        return p;
    }
    TPoint3d NormalizedOrZero() const { return IsZero() ? TPoint3d() : Normalized(); }

    // A unit vector perpendicular to this one.
    TPoint3d GetPerpendicular() const;

private:
    static void CheckIndex(std::size_t i)
    {
        if (i >= 3)
            throw std::out_of_range("TPoint3d index out of bounds");
    }
    static float Narrow(double v) { return std::fabs(v) <= FLT_MIN ? 0.0f : static_cast<float>(v); }

    T coords[3];
};

// The point in space the kernel computes with.
using Point3d = TPoint3d<double>;

template <typename T>
TPoint3d<T> operator+(const TPoint3d<T>& a, const TPoint3d<T>& b)
{
    return {a.GetX() + b.GetX(), a.GetY() + b.GetY(), a.GetZ() + b.GetZ()};
}

template <typename T>
TPoint3d<T> operator-(const TPoint3d<T>& a, const TPoint3d<T>& b)
{
    return {a.GetX() - b.GetX(), a.GetY() - b.GetY(), a.GetZ() - b.GetZ()};
}

template <typename T>
TPoint3d<T> operator*(const TPoint3d<T>& v, T s)
{
    return {v.GetX() * s, v.GetY() * s, v.GetZ() * s};
}

template <typename T>
TPoint3d<T> ScaleVector(T s, const TPoint3d<T>& v)
{
    return {s * v.GetX(), s * v.GetY(), s * v.GetZ()};
}

template <typename T>
TPoint3d<T> operator/(const TPoint3d<T>& v, T s)
{
    return {v.GetX() / s, v.GetY() / s, v.GetZ() / s};
}

// Exact comparison: a NaN coordinate never compares equal.
template <typename T>
bool operator==(const TPoint3d<T>& a, const TPoint3d<T>& b)
{
    return a.GetX() == b.GetX() && a.GetY() == b.GetY() && a.GetZ() == b.GetZ();
}

template <typename T>
T Dot(const TPoint3d<T>& a, const TPoint3d<T>& b)
{
    return a.GetX() * b.GetX() + a.GetY() * b.GetY() + a.GetZ() * b.GetZ();
}

template <typename T>
TPoint3d<T> Cross(const TPoint3d<T>& a, const TPoint3d<T>& b)
{
    return {a.GetY() * b.GetZ() - a.GetZ() * b.GetY(), a.GetZ() * b.GetX() - a.GetX() * b.GetZ(),
            a.GetX() * b.GetY() - a.GetY() * b.GetX()};
}

// True when the two points coincide within tol (the bound included).
template <typename T>
bool IsEqual(const TPoint3d<T>& a, const TPoint3d<T>& b, T tol)
{
    return (b - a).Length2() <= tol * tol;
}

template <typename T>
TPoint3d<T> ComponentMin(const TPoint3d<T>& a, const TPoint3d<T>& b)
{
    return {std::min(a.GetX(), b.GetX()), std::min(a.GetY(), b.GetY()), std::min(a.GetZ(), b.GetZ())};
}

template <typename T>
TPoint3d<T> ComponentMax(const TPoint3d<T>& a, const TPoint3d<T>& b)
{
    return {std::max(a.GetX(), b.GetX()), std::max(a.GetY(), b.GetY()), std::max(a.GetZ(), b.GetZ())};
}

template <typename T>
TPoint3d<T> TPoint3d<T>::GetPerpendicular() const
{
    const TPoint3d p = Normalized();
    const TPoint3d rotated(p.GetY(), p.GetZ(), p.GetX());
    TPoint3d r = Cross(rotated, p);
    // The rotated copy is parallel when all three coordinates are equal.
    if (r.IsZero())
        r = Cross(TPoint3d(0, 1, 0), p);
    return r.Normalized();
}

} // namespace cadcam
