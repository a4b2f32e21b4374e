#pragma once

#include "rob/Pose.h"
#include "rob/RobJoint.h"
#include "rob/RobotConfig.h"
#include "rob/ScrewAxis.h"
#include "rob/Transform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace motiontest {

using vtl::rob::Dir;
using vtl::rob::Pos;
using vtl::rob::RobJoint;
using vtl::rob::RobotConfig;

constexpr double Pi = 3.141592653589793;

struct Limits {
    std::array<double, 6> lower{-180, -90, -180, -180, -120, -180};
    std::array<double, 6> upper{180, 150, 75, 180, 120, 180};
};

// A floor-mounted six-axis arm in millimetres: shoulder offset 150, upper arm
// 600, forearm to the wrist centre 650 along and 200 up, flange 100 beyond
// the wrist centre. A wrist offset moves joint 6 and the flange up by that
// much, so the wrist is no longer spherical.
inline RobotConfig arm(const Limits& limits = {}, double wristOffset = 0)
{
    RobotConfig model;
    const std::array<Pos, 6> points{Pos(0, 0, 0),      Pos(150, 0, 450),  Pos(150, 0, 1050),
                                    Pos(800, 0, 1250), Pos(800, 0, 1250), Pos(800, 0, 1250 + wristOffset)};
    const std::array<Dir, 6> axes{Dir(0, 0, 1), Dir(0, 1, 0), Dir(0, 1, 0), Dir(1, 0, 0), Dir(0, 1, 0), Dir(1, 0, 0)};
    for (unsigned i = 0; i < 6; ++i) {
        model.jointPoints[i] = points[i];
        model.jointAxes[i] = axes[i];
        model.setScrewAxis(i, vtl::rob::ScrewAxis(axes[i].x, axes[i].y, axes[i].z, points[i].x, points[i].y,
                                                  points[i].z));
        model.lowerLimits[i] = limits.lower[i];
        model.upperLimits[i] = limits.upper[i];
    }
    model.zeroTcpPose = vtl::rob::Transform(vtl::rob::Rotation(Pi / 2, Dir(0, 1, 0)),
                                            vtl::rob::Vec3(900, 0, 1250 + wristOffset));
    model.computeScrewAxisInTcp();
    model.computeElbowAngle();
    model.initSphericalWrist();
    return model;
}

inline vtl::rob::Pose flange(const RobotConfig& model, const RobJoint& q)
{
    const vtl::rob::Transform t = model.getWristPoseInBase(q);
    return vtl::rob::Pose(Pos(t.translation), vtl::rob::Orient(t.rotation));
}

inline double positionError(const vtl::rob::Pose& a, const vtl::rob::Pose& b)
{
    return a.pos.distance(b.pos);
}

// The angle of the rotation between two orientations, radians, from the
// vector part of the relative rotation (accurate near zero, where acos is not).
inline double orientationError(const vtl::rob::Pose& a, const vtl::rob::Pose& b)
{
    const vtl::rob::Rotation r = a.orient.toRotation().inverse() * b.orient.toRotation();
    return 2 * std::atan2(std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z), std::abs(r.w));
}

inline double jointDistance(const RobJoint& a, const RobJoint& b)
{
    return std::max({std::abs(a.j1 - b.j1), std::abs(a.j2 - b.j2), std::abs(a.j3 - b.j3), std::abs(a.j4 - b.j4),
                     std::abs(a.j5 - b.j5), std::abs(a.j6 - b.j6)});
}

} // namespace motiontest
