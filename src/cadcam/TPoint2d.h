#pragma once

#include <algorithm>
#include <cmath>

namespace cadcam {

// A point or a free vector in the plane. A plain value type.
template <typename T>
class TPoint2d
{
public:
    using value_type = T;

    TPoint2d() : coords{0, 0} {}
    TPoint2d(T x, T y) : coords{x, y} {}

    T GetX() const { return coords[0]; }
    T GetY() const { return coords[1]; }
    void SetX(T v) { coords[0] = v; }
    void SetY(T v) { coords[1] = v; }

    TPoint2d& operator+=(const TPoint2d& v)
    {
        coords[0] += v.coords[0];
        coords[1] += v.coords[1];
        return *this;
    }
    TPoint2d& operator-=(const TPoint2d& v)
    {
        coords[0] -= v.coords[0];
        coords[1] -= v.coords[1];
        return *this;
    }

    TPoint2d Negate() const { return {-coords[0], -coords[1]}; }
    T Length2() const { return coords[0] * coords[0] + coords[1] * coords[1]; }
    T GetLength() const { return std::sqrt(Length2()); }

private:
    T coords[2];
};

// The point in the plane the kernel computes with.
using Point2d = TPoint2d<double>;

template <typename T>
TPoint2d<T> operator+(const TPoint2d<T>& a, const TPoint2d<T>& b)
{
    return {a.GetX() + b.GetX(), a.GetY() + b.GetY()};
}

template <typename T>
TPoint2d<T> operator-(const TPoint2d<T>& a, const TPoint2d<T>& b)
{
    return {a.GetX() - b.GetX(), a.GetY() - b.GetY()};
}

template <typename T>
TPoint2d<T> operator*(const TPoint2d<T>& v, T s)
{
    return {v.GetX() * s, v.GetY() * s};
}

template <typename T>
bool operator==(const TPoint2d<T>& a, const TPoint2d<T>& b)
{
    return a.GetX() == b.GetX() && a.GetY() == b.GetY();
}

template <typename T>
T Dot(const TPoint2d<T>& a, const TPoint2d<T>& b)
{
    return a.GetX() * b.GetX() + a.GetY() * b.GetY();
}

// The z component of the spatial cross product.
template <typename T>
T Cross(const TPoint2d<T>& a, const TPoint2d<T>& b)
{
    return a.GetX() * b.GetY() - b.GetX() * a.GetY();
}

template <typename T>
bool IsEqual(const TPoint2d<T>& a, const TPoint2d<T>& b, T tol)
{
    return (b - a).Length2() <= tol * tol;
}

template <typename T>
TPoint2d<T> ComponentMin(const TPoint2d<T>& a, const TPoint2d<T>& b)
{
    return {std::min(a.GetX(), b.GetX()), std::min(a.GetY(), b.GetY())};
}

template <typename T>
TPoint2d<T> ComponentMax(const TPoint2d<T>& a, const TPoint2d<T>& b)
{
    return {std::max(a.GetX(), b.GetX()), std::max(a.GetY(), b.GetY())};
}

} // namespace cadcam
