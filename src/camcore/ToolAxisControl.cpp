/*
 * Builds the set-up by copying both records and cloning the definer through a visitor, with the
 * starting value taken from the record's last value.
 */
#include "camcore/ToolAxisControl.h"

namespace camcore {

ToolAxisControl::ToolAxisControl(const AxisControlRecord& record_, const std::shared_ptr<GeoSet>&,
                                 const ToolRecord& toolRecord_, const SideTiltDefiner& definer)
    : record(record_), value(record_.lastValue), toolRecord(toolRecord_)
{
    SideTiltDefinerCloner cloner(&sideTiltDefiner);
    definer.Accept(cloner);
}

} // namespace camcore
