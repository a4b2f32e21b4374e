#pragma once

#include "cadcam/TPoint3d.h"

#include <cstddef>
#include <functional>

namespace cadcam {

// Hashes a point consistently with exact coordinate equality (-0 like 0).
struct PointHash
{
    std::size_t operator()(const TPoint3d<double>& p) const
    {
        std::size_t h = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            const double v = p[i] == 0.0 ? 0.0 : p[i];
            h ^= std::hash<double>()(v) + 0x9e3779b9 + (h << 6) + (h >> 2);
        }
        return h;
    }
};

} // namespace cadcam
