#pragma once

#include <cstdint>
#include <optional>

// The parameters of the additive creators, copied into each creator.
struct LayeredAdditiveParams
{
    struct Infill
    {
        std::int32_t infillPattern = 0;
        double pathStepover = 0;
        bool chainSegments = false;
    };

    double containmentOffset = 0;
    // Iso-line tolerance; a tenth of it is the decimation error.
    double tolerance = 0.01;
    double layerThickness = 0;
    double wallWidth = 0;
    // Present when an infill is asked for.
    std::optional<Infill> infill;
};
