/*
 * Floors and roofs come from subtracting the neighbouring layer's region from each inner layer,
 * while a flag can make one end layer count whole.
 */
#include "additive/FloorRoofContours.h"

namespace additive {

void ComputeFloorContours(const LayerContours& layers, LayerContours& out, bool firstLayerIsFloor)
{
    const std::size_t n = layers.size();
    // The output is reset before the layers are read, so it must be a different object from the
    // input.
    out.assign(n, {});
    for (std::size_t i = 1; i + 1 < n; ++i)
        clipperhelper::Difference(layers[i], layers[i - 1], out[i]);
    if (firstLayerIsFloor && n > 0)
        out[0] = layers[0];
}

void ComputeRoofContours(const LayerContours& layers, LayerContours& out, bool lastLayerIsRoof)
{
    const std::size_t n = layers.size();
    out.assign(n, {});
    for (std::size_t i = 1; i + 1 < n; ++i)
        clipperhelper::Difference(layers[i], layers[i + 1], out[i]);
    if (lastLayerIsRoof && n > 0)
        out[n - 1] = layers[n - 1];
}

} // namespace additive
