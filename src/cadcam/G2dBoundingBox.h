/*
 * Keeps a componentwise minimum and maximum corner around the points fed to it. An empty box holds
 * its corners inverted at the sentinels, so Enlarge and Merge need no special case for the first
 * point. IsInitialized tells the two states apart, and the size getters and Inflate consult it
 * before doing arithmetic on the corners.
 */
#pragma once

#include "cadcam/TPoint2d.h"

#include <stdexcept>

namespace cadcam {

// An axis-aligned box in the plane. Its empty sentinels are +-1e308, not
// the largest double: initialisation is an exact comparison with them.
template <typename T>
class G2dBoundingBox
{
public:
    using Point = TPoint2d<T>;

    G2dBoundingBox() { Reset(); }

    static G2dBoundingBox FromPoints(const Point& a, const Point& b)
    {
        G2dBoundingBox box;
        box.minCorner = ComponentMin(a, b);
        box.maxCorner = ComponentMax(a, b);
        return box;
    }

    void Enlarge(const Point& p)
    {
        minCorner = ComponentMin(minCorner, p);
        maxCorner = ComponentMax(maxCorner, p);
    }

    void Merge(const G2dBoundingBox& other)
    {
        // Merging an empty box changes nothing, because its sentinels lose to ordinary
        // coordinates.
        minCorner = ComponentMin(minCorner, other.minCorner);
        maxCorner = ComponentMax(maxCorner, other.maxCorner);
    }

    bool IsInitialized() const
    {
        return maxCorner.GetX() != -Empty() || maxCorner.GetY() != -Empty() || minCorner.GetX() != Empty()
               || minCorner.GetY() != Empty();
    }

    // Writing through this reference can make an empty box count as initialised, since one changed
    // coordinate is enough.
    Point& GetMin() { return minCorner; }
    Point& GetMax() { return maxCorner; }
    const Point& GetMin() const { return minCorner; }
    const Point& GetMax() const { return maxCorner; }

    // For double, subtracting the sentinels would overflow to minus infinity, hence the explicit
    // 0.
    T GetSizeX() const { return IsInitialized() ? maxCorner.GetX() - minCorner.GetX() : T(0); }
    T GetSizeY() const { return IsInitialized() ? maxCorner.GetY() - minCorner.GetY() : T(0); }

    void CheckInitialized() const
    {
        if (!IsInitialized())
            throw std::logic_error("Uninitialized bounding box used");
    }

    // Unlike the 3D box, a box inflated below zero size becomes empty.
    void Inflate(T dx, T dy)
    {
        CheckInitialized();
        // Negative values shrink the box: x from 0 to 4 with dx = -3 becomes 3 to 1, size -2, and
        // the box is reset; dx = -2 leaves size 0, which is kept.
        minCorner = Point(minCorner.GetX() - dx, minCorner.GetY() - dy);
        maxCorner = Point(maxCorner.GetX() + dx, maxCorner.GetY() + dy);
        if (GetSizeX() < 0 || GetSizeY() < 0)
            Reset();
    }

    void Inflate(T d) { Inflate(d, d); }

    void Reset()
    {
        minCorner = Point(Empty(), Empty());
        maxCorner = Point(-Empty(), -Empty());
    }

private:
    static constexpr T Empty() { return T(1e308); }

    Point minCorner;
    Point maxCorner;
};

} // namespace cadcam
