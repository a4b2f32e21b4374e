#pragma once

#include "rob/Pos.h"
#include "rob/Vec3.h"

#include <vector>

namespace vtl::pcd {

// Gives every point a unit normal fitted by least squares to its k nearest
// neighbours (the point included), turned towards the origin. Runs in parallel
// inside the call.
class NormalEstimator
{
public:
    // True with one normal per point, index for index; false with normals
    // empty for fewer than 3 points, a non-finite coordinate or a failure of
    // the estimation. k is clamped to [1, points - 1]; a neighbourhood too
    // small or too degenerate for a plane gives the normal (0, 0, 1).
    bool estimate(const std::vector<vtl::rob::PosTemplate<float>> &points,
                  std::vector<vtl::rob::Vec3Template<float>> &normals, int k);
};

} // namespace vtl::pcd
