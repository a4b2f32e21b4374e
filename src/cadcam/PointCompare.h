#pragma once

#include "cadcam/TPoint3d.h"

#include <cmath>

namespace cadcam {

// Per axis, not by distance.
template <typename T>
bool AreCoordinatesEqual(const TPoint3d<T>& a, const TPoint3d<T>& b, T t)
{
    return std::fabs(a.GetX() - b.GetX()) <= t && std::fabs(a.GetY() - b.GetY()) <= t
           && std::fabs(a.GetZ() - b.GetZ()) <= t;
}

// x, then y, then z; coordinates within t count as equal. Not a strict weak
// order (equality within t is not transitive), so never a sort criterion.
template <typename T>
bool IsPointLess(const TPoint3d<T>& a, const TPoint3d<T>& b, T t)
{
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::fabs(a[i] - b[i]) <= t)
            continue;
        return a[i] < b[i];
    }
    return false;
}

// The exact order of x, then y, then z that point sorting uses: a strict
// weak order, with NaN after every number and -0 equal to 0.
template <typename T>
bool IsPointLessExact(const TPoint3d<T>& a, const TPoint3d<T>& b)
{
    for (std::size_t i = 0; i < 3; ++i) {
        const T u = a[i], v = b[i];
        const bool uNan = std::isnan(u), vNan = std::isnan(v);
        if (uNan || vNan) {
            if (uNan != vNan)
                return vNan;
            continue;
        }
        if (u < v)
            return true;
        if (v < u)
            return false;
    }
    return false;
}

} // namespace cadcam
