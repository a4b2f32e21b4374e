#pragma once

#include "camcore/LayeredAdditiveParams.h"
#include "camcore/TPCreatorWithParams.h"

namespace camcore {

// Deposition paths on curved layers.
class TPCreatorLayeredAdditive : public TPCreatorWithParams<LayeredAdditiveParams>
{
public:
    using TPCreatorWithParams::TPCreatorWithParams;

    // Not available yet: throws std::logic_error "todo".
    void create() override;
};

} // namespace camcore
