/*
 * Converts, prints and streams both kinds of joint target by handing each half to its own type.
 * The joints come first and the external axes second, and reading keeps to the order of writing.
 */
#include "rob/JointTarget.h"

#include "rob/NumberText.h"

#include <istream>
#include <ostream>

namespace vtl::rob {

JointTargetA JointTarget::toJointTargetA() const
{
    JointTargetA result;
    result.robJointA = robJoint.toRobJointA();
    result.extJoint = extJoint;
    return result;
}

std::string JointTarget::toString() const { return "{" + robJoint.toString() + ", " + extJoint.toString() + "}"; }

std::ostream& operator<<(std::ostream& os, const JointTarget& target)
{
    os << target.robJoint;
    text::writeBlank(os);
    return os << target.extJoint;
}

std::istream& operator>>(std::istream& is, JointTarget& target)
{
    // A failure in the joints stays set on the stream, so the axes that follow keep their values
    // too.
    return is >> target.robJoint >> target.extJoint;
}

// The external axes are copied as they are, unused marks included.
JointTarget JointTargetA::toJointTarget() const { return JointTarget(robJointA.toRobJoint(), extJoint); }

std::string JointTargetA::toString() const { return "{" + robJointA.toString() + ", " + extJoint.toString() + "}"; }

std::ostream& operator<<(std::ostream& os, const JointTargetA& target)
{
    os << target.robJointA;
    text::writeBlank(os);
    return os << target.extJoint;
}

std::istream& operator>>(std::istream& is, JointTargetA& target)
{
    return is >> target.robJointA >> target.extJoint;
}

} // namespace vtl::rob
