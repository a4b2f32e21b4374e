#include "MotionTestSupport.h"

#include "motion/GeometricIK.h"
#include "motion/NumericalIK.h"

#include "common/AppLogger.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using namespace motiontest;
using vtl::motion::GeometricIK;
using vtl::motion::NumericalIK;
using vtl::rob::Pose;

namespace {

RobJoint randomJoints(std::mt19937_64& random, const Limits& limits)
{
    std::array<double, 6> q{};
    for (int i = 0; i < 6; ++i)
        q[i] = std::uniform_real_distribution<double>(limits.lower[i], limits.upper[i])(random);
    return RobJoint(q[0], q[1], q[2], q[3], q[4], q[5]);
}

using korvelle::test::occurrences;

bool listed(const std::vector<RobJoint>& solutions, const RobJoint& q, double tolerance)
{
    return std::any_of(solutions.begin(), solutions.end(),
                       [&](const RobJoint& s) { return jointDistance(s, q) < tolerance; });
}

std::vector<RobJoint> geometric(RobotConfig& model, const Pose& pose, bool multiTurn = false)
{
    GeometricIK solver(model, multiTurn);
    solver.computeTargetConfigurations(pose);
    EXPECT_EQ(solver.targetConfigurations.joints.size(), solver.targetConfigurations.confs.size());
    return solver.targetConfigurations.joints;
}

TEST(GeometricIK, RandomJointSetsComeBackAmongAllBranches)
{
    const Limits limits;
    RobotConfig model = arm(limits);
    ASSERT_TRUE(model.sphericalWrist);
    const double reach = 600 + std::hypot(650, 200);
    std::mt19937_64 random(4711);
    int everyBranchInReach = 0;
    for (int n = 0; n < 10000; ++n) {
        const RobJoint q = randomJoints(random, limits);
        const Pose pose = flange(model, q);
        const std::vector<RobJoint> solutions = geometric(model, pose);
        SCOPED_TRACE(q.toString());
        ASSERT_LE(solutions.size(), 8u);
        // Near j5 = 0 joints 4 and 6 share one line and only their sum is determined.
        if (std::abs(q.j5) > 0.01)
            ASSERT_TRUE(listed(solutions, q, 1e-6));

        // The back shoulder reaches furthest: its wrist centre lies beyond the axis.
        const vtl::rob::Vec3 centre = model.tcpToWcp(pose);
        const double back = std::hypot(std::hypot(centre.x, centre.y) + 150, centre.z - 450);
        if (back > reach)
            continue;
        ++everyBranchInReach;
        for (const RobJoint& s : solutions) {
            const Pose back = flange(model, s);
            ASSERT_LT(positionError(back, pose), 1e-6) << s.toString();
            ASSERT_LT(orientationError(back, pose), 1e-9) << s.toString();
        }
    }
    EXPECT_GT(everyBranchInReach, 1000);
}

TEST(GeometricIK, WristSingularityLeavesOnlyJointSix)
{
    RobotConfig model = arm();
    const RobJoint q(20, 10, -30, 45, 0, 30);
    const Pose pose = flange(model, q);
    const std::vector<RobJoint> solutions = geometric(model, pose);
    // The same shoulder and elbow: joint 4 folds into joint 6, found once.
    int sameArm = 0;
    for (const RobJoint& s : solutions) {
        if (jointDistance(RobJoint(s.j1, s.j2, s.j3, 0, 0, 0), RobJoint(20, 10, -30, 0, 0, 0)) > 1e-6)
            continue;
        ++sameArm;
        EXPECT_EQ(s.j4, 0);
        EXPECT_EQ(s.j5, 0);
        EXPECT_NEAR(s.j6, 75, 1e-6);
        const Pose back = flange(model, s);
        EXPECT_LT(positionError(back, pose), 1e-6);
        EXPECT_LT(orientationError(back, pose), 1e-9);
    }
    EXPECT_EQ(sameArm, 1);
}

TEST(GeometricIK, MultiTurnAddsWholeTurnsOfJointSixWhereTheyFit)
{
    Limits limits;
    limits.lower[5] = -400;
    limits.upper[5] = 400;
    RobotConfig model = arm(limits);
    for (const double j6 : {-170.0, -30.0, 0.0, 35.0, 120.0}) {
        SCOPED_TRACE(j6);
        const Pose pose = flange(model, RobJoint(10, 20, -10, 40, 50, j6));
        const std::vector<RobJoint> single = geometric(model, pose);
        const std::vector<RobJoint> turns = geometric(model, pose, true);
        std::vector<RobJoint> expected;
        for (const RobJoint& s : single) {
            expected.push_back(s);
            for (const double offset : {-360.0, 360.0}) {
                if (std::abs(s.j6 + offset) <= 400)
                    expected.push_back(RobJoint(s.j1, s.j2, s.j3, s.j4, s.j5, s.j6 + offset));
            }
        }
        ASSERT_EQ(turns.size(), expected.size());
        for (std::size_t i = 0; i < turns.size(); ++i)
            EXPECT_LT(jointDistance(turns[i], expected[i]), 1e-9) << i;
    }
}

TEST(GeometricIK, FlippedWristTakesTheFirstTurnOfJointFourThatFits)
{
    const struct {
        double j4;
        double limit;
        double flipped;
    } cases[] = {
        // j4₀ + 180 beyond the limit: j4₀ - 180 instead.
        {60, 180, -120},
        {-60, 180, 120},
        // j4₀ + 180 within the limit: the other turns are not tried.
        {60, 400, 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.j4);
        Limits limits;
        limits.lower[3] = -c.limit;
        limits.upper[3] = c.limit;
        RobotConfig model = arm(limits);
        const std::vector<RobJoint> solutions = geometric(model, flange(model, RobJoint(0, 10, 20, c.j4, 40, 0)));
        int flipped = 0;
        for (const RobJoint& s : solutions) {
            if (std::abs(s.j1) < 1e-6 && std::abs(s.j2 - 10) < 1e-6 && std::abs(s.j3 - 20) < 1e-6 && s.j5 < 0) {
                ++flipped;
                EXPECT_NEAR(s.j4, c.flipped, 1e-6);
            }
        }
        EXPECT_EQ(flipped, 1);
    }
}

TEST(GeometricIK, FixedJointFourGivesOnlyUnflippedWrists)
{
    Limits limits;
    limits.lower[3] = 0;
    limits.upper[3] = 0;
    RobotConfig model = arm(limits);
    const Pose pose = flange(model, RobJoint(15, 5, 10, 0, 60, 20));
    const std::vector<RobJoint> solutions = geometric(model, pose);
    ASSERT_FALSE(solutions.empty());
    for (const RobJoint& s : solutions) {
        EXPECT_EQ(s.j4, 0);
        EXPECT_GE(s.j5, 0);
    }
    EXPECT_TRUE(listed(solutions, RobJoint(15, 5, 10, 0, 60, 20), 1e-6));
}

TEST(GeometricIK, WristCentreOutOfReachGivesTheStretchedArm)
{
    RobotConfig model = arm();
    const Pose pose(Pos(3000, 0, 1000), vtl::rob::Orient(vtl::rob::Rotation(Pi / 2, Dir(0, 1, 0))));
    const std::vector<RobJoint> solutions = geometric(model, pose);
    ASSERT_FALSE(solutions.empty());
    const double e = model.getElbowAngleDeg();
    for (const RobJoint& s : solutions) {
        // Forearm in line with the upper arm, pointing at the wrist centre; the pose is missed.
        EXPECT_NEAR(std::abs(s.j3 + e), 0, 1e-6);
        EXPECT_GT(positionError(flange(model, s), pose), 100);
    }
}

TEST(GeometricIK, DegenerateArmsHaveNoSolution)
{
    RobotConfig flat = arm();
    flat.jointPoints[2] = flat.jointPoints[1];
    EXPECT_TRUE(geometric(flat, flange(arm(), RobJoint(0, 0, 0, 0, 30, 0))).empty());

    // The wrist centre on joint 2, which sits on the axis of joint 1.
    RobotConfig model = arm();
    model.jointPoints[1].x = 0;
    model.jointPoints[2].x = 0;
    model.computeElbowAngle();
    const Pose atShoulder(Pos(100, 0, 450), vtl::rob::Orient(vtl::rob::Rotation(Pi / 2, Dir(0, 1, 0))));
    EXPECT_TRUE(geometric(model, atShoulder).empty());
}

TEST(NumericalIK, OffsetWristSolutionsReachThePoseWithinTheLimits)
{
    const Limits limits;
    RobotConfig model = arm(limits, 50);
    ASSERT_FALSE(model.sphericalWrist);
    std::mt19937_64 random(815);
    int found = 0, asked = 0;
    for (int n = 0; n < 300; ++n) {
        const RobJoint q = randomJoints(random, limits);
        const Pose pose = flange(model, q);
        NumericalIK solver(model, false);
        solver.computeTargetConfigurations(pose);
        SCOPED_TRACE(q.toString());
        for (const RobJoint& s : solver.targetConfigurations.joints) {
            for (int i = 0; i < 6; ++i)
                EXPECT_TRUE(model.isJointAllowed(i, s.getJointValue(i + 1), 0));
            const vtl::rob::Transform reached = model.getWristPoseInBase(s);
            const vtl::rob::Transform target(pose.orient, pose.pos.toVec3());
            const vtl::rob::Vector6 twist = (reached.inverse() * target).log();
            double norm = 0;
            for (const double v : twist.values)
                norm += v * v;
            EXPECT_LT(std::sqrt(norm), 1e-6);
        }
        // Away from the wrist, elbow and shoulder singularities, where the
        // spherical approximation seeds every branch close enough, and away
        // from the limits, which a run may cross on its way, the original comes back.
        const vtl::rob::Vec3 centre = model.tcpToWcp(pose);
        bool insideLimits = true;
        for (int i = 0; i < 6; ++i) {
            const double value = q.getJointValue(i + 1);
            insideLimits &= value > limits.lower[i] + 20 && value < limits.upper[i] - 20;
        }
        if (insideLimits && std::abs(q.j5) > 15 && std::abs(q.j3 + model.getElbowAngleDeg()) > 30 &&
            std::hypot(centre.x, centre.y) > 300) {
            ++asked;
            const bool back = listed(solver.targetConfigurations.joints, q, 0.01);
            found += back;
            EXPECT_TRUE(back);
        }
    }
    ASSERT_GT(asked, 50);
    EXPECT_EQ(found, asked);
}

TEST(NumericalIK, SeedAtTheTargetIsTheSolution)
{
    RobotConfig model = arm({}, 50);
    const RobJoint q(10, 20, 30, 40, 50, 60);
    NumericalIK solver(model, q);
    solver.computeTargetConfigurations(flange(model, q));
    ASSERT_EQ(solver.targetConfigurations.size(), 1u);
    EXPECT_LT(jointDistance(solver.targetConfigurations.joints[0], q), 1e-9);
}

TEST(NumericalIK, UnreachablePoseAndOutOfLimitResultsGiveNothing)
{
    RobotConfig model = arm({}, 50);
    const Pose outOfReach(Pos(4000, 0, 500), vtl::rob::Orient());
    vtl::AppLogger& log = vtl::AppLogger::inst();
    const vtl::LogLevel level = log.level();
    log.setLevel(vtl::LogLevel::debug);
    const std::size_t before = occurrences(log.file(), "Max loop exceeded");
    NumericalIK far(model, false);
    far.computeTargetConfigurations(outOfReach);
    log.setLevel(level);
    EXPECT_TRUE(far.targetConfigurations.hasNoSolution());
    // Every geometric seed runs out of iterations, and says so.
    const std::size_t seeds = geometric(model, outOfReach).size();
    ASSERT_GT(seeds, 0u);
    if (!log.file().empty())
        EXPECT_EQ(occurrences(log.file(), "Max loop exceeded") - before, seeds);

    // The seed converges onto a pose whose joints lie outside the limits.
    Limits tight;
    tight.upper[0] = 5;
    RobotConfig narrow = arm(tight, 50);
    NumericalIK outside(narrow, RobJoint(4, 20, 30, 40, 50, 60));
    outside.computeTargetConfigurations(flange(narrow, RobJoint(30, 20, 30, 40, 50, 60)));
    EXPECT_TRUE(outside.targetConfigurations.hasNoSolution());
}

} // namespace
