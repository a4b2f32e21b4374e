#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The reference of the boundary benchmark: a surface mesh built from the
// soup, its coincident borders stitched and its boundary cycles extracted
// as point lists, behind a plain interface so CGAL stays in one source.
// Returns the number of cycles and adds their point count to points.
std::size_t CgalStitchedBoundary(const std::vector<std::array<double, 3>>& points,
                                 const std::vector<std::array<std::size_t, 3>>& triangles, std::size_t& cyclePoints);
