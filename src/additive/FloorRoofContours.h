#pragma once

#include "additiveutils/ClipperHelper.h"

#include <vector>

namespace additive {

// One polygon set per layer, index 0 at the bottom.
using LayerContours = std::vector<Polylines>;

// out[i] is the part of layer i with no material directly below it, for the
// inner layers; layer 0 is all floor when the flag says so, the top layer
// never gets one.
void ComputeFloorContours(const LayerContours& layers, LayerContours& out, bool firstLayerIsFloor);
// The same with the layer above; layer 0 never gets one.
void ComputeRoofContours(const LayerContours& layers, LayerContours& out, bool lastLayerIsRoof);

} // namespace additive
