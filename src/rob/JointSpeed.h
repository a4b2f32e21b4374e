#pragma once

#include "rob/Vector6.h"

namespace vtl::rob {

// Six joint speeds, indices 0 to 5 (zero-based, unlike the joint records).
struct JointSpeed : Vector6 {
    JointSpeed() = default;

    // Throws std::out_of_range outside 0..5.
    void setSpeed(int idx, double value);
    void setZero();
};

} // namespace vtl::rob
