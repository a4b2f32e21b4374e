#pragma once

#include <iosfwd>
#include <string>

namespace vtl::rob {

class RobJoint;
class RobJointA;
class RobotConfig;

// The arm configuration: quadrant numbers of joints 1, 4 and 6 and the
// configuration number cfx (0 to 7: base side, arm and wrist).
struct ConfData {
    int cf1{0};
    int cf4{0};
    int cf6{0};
    int cfx{0};

    ConfData() = default;
    ConfData(int cf1_, int cf4_, int cf6_, int cfx_) : cf1(cf1_), cf4(cf4_), cf6(cf6_), cfx(cfx_) {}

    bool operator==(const ConfData& other) const = default;

    // Axis 1, 4 or 6; any other axis gives 0.
    int getQuadrant(int axis) const;
    bool isAdjacent(const ConfData& other) const;
    int diff146(const ConfData& other) const;
    bool isCriticalEqualSingle(const ConfData& other, int axis) const;
    // A joint standing at zero matches either neighbouring quadrant.
    bool isCriticalEqual(const RobJoint& joints, const ConfData& other) const;
    bool isCriticalEqual(const RobJointA& joints, const ConfData& other) const;

    // The configuration the arm takes at these joint values.
    static ConfData FromRobJoint(const RobJoint& joints, const RobotConfig& robotConfig);

    std::string toString() const;
    std::string toUIString() const;
    std::string toUlvarString() const;
    std::string toKrlString() const;
};

std::ostream& operator<<(std::ostream& os, const ConfData& conf);
// On a malformed or missing value the stream fails; the fields from that value
// on keep what they held.
std::istream& operator>>(std::istream& is, ConfData& conf);

} // namespace vtl::rob
