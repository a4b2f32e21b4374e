#pragma once

#include "cadcam/TPoint3d.h"
#include "camcore/GeoSet.h"
#include "camcore/OffsetBasedParams.h"

#include <memory>
#include <vector>

namespace camcore {

class MeshDistCalcHolder;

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

    using CurveList = std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>;

    // Containment curves from list 3 (containment type 1) and guides from
    // list 2 (drive input type 3), as copies: the initialiser snaps its
    // curves in place and the caller's curves must stay as they are. Drive
    // input type 0 appends copies of the containment curves to the guides
    // and sets guidesFromContainment.
    void GatherInputCurves(MeshDistCalcHolder& holder, bool& valid, bool& guidesFromContainment,
                           CurveList& containment, CurveList& guides) const;

    // New curves with the same points; missing curves are left out.
    static CurveList CopyCurves(const CurveList& curves);

    const OffsetBasedParams* params;
    std::shared_ptr<GeoSet> geoSet;
    cadcam::TPoint3d<double> toolDirection;
    bool refine;
    bool firstCurveFlag;
    double offsetValue;
};

} // namespace camcore
