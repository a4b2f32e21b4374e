#pragma once

#include "rob/ConfData.h"
#include "rob/RobJointA.h"

#include <cstdint>
#include <vector>

namespace vtl::rob {

// The inverse-kinematics solutions of one target, in controller-side joint
// values: entry i of `joints` and `confs` describe solution i.
struct TargetConfigurationA {
    std::vector<RobJointA> joints;
    std::vector<ConfData> confs;

    TargetConfigurationA() = default;

    std::uint64_t size() const { return joints.size(); }
    bool hasNoSolution() const { return size() == 0; }
};

} // namespace vtl::rob
