#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The reference of the offset benchmark: OpenVDB's unsigned distance field
// of a triangle mesh (narrow band) and its iso surface at the offset, on
// the given number of TBB threads, behind a plain interface so its headers
// stay in one source file. Quads come back as two triangles.
struct VdbOffsetResult
{
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<std::uint32_t, 3>> triangles;
};

VdbOffsetResult VdbOffset(const std::vector<std::array<double, 3>>& points,
                          const std::vector<std::array<std::uint32_t, 3>>& triangles, double offset, int threads);
