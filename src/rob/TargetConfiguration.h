#pragma once

#include "rob/ConfData.h"
#include "rob/KinematicConfig.h"
#include "rob/RobJoint.h"
#include "rob/TargetConfigurationA.h"

#include <cstdint>
#include <vector>

namespace vtl::rob {

// The inverse-kinematics solutions of one target: entry i of `joints` and
// `confs` describe solution i.
struct TargetConfiguration {
    std::vector<RobJoint> joints;
    std::vector<ConfData> confs;

    TargetConfiguration() = default;

    void add(const RobJoint& joint, const ConfData& conf);
    std::uint64_t size() const { return joints.size(); }
    bool hasNoSolution() const { return size() == 0; }
    // Throws std::logic_error "KinematicConfig error" for an unknown config
    // when there is a solution to convert.
    TargetConfigurationA toTargetConfigurationA(KinematicConfig config) const;
};

} // namespace vtl::rob
