#pragma once

#include "rob/RobJointA.h"

#include <array>
#include <cstdint>

namespace vtl::rob {

// One step of a robot's motion: its six axes and the external axes that move
// with them, applied together by the kinematic world.
struct JointCommand {
    struct ExternalAxis {
        std::uint32_t mechanismId = 0;
        std::uint32_t jointIndex = 0;
        double value = 0;
    };

    static constexpr unsigned MaxExternalAxes = 6;

    RobJointA robJoint;
    std::uint32_t manipulatorId = 0;
    // Entries in use, from the front; never more than MaxExternalAxes.
    unsigned externalAxisCount = 0;
    std::array<ExternalAxis, MaxExternalAxes> externalAxes{};
};

} // namespace vtl::rob
