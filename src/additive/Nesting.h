#pragma once

#include "cadcam/G2dPolyLine.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace additive {

// The structure of a flat list of closed polygons that do not cross: each
// polygon's orientation, which polygons lie inside which, and the direct
// parent and children of every polygon. Polygons are named by their index.
class Nesting
{
public:
    using Index = std::uint64_t;
    static constexpr Index none = std::numeric_limits<Index>::max();

    Nesting() = default;

    // Containment is judged by each polygon's start point, which must lie
    // strictly inside (a point on a boundary is not). Throws
    // std::logic_error for an open or empty polygon.
    void Compute(const std::vector<cadcam::G2dPolyLine<double>>& polygons);

    Index GetCount() const { return count; }
    Index GetCounterClockwiseCount() const { return counterClockwiseCount; }
    Index GetClockwiseCount() const { return clockwiseCount; }
    bool IsClockwise(Index i) const { return clockwise.at(i); }
    bool IsCounterClockwise(Index i) const { return !clockwise.at(i); }
    // none for a polygon inside no other.
    Index GetParent(Index i) const { return parents.at(i); }
    const std::vector<Index>& GetChildren(Index i) const { return children.at(i); }
    const std::vector<Index>& GetContained(Index j) const { return contained.at(j); }
    const std::vector<Index>& GetContainers(Index i) const { return containers.at(i); }

private:
    Index noneMarker = none;
    Index count = 0;
    Index counterClockwiseCount = 0;
    Index clockwiseCount = 0;
    std::vector<Index> parents;
    std::vector<std::vector<Index>> children;
    std::vector<bool> clockwise;
    std::vector<std::vector<Index>> contained;
    std::vector<std::vector<Index>> containers;
};

} // namespace additive
