#pragma once

#include "rob/ExtJoint.h"
#include "rob/RobJoint.h"

#include <iosfwd>
#include <string>

namespace vtl::rob {

struct JointTargetA;

// A target given as joint values of the kinematic model, with external axes.
struct JointTarget {
    RobJoint robJoint;
    ExtJoint extJoint;

    JointTarget() = default;
    explicit JointTarget(const RobJoint& joints) : robJoint(joints) {}
    JointTarget(const RobJoint& joints, const ExtJoint& axes) : robJoint(joints), extJoint(axes) {}

    // Copies the six values unchanged (no kinematic conversion).
    JointTargetA toJointTargetA() const;
    std::string toString() const;
};

std::ostream& operator<<(std::ostream& os, const JointTarget& target);
// On a malformed or missing value the stream fails; the fields from that value
// on keep what they held.
std::istream& operator>>(std::istream& is, JointTarget& target);

} // namespace vtl::rob

#include "rob/JointTargetA.h"
