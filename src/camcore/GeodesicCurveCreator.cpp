/*
 * Builds the working curve lists from the geometry set as deep copies, so that later in-place
 * edits of one list reach neither the caller's curves nor the other list.
 */
#include "camcore/GeodesicCurveCreator.h"

namespace camcore {

GeodesicCurveCreator::CurveList GeodesicCurveCreator::CopyCurves(const CurveList& curves)
{
    CurveList out;
    out.reserve(curves.size());
    for (const auto& curve : curves)
        if (curve)
            out.push_back(std::make_shared<cadcam::G3dPolyLine<double>>(*curve));
    return out;
}

void GeodesicCurveCreator::GatherInputCurves(MeshDistCalcHolder&, bool& valid, bool& guidesFromContainment,
                                             CurveList& containment, CurveList& guides) const
{
    containment.clear();
    guides.clear();
    guidesFromContainment = false;
    if (params->getGeodesicContainmentType() == 1)
        containment = CopyCurves(geoSet->containmentCurves);
    const auto driveInput = params->getGeodesicDriveInputType();
    if (driveInput == 3)
        guides = CopyCurves(geoSet->guideCurves);
    else if (driveInput == 0) {
        // This reads the list filled above, so the guides stay empty unless the containment type
        // is 1.
        guides = CopyCurves(containment);
        guidesFromContainment = true;
    }
    // Empty lists count as valid too.
    valid = true;
}

} // namespace camcore
