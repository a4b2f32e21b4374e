#pragma once

#include "rob/LoadData.h"
#include "rob/Pose.h"

#include <iosfwd>
#include <string>

namespace vtl::rob {

// A tool: whether the robot holds it, its tool frame and its load.
struct ToolData {
    bool robhold{true};
    PoseTemplate<double> tframe;
    LoadData tload;

    ToolData() = default;
    ToolData(bool robhold_, const PoseTemplate<double>& tframe_, const LoadData& tload_)
        : robhold(robhold_), tframe(tframe_), tload(tload_)
    {
    }

    // Same robhold and equal tool frames; the loads are not compared.
    bool operator==(const ToolData& other) const;

    std::string toString() const;
};

// Switches the stream to alphabetic booleans and leaves it so.
std::ostream& operator<<(std::ostream& os, const ToolData& tool);
// Expects alphabetic booleans and leaves the stream so. On a malformed or
// missing value the stream fails; the fields from that value on keep what
// they held.
std::istream& operator>>(std::istream& is, ToolData& tool);

} // namespace vtl::rob
