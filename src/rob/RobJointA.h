#pragma once

#include "rob/KinematicConfig.h"

#include <iosfwd>
#include <string>

namespace vtl::rob {

class RobJoint;

// The six joint values in the form the controller-side interfaces exchange;
// for RRRRRR_P joint 3 is counted relative to joint 2.
class RobJointA {
public:
    static constexpr double Unset = 1e9;

    double j1{Unset};
    double j2{Unset};
    double j3{Unset};
    double j4{Unset};
    double j5{Unset};
    double j6{Unset};

    RobJointA() = default;

    // Throws std::logic_error "invalid index" outside 1..6.
    double operator[](unsigned i) const;
    // Outside 1..6: 0.0.
    double getJointValue(unsigned i) const;
    // Outside 1..6: nothing changes.
    void setJointValue(unsigned i, double value);

    bool isValid() const;
    bool isCritical(unsigned i) const;

    // Throws std::logic_error "KinematicConfig error" for an unknown config.
    RobJoint toRobJoint(KinematicConfig config) const;
    RobJoint toRobJoint() const;

    std::string toString() const;
    std::string toUIString(int precision) const;

private:
    static constexpr double tolerance = 0.001;
};

std::ostream& operator<<(std::ostream& os, const RobJointA& joints);
// On a malformed or missing value the stream fails; the fields from that value
// on keep what they held.
std::istream& operator>>(std::istream& is, RobJointA& joints);

} // namespace vtl::rob

#include "rob/RobJoint.h"
