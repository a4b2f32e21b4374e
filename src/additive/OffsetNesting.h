#pragma once

#include "cadcam/G2dPolyLine.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace additive {

// The nesting of closed polylines that come in groups, typically the
// successive inward offsets of a layer's walls (group 0 outermost): each
// polyline's orientation and the polyline that directly encloses it across
// all groups. A polyline is named by (group, index).
class OffsetNesting
{
public:
    using Index = std::uint64_t;
    using PolylineId = std::pair<Index, Index>;
    static constexpr PolylineId none{std::numeric_limits<Index>::max(), std::numeric_limits<Index>::max()};

    // Replaces all earlier results. A polyline contains another when the
    // other's first point lies strictly inside it; with one group nothing
    // is related. Throws std::logic_error for an open or empty polyline.
    void Compute(const std::vector<std::vector<cadcam::G2dPolyLine<double>>>& groups);

    Index GetGroupCount() const { return groupCount; }
    Index GetCount(Index group) const { return polylineCounts.at(group); }
    Index GetCounterClockwiseCount(Index group) const { return counterClockwiseCounts.at(group); }
    Index GetClockwiseCount(Index group) const { return clockwiseCounts.at(group); }
    // A clockwise polyline is a hole.
    bool IsClockwise(Index group, Index index) const { return clockwise.at(group).at(index); }
    bool IsCounterClockwise(Index group, Index index) const { return !IsClockwise(group, index); }
    // none for a polyline that nothing encloses.
    PolylineId GetParent(Index group, Index index) const { return parents.at(group).at(index); }
    const std::vector<PolylineId>& GetChildren(Index group, Index index) const
    {
        return children.at(group).at(index);
    }
    const std::vector<PolylineId>& GetContainers(Index group, Index index) const
    {
        return containers.at(group).at(index);
    }
    const std::vector<PolylineId>& GetContained(Index group, Index index) const
    {
        return contained.at(group).at(index);
    }

private:
    PolylineId noneId = none;
    Index groupCount = 0;
    std::vector<Index> polylineCounts;
    std::vector<Index> counterClockwiseCounts;
    std::vector<Index> clockwiseCounts;
    std::vector<std::vector<bool>> clockwise;
    std::vector<std::vector<std::vector<PolylineId>>> containers;
    std::vector<std::vector<std::vector<PolylineId>>> contained;
    std::vector<std::vector<PolylineId>> parents;
    std::vector<std::vector<std::vector<PolylineId>>> children;
};

} // namespace additive
