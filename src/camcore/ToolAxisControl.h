#pragma once

#include "camcore/AxisControlSettings.h"
#include "camcore/SideTiltDefiner.h"
#include "camcore/ToolRecord.h"

#include <memory>

namespace camcore {

struct GeoSet;

// The axis set-up a creator builds from its settings: the tool-axis
// parameters, the settings' tolerance scaled by 0.05, and 0.5.
struct AxisControlRecord
{
    ToolAxisControlParams params;
    double tolerance = 0;
    double lastValue = 0.5;
};

// The whole tool-axis set-up of one creator run, handed to Tilt and
// CollCtrl. It owns its own copy of the side-tilt definer.
class ToolAxisControl
{
public:
    // The geometry set is accepted for the signature's sake and not kept.
    ToolAxisControl(const AxisControlRecord& record_, const std::shared_ptr<GeoSet>& geoSet,
                    const ToolRecord& toolRecord_, const SideTiltDefiner& definer);

    const AxisControlRecord& GetRecord() const { return record; }
    double GetValue() const { return value; }
    const ToolRecord& GetToolRecord() const { return toolRecord; }
    const std::shared_ptr<SideTiltDefiner>& GetSideTiltDefiner() const { return sideTiltDefiner; }

private:
    AxisControlRecord record;
    double value = 0;
    ToolRecord toolRecord;
    std::shared_ptr<SideTiltDefiner> sideTiltDefiner;
};

} // namespace camcore
