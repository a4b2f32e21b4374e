#pragma once

#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cstddef>
#include <optional>
#include <vector>

namespace plugin::process {

// One path for the travel orders: where it starts and its tool direction.
struct PathStart
{
    gp_Pnt point;
    gp_Vec direction;
};

// Lexicographically smaller: smaller x, then y, then z.
bool LexLess(const gp_Pnt& p, const gp_Pnt& q);

// A travel order over paths grouped into regions of similar tool
// directions: a path joins the region whose direction (that of its first
// member) has the largest dot product above `threshold` with its own, else
// it opens a region. Regions are visited by the distance between their
// representatives (their lexicographically smallest starts) plus half the
// diagonal of those starts' bounding box times (1 - the dot product of the
// directions); inside a region paths are chained start to nearest start.
// With `first`, its region comes first and begins with it; without, the
// region of the lexicographically smallest representative comes first and
// begins with that representative. `entryTolerance` is the difference of
// distances (squared ones with `squared`) within which the entry into each
// later region goes to the lexicographically smaller start.
std::vector<std::size_t> RegionTravelOrder(const std::vector<PathStart>& paths, double threshold,
                                           std::optional<std::size_t> first, double entryTolerance, bool squared);

} // namespace plugin::process
