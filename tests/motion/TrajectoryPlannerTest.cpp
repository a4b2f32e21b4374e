/*
 * Feeds single robot moves to a controller whose runner is paused and compares the segments
 * waiting in the runner's queue with expected strings such as "Linear 6" or "Error 50015 2", a
 * kind or error number followed by the move's id. The tests build a robot at a known joint
 * position first, and most then call restart() before each case, so that planning begins again
 * from that position with an empty queue. Some also look at the move stored by the controller,
 * where the planner leaves limited zones and solved joint values. A refused move shows up as an
 * error segment, not as an exception.
 */
#include "ControllerCell.h"

#include "motion/TrajectoryPlanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace motiontest {
namespace {

using vtl::rob::MoveAbsJ;
using vtl::rob::MoveC;
using vtl::rob::MoveJ;
using vtl::rob::MoveL;
using vtl::rob::RobTarget;
using Strings = std::vector<std::string>;

const RobJoint home(30, 15, -10, 45, 50, 45);
const RobJoint near(36, 20, -14, 40, 55, 50);

// The planner's work, seen in the runner's queue while it is paused.
class TrajectoryPlannerTest : public ControllerCell {
protected:
    void restart(vtl::MotionMode mode = vtl::MotionMode::Program)
    {
        // The pause has to come before any move is added, or the runner could consume segments
        // before queue() reads them. Events are cleared last, so that nothing raised by the reset
        // or the pause counts for the case that follows.
        controller->resetMotion(mode);
        controller->pauseMotion();
        events.clear();
    }

    RobTarget shifted(const RobJoint& q, double dx, double dy = 0, double dz = 0) const
    {
        // Only the position changes; orientation and configuration data stay those of q. The
        // distance between two targets shifted from the same joints is therefore the difference of
        // their offsets.
        RobTarget t = target(q);
        t.pos = t.pos + vtl::rob::Vec3(dx, dy, dz);
        return t;
    }
};

TEST_F(TrajectoryPlannerTest, ZoneMovesArePlacedByDistanceZoneAndMode)
{
    build(home);

    // Closer than the fine-point tolerance: a fine point, reported for a zone move.
    restart();
    controller->addMovej(move<MoveJ>(shifted(home, 0.3), 5, false));
    EXPECT_EQ(queue(), Strings{"FineJoint 5"});
    EXPECT_EQ(events.lines(), Strings{"motion 50010 5 "});
    restart();
    controller->addMovej(move<MoveJ>(shifted(home, 0.3), 5, true));
    EXPECT_EQ(queue(), Strings{"FineJoint 5"});
    EXPECT_TRUE(events.lines().empty());

    // The zone is limited to a third of the distance.
    restart();
    controller->addMovel(move<MoveL>(shifted(home, 60), 6, false));
    EXPECT_EQ(queue(), Strings{"Linear 6"});
    // The limit must reach both the stored move and the queued segment: 60 / 3 = 20.
    EXPECT_DOUBLE_EQ(controller->getMove(1)->zone.pzoneTcp, 20);
    EXPECT_DOUBLE_EQ(controller->getRunner().getLastSegment()->zoneData.pzoneTcp, 20);

    // Blended behind a zone move, each zone limited again by the next target.
    controller->addMovel(move<MoveL>(shifted(home, 60, 30), 7, false));
    // The corner carries the id of the move that leaves it and is queued ahead of that line. The
    // new target is 30 further on, so move 7 gets 30 / 3 = 10 while move 6 keeps its 20.
    EXPECT_EQ(queue(), (Strings{"Linear 6", "Corner 7", "Linear 7"}));
    EXPECT_DOUBLE_EQ(controller->getMove(1)->zone.pzoneTcp, 20);
    EXPECT_DOUBLE_EQ(controller->getMove(2)->zone.pzoneTcp, 10);

    // Outside program mode every move stops at its target.
    restart(vtl::MotionMode::Playback);
    controller->addMovel(move<MoveL>(shifted(home, 60), 1, false));
    controller->addMovej(move<MoveJ>(target(near), 2, false));
    controller->addMovel(move<MoveL>(shifted(near, 0, 40), 3, false));
    EXPECT_EQ(queue(), (Strings{"FineLinear 1", "FineJoint 2", "FineLinear 3"}));
    // A zone dropped because of the mode is not reported, unlike the one dropped for a too short
    // distance above.
    EXPECT_TRUE(events.lines().empty());
}

TEST_F(TrajectoryPlannerTest, CornerNeedsTheSameToolFrameAndHolderTestedInTheMovesOrder)
{
    build(home);
    const Pose other(Pos(0, 0, 80));
    // The same flange pose as `near` with a stationary tool at `frame`.
    const auto stationary = [&](const Pose& frame) {
        // With the tool fixed in space the target is the tool frame seen from the flange, hence
        // inverse flange pose times frame. The configuration is taken from the same joints, so the
        // target still describes the arm at `near`.
        RobTarget t(flange(controller->getConfig(), near).inverse() * frame);
        t.confData = vtl::rob::ConfData::FromRobJoint(near, controller->getConfig());
        return t;
    };
    // Leaves one line with a zone in the queue, so that the next move has to be blended with it.
    // Restarting also removes the error segment of the case before.
    const auto afterZoneLine = [&] {
        restart();
        controller->addMovel(move<MoveL>(shifted(home, 60), 1, false));
    };

    afterZoneLine();
    controller->addMovej(move<MoveJ>(target(near, other), 2, false, other));
    EXPECT_EQ(queue(), (Strings{"Linear 1", "Error 50015 2"}));

    afterZoneLine();
    // The identity frame equals the default tool's frame, which leaves the holder as the only
    // difference.
    auto* held = move<MoveJ>(stationary(Pose()), 2, false);
    held->tool.robhold = false;
    controller->addMovej(held);
    EXPECT_EQ(queue(), (Strings{"Linear 1", "Error 50018 2"}));

    // Both differ: a line tests the tool frame first, a circle the holder.
    afterZoneLine();
    auto* line = move<MoveL>(stationary(other), 2, false, other);
    line->tool.robhold = false;
    controller->addMovel(line);
    EXPECT_EQ(queue(), (Strings{"Linear 1", "Error 50015 2"}));

    afterZoneLine();
    auto* arc = move<MoveC>(stationary(other), 2, false, other);
    arc->tool.robhold = false;
    // Where the planner starts it: the previous target seen from the new tool.
    const Pos begin = (shifted(home, 60).getPose().inverse() * other).pos;
    const Pos end = arc->target.pos;
    arc->circlePoint = arc->target;
    // The circle point sits over the middle of the chord, 0.3 chord lengths to the side. For a
    // chord d this gives a radius of about 0.57 d and an arc of about 124 degrees, a well-formed
    // circle, so the tool test decides the outcome. The chord must not be parallel to z, or the
    // cross product vanishes.
    arc->circlePoint.pos = (begin + end) * 0.5 + (end - begin).cross(vtl::rob::Vec3(0, 0, 1)).normalized() *
                                                    (0.3 * begin.distance(end));
    controller->addMovec(arc);
    EXPECT_EQ(queue(), (Strings{"Linear 1", "Error 50018 2"}));
}

TEST_F(TrajectoryPlannerTest, JointMovesChooseTheTargetConfigurationOrStop)
{
    build(home);

    restart();
    RobTarget impossible = target(near);
    // The first three fields no longer fit the joints of `near`, while cfx stays right.
    impossible.confData = vtl::rob::ConfData(2, 2, 2, impossible.confData.cfx);
    controller->addMovej(move<MoveJ>(impossible, 3));
    EXPECT_EQ(queue(), Strings{"Error 50006 3"});

    // Joint 1 at zero: the neighbouring quadrant matches critically.
    restart();
    const RobJoint onBorder(0, 20, -14, 40, 55, 50);
    RobTarget critical = target(onBorder);
    // Zero degrees lies between quadrant 0 and quadrant -1, so -1 is accepted and the solved joint
    // stays at 0 instead of turning away.
    critical.confData.cf1 = -1;
    controller->addMovej(move<MoveJ>(critical, 4));
    EXPECT_EQ(queue(), Strings{"FineJoint 4"});
    EXPECT_LT(jointDistance(controller->getMove(1)->robJoint, onBorder), 1e-6);

    // Within the singularity tolerance of the wrist.
    restart();
    RobJoint wrist = near;
    wrist.j5 = 2;
    controller->addMovej(move<MoveJ>(target(wrist), 5));
    EXPECT_EQ(queue(), Strings{"Error 50001 5"});

    restart();
    RobJoint outside = near;
    outside.j1 = 200;
    controller->addMoveabsj(absj(outside, 6));
    EXPECT_EQ(queue(), Strings{"Error 50019 6"});

    restart();
    controller->addMovej(move<MoveJ>(shifted(near, 5000), 7));
    const Strings unreachable = queue();
    // Stops the test on an empty queue, where front() would be undefined.
    ASSERT_EQ(unreachable.size(), 1u);
    EXPECT_EQ(unreachable.front(), "Error 50002 7");
}

TEST_F(TrajectoryPlannerTest, ParallelArmCountsJointThreeFromJointTwo)
{
    build(home);
    auto& model = controller->getConfig();
    model.kinematicConfig = vtl::rob::RRRRRR_P;
    model.lowerLimits[6] = -360;
    model.upperLimits[6] = 360;
    auto* toJoints = absj(RobJoint(30, 10, 30, 45, 50, 45), 1);
    // The runner's queue is not involved here; the result is read from the stored move. Joint 3 is
    // given as 30 with joint 2 at 10, so the planned value is 30 - 10 = 20, and joint 2 stays as
    // given.
    ASSERT_TRUE(controller->planMoves({toJoints}));
    const auto& planned = static_cast<const MoveAbsJ&>(*controller->getMove(1));
    EXPECT_DOUBLE_EQ(planned.jointTarget.robJoint.j2, 10);
    EXPECT_DOUBLE_EQ(planned.jointTarget.robJoint.j3, 20);
}

TEST_F(TrajectoryPlannerTest, LinearConfigurationCheck)
{
    // Axis 1 from -180: exactly 180 degrees away passes, more does not.
    const RobJoint back(-180, 20, -10, 30, 45, 20);
    build(back);
    restart();
    controller->addMovel(move<MoveL>(target(RobJoint(0, 20, -10, 30, 45, 20)), 1));
    EXPECT_EQ(queue(), Strings{"FineLinear 1"});
    restart();
    // From -180 to 0.5 is 180.5 degrees. The other joints equal those at the start, so axis 1
    // alone decides.
    controller->addMovel(move<MoveL>(target(RobJoint(0.5, 20, -10, 30, 45, 20)), 1));
    EXPECT_EQ(queue(), Strings{"Error 50008 1"});

    restart();
    RobTarget otherSide = target(RobJoint(-170, 20, -10, 30, 45, 20));
    // Axis 1 turns by only 10 degrees, which leaves cfx as the mismatch. The modulo keeps it
    // within 0 to 7.
    otherSide.confData.cfx = (otherSide.confData.cfx + 1) % 8;
    controller->addMovel(move<MoveL>(otherSide, 2));
    EXPECT_EQ(queue(), Strings{"Error 50011 2"});

    restart();
    RobJoint wrist(-170, 20, -10, 30, 2, 20);
    controller->addMovel(move<MoveL>(target(wrist), 3));
    EXPECT_EQ(queue(), Strings{"Error 50001 3"});
}

TEST_F(TrajectoryPlannerTest, CircleCheck)
{
    build(home);
    const RobTarget start = target(home);
    // A circle of radius 40 in the base's xy plane through the start at angle 0.
    const Pos centre = start.pos - vtl::rob::Vec3(40, 0, 0);
    const auto at = [&](double degrees) {
        const double a = degrees * Pi / 180;
        RobTarget t = start;
        t.pos = centre + vtl::rob::Vec3(40 * std::cos(a), 40 * std::sin(a), 0);
        return t;
    };
    const auto off = [](RobTarget t, double dx) {
        t.pos = t.pos + vtl::rob::Vec3(dx, 0, 0);
        return t;
    };
    // Angles count from the start, which is at(0). A circle point halfway along a half circle
    // passes, one at 30 of 180 degrees is refused, and so is a 270 degree arc even with its point
    // in the middle. An offset of 0.05 already counts as the same point. Start, centre and
    // opposite point lie on one line, which is run as a line instead of being refused.
    const struct {
        const char* name;
        RobTarget via;
        RobTarget end;
        Strings queued;
        std::string text;
    } cases[] = {
        {"end on the start", at(30), off(start, 0.05), {"Error 50013 9"}, "reason 1"},
        {"circle point on the start", off(start, 0.05), at(90), {"Error 50013 9"}, "reason 2"},
        {"circle point on the end", off(at(180), 0.05), at(180), {"Error 50013 9"}, "reason 3"},
        {"three quarters", at(135), at(270), {"Error 50013 9"}, "reason 4"},
        {"circle point early", at(30), at(180), {"Error 50013 9"}, "reason 5"},
        {"circle point not a number", RobTarget(Pose(Pos(std::nan(""), 0, 0))), at(90), {"Error 50013 9"},
         "circle building failure"},
        {"half circle", at(90), at(180), {"FineCircular 9"}, ""},
        {"on a line", off(start, -40), at(180), {"FineLinear 9"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        auto* arc = move<MoveC>(c.end, 9);
        arc->circlePoint = c.via;
        controller->addMovec(arc);
        EXPECT_EQ(queue(), c.queued);
        // Stays empty when no error segment is queued, which is what the accepted cases expect.
        std::string text;
        controller->getRunner().visitQueue([&](const vtl::motion::Segment& s) {
            if (s.isError())
                text = static_cast<const vtl::motion::ErrorSegment&>(s).text;
        });
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(TrajectoryPlannerTest, CircularPathModeAppliesToTheCirclesQueuedAfterIt)
{
    build(home);
    restart();
    // Half circles there and back.
    const auto arcTo = [&](double dx, double viaDy, std::uint32_t id) {
        // Both arcs have their centre at dx = 30 and radius 30: the first runs from 0 to 60
        // through dy = 30, the second returns through dy = -30.
        auto* arc = move<MoveC>(shifted(home, dx), id);
        arc->circlePoint = shifted(home, 30, viaDy);
        return arc;
    };
    controller->addMovec(arcTo(60, 30, 1));
    // Set between the two moves: the circle already queued must keep PathFrame, the mode in force
    // without any call.
    controller->setCirPathMode(vtl::rob::ObjectFrame);
    controller->addMovec(arcTo(0, -30, 2));
    EXPECT_EQ(queue(), (Strings{"FineCircular 1", "FineCircular 2"}));
    std::vector<unsigned> modes;
    controller->waitIdle();
    controller->getRunner().visitQueue([&](const vtl::motion::Segment& s) {
        if (s.isCircular())
            modes.push_back(static_cast<const vtl::motion::CircularSegment&>(s).cirPathMode);
    });
    EXPECT_EQ(modes, (std::vector<unsigned>{vtl::rob::PathFrame, vtl::rob::ObjectFrame}));
}

} // namespace
} // namespace motiontest
