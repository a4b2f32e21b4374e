#pragma once

#include "rob/KinematicConfig.h"

#include <iosfwd>
#include <string>

namespace vtl::rob {

class RobJointA;

// The six arm joint values of the kinematic model, in degrees, joints 1 to 6.
// 1e9 marks a value as unset.
class RobJoint {
public:
    static constexpr double Unset = 1e9;

    double j1{Unset};
    double j2{Unset};
    double j3{Unset};
    double j4{Unset};
    double j5{Unset};
    double j6{Unset};

    RobJoint() = default;
    RobJoint(double j1_, double j2_, double j3_, double j4_, double j5_, double j6_)
        : j1(j1_), j2(j2_), j3(j3_), j4(j4_), j5(j5_), j6(j6_)
    {
    }

    // Throws std::logic_error "invalid index" outside 1..6.
    double operator[](unsigned i) const;
    // Outside 1..6: 0.0.
    double getJointValue(unsigned i) const;
    // Outside 1..6: nothing changes.
    void setJointValue(unsigned i, double value);

    bool isValid() const;
    // Joint i stands at zero, on the border of quadrants 0 and -1.
    bool isCritical(unsigned i) const;
    // Each value into [-180, 180]; both ends stay.
    void regulate();
    double diff(const RobJoint& other) const;
    static RobJoint Intermediate(const RobJoint& from, const RobJoint& to, double t);

    // Throws std::logic_error "KinematicConfig error" for an unknown config.
    RobJointA toRobJointA(KinematicConfig config) const;
    RobJointA toRobJointA() const;

    std::string toString() const;
    std::string toUIString(int precision) const;

private:
    static constexpr double tolerance = 0.001;
};

std::ostream& operator<<(std::ostream& os, const RobJoint& joints);
// On a malformed or missing value the stream fails; the fields from that value
// on keep what they held.
std::istream& operator>>(std::istream& is, RobJoint& joints);

} // namespace vtl::rob

#include "rob/RobJointA.h"
