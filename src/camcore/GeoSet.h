#pragma once

#include "cadcam/G3dPolyLine.h"
#include "cadcam/TMesh.h"

#include <memory>
#include <vector>

namespace camcore {

// The input geometry of a tool-path creator, filled by the caller and
// shared with the creator.
struct GeoSet
{
    using MeshList = std::vector<std::shared_ptr<cadcam::TMesh<double>>>;
    using CurveList = std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>;

    // One mesh per face or body part; every creator reads them.
    MeshList machiningMeshes;
    // Offset machining: the drive curves and the curves that bound the cuts.
    CurveList guideCurves;
    CurveList containmentCurves;
    // Additive building: the build body.
    MeshList containmentMeshes;
    // Layered additive building: one list of fill curves per machining mesh.
    std::vector<CurveList> manufacturingCurves;
    // Output of offset machining when pattern curves are asked for.
    CurveList patternCurves;
};

} // namespace camcore
