// Inverse and forward kinematics of one six-axis arm, side by side with
// orocos-KDL's recursive forward solver and its joint-limited Newton-Raphson
// inverse solver on the same chain. Besides the mean time per call that the
// benchmark library reports, each benchmark adds the 99th percentile of
// single calls (p99_us) and the worst residual of its answers (mm, rad).

#include "motion/GeometricIK.h"
#include "motion/NumericalIK.h"
#include "rob/RobotConfig.h"
#include "rob/ScrewAxis.h"
#include "rob/Transform.h"

#include <benchmark/benchmark.h>

#ifdef KORVELLE_WITH_KDL
#include <kdl/chain.hpp>
#include <kdl/chainfksolverpos_recursive.hpp>
#include <kdl/chainiksolverpos_nr_jl.hpp>
#include <kdl/chainiksolvervel_pinv.hpp>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace vtl::rob;

namespace {

constexpr double pi = 3.141592653589793;
constexpr double degToRad = pi / 180;
const std::array<double, 6> lower{-180, -90, -180, -180, -120, -180};
const std::array<double, 6> upper{180, 150, 75, 180, 120, 180};
const std::array<Pos, 6> points{Pos(0, 0, 0), Pos(150, 0, 450), Pos(150, 0, 1050),
                                Pos(800, 0, 1250), Pos(800, 0, 1250), Pos(800, 0, 1250)};
const std::array<Dir, 6> axes{Dir(0, 0, 1), Dir(0, 1, 0), Dir(0, 1, 0), Dir(1, 0, 0), Dir(0, 1, 0), Dir(1, 0, 0)};

// The spherical-wrist arm, or with joint 6 and the flange moved up by wristOffset.
RobotConfig arm(double wristOffset)
{
    RobotConfig model;
    for (unsigned i = 0; i < 6; ++i) {
        Pos p = points[i];
        if (i == 5)
            p.z += wristOffset;
        model.jointPoints[i] = p;
        model.jointAxes[i] = axes[i];
        model.setScrewAxis(i, ScrewAxis(axes[i].x, axes[i].y, axes[i].z, p.x, p.y, p.z));
        model.lowerLimits[i] = lower[i];
        model.upperLimits[i] = upper[i];
    }
    model.zeroTcpPose = Transform(Rotation(pi / 2, Dir(0, 1, 0)), Vec3(900, 0, 1250 + wristOffset));
    model.computeScrewAxisInTcp();
    model.computeElbowAngle();
    model.initSphericalWrist();
    return model;
}

struct Case {
    RobJoint joints;
    // 10 degrees off every joint: where a tracking controller would start.
    RobJoint seed;
    Pose pose;
};

Pose toPose(const Transform& t)
{
    return Pose(Pos(t.translation), Orient(t.rotation));
}

std::vector<Case> cases(const RobotConfig& model)
{
    std::mt19937_64 random(20261217);
    std::vector<Case> all;
    for (int n = 0; n < 1000; ++n) {
        std::array<double, 6> q{}, s{};
        for (int i = 0; i < 6; ++i) {
            q[i] = std::uniform_real_distribution<double>(lower[i] + 15, upper[i] - 15)(random);
            s[i] = q[i] + 10;
        }
        const RobJoint joints(q[0], q[1], q[2], q[3], q[4], q[5]);
        all.push_back({joints, RobJoint(s[0], s[1], s[2], s[3], s[4], s[5]),
                       toPose(model.getWristPoseInBase(joints))});
    }
    return all;
}

RobotConfig sphericalArm = arm(0);
RobotConfig offsetArm = arm(50);
const std::vector<Case> sphericalCases = cases(sphericalArm);
const std::vector<Case> offsetCases = cases(offsetArm);

struct Residual {
    double position{0};
    double orientation{0};
};

Residual residual(const Pose& reached, const Pose& target)
{
    const Rotation r = reached.orient.toRotation().inverse() * target.orient.toRotation();
    return {reached.pos.distance(target.pos), 2 * std::atan2(std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z), std::abs(r.w))};
}

// Times every case once more, one call at a time, outside the measured loop.
template <typename Call>
void addStatistics(benchmark::State& state, const std::vector<Case>& all, Call call)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> micros;
    micros.reserve(all.size());
    Residual worst;
    int solved = 0;
    for (const Case& c : all) {
        const auto start = Clock::now();
        const auto result = call(c);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (result.solved) {
            ++solved;
            worst.position = std::max(worst.position, result.residual.position);
            worst.orientation = std::max(worst.orientation, result.residual.orientation);
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["solved"] = static_cast<double>(solved) / static_cast<double>(all.size());
    state.counters["max_res_mm"] = worst.position;
    state.counters["max_res_rad"] = worst.orientation;
}

struct Outcome {
    bool solved;
    Residual residual;
};

// The worst residual over all solutions of one pose.
Outcome check(const RobotConfig& model, const TargetConfiguration& solutions, const Pose& pose)
{
    Outcome outcome{!solutions.hasNoSolution(), {}};
    for (const RobJoint& q : solutions.joints) {
        const Residual r = residual(toPose(model.getWristPoseInBase(q)), pose);
        outcome.residual.position = std::max(outcome.residual.position, r.position);
        outcome.residual.orientation = std::max(outcome.residual.orientation, r.orientation);
    }
    return outcome;
}

void ForwardKinematics(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        const Transform t = sphericalArm.getWristPoseInBase(sphericalCases[i].joints);
        benchmark::DoNotOptimize(t);
        i = (i + 1) % sphericalCases.size();
    }
    addStatistics(state, sphericalCases, [](const Case& c) {
        return Outcome{true, residual(toPose(sphericalArm.getWristPoseInBase(c.joints)), c.pose)};
    });
}
BENCHMARK(ForwardKinematics);

void GeometricAllBranches(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        vtl::motion::GeometricIK solver(sphericalArm, false);
        solver.computeTargetConfigurations(sphericalCases[i].pose);
        benchmark::DoNotOptimize(solver.targetConfigurations);
        i = (i + 1) % sphericalCases.size();
    }
    // Branches whose wrist centre is out of reach are stored stretched and
    // miss the pose by design: the residual is that of the original's branch.
    addStatistics(state, sphericalCases, [](const Case& c) {
        vtl::motion::GeometricIK solver(sphericalArm, false);
        solver.computeTargetConfigurations(c.pose);
        TargetConfiguration nearest;
        double best = 1e9;
        for (std::size_t k = 0; k < solver.targetConfigurations.joints.size(); ++k) {
            const RobJoint& q = solver.targetConfigurations.joints[k];
            double distance = 0;
            for (unsigned j = 1; j <= 6; ++j)
                distance = std::max(distance, std::abs(q.getJointValue(j) - c.joints.getJointValue(j)));
            if (distance < best) {
                best = distance;
                nearest = TargetConfiguration();
                nearest.add(q, solver.targetConfigurations.confs[k]);
            }
        }
        return check(sphericalArm, nearest, c.pose);
    });
}
BENCHMARK(GeometricAllBranches);

// One damped least-squares run from the seed, on the arm with the offset wrist.
void NumericalPerSeed(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        vtl::motion::NumericalIK solver(offsetArm, offsetCases[i].seed);
        solver.computeTargetConfigurations(offsetCases[i].pose);
        benchmark::DoNotOptimize(solver.targetConfigurations);
        i = (i + 1) % offsetCases.size();
    }
    addStatistics(state, offsetCases, [](const Case& c) {
        vtl::motion::NumericalIK solver(offsetArm, c.seed);
        solver.computeTargetConfigurations(c.pose);
        return check(offsetArm, solver.targetConfigurations, c.pose);
    });
}
BENCHMARK(NumericalPerSeed);

#ifdef KORVELLE_WITH_KDL

// The same arm as a KDL chain: every segment frame parallel to the base, so
// each joint axis is the base-frame axis at zero.
KDL::Chain kdlChain(double wristOffset)
{
    KDL::Chain chain;
    for (unsigned i = 0; i < 6; ++i) {
        Pos here = points[i];
        Pos next = i < 5 ? points[i + 1] : Pos(900, 0, 1250 + wristOffset);
        if (i == 5)
            here.z += wristOffset;
        if (i == 4)
            next.z += wristOffset;
        const KDL::Rotation turn = i < 5 ? KDL::Rotation::Identity() : KDL::Rotation::RotY(pi / 2);
        chain.addSegment(KDL::Segment(
            KDL::Joint(KDL::Vector(0, 0, 0), KDL::Vector(axes[i].x, axes[i].y, axes[i].z), KDL::Joint::RotAxis),
            KDL::Frame(turn, KDL::Vector(next.x - here.x, next.y - here.y, next.z - here.z))));
    }
    return chain;
}

KDL::JntArray radians(const RobJoint& q)
{
    KDL::JntArray a(6);
    for (unsigned i = 0; i < 6; ++i)
        a(i) = q.getJointValue(i + 1) * degToRad;
    return a;
}

KDL::Frame kdlFrame(const Pose& pose)
{
    const auto& o = pose.orient;
    return KDL::Frame(KDL::Rotation::Quaternion(o.q2, o.q3, o.q4, o.q1), KDL::Vector(pose.pos.x, pose.pos.y, pose.pos.z));
}

Pose fromKdl(const KDL::Frame& f)
{
    double x, y, z, w;
    f.M.GetQuaternion(x, y, z, w);
    return Pose(Pos(f.p.x(), f.p.y(), f.p.z()), Orient(w, x, y, z));
}

struct KdlSolvers {
    explicit KdlSolvers(double wristOffset)
        : chain(kdlChain(wristOffset))
        , fk(chain)
        , velocity(chain)
        , low(6)
        , high(6)
    {
        for (unsigned i = 0; i < 6; ++i) {
            low(i) = lower[i] * degToRad;
            high(i) = upper[i] * degToRad;
        }
        ik = std::make_unique<KDL::ChainIkSolverPos_NR_JL>(chain, low, high, fk, velocity, 100, 1e-6);
    }

    Outcome solve(const Case& c)
    {
        KDL::JntArray result(6);
        const int status = ik->CartToJnt(radians(c.seed), kdlFrame(c.pose), result);
        if (status < 0)
            return {false, {}};
        KDL::Frame reached;
        fk.JntToCart(result, reached);
        return {true, residual(fromKdl(reached), c.pose)};
    }

    KDL::Chain chain;
    KDL::ChainFkSolverPos_recursive fk;
    KDL::ChainIkSolverVel_pinv velocity;
    KDL::JntArray low;
    KDL::JntArray high;
    std::unique_ptr<KDL::ChainIkSolverPos_NR_JL> ik;
};

void KdlForwardKinematics(benchmark::State& state)
{
    KdlSolvers kdl(0);
    std::vector<KDL::JntArray> joints;
    for (const Case& c : sphericalCases)
        joints.push_back(radians(c.joints));
    std::size_t i = 0;
    KDL::Frame frame;
    for (auto _ : state) {
        kdl.fk.JntToCart(joints[i], frame);
        benchmark::DoNotOptimize(frame);
        i = (i + 1) % joints.size();
    }
    addStatistics(state, sphericalCases, [&](const Case& c) {
        KDL::Frame f;
        kdl.fk.JntToCart(radians(c.joints), f);
        return Outcome{true, residual(fromKdl(f), c.pose)};
    });
}
BENCHMARK(KdlForwardKinematics);

void kdlInverse(benchmark::State& state, double wristOffset, const std::vector<Case>& all)
{
    KdlSolvers kdl(wristOffset);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kdl.solve(all[i]));
        i = (i + 1) % all.size();
    }
    addStatistics(state, all, [&](const Case& c) { return kdl.solve(c); });
}

void KdlNewtonRaphsonJointLimited(benchmark::State& state)
{
    kdlInverse(state, 0, sphericalCases);
}
BENCHMARK(KdlNewtonRaphsonJointLimited);

void KdlNewtonRaphsonJointLimitedOffsetWrist(benchmark::State& state)
{
    kdlInverse(state, 50, offsetCases);
}
BENCHMARK(KdlNewtonRaphsonJointLimitedOffsetWrist);

#endif

} // namespace
