#pragma once

#include "cadcam/G3dPolyLine.h"
#include "cadcam/TMesh.h"
#include "cadcam/ToolPath.h"
#include "camcore/AxisControlSettings.h"
#include "camcore/GeoSet.h"
#include "camcore/SideTiltDefiner.h"
#include "camcore/ToolAxisControl.h"
#include "camcore/ToolRecord.h"

#include <memory>
#include <vector>

namespace cadcam {
class Tool;
}

namespace camcore {

struct TPCuts;

// A tool-path creator turns the geometry set into slices appended to the
// tool path. Both are shared with the caller; a copy of a creator shares
// every pointed-to object with the original.
class TPCreator
{
public:
    TPCreator(std::shared_ptr<cadcam::Tool> tool, std::shared_ptr<GeoSet> geoSet_,
              std::shared_ptr<cadcam::ToolPath> toolPath_);
    TPCreator(const TPCreator&) = default;
    TPCreator& operator=(const TPCreator&) = default;
    virtual ~TPCreator() = default;

    // The base does nothing; every concrete creator overrides it.
    virtual void create() {}

    // Never empty. Throws std::logic_error "todo" (before allocating
    // anything) when side tilt is asked for with a kind other than 2.
    virtual std::shared_ptr<SideTiltDefiner> GetSideTiltDefiner() const;

    // Throws std::runtime_error "todo".
    virtual void Tilt(TPCuts& cuts, ToolAxisControl& control);
    virtual void CollCtrl(TPCuts& cuts, const ToolAxisControl& control, bool first, bool second);

    std::shared_ptr<cadcam::TMesh<double>> getDebugMesh() const { return debugMesh; }
    // Curves a creator keeps for inspection, drawn by callers when a run fails.
    const std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>& GetPolyLines() const { return polyLines; }

    const std::shared_ptr<cadcam::ToolPath>& GetToolPath() const { return toolPath; }
    const std::shared_ptr<GeoSet>& GetGeoSet() const { return geoSet; }
    const ToolRecord& GetToolRecord() const { return toolRecord; }
    AxisControlSettings& GetSettings() { return settings; }
    const AxisControlSettings& GetSettings() const { return settings; }
    const std::shared_ptr<ToolAxisControl>& GetToolAxisControl() const { return toolAxisControl; }

    // The settings' tool-axis parameters, their tolerance times 0.05, and
    // 0.5.
    AxisControlRecord BuildAxisControlRecord() const;

protected:
    std::shared_ptr<cadcam::ToolPath> toolPath;
    std::shared_ptr<GeoSet> geoSet;
    std::shared_ptr<cadcam::TMesh<double>> debugMesh;
    std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>> polyLines;
    ToolRecord toolRecord;
    AxisControlSettings settings;
    std::shared_ptr<ToolAxisControl> toolAxisControl;
};

} // namespace camcore
