#pragma once

#include "geodesic/ExtendedPolyLine.h"
#include "geodesic/GeodesicCurveParams.h"
#include "geodesic/LaneSorter.h"
#include "geodesic/OrderingPolyline.h"
#include "geodesic/OrderingPolylineGroup.h"

#include <cstdint>
#include <memory>
#include <vector>

// The ordering of the geodesic offset cuts: directions, then either lanes
// along the guide or order constraints with travel-distance sequencing,
// bridges and links between the groups, spirals where a link mode asks.
namespace geodesic {

// Reorders and rewrites the list in place. A failure leaves the list and
// its curves as they were. std::invalid_argument when the stepover or the
// distance between cuts that the parameters give is not positive and
// finite (an empty list is left alone).
void OrderCutPolylines(const GeodesicCurveParams& params, const GuideCurves& guides,
                       std::vector<std::shared_ptr<ExtendedPolyLine>>& list);

// The constraint branch: chain groups of touching cuts of neighbouring
// levels, sequenced by travel and linked.
void OrderByConstraints(const GeodesicCurveParams& params, bool reverse, double distance, const GuideCurves& guides,
                        std::vector<OrderingPolyline>& list);

// The ordered groups normalised to run from low to high level, bridged
// across single level-0 cuts, linked nearest first, reversed when asked,
// linked inside each group; out gets their cuts in order, then the start
// links. std::logic_error "todo" for cut order 3.
void LinkOrderedGroups(std::vector<OrderingPolylineGroup> groups, const GeodesicCurveParams& params, double distance,
                       std::uint64_t maxLevel, bool reverse, const GuideCurves& guides,
                       std::vector<OrderingPolyline>& out);

// A single level-0 cut lying between two chains that start at level 1 (as
// between two islands) joins them into one group.
void BridgeZeroGroups(double distance, std::vector<OrderingPolylineGroup>& groups);

// The groups taken nearest first from the start point, each re-seamed and
// (with zig-zag) alternated as it is taken.
void LinkNearestGroups(const GeodesicCurveParams& params, double distance, std::vector<OrderingPolylineGroup>& groups);

// Spiral blends (link modes 2 and 3) or Z-level links (mode 1) inside one
// group's cuts.
void LinkInsideGroup(const GeodesicCurveParams& params, double distance, std::uint64_t maxLevel,
                     std::vector<OrderingPolyline>& polylines);

} // namespace geodesic
