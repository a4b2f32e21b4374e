#include "rob/GeometricJacobian.h"
#include "rob/RobJoint.h"
#include "rob/RobotConfig.h"
#include "rob/ScrewAxis.h"
#include "rob/Transform.h"

#include <benchmark/benchmark.h>

#include <array>
#include <numbers>

using namespace vtl::rob;

namespace {

// A floor-mounted six-axis arm with a spherical wrist, in millimetres.
RobotConfig arm()
{
    RobotConfig model;
    const std::array<Pos, 6> points{Pos(0, 0, 0),      Pos(150, 0, 450),  Pos(150, 0, 1050),
                                    Pos(800, 0, 1250), Pos(800, 0, 1250), Pos(800, 0, 1250)};
    const std::array<Dir, 6> axes{Dir(0, 0, 1), Dir(0, 1, 0), Dir(0, 1, 0), Dir(1, 0, 0), Dir(0, 1, 0), Dir(1, 0, 0)};
    for (unsigned i = 0; i < 6; ++i) {
        model.jointPoints[i] = points[i];
        model.jointAxes[i] = axes[i];
        model.setScrewAxis(i, ScrewAxis(axes[i].x, axes[i].y, axes[i].z, points[i].x, points[i].y, points[i].z));
    }
    model.zeroTcpPose = Transform(Rotation(std::numbers::pi / 2, Dir(0, 1, 0)), Vec3(900, 0, 1250));
    model.computeScrewAxisInTcp();
    model.computeElbowAngle();
    model.initSphericalWrist();
    return model;
}

const RobotConfig kArm = arm();
const RobJoint kJoints(30, -45, 60, 90, -30, 120);

void ForwardKinematics(benchmark::State& state)
{
    RobJoint q = kJoints;
    for (auto _ : state) {
        benchmark::DoNotOptimize(q);
        Transform pose = kArm.getWristPoseInBase(q);
        benchmark::DoNotOptimize(pose);
    }
}
BENCHMARK(ForwardKinematics);

void SpaceJacobian(benchmark::State& state)
{
    RobJoint q = kJoints;
    for (auto _ : state) {
        benchmark::DoNotOptimize(q);
        GeometricJacobian j = kArm.getSpaceJacobian(q);
        benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(SpaceJacobian);

void BodyJacobian(benchmark::State& state)
{
    RobJoint q = kJoints;
    for (auto _ : state) {
        benchmark::DoNotOptimize(q);
        GeometricJacobian j = kArm.getBodyJacobian(q);
        benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(BodyJacobian);

} // namespace
