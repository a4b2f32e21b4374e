#pragma once

#include "cadcam/G3dBoundingBox.h"
#include "cadcam/G3dPolyLine.h"
#include "cadcam/TPoint3d.h"
#include "camcore/OffsetBasedParams.h"
#include "camcore/TPCreatorWithParams.h"

#include <memory>
#include <vector>

namespace camcore {

// Offset machining paths on free-form meshes: curves a geodesic stepover
// apart from the guide curves, inside the containment curves, each point
// with its direction.
class TPCreatorOffsetBased : public TPCreatorWithParams<OffsetBasedParams>
{
public:
    TPCreatorOffsetBased(const OffsetBasedParams& params_, std::shared_ptr<GeoSet> geoSet_,
                         std::shared_ptr<cadcam::ToolPath> toolPath_);

    // Merges, repairs and refines the machining meshes, places the start
    // curves and appends one slice of type-0 paths. With the parameters'
    // initial-curves-only or pattern-curves flag it fills the pattern list
    // instead and leaves the tool path alone. A 2D offset containment
    // method other than 0, or a maximum stepover that is not positive and
    // finite, throws std::logic_error before any work; no machining mesh
    // throws std::runtime_error. A failing run leaves the tool path as it
    // was.
    void create() override;

    // Wall-clock seconds of the stages of the last run.
    struct StageSeconds
    {
        double merge = 0;
        double repair = 0;
        double remesh = 0;
        double initializer = 0;
        double paths = 0;
    };
    const StageSeconds& GetStageSeconds() const { return stageSeconds; }

    bool IsMultiPart() const { return multiPart; }
    bool AreNormalsFixed() const { return normalsFixed; }
    bool AreGuidesFromContainment() const { return curveFlags[2]; }
    // The region the path engine of the last run worked in.
    const cadcam::G3dBoundingBox<double>& GetCurveBox() const { return curveBox; }

private:
    bool spareFlags[2] = {false, false};
    bool stepoverFlag;
    bool spareFlag1 = false;
    cadcam::TPoint3d<double> startPosition{0, 0, 0};
    bool offsetDirectionFlag = false;
    bool refine = false;
    bool spareFlag2 = false;
    bool initialiserFlag = true;
    double offsetValue = 0;
    cadcam::TPoint3d<double> toolDirection{0, 0, 0};
    bool curveFlags[3] = {false, false, false};
    cadcam::TPoint3d<double> toolAxisDirection{0, 0, 1};
    bool laterFlags[2] = {false, false};
    cadcam::TPoint3d<double> secondDirection{0, 0, 1};
    bool multiPartInputs[2] = {false, false};
    double multiPartValue = 0;
    bool spareFlag3 = false;
    std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>> guideCopies;
    bool skipPaths = false;
    bool multiPart = false;
    bool normalsFixed = false;
    StageSeconds stageSeconds;
    cadcam::G3dBoundingBox<double> curveBox;
};

} // namespace camcore
