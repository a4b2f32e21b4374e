#pragma once

// Contour ends that lie on a containment chain, and the joins between them.

#include <cstddef>
#include <tuple>

namespace geodesic {

// One end of a contour on chain segment `containmentSegmentIndex` (from
// chain vertex k to k + 1) at parameter `containmentSegmentTVal` from
// vertex k.
struct ContainmentEnd
{
    std::size_t containmentSegmentIndex = 0;
    double containmentSegmentTVal = 0;
    std::size_t contourIndex = 0;
    // The contour's first point, else its last.
    bool atFront = false;
};

// Ordered along the chain; the contour plays no part.
inline bool operator<(const ContainmentEnd& a, const ContainmentEnd& b)
{
    return std::tie(a.containmentSegmentIndex, a.containmentSegmentTVal) <
           std::tie(b.containmentSegmentIndex, b.containmentSegmentTVal);
}

// The contour of `first` is to go on along the chain up to `second`.
struct ContainmentConnection
{
    ContainmentEnd first;
    ContainmentEnd second;
};

} // namespace geodesic
