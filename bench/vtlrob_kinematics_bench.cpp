#include "rob/GeometricJacobian.h"
#include "rob/RobJoint.h"
#include "rob/RobotConfig.h"
#include "rob/ScrewAxis.h"
#include "rob/Transform.h"

#include <benchmark/benchmark.h>

#ifdef KORVELLE_WITH_KDL
#include "AnswerCheck.h"

#include <kdl/chain.hpp>
#include <kdl/chainfksolverpos_recursive.hpp>
#include <kdl/frames.hpp>
#include <kdl/jntarray.hpp>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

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

constexpr double kDegToRad = std::numbers::pi / 180;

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

// The floor of forward kinematics: one sine and cosine per joint of the same
// joint values, nothing else.
inline void sixSinCos(const RobJoint& q)
{
    const std::array<double, 6> angles{q.j1, q.j2, q.j3, q.j4, q.j5, q.j6};
    for (double a : angles) {
        const double half = 0.5 * (a * kDegToRad);
        double s = std::sin(half);
        double c = std::cos(half);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(c);
    }
}

void SixSinCos(benchmark::State& state)
{
    RobJoint q = kJoints;
    for (auto _ : state) {
        benchmark::DoNotOptimize(q);
        sixSinCos(q);
    }
}
BENCHMARK(SixSinCos);

// Forward kinematics over its floor, in alternating short batches so that a
// busy machine disturbs both alike; the best batch of each counts.
void ForwardKinematicsOverSixSinCos(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int batch = 200;
    RobJoint q = kJoints;
    double bestKinematics = std::numeric_limits<double>::infinity();
    double bestSinCos = bestKinematics;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int k = 0; k < batch; ++k) {
            benchmark::DoNotOptimize(q);
            Transform pose = kArm.getWristPoseInBase(q);
            benchmark::DoNotOptimize(pose);
        }
        const auto t1 = Clock::now();
        for (int k = 0; k < batch; ++k) {
            benchmark::DoNotOptimize(q);
            sixSinCos(q);
        }
        const auto t2 = Clock::now();
        bestKinematics = std::min(bestKinematics, std::chrono::duration<double, std::nano>(t1 - t0).count());
        bestSinCos = std::min(bestSinCos, std::chrono::duration<double, std::nano>(t2 - t1).count());
    }
    state.counters["fk_ns"] = bestKinematics / batch;
    state.counters["sincos_ns"] = bestSinCos / batch;
    state.counters["ratio"] = bestKinematics / bestSinCos;
}
BENCHMARK(ForwardKinematicsOverSixSinCos);

#ifdef KORVELLE_WITH_KDL
// The same arm as a KDL chain in the form KDL models best: a frame at each
// joint's axis point, joints about the frame's own x, y or z axis, and fixed
// offsets from one axis point to the next, then to the flange.
KDL::Chain kdlArm()
{
    KDL::Chain chain;
    const Pos& first = kArm.jointPoints[0];
    chain.addSegment(KDL::Segment(KDL::Joint(KDL::Joint::Fixed), KDL::Frame(KDL::Vector(first.x, first.y, first.z))));
    for (unsigned i = 0; i < 6; ++i) {
        const Dir& a = kArm.jointAxes[i];
        const KDL::Joint joint = a.x == 1 ? KDL::Joint(KDL::Joint::RotX)
                                 : a.y == 1 ? KDL::Joint(KDL::Joint::RotY)
                                 : a.z == 1 ? KDL::Joint(KDL::Joint::RotZ)
                                            : KDL::Joint(KDL::Vector(), KDL::Vector(a.x, a.y, a.z), KDL::Joint::RotAxis);
        const Pos& p = kArm.jointPoints[i];
        KDL::Frame tip;
        if (i < 5) {
            const Pos& next = kArm.jointPoints[i + 1];
            tip = KDL::Frame(KDL::Vector(next.x - p.x, next.y - p.y, next.z - p.z));
        } else {
            const Transform& m = kArm.zeroTcpPose;
            tip = KDL::Frame(KDL::Rotation::Quaternion(m.rotation.x, m.rotation.y, m.rotation.z, m.rotation.w),
                             KDL::Vector(m.translation.x - p.x, m.translation.y - p.y, m.translation.z - p.z));
        }
        chain.addSegment(KDL::Segment(joint, tip));
    }
    return chain;
}

// Both must compute the same pose, or the comparison says nothing: the timed
// joint values and a thousand random ones over the joints' whole turn. Both
// chain the same six rotations in double precision, so positions may differ
// by rounding only: 1e-9 mm on an arm of about 1.5 m, and 1e-12 in each
// component of the unit quaternion (of either sign, the same rotation).
bool KdlAgrees(benchmark::State& state, KDL::ChainFkSolverPos_recursive& solver)
{
    std::vector<RobJoint> poses{kJoints};
    std::mt19937 random(11);
    std::uniform_real_distribution<double> angle(-180, 180);
    for (int k = 0; k < 1000; ++k)
        poses.emplace_back(angle(random), angle(random), angle(random), angle(random), angle(random), angle(random));
    double position = 0, rotation = 0;
    KDL::JntArray q(6);
    KDL::Frame pose;
    for (const RobJoint& joints : poses) {
        const std::array<double, 6> angles{joints.j1, joints.j2, joints.j3, joints.j4, joints.j5, joints.j6};
        for (unsigned i = 0; i < 6; ++i)
            q(i) = angles[i] * kDegToRad;
        solver.JntToCart(q, pose);
        const Transform ours = kArm.getWristPoseInBase(joints);
        double x, y, z, w;
        pose.M.GetQuaternion(x, y, z, w);
        const double sign =
            (w * ours.rotation.w + x * ours.rotation.x + y * ours.rotation.y + z * ours.rotation.z) < 0 ? -1 : 1;
        position = std::max({position, std::abs(pose.p.x() - ours.translation.x),
                             std::abs(pose.p.y() - ours.translation.y), std::abs(pose.p.z() - ours.translation.z)});
        rotation = std::max({rotation, std::abs(sign * w - ours.rotation.w), std::abs(sign * x - ours.rotation.x),
                             std::abs(sign * y - ours.rotation.y), std::abs(sign * z - ours.rotation.z)});
        if (!std::isfinite(position) || !std::isfinite(rotation))
            break;
    }
    state.counters["poses_compared"] = double(poses.size());
    return benchcheck::WithinTolerance(state, "largest_position_difference", position, 1e-9, "Wrist positions")
           && benchcheck::WithinTolerance(state, "largest_quaternion_difference", rotation, 1e-12,
                                          "Wrist rotations");
}

void KdlChainFkSolverPosRecursive(benchmark::State& state)
{
    const KDL::Chain chain = kdlArm();
    KDL::ChainFkSolverPos_recursive solver(chain);
    KDL::JntArray q(6);
    const std::array<double, 6> angles{kJoints.j1, kJoints.j2, kJoints.j3, kJoints.j4, kJoints.j5, kJoints.j6};
    for (unsigned i = 0; i < 6; ++i)
        q(i) = angles[i] * kDegToRad;
    KDL::Frame pose;
    if (!KdlAgrees(state, solver))
        return;
    for (auto _ : state) {
        benchmark::DoNotOptimize(q);
        solver.JntToCart(q, pose);
        benchmark::DoNotOptimize(pose);
    }
}
BENCHMARK(KdlChainFkSolverPosRecursive);
#endif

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
