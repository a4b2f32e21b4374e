#pragma once

#include "camcore/TPCreator.h"

namespace camcore {

// A creator driven by a parameter record of its own (a copy of the
// caller's); these creators get no tool.
template <typename Params>
class TPCreatorWithParams : public TPCreator
{
public:
    TPCreatorWithParams(const Params& params_, std::shared_ptr<GeoSet> geoSet_,
                        std::shared_ptr<cadcam::ToolPath> toolPath_)
        : TPCreator(nullptr, std::move(geoSet_), std::move(toolPath_)), params(params_)
    {
    }

    const Params& GetParams() const { return params; }

protected:
    Params params;
};

} // namespace camcore
