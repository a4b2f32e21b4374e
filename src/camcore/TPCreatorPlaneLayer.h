#pragma once

#include "camcore/LayeredAdditiveParams.h"
#include "camcore/TPCreatorWithParams.h"

namespace camcore {

// Deposition paths in flat horizontal layers.
class TPCreatorPlaneLayer : public TPCreatorWithParams<LayeredAdditiveParams>
{
public:
    using TPCreatorWithParams::TPCreatorWithParams;

    // Offsets the build body (the first containment mesh, lowest point at
    // height 0) by the containment offset, slices it into layers of the
    // layer thickness and appends one slice per layer: links (type 3, one
    // point) alternating with wall (type 1) or infill (type 2) paths, all
    // at the layer's height with direction (0,0,1). Throws
    // std::logic_error before any work for a missing body, a containment
    // offset, layer thickness, tolerance or stepover that is not positive.
    // On any error nothing is appended.
    void create() override;
};

} // namespace camcore
