/*
 * Writes and reads a target by passing each part to its own type, in the order pos, orient,
 * confData, extJoint. The two stream operators must keep that same order, because the values carry
 * no names.
 */
#include "rob/RobTarget.h"

#include "rob/NumberText.h"

#include <istream>
#include <ostream>

namespace vtl::rob {

std::string RobTarget::toString() const
{
    return "{" + pos.toString() + ", " + orient.toString() + ", " + confData.toString() + ", " + extJoint.toString()
        + "}";
}

std::string RobTarget::toUIString() const { return toString(); }

// Differs from toString only in how confData is written.
std::string RobTarget::toUlvarString() const
{
    return "{" + pos.toString() + ", " + orient.toString() + ", " + confData.toUlvarString() + ", "
        + extJoint.toString() + "}";
}

std::ostream& operator<<(std::ostream& os, const RobTarget& target)
{
    os << target.pos;
    text::writeBlank(os);
    os << target.orient;
    text::writeBlank(os);
    os << target.confData;
    text::writeBlank(os);
    return os << target.extJoint;
}

std::istream& operator>>(std::istream& is, RobTarget& target)
{
    return is >> target.pos >> target.orient >> target.confData >> target.extJoint;
}

} // namespace vtl::rob
