#pragma once

#include "cadcam/TPoint3d.h"
#include "camcore/GeoSet.h"
#include "camcore/OffsetBasedParams.h"

#include <memory>

namespace camcore {

// What the offset-based creator hands to the gathering of its input
// curves, built with the creator's current values for one step. It keeps
// the geometry set alive while it exists.
struct GeodesicCurveCreator
{
    GeodesicCurveCreator(const OffsetBasedParams* params_, std::shared_ptr<GeoSet> geoSet_,
                         const cadcam::TPoint3d<double>& toolDirection_, bool refine_, bool firstCurveFlag_,
                         double offsetValue_)
        : params(params_), geoSet(std::move(geoSet_)), toolDirection(toolDirection_), refine(refine_),
          firstCurveFlag(firstCurveFlag_), offsetValue(offsetValue_)
    {
    }

    const OffsetBasedParams* params;
    std::shared_ptr<GeoSet> geoSet;
    cadcam::TPoint3d<double> toolDirection;
    bool refine;
    bool firstCurveFlag;
    double offsetValue;
};

} // namespace camcore
