#pragma once

#include "camcore/OffsetBasedParams.h"
#include "camcore/TPCreatorWithParams.h"

namespace camcore {

// Offset machining paths on free-form meshes.
class TPCreatorOffsetBased : public TPCreatorWithParams<OffsetBasedParams>
{
public:
    using TPCreatorWithParams::TPCreatorWithParams;

    // Not available yet: throws std::logic_error "todo".
    void create() override;
};

} // namespace camcore
