#pragma once

#include "rob/Vec3.h"

#include <utility>
#include <vector>

namespace vtl::layout {
class Joint;
}
namespace vtl::task {
class DataItem;
}

namespace plugin::taskdata {

// The geometry of a positioner with one or two axes and the two ways its
// axis values are found for the robot targets of a list: turning each
// target's normal into a world direction, or fixed values and axes that
// bring every target to where the first one was. Values are written into
// the targets' external axes; angles are degrees outside, radians inside.
class PositionerCalculator {
public:
    using Vec3 = vtl::rob::Vec3Template<double>;

    void setup(int jointCount, vtl::layout::Joint* joint1, vtl::layout::Joint* joint2, unsigned mechanismId,
               unsigned logicalAxis1, unsigned logicalAxis2, double joint1SoftLower, double joint1SoftUpper,
               double joint2SoftLower, double joint2SoftUpper);

    void calculateTargetNormal(std::vector<vtl::task::DataItem*>& targets, double ref1, double ref2, const Vec3& d);
    void calculateExternalAxis(std::vector<vtl::task::DataItem*>& targets, double ref1, double ref2, bool fixed1,
                               double value1, bool fixed2, double value2);

    // The turn in radians about the unit axis `a` that brings s onto t, seen
    // across the axis; 0 when either lies along it.
    static double signedAngleAboutAxis(const Vec3& s, const Vec3& t, const Vec3& a);
    // θ plus whole turns (radians) for a joint standing at `current` degrees:
    // the one within the limits nearest `ref`, at most a turn away; 0 when
    // none qualifies. Each direction stops a turn past the reference, so
    // wide limits end too.
    static double selectAngleNearReference(double theta, double ref, double current, double lower, double upper);
    // Degrees to turn about `a` through `r` that bring p back to p0.
    static double syncAngle(const Vec3& p0, const Vec3& p, const Vec3& a, const Vec3& r);
    static double syncDistance(const Vec3& p0, const Vec3& p, const Vec3& a) { return (p0 - p).dot(a); }

    // The two axis values that turn the target normal n onto d, for one
    // rotary axis, a prismatic then a rotary axis, and two rotary axes.
    std::pair<double, double> solveSingleAxis(const Vec3& n, const Vec3& d, double ref1) const;
    std::pair<double, double> solvePrismaticRotary(const Vec3& n, const Vec3& d, double ref1, double ref2) const;
    std::pair<double, double> solveTwoRotary(const Vec3& n, const Vec3& d, double ref1, double ref2) const;
    double solveFirstAxisAngle(const Vec3& n, const Vec3& d, double ref1) const;
    double solveSecondAxisAngle(double theta1, const Vec3& n, const Vec3& d, double ref2) const;

    // Current joint values in degrees (millimetres for a prismatic axis); 0
    // without a joint object.
    double jointValue(int joint) const;

    unsigned mechanismId = 0;
    // World directions of the axes and points on them; refreshed from the
    // kinematic world at each calculation when a mechanism is set.
    Vec3 axis1Dir{1, 0, 0};
    Vec3 axis2Dir{1, 0, 0};
    Vec3 axis1RefPos{0, 0, 0};
    Vec3 axis2RefPos{0, 0, 0};
    unsigned logicalAxis1 = 0;
    unsigned logicalAxis2 = 0;
    double joint1SoftLower = 0;
    double joint1SoftUpper = 0;
    double joint2SoftLower = 0;
    double joint2SoftUpper = 0;
    vtl::layout::Joint* joint1 = nullptr;
    vtl::layout::Joint* joint2 = nullptr;
    int jointCount = 1;
    bool joint1IsPrismatic = false;

private:
    void refreshGeometry();
    // Axes whose limits cannot bound a search, or without an external axis
    // to carry the value, are left as they are; reported once per calculation.
    bool usable(int joint) const;
};

}  // namespace plugin::taskdata
