#pragma once

#include "rob/ConfData.h"

namespace vtl::rob {

class RobJoint;
class RobotConfig;

namespace detail {

// The configuration that joint values give on the arm the model describes:
// the computation behind ConfData::FromRobJoint and RobotConfig::getRobTarget.
ConfData armConfiguration(const RobJoint& joints, const RobotConfig& robotConfig);

} // namespace detail
} // namespace vtl::rob
