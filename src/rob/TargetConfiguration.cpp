/*
 * Collects solutions in two parallel lists and converts the joints one by one, copying the
 * configurations unchanged.
 */
#include "rob/TargetConfiguration.h"

namespace vtl::rob {

void TargetConfiguration::add(const RobJoint& joint, const ConfData& conf)
{
    // Appending to both keeps index i matched.
    joints.push_back(joint);
    confs.push_back(conf);
}

TargetConfigurationA TargetConfiguration::toTargetConfigurationA(KinematicConfig config) const
{
    TargetConfigurationA result;
    result.confs = confs;
    result.joints.reserve(joints.size());
    for (const RobJoint& joint : joints)
        result.joints.push_back(joint.toRobJointA(config));
    return result;
}

} // namespace vtl::rob
