#pragma once

#include "additive/PlaneLayers.h"
#include "camcore/LayeredAdditiveParams.h"

// The records the plane-layer creator fills for the additive library from
// the caller's parameters.
namespace camcore {

// Mode 0, tolerance 0.005, both thicknesses the layer thickness, slicing
// tolerance 1e-6.
additive::LayerSlicer MakeSlicerParams(const LayeredAdditiveParams& params);

// Off, at 30 degrees.
additive::OverhangParams MakeTowerGridParams();

// One wall whose outer and inner widths are the wall width, at distance 0.
additive::WallParams MakeWallParams(const LayeredAdditiveParams& params);

// The infill kind, alternation and angle from the pattern (no infill: kind
// 2; 0: lines; 1: lines at pi/2; 2: lines alternating; 3: offset rings; 5:
// none), the line spacing from the path stepover and the connection along
// the contour from the chain-segments flag. Throws std::logic_error for
// any other pattern.
additive::InfillParams MakeInfillParams(const LayeredAdditiveParams& params);

additive::PlaneLayerParams MakeLayerCreatorParams(const LayeredAdditiveParams& params);

} // namespace camcore
