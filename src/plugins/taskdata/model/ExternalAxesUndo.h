#pragma once

#include "rob/ExtJoint.h"

#include <utility>
#include <vector>

namespace vtl::task {
class DataItem;
}

namespace plugin::taskdata {

// The track and positioner calculations write the targets' external axes
// directly; the calculation captures the axes before them and afterwards
// records what changed as undo commands, so that its undo step restores the
// axes with the configurations.
using ExternalAxes = std::vector<std::pair<unsigned, vtl::rob::ExtJoint>>;

// The external axes of the robot targets of the list, by target id.
ExternalAxes CaptureExternalAxes(const std::vector<vtl::task::DataItem*>& targets);
// Pushes one command per captured target whose axes differ now, all as one
// undo step (or inside the caller's); returns how many.
int PushExternalAxesChanges(const ExternalAxes& before);

}  // namespace plugin::taskdata
