#pragma once

#include "rob/ExtJoint.h"
#include "rob/RobJointA.h"

#include <iosfwd>
#include <string>

namespace vtl::rob {

struct JointTarget;

// A target given as controller-side joint values, with external axes.
struct JointTargetA {
    RobJointA robJointA;
    ExtJoint extJoint;

    JointTargetA() = default;

    // Copies the six values unchanged.
    JointTarget toJointTarget() const;
    std::string toString() const;
};

std::ostream& operator<<(std::ostream& os, const JointTargetA& target);
// On a malformed or missing value the stream fails; the fields from that value
// on keep what they held.
std::istream& operator>>(std::istream& is, JointTargetA& target);

} // namespace vtl::rob

#include "rob/JointTarget.h"
