/*
 * Asks a live controller about poses, targets and axis limits, and checks what it answers or
 * refuses. The tests build the cell, derive poses from known joint values through flange, and
 * expect the same joints back or a particular error code. A command may take effect after its call
 * returns, so joints are read after a drain, and jumps and jogs are followed through the recorded
 * events. Many numbers sit just inside or just outside a limit set in the cell.
 */
#include "ControllerCell.h"

#include "motion/GeometricIK.h"
#include "motion/MotionRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace motiontest {
namespace controller_queries_test {
namespace {

using vtl::motion::MotionError;
using vtl::rob::ExtJoint;
using vtl::rob::RobTarget;
using Strings = std::vector<std::string>;

// near is a few degrees from home in each joint and clear of the singular positions, so a refusal
// comes from the one value a test changes.
const RobJoint home(30, 15, -10, 45, 50, 45);
const RobJoint near(36, 20, -14, 40, 55, 50);

class ControllerQueriesTest : public ControllerCell {
protected:
    // The code moveToPose throws for the wrist pose of these joints; empty
    // when it commands them.
    std::string moveCode(const RobJoint& q)
    {
        try {
            controller->moveToPose(flange(controller->getConfig(), q), ExtJoint(), 4, true);
        } catch (const MotionError& e) {
            EXPECT_EQ(e.instId, 4u);
            return e.code;
        }
        return {};
    }

    // Joints on the given side of the shoulder singularity: the wrist centre
    // `radial` mm from axis 1.
    RobJoint shoulderAt(double radial)
    {
        const auto& model = controller->getConfig();
        RobJoint q(0, -20, -100, 45, 50, 45);
        double low = -180;
        double high = 75;
        // With joint 1 at 0 the arm moves in the x-z plane, so the wrist centre's x is its signed
        // distance from axis 1.
        const auto distance = [&](double j3) {
            q.j3 = j3;
            return model.tcpToWcp(flange(model, q)).x - radial;
        };
        const bool lowSign = distance(low) > 0;
        // Bisection: the end whose sign the middle shares moves to the middle. It needs a change
        // of sign between -180 and 75; 200 halvings of these 255 degrees exhaust double precision.
        // The lambda writes to q.j3 as it goes, hence the final assignment.
        for (int i = 0; i < 200; ++i) {
            const double mid = (low + high) / 2;
            ((distance(mid) > 0) == lowSign ? low : high) = mid;
        }
        q.j3 = (low + high) / 2;
        return q;
    }
};

TEST_F(ControllerQueriesTest, MoveToPoseRefusesWhatTheRobotCannotDo)
{
    build(home);
    const double elbow = controller->getConfig().getElbowAngleDeg();

    // Every solution of this pose has another configuration number.
    std::optional<RobJoint> otherBranch;
    const int cfx = controller->getConfData().cfx;
    // Steps through joints 2 and 3 in tens until a pose has solutions, but none with the cfx of
    // home. That way the expected 50011 comes from the configuration and not from a pose out of
    // reach.
    for (double j2 = -80; j2 <= 140 && !otherBranch; j2 += 10) {
        for (double j3 = -170; j3 <= 70 && !otherBranch; j3 += 10) {
            const RobJoint q(30, j2, j3, 45, 50, 45);
            const auto solutions = controller->solve(flange(controller->getConfig(), q), true);
            bool same = false;
            for (const auto& conf : solutions.confs)
                same = same || conf.cfx == cfx;
            if (!solutions.hasNoSolution() && !same)
                otherBranch = q;
        }
    }
    ASSERT_TRUE(otherBranch);

    // The singular cases lie close to the singularity, not on it: joint 5 at 2 instead of 0, the
    // elbow 2 degrees from stretched, the wrist centre 0.5 mm from axis 1.
    RobJoint wrist = near;
    wrist.j5 = 2;
    RobJoint elbowStretched = near;
    elbowStretched.j3 = -elbow + 2;
    const struct {
        const char* name;
        RobJoint to;
        std::string code;
    } cases[] = {
        {"another configuration", *otherBranch, "50011"},
        {"wrist", wrist, "50020"},
        {"elbow", elbowStretched, "50021"},
        {"shoulder", shoulderAt(0.5), "50022"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(moveCode(c.to), c.code);
    }
    // A pose no arm position reaches.
    try {
        controller->moveToPose(flange(controller->getConfig(), near) * Pose(Pos(0, 0, 5000)), ExtJoint(), 4, true);
        ADD_FAILURE() << "a pose out of reach was commanded";
    } catch (const MotionError& e) {
        EXPECT_EQ(e.code, "50002");
    }
    EXPECT_LT(jointDistance(present(), home), Tolerance) << "nothing was commanded";

    // Soft limits widened by 1e-6, not by 2e-6.
    auto& joint1 = group->getManipulatorUnit()->joints[0];
    // joint1 is a reference into the unit that the controller uses, so a new limit counts from the
    // next call. The target of 36 is first 2e-6 above the limit and refused, then 0.999e-6 above
    // it and accepted; the extra 1e-9 keeps rounding from deciding.
    joint1.softUpper = near.j1 - 2e-6;
    EXPECT_EQ(moveCode(near), "50019");
    joint1.softUpper = near.j1 - 1e-6 + 1e-9;
    EXPECT_EQ(moveCode(near), "");
    EXPECT_LT(jointDistance(present(), near), Tolerance);

    vtl::rob::RobJointA limit = near.toRobJointA();
    limit.j2 = 150 + 1e-6;
    EXPECT_TRUE(controller->isRobJointReachable(limit));
    limit.j2 = 150 + 2e-6;
    EXPECT_FALSE(controller->isRobJointReachable(limit));
    limit.j2 = -90 - 1e-6;
    EXPECT_TRUE(controller->isRobJointReachable(limit));
}

TEST_F(ControllerQueriesTest, TheRobotsOwnAxesAreNoExternalAxes)
{
    build(home, true);
    // A controller built for a robot numbers the robot's joints 1 to 6 too.
    auto* robot = group->getManipulatorUnit();
    // Robot joint 1 now shares number 1 with the table. The 60 asked for lies above that joint's
    // limit of 40 but within the table's 80, so mixing up the two would refuse it.
    for (std::size_t k = 0; k < robot->joints.size(); ++k)
        robot->joints[k].logicalAxis = static_cast<unsigned>(k + 1);
    robot->joints[0].softUpper = 40;
    ExtJoint turn;
    turn.setJointValue(1, 60);
    EXPECT_TRUE(controller->isExtJointReachable(turn)) << "the robot's joint 1 limit does not bound the table";
    controller->setExtJoint(turn);
    simtest::drain();
    EXPECT_DOUBLE_EQ(controller->getExtJoint().getJointValue(1), 60);
    EXPECT_DOUBLE_EQ(controller->getRobJoint().j1, home.j1) << "the robot's joint 1 did not follow the table";
}

TEST_F(ControllerQueriesTest, ExternalAxesAreSetOnlyWhereGivenAndWithinLimits)
{
    build(home, true);
    ExtJoint turn;
    turn.setJointValue(1, 25);
    controller->setExtJoint(turn);
    simtest::drain();
    EXPECT_DOUBLE_EQ(controller->getExtJoint().getJointValue(1), 25);
    controller->setExtJoint(ExtJoint());
    simtest::drain();
    EXPECT_DOUBLE_EQ(controller->getExtJoint().getJointValue(1), 25) << "an unset axis stays where it is";

    ExtJoint edge;
    edge.setJointValue(1, 80 + 1e-6);
    EXPECT_TRUE(controller->isExtJointReachable(edge));
    edge.setJointValue(1, 80 + 2e-6);
    EXPECT_FALSE(controller->isExtJointReachable(edge));
    EXPECT_TRUE(controller->isExtJointReachable(ExtJoint()));

    const vtl::motion::MechanicalUnit* table = group->deviceUnits.at(0);
    ExtJoint quarter;
    // 90 is beyond the soft limit, yet the transform is computed without a limit check and takes a
    // point at x 100 to y 100. The unset axis further down gives the identity although the table
    // stands at 25, so it counts as 0 and not as the present position.
    quarter.setJointValue(1, 90);
    const Pos turned = controller->getExtAxisTransform(table, quarter) * Pos(100, 0, 0);
    EXPECT_NEAR(turned.x, 0, 1e-9);
    EXPECT_NEAR(turned.y, 100, 1e-9);
    EXPECT_TRUE(physicstest::samePose(controller->getExtAxisTransform(table, ExtJoint()), Pose()));
}

TEST_F(ControllerQueriesTest, ConfigurationsAndReachabilityOfTargets)
{
    build(home);
    const vtl::rob::ToolData tool;
    vtl::rob::WObjData wobj;
    wobj.uframe = physicstest::turned(300, 0, -100, 15, vtl::rob::Dir(0, 1, 0));
    // The target of `near`, given in the work object.
    RobTarget inWobj = target(near);
    // Moving the pose into the work object cancels out when computeWristPose applies the frame
    // again, so the wrist pose of near must come back.
    inWobj.setPose(wobj.uframe.inverse() * inWobj.getPose());
    EXPECT_TRUE(physicstest::samePose(controller->computeWristPose(inWobj, wobj, tool),
                                      flange(controller->getConfig(), near)));

    EXPECT_GT(controller->getTargetConfigurations(inWobj, wobj, tool, true).size(), 0u);
    // Exactly one of tool and work object has to be held by the robot; both or neither gives an
    // empty solution set instead of an exception.
    vtl::rob::WObjData held = wobj;
    held.robhold = true;
    EXPECT_TRUE(controller->getTargetConfigurations(inWobj, held, tool, true).hasNoSolution()) << "both held";
    vtl::rob::ToolData standing = tool;
    standing.robhold = false;
    EXPECT_TRUE(controller->getTargetConfigurations(inWobj, wobj, standing, true).hasNoSolution()) << "neither";

    EXPECT_EQ(controller->getTargetReachability(inWobj, wobj, tool), vtl::rob::Reachability::reachable);
    RobTarget otherConf = inWobj;
    // Keeps cfx and changes the other three numbers: the pose still has solutions, but none of the
    // configuration asked for. That separates otherConfiguration from noSolution.
    otherConf.confData = vtl::rob::ConfData(2, 2, 2, otherConf.confData.cfx);
    EXPECT_EQ(controller->getTargetReachability(otherConf, wobj, tool), vtl::rob::Reachability::otherConfiguration);
    RobTarget far = inWobj;
    far.pos = far.pos + vtl::rob::Vec3(0, 0, 5000);
    EXPECT_EQ(controller->getTargetReachability(far, wobj, tool), vtl::rob::Reachability::noSolution);
    EXPECT_TRUE(controller->isTargetReachable(inWobj, wobj, tool));
    EXPECT_FALSE(controller->isTargetReachable(far, wobj, tool));

    const auto nominal = controller->computeNominalRobJoint(inWobj, wobj, tool);
    ASSERT_TRUE(nominal);
    EXPECT_LT(jointDistance(nominal->toRobJoint(), near), Tolerance);
    EXPECT_FALSE(controller->computeNominalRobJoint(otherConf, wobj, tool));
    // As a program's literal holds it: the quaternion to six digits.
    RobTarget written = inWobj;
    // Six significant digits turn 0.7071067811865476 into 0.707107, so the quaternion is no longer
    // exactly of unit length. Reachability must not depend on that.
    const auto six = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", v);
        return std::stod(text);
    };
    written.orient = vtl::rob::OrientTemplate<double>(six(inWobj.orient.q1), six(inWobj.orient.q2),
                                                      six(inWobj.orient.q3), six(inWobj.orient.q4));
    EXPECT_TRUE(controller->isTargetReachable(written, wobj, tool));
    EXPECT_TRUE(controller->computeNominalRobJoint(written, wobj, tool));

    // The present target is the wrist in the task frame.
    const RobTarget now = controller->getRobTarget();
    EXPECT_LT(positionError(now.getPose(), taskFrame.inverse() * controller->getWristWorldPose()), 1e-3);
    EXPECT_EQ(now.confData, vtl::rob::ConfData::FromRobJoint(home, controller->getConfig()));
}

// A quaternion and its negation are one rotation: every solution the closed
// form finds for the flange pose reaches it, whichever sign the pose carries.
TEST_F(ControllerQueriesTest, EverySolutionReachesThePoseWhicheverSignItsQuaternionHas)
{
    build(home);
    const auto& model = controller->getConfig();
    const RobJoint original(10, 20, 30, 40, 50, 60);
    const Pose pose = flange(model, original);
    Pose negated = pose;
    negated.orient = vtl::rob::Orient(-pose.orient.q1, -pose.orient.q2, -pose.orient.q3, -pose.orient.q4);

    // The solver takes a non-const reference, hence the cast. Its list is the reference for both
    // signs, and the loop compares index by index, so the order of solutions must agree too.
    vtl::motion::GeometricIK closedForm(const_cast<RobotConfig&>(model), true);
    closedForm.computeTargetConfigurations(pose);
    const std::vector<RobJoint>& stored = closedForm.targetConfigurations.joints;
    ASSERT_GE(stored.size(), 4u) << "every wrist variant of more than one arm position";
    for (const Pose& asked : {pose, negated}) {
        SCOPED_TRACE(asked.orient.toString());
        const auto solutions = controller->solve(asked, true);
        ASSERT_EQ(solutions.joints.size(), stored.size());
        bool originalFound = false;
        for (std::size_t i = 0; i < stored.size(); ++i) {
            EXPECT_LT(jointDistance(solutions.joints[i], stored[i]), Tolerance) << i;
            originalFound = originalFound || jointDistance(solutions.joints[i], original) < Tolerance;
        }
        EXPECT_TRUE(originalFound);
    }

    // A target of configuration (0, 0, 0, 0), as a program export asks for it.
    const vtl::rob::ConfData zero(0, 0, 0, 0);
    // Secures the premise of the loop below: if original had another configuration, the lookup
    // with zero would fail for a reason unrelated to the sign.
    ASSERT_EQ(vtl::rob::ConfData::FromRobJoint(original, model), zero);
    for (const Pose& asked : {pose, negated}) {
        SCOPED_TRACE(asked.orient.toString());
        RobTarget exported(asked);
        exported.confData = zero;
        const auto nominal = controller->computeNominalRobJoint(exported, vtl::rob::WObjData(), vtl::rob::ToolData());
        ASSERT_TRUE(nominal);
        EXPECT_LT(jointDistance(nominal->toRobJoint(), original), Tolerance);
        EXPECT_EQ(controller->getTargetReachability(exported, vtl::rob::WObjData(), vtl::rob::ToolData()),
                  vtl::rob::Reachability::reachable);
    }
}

TEST_F(ControllerQueriesTest, JumpsAndJogReportHowTheyEnded)
{
    build(home);
    const vtl::rob::ToolData tool;
    const vtl::rob::WObjData wobj;

    RobTarget noMatch = target(near);
    noMatch.confData = vtl::rob::ConfData(2, 2, 2, noMatch.confData.cfx);
    controller->addJumpToTarget(noMatch, 8, wobj, tool);
    ASSERT_TRUE(events.waitFor("jumpFailed"));
    EXPECT_EQ(events.lines(), (Strings{"motion 50006 8 ", "jumpFailed"}));
    EXPECT_LT(jointDistance(present(), home), Tolerance) << "the robot stays";

    // Old lines would stay in the list and upset the exact comparison that follows.
    events.clear();
    vtl::rob::JointTargetA outside;
    outside.robJointA = near.toRobJointA();
    outside.robJointA.j1 = 181;
    // Both jumps are handed over together: the failure of id 9 must not drop id 10. Waiting for
    // the success is enough, since the events of the first jump come before it.
    controller->addJumpToJointTarget(outside, 9);
    controller->addJumpToTarget(target(near), 10, wobj, tool);
    ASSERT_TRUE(events.waitFor("jumpSucceeded"));
    EXPECT_EQ(events.lines(), (Strings{"motion 50019 9 ", "jumpFailed", "jumpSucceeded"}));
    EXPECT_LT(jointDistance(present(), near), Tolerance);

    events.clear();
    const Pose away = flange(controller->getConfig(), near) * Pose(Pos(0, 0, 5000));
    // Jogs behave alike: the first ends with 50002 for a pose out of reach, and the second still
    // takes the robot home.
    controller->addJogLinear(away);
    controller->addJogLinear(flange(controller->getConfig(), home));
    ASSERT_TRUE(events.waitFor("jogSucceeded"));
    EXPECT_EQ(events.lines(), (Strings{"jogFailed 50002", "jogSucceeded"}));
    EXPECT_LT(jointDistance(present(), home), Tolerance);
}

} // namespace
} // namespace controller_queries_test
} // namespace motiontest
