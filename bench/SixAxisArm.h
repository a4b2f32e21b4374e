#pragma once

// Six-axis arms with a spherical wrist that the benchmarks solve with the
// motion library's closed-form inverse kinematics.
#include "rob/RobotConfig.h"
#include "rob/ScrewAxis.h"
#include "rob/Transform.h"

#include <array>
#include <numbers>

// Axes z, y, y, x, y, x through the given joint points; the flange's zero
// pose looks along x from `flange`.
inline vtl::rob::RobotConfig SixAxisArm(const std::array<vtl::rob::Pos, 6>& points, const vtl::rob::Pos& flange,
                                        const std::array<double, 6>& lower, const std::array<double, 6>& upper)
{
    using vtl::rob::Dir;
    const std::array<Dir, 6> axes{Dir(0, 0, 1), Dir(0, 1, 0), Dir(0, 1, 0), Dir(1, 0, 0), Dir(0, 1, 0), Dir(1, 0, 0)};
    vtl::rob::RobotConfig model;
    for (unsigned i = 0; i < 6; ++i) {
        model.jointPoints[i] = points[i];
        model.jointAxes[i] = axes[i];
        model.setScrewAxis(i, vtl::rob::ScrewAxis(axes[i].x, axes[i].y, axes[i].z, points[i].x, points[i].y, points[i].z));
        model.lowerLimits[i] = lower[i];
        model.upperLimits[i] = upper[i];
    }
    model.zeroTcpPose = vtl::rob::Transform(vtl::rob::Rotation(std::numbers::pi / 2, Dir(0, 1, 0)),
                                            vtl::rob::Vec3(flange.x, flange.y, flange.z));
    model.computeScrewAxisInTcp();
    model.computeElbowAngle();
    model.initSphericalWrist();
    return model;
}

inline vtl::rob::RobotConfig SixAxisArm()
{
    using vtl::rob::Pos;
    return SixAxisArm({Pos(0, 0, 0), Pos(150, 0, 450), Pos(150, 0, 1050), Pos(800, 0, 1250), Pos(800, 0, 1250),
                       Pos(800, 0, 1250)},
                      Pos(900, 0, 1250), {-180, -90, -180, -180, -120, -180}, {180, 150, 75, 180, 120, 180});
}
