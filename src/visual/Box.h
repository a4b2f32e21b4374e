#pragma once

#include "rob/Pos.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace vtl::visual {

// An axis-aligned box; empty (not valid) until a point is added.
struct Box
{
    rob::PosTemplate<float> min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::max()};
    rob::PosTemplate<float> max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                                -std::numeric_limits<float>::max()};
    bool valid = false;

    void addPoint(const rob::PosTemplate<float>& p)
    {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
        valid = true;
    }
    bool isValid() const { return max.x >= min.x && max.y >= min.y && max.z >= min.z; }
    float getExtent(unsigned axis) const
    {
        assert(isValid());
        return axis == 0 ? max.x - min.x : axis == 1 ? max.y - min.y : max.z - min.z;
    }
    void expand()
    {
        min = {min.x - 1, min.y - 1, min.z - 1};
        max = {max.x + 1, max.y + 1, max.z + 1};
    }
};

// The points p with n·p = d.
struct Plane
{
    rob::PosTemplate<float> normal{0, 0, 1};
    float d = 0;

    // The ray parameter of the intersection; 0 when the ray runs parallel.
    float intersect(const rob::PosTemplate<float>& origin, const rob::PosTemplate<float>& direction) const
    {
        const float nv = normal.dot(direction);
        if (std::abs(nv) < 0.001f)
            return 0;
        return (d - normal.dot(origin)) / nv;
    }
};

} // namespace vtl::visual
