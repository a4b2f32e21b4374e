#pragma once

#include "cadcam/G2dPolyLine.h"

#include <vector>

namespace additive {

// The outer boundary (counter-clockwise) followed by its holes (clockwise).
using Island = std::vector<cadcam::G2dPolyLine<double>>;

// Splits the closed polylines of one slice (outers and holes mixed) into
// islands, in the slice order of their outer boundaries.
std::vector<Island> CreateIslands(const std::vector<cadcam::G2dPolyLine<double>>& slice);

// Greedy nearest-first by the outer boundaries; ties keep the earlier
// island. The reference point ends on the last island.
void SortIslands(std::vector<Island>& islands, cadcam::TPoint2d<double>& referencePoint);
// As above; order[i] is the place before the sorting of the island now at i.
void SortIslands(std::vector<Island>& islands, cadcam::TPoint2d<double>& referencePoint,
                 std::vector<std::size_t>& order);

} // namespace additive
