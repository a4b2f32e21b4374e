#pragma once

#include "rob/ConfData.h"
#include "rob/ExtJoint.h"
#include "rob/Pose.h"

#include <iosfwd>
#include <string>

namespace vtl::rob {

// A Cartesian target: pose, arm configuration and external axes.
struct RobTarget {
    PosTemplate<double> pos;
    OrientTemplate<double> orient;
    ConfData confData;
    ExtJoint extJoint;

    RobTarget() = default;
    explicit RobTarget(const PoseTemplate<double>& pose) : pos(pose.pos), orient(pose.orient) {}
    RobTarget(const PoseTemplate<double>& pose, const ExtJoint& axes) : pos(pose.pos), orient(pose.orient), extJoint(axes)
    {
    }

    PoseTemplate<double> getPose() const { return PoseTemplate<double>(pos, orient); }
    void setPose(const PoseTemplate<double>& pose)
    {
        pos = pose.pos;
        orient = pose.orient;
    }
    bool hasExtJoint() const { return extJoint.valid(); }

    std::string toString() const;
    std::string toUIString() const;
    std::string toUlvarString() const;
};

std::ostream& operator<<(std::ostream& os, const RobTarget& target);
// On a malformed or missing value the stream fails; the fields from that value
// on keep what they held.
std::istream& operator>>(std::istream& is, RobTarget& target);

} // namespace vtl::rob
