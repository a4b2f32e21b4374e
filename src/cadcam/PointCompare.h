#pragma once

#include "cadcam/TPoint3d.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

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
// weak order, with NaN after every number and -0 equal to 0. Returns <0, 0
// or >0.
template <typename T>
int ComparePointsExact(const TPoint3d<T>& a, const TPoint3d<T>& b)
{
    for (std::size_t i = 0; i < 3; ++i) {
        const T u = a[i], v = b[i];
        if (u < v)
            return -1;
        if (v < u)
            return 1;
        if (u == v)
            continue;
        // At least one NaN.
        const bool uNan = std::isnan(u), vNan = std::isnan(v);
        if (uNan != vNan)
            return uNan ? 1 : -1;
    }
    return 0;
}

template <typename T>
bool IsPointLessExact(const TPoint3d<T>& a, const TPoint3d<T>& b)
{
    return ComparePointsExact(a, b) < 0;
}

// A key whose unsigned order is the exact order of one coordinate (the
// same order as ComparePointsExact per axis), for fast sorting.
inline std::uint64_t OrderedCoordinateKey(double v)
{
    if (std::isnan(v))
        return std::numeric_limits<std::uint64_t>::max();
    const auto bits = std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v);
    constexpr std::uint64_t sign = std::uint64_t(1) << 63;
    return (bits & sign) ? ~bits : bits | sign;
}

} // namespace cadcam
