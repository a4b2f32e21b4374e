// The configuration from joint values needs the kinematic model, so it lives
// apart from the rest of the configuration record.

#include "rob/ConfData.h"

#include "rob/ArmConfiguration.h"

namespace vtl::rob {

ConfData ConfData::FromRobJoint(const RobJoint& joints, const RobotConfig& robotConfig)
{
    return detail::armConfiguration(joints, robotConfig);
}

} // namespace vtl::rob
