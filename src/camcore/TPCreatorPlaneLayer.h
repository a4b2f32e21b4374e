#pragma once

#include "camcore/LayeredAdditiveParams.h"
#include "camcore/TPCreatorWithParams.h"

namespace camcore {

// Deposition paths in flat horizontal layers.
class TPCreatorPlaneLayer : public TPCreatorWithParams<LayeredAdditiveParams>
{
public:
    using TPCreatorWithParams::TPCreatorWithParams;

    // Not available yet: throws std::logic_error "todo".
    void create() override;
};

} // namespace camcore
