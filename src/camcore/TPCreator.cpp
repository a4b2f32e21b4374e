/*
 * Base behaviour of the creators: the constructor takes over the tool, geometry and path, and the
 * other methods read the settings or stand in until a concrete creator overrides them.
 */
#include "camcore/TPCreator.h"

#include <stdexcept>

namespace camcore {

TPCreator::TPCreator(std::shared_ptr<cadcam::Tool> tool, std::shared_ptr<GeoSet> geoSet_,
                     std::shared_ptr<cadcam::ToolPath> toolPath_)
    : toolPath(std::move(toolPath_)), geoSet(std::move(geoSet_))
{
    toolRecord.tool = std::move(tool);
}

AxisControlRecord TPCreator::BuildAxisControlRecord() const
{
    AxisControlRecord record;
    // Needs settings.params to be set; the record gets its own copy of it.
    record.params = *settings.params;
    record.tolerance = settings.tolerance * 0.05;
    record.lastValue = 0.5;
    return record;
}

std::shared_ptr<SideTiltDefiner> TPCreator::GetSideTiltDefiner() const
{
    const ToolAxisControlParams& params = *settings.params;
    const bool sideTiltRequested = (params.mode == 1 || params.mode == 10) && params.subMode != 2;
    // For example, mode 10 with subMode 0 and sideTiltKind 1 throws, while subMode 2 skips this
    // check.
    if (sideTiltRequested && BuildAxisControlRecord().params.sideTiltKind != 2)
        throw std::logic_error("todo");
    return std::make_shared<SideTiltDefiner>();
}

void TPCreator::Tilt(TPCuts&, ToolAxisControl&)
{
    throw std::runtime_error("todo");
}

void TPCreator::CollCtrl(TPCuts&, const ToolAxisControl&, bool, bool) {}

} // namespace camcore
