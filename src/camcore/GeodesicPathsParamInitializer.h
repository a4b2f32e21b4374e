#pragma once

#include "cadcam/TMesh.h"
#include "cadcam/TPoint3d.h"
#include "geodesic/GeodesicCurveParams.h"

#include <memory>

namespace camcore {

class OffsetBasedParams;

using GeodesicPathsParams = geodesic::GeodesicCurveParams;

// Whether a creator mode is 1, 2 or 3.
bool IsModeOneToThree(int mode);

// Translates the user's offset-based parameters into the geodesic engine's
// settings. The parameters are not owned and must outlive the initializer.
class GeodesicPathsParamInitializer
{
public:
    explicit GeodesicPathsParamInitializer(const OffsetBasedParams& params) : params(&params) {}

    // Fills the record; only the mesh's bounding box is read. Throws
    // std::logic_error "Invalid spiral mode!" or " Invalid cut order!" for
    // values the engine does not know, leaving the fields written so far.
    // Returns IsModeOneToThree(mode).
    bool Initialize(const std::shared_ptr<cadcam::TMesh<double>>& mesh, double offset, bool onMachiningSurface,
                    bool startPointGiven, bool stepoverTypeZero, bool unusedFlag,
                    const cadcam::TPoint3d<double>& startPoint, const cadcam::TPoint3d<double>& toolAxisDirection,
                    double unusedValue, int mode, GeodesicPathsParams& record) const;

private:
    const OffsetBasedParams* params;
};

} // namespace camcore
