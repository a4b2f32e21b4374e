#pragma once

#include "additive/InfillParams.h"
#include "additive/LayerSlicer.h"
#include "additive/ParallelInfill.h"
#include "additive/Wall.h"

#include <vector>

namespace additive {

struct OverhangParams
{
    bool enabled = false;
    double angle = 0; // radians
};

// What the plane-layer creator hands to the layer creation.
struct PlaneLayerParams
{
    LayerSlicer slicingParams;
    OverhangParams overhangParams;
    // Kept for the creator; the first layer has no preparation of its own.
    bool startRegionFlag = false;
    bool secondStartRegionFlag = false;
    WallParams wallParams;
    InfillParams infillParams;
};

// One call's parameters and the overhang hook built from them.
struct LayerGenerator
{
    explicit LayerGenerator(const PlaneLayerParams& params);

    PlaneLayerParams params;
    OverhangHook overhangHook;
};

// One layer per slice, bottom first: each slice's islands nearest-first,
// every island's walls followed by its infill; each layer starts where the
// one below ended, layer 0 at start. On an error layers is left empty and
// the error passes on.
std::vector<Layer>& CreateLayers(LayerGenerator& generator, std::vector<Layer>& layers, const LayerPolylines& slices,
                                 const LayerPolylines& slabOutlines, const cadcam::TPoint2d<double>& start);

} // namespace additive
