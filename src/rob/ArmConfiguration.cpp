/*
 * Takes the quadrants of joints 1, 4 and 6 from their angles, and cfx from three two-way tests.
 */
#include "rob/ArmConfiguration.h"

#include "rob/Quadrant.h"
#include "rob/RobJoint.h"
#include "rob/RobotConfig.h"

#include <cmath>

namespace vtl::rob::detail {

ConfData armConfiguration(const RobJoint& joints, const RobotConfig& robotConfig)
{
    constexpr double pi = 3.141592653589793;
    const Transform wristPose = robotConfig.getWristPoseInBase(joints);
    // Steps back from the wrist pose along its own z axis; the direction of that point from the
    // base decides front or back.
    const Vec3Template<double> centre
        = wristPose.translation - wristPose.rotation * Vec3Template<double>(0, 0, robotConfig.getWcpZOffset());
    const double baseAngle = std::atan2(centre.y, centre.x) * 180.0 / pi;
    // Not wrapped: a base angle of 170 with joint 1 at -170 counts as the back.
    const bool front = std::abs(baseAngle - joints.j1) <= 90.0;
    const bool up = joints.j3 > -robotConfig.getElbowAngleDeg();
    const bool wristPositive = joints.j5 >= 0.0;
    // Weights 4, 2 and 1 keep the tests apart: back, up and a negative wrist give 4 + 0 + 1 = 5.
    const int cfx = (front ? 0 : 4) + (up ? 0 : 2) + (wristPositive ? 0 : 1);
    return ConfData(AngleToQuadrant(joints.j1), AngleToQuadrant(joints.j4), AngleToQuadrant(joints.j6), cfx);
}

} // namespace vtl::rob::detail
