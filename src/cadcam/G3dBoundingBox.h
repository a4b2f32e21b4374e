#pragma once

#include "cadcam/TPoint3d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace cadcam {

// An axis-aligned box. The empty box has its minimum at +max and its
// maximum at -max of the scalar type; it counts as initialised as soon as
// any one corner coordinate differs from those sentinels.
template <typename T>
class G3dBoundingBox
{
public:
    using Point = TPoint3d<T>;

    G3dBoundingBox() : minCorner(Empty(), Empty(), Empty()), maxCorner(-Empty(), -Empty(), -Empty()) {}

    static G3dBoundingBox FromPoints(const Point& a, const Point& b)
    {
        G3dBoundingBox box;
        box.minCorner = ComponentMin(a, b);
        box.maxCorner = ComponentMax(a, b);
        return box;
    }

    // On the empty box the first point becomes both corners.
    void Enlarge(const Point& p)
    {
        minCorner = ComponentMin(minCorner, p);
        maxCorner = ComponentMax(maxCorner, p);
    }

    void Merge(const G3dBoundingBox& other)
    {
        minCorner = ComponentMin(minCorner, other.minCorner);
        maxCorner = ComponentMax(maxCorner, other.maxCorner);
    }

    bool IsInitialized() const
    {
        return maxCorner.GetX() != -Empty() || maxCorner.GetY() != -Empty() || maxCorner.GetZ() != -Empty()
               || minCorner.GetX() != Empty() || minCorner.GetY() != Empty() || minCorner.GetZ() != Empty();
    }

    Point& GetMin() { return minCorner; }
    Point& GetMax() { return maxCorner; }
    const Point& GetMin() const { return minCorner; }
    const Point& GetMax() const { return maxCorner; }
    T GetMinX() const { return minCorner.GetX(); }
    T GetMinY() const { return minCorner.GetY(); }
    T GetMinZ() const { return minCorner.GetZ(); }
    T GetMaxX() const { return maxCorner.GetX(); }
    T GetMaxY() const { return maxCorner.GetY(); }
    T GetMaxZ() const { return maxCorner.GetZ(); }

    T GetSizeX() const { return IsInitialized() ? maxCorner.GetX() - minCorner.GetX() : T(0); }
    T GetSizeY() const { return IsInitialized() ? maxCorner.GetY() - minCorner.GetY() : T(0); }
    T GetSizeZ() const { return IsInitialized() ? maxCorner.GetZ() - minCorner.GetZ() : T(0); }

    T GetDiagonal() const
    {
        const T sx = GetSizeX(), sy = GetSizeY(), sz = GetSizeZ();
        return std::sqrt(sx * sx + sy * sy + sz * sz);
    }

    T GetVolume() const { return GetSizeX() * GetSizeY() * GetSizeZ(); }

    // A negative inflation larger than half a size throws and leaves the
    // inverted corners in place.
    void Inflate(T dx, T dy, T dz)
    {
        if (!IsInitialized())
            throw std::logic_error("trying to inflate uninitialized bounding box");
        const Point d(dx, dy, dz);
        minCorner -= d;
        maxCorner += d;
        if (GetSizeX() < 0 || GetSizeY() < 0 || GetSizeZ() < 0)
            throw std::logic_error("inflation value too big, resulting in negative size");
    }

    void Inflate(T d) { Inflate(d, d, d); }

private:
    static constexpr T Empty() { return std::numeric_limits<T>::max(); }

    Point minCorner;
    Point maxCorner;
};

// The squared gap between two boxes, 0 when they touch or overlap; 0 as
// well when either box is empty, so that the gap never rules anything out.
template <typename T>
T SquaredGapBetween(const G3dBoundingBox<T>& a, const G3dBoundingBox<T>& b)
{
    if (!a.IsInitialized() || !b.IsInitialized())
        return T(0);
    T sum = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const T gap = std::max(a.GetMin()[axis] - b.GetMax()[axis], b.GetMin()[axis] - a.GetMax()[axis]);
        if (gap > 0)
            sum += gap * gap;
    }
    return sum;
}

} // namespace cadcam
