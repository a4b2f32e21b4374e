#pragma once

#include "cadcam/G3dPolyLine.h"
#include "cadcam/TMesh.h"
#include "camcore/LayeredAdditiveParams.h"
#include "camcore/TPCreatorWithParams.h"

#include <memory>
#include <vector>

namespace camcore {

// Deposition paths on curved layers: every machining mesh is one layer
// surface, cut by offset copies of the build body into its outer wall and
// the boundary that trims its fill curves (one list per layer).
class TPCreatorLayeredAdditive : public TPCreatorWithParams<LayeredAdditiveParams>
{
public:
    using CurveList = std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>;

    using TPCreatorWithParams::TPCreatorWithParams;

    // One slice per layer whose wall and infill boundary are single curves:
    // the wall as a type-1 path, then the trimmed fill curves as type-2
    // paths, each after its one-point link. Throws std::logic_error before
    // any work for a wall offset (containment offset - half the wall
    // width), infill offset (containment offset - wall width), stepover or
    // tolerance that is not positive, and for a missing build body or
    // layer surface. On any error nothing is appended. The fill curves of
    // the geometry set are left as they are.
    void create() override;

    // The results of the last run, one entry per layer (empty where the
    // layer gave no single curve).
    const CurveList& GetWallCurves() const { return wallCurves; }
    const CurveList& GetInfillCurves() const { return infillCurves; }

private:
    void OffsetBody();
    void TraceLayerCurves();
    void SmoothLayerCurves() const;
    std::vector<std::shared_ptr<cadcam::Slice>> MakeSlices() const;

    std::shared_ptr<cadcam::TMesh<double>> wallOffsetMesh;
    std::shared_ptr<cadcam::TMesh<double>> infillOffsetMesh;
    CurveList wallCurves;
    CurveList infillCurves;
};

} // namespace camcore
