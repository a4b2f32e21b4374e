/*
 * Runs a whole motion controller in a test cell and compares three outputs: the releases and
 * aborts its gate receives, the broker events in the log, and the joints and poses it ends at.
 * Program tests hand moves to the controller, wait on the gate for a release and then on the
 * controller for the end of motion. Playback tests plan a path first and then play, step or jump
 * in it. Playing goes on beside the test's thread, so its results are awaited before they are
 * compared, while steps and jumps have reported by the time they return.
 */
#include "ControllerCell.h"

#include "rob/Rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <type_traits>
#include <utility>
#include <string>
#include <vector>

namespace motiontest {
namespace {

using vtl::rob::MoveAbsJ;
using vtl::rob::MoveC;
using vtl::rob::MoveJ;
using vtl::rob::MoveL;
using vtl::simulation::Simulation;
using Strings = std::vector<std::string>;

// Planned times and offsets are in nanoseconds, while the recorded time lines show milliseconds.
constexpr std::int64_t Ms = 1000000;

// The cell is built at q0. The four program moves end at q1 to q4 in turn, and the three moves of
// the playback path at q1 to q3.
const RobJoint q0(5, 10, -5, 20, 40, 10);
const RobJoint q1(15, 15, -10, 25, 45, 15);
const RobJoint q2(25, 20, -15, 30, 50, 20);
const RobJoint q3(30, 25, -12, 28, 48, 25);
const RobJoint q4(35, 22, -8, 26, 46, 30);

// Adds a four-move program to the cell. Hand the moves over in the order 0 to 3: the arc works out
// its circle point from q3, where the line before it ends.
class MotionControllerTest : public ControllerCell {
protected:
    // MoveAbsJ and MoveJ in zones, a zone MoveL given in a work object and a
    // fine MoveC, with a tool, as a program hands them over (instruction id 0).
    void addProgramMove(int k)
    {
        const Pose tool(Pos(0, 0, 120));
        // Slow enough that the next move is planned long before a blend is due.
        const vtl::rob::SpeedData slow(250, 100, 250, 100);
        switch (k) {
        case 0: {
            auto* toJoints = absj(q1, 0, false);
            toJoints->tool.tframe = tool;
            toJoints->speed = slow;
            controller->addMoveabsj(toJoints);
            break;
        }
        case 1: {
            // The target is worked out from q2 with the same tool the move carries. With two
            // different tools the move would not end at q2.
            auto* joint = move<MoveJ>(target(q2, tool), 0, false, tool);
            joint->speed = slow;
            controller->addMovej(joint);
            break;
        }
        case 2: {
            auto* line = move<MoveL>(target(q3, tool), 0, false, tool);
            line->wobj.uframe = physicstest::turned(200, 100, 50, 20, vtl::rob::Dir(1, 0, 0));
            // Re-expresses the pose in the turned work object. Since uframe times its inverse
            // cancels out, the move still ends at q3; without this step the frame would shift it.
            line->target.setPose(line->wobj.uframe.inverse() * line->target.getPose());
            line->speed = slow;
            controller->addMovel(line);
            break;
        }
        default: {
            auto* arc = move<MoveC>(target(q4, tool), 0, true, tool);
            const Pos from = target(q3, tool).pos;
            const Pos to = target(q4, tool).pos;
            // The circle point keeps the end's orientation and gets its own position: the middle
            // of the chord, moved 15 sideways, at right angles to both the chord and z. For a
            // chord from (0, 0, 0) to (100, 0, 0) the cross product points along -y and the point
            // is (50, -15, 0). The chord must not run along z, as the cross product would then be
            // zero and have no direction.
            arc->circlePoint = target(q4, tool);
            arc->circlePoint.pos =
                (from + to) * 0.5 + (to - from).cross(vtl::rob::Vec3(0, 0, 1)).normalized() * 15.0;
            arc->speed = slow;
            controller->addMovec(arc);
            break;
        }
        }
    }

    // Reads the present state once, without waiting, so call it after waitMotion has returned.
    void expectAtTheLastTarget()
    {
        EXPECT_LT(jointDistance(present(), q4), Tolerance);
        // The kinematic world keeps its poses in single precision.
        const Pose world = controller->getWristWorldPose();
        const Pose expected = taskFrame * flange(controller->getConfig(), q4);
        EXPECT_LT(positionError(world, expected), 1e-3);
        EXPECT_LT(orientationError(world, expected), 1e-6);
    }
};

TEST_F(MotionControllerTest, ProgramMovesEndAtTheLastTargetWithOneReleaseEach)
{
    // The history holds one entry after the build and gains one with each program move, so the
    // first release must already find two.
    build(q0);
    // A gate call runs with no controller lock held.
    gate.onNext = [this] { EXPECT_GE(controller->historySize(), 2u); };
    Simulation::inst()->setRunStatus(Simulation::MotionStatus::Running);

    // Each move once the one before has released the program.
    for (int k = 0; k < 4; ++k) {
        addProgramMove(k);
        // Waits for the release, not for the end of the move. A zone move releases the program
        // while it is still running, which leaves time to plan the next move and blend into it.
        ASSERT_TRUE(gate.waitForNexts(k + 1)) << ::testing::PrintToString(events.lines());
    }
    controller->waitMotion();
    expectAtTheLastTarget();
    EXPECT_EQ(gate.nexts(), 4);
    EXPECT_EQ(gate.cancels(), 0);
    // The zone moves blended into their successors: only the fine end was reached.
    EXPECT_EQ(events.withoutTimes(), Strings{"target"});
}

// What the program works in: its tool's centre point in its work object,
// not the flange in the world.
TEST_F(MotionControllerTest, TheTcpInTheActiveWorkObjectIsTheLastMovesTargetOnceReached)
{
    build(q0);
    EXPECT_FALSE(controller->getTcpInActiveWobj()) << "no program move yet";
    Simulation::inst()->setRunStatus(Simulation::MotionStatus::Running);
    const Pose tool(Pos(0, 0, 120));
    auto* line = move<MoveL>(target(q3, tool), 0, true, tool);
    line->wobj.uframe = physicstest::turned(200, 100, 50, 20, vtl::rob::Dir(1, 0, 0));
    line->target.setPose(line->wobj.uframe.inverse() * line->target.getPose());
    // Copied before the hand-over, so that the comparison does not read the move once the
    // controller has it.
    const Pose inWobj = line->target.getPose();
    controller->addMovel(line);
    ASSERT_TRUE(gate.waitForNexts(1));
    controller->waitMotion();
    EXPECT_LT(jointDistance(present(), q3), Tolerance);
    const auto tcp = controller->getTcpInActiveWobj();
    ASSERT_TRUE(tcp);
    EXPECT_LT(positionError(tcp->getPose(), inWobj), 1e-2);
    EXPECT_LT(orientationError(tcp->getPose(), inWobj), 1e-5);
    // Guards against both queries giving the same pose: the work object's offset and the tool's
    // length of 120 must show up as a clear distance.
    EXPECT_GT(positionError(controller->getRobTarget().getPose(), inWobj), 50.0) << "the flange in the world is elsewhere";
}

TEST_F(MotionControllerTest, ZoneMovesAreJoinedByCorners)
{
    build(q0);
    // Paused, the runner takes nothing from the queue, so its whole content can be compared. Each
    // of the three zone moves is followed by a corner and the fine arc closes the queue: four
    // moves, seven segments.
    controller->pauseMotion();
    for (int k = 0; k < 4; ++k)
        addProgramMove(k);
    EXPECT_EQ(queue(), (Strings{"Joint 0", "Corner 0", "Joint 0", "Corner 0", "Linear 0", "Corner 0",
                                "FineCircular 0"}));
    EXPECT_EQ(controller->historySize(), 5u);
    controller->resumeMotion();
    ASSERT_TRUE(gate.waitForNexts(4));
    controller->waitMotion();
    expectAtTheLastTarget();
    EXPECT_EQ(events.withoutTimes(), Strings{"target"});
}

TEST_F(MotionControllerTest, PlanningThatThrowsBecomesAnErrorThatAbortsTheInstruction)
{
    build(q0);
    auto* line = move<MoveL>(target(q1), 7);
    // A default SpeedData has the speed 0, for which no duration can be worked out, so planning
    // throws.
    line->speed = vtl::rob::SpeedData();
    controller->addMovel(line);
    ASSERT_TRUE(gate.waitForCancels(1));
    // The error comes as two events, of which the motion event is the first. Its prefix holds the
    // code and the instruction id 7 given above; the exception's text follows.
    ASSERT_TRUE(events.waitForCount(2));
    const Strings lines = events.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind("motion 50023 7 a ", 0), 0u) << lines.front();
    EXPECT_NE(lines.front().find(" cannot be timed at the speed 0"), std::string::npos) << lines.front();
    // An aborted instruction gets its cancel and no release on top, or the program would go on
    // past the failed move.
    EXPECT_EQ(gate.nexts(), 0);
}

TEST_F(MotionControllerTest, AProgramMoveThatStartsTellsTheMotionPointerItsPlace)
{
    // The gate is told only of releases, aborts and stops; the editors learn
    // where a move stands from the controller itself.
    EXPECT_TRUE(std::is_destructible_v<vtl::motion::InstructionManagerInterface>);
    build(q0);
    // The listener may run on another thread than the test, so both sides take this lock.
    std::mutex mutex;
    std::vector<std::pair<std::uint32_t, std::string>> places;
    controller->setMotionPointerListener([&](std::uint32_t line, const char* file) {
        std::lock_guard lock(mutex);
        places.emplace_back(line, file);
    });
    auto* joint = move<MoveJ>(target(q1), 0);
    joint->programPointer = 7;
    joint->sourceFile = "/programs/main.u";
    controller->addMovej(joint);
    ASSERT_TRUE(gate.waitForNexts(1));
    controller->waitMotion();
    std::lock_guard lock(mutex);
    // One entry for the whole move: the listener is told when the move starts and not again at
    // later ticks.
    EXPECT_EQ(places, (std::vector<std::pair<std::uint32_t, std::string>>{{7, "/programs/main.u"}}));
}

class PlaybackTest : public ControllerCell {
protected:
    // Plans the path that the tests play, keeps its durations and empties the log, so that a test
    // compares just the events it causes itself. It returns void because the ASSERT macros need
    // that.
    void plan()
    {
        build(q0);
        std::vector<vtl::rob::Move*> path{move<MoveJ>(target(q1), 1), move<MoveL>(target(q2), 2),
                                          move<MoveJ>(target(q3), 3)};
        ASSERT_TRUE(controller->planMoves(path));
        durations = controller->getPlannedTime();
        ASSERT_EQ(durations.size(), 3u);
        for (const auto duration : durations)
            EXPECT_GT(duration, 0);
        events.clear();
    }

    // Builds the line the recorder writes for a clock event. Both sides cut to whole milliseconds,
    // so fractions of planned durations agree: index 1 at 15 ms gives "time 1 15".
    std::string time(unsigned index, std::int64_t ns) const
    {
        return "time " + std::to_string(index) + " " + std::to_string(ns / Ms);
    }

    // Planned nanoseconds by segment index, filled by plan(). Indexes start at 0 while the path's
    // instruction ids start at 1.
    std::vector<std::int64_t> durations;
};

TEST_F(PlaybackTest, PathPlaysToItsEndBackToItsBeginningAndJumpsToItsEnd)
{
    plan();
    // Broker events are emitted with no controller lock held.
    events.onTime = [this] { (void)controller->getCurrentTime(); };
    // Runs the playback clock at four times its speed to shorten the test.
    Simulation::inst()->setPathEditorSpeedFactor(4);

    controller->playForward();
    ASSERT_TRUE(events.waitFor("pathEnd"));
    controller->waitMotion();
    // These moves do not blend, so each of the three reports its target before the end of the path
    // is announced.
    EXPECT_EQ(events.withoutTimes(), (Strings{"target", "target", "target", "pathEnd"}));
    EXPECT_LT(jointDistance(present(), q3), Tolerance);

    events.clear();
    controller->playBackward();
    ASSERT_TRUE(events.waitFor("pathBeginning"));
    controller->waitMotion();
    // The way back is checked by its first and last event; how many targets lie between them is
    // left open.
    EXPECT_EQ(events.withoutTimes().front(), "target");
    EXPECT_EQ(events.withoutTimes().back(), "pathBeginning");
    EXPECT_LT(jointDistance(present(), q0), Tolerance);

    events.clear();
    ASSERT_TRUE(controller->jumpToPathEnd());
    // Compared without a wait, because the jump emits its events before it returns.
    EXPECT_EQ(events.lines(), (Strings{time(2, durations[2]), "pathEnd"}));
    EXPECT_LT(jointDistance(present(), q3), Tolerance);
    EXPECT_EQ(controller->getCurrentSegmentIndex(), 2u);
    EXPECT_EQ(controller->getCurrentTime(), durations[2]);
}

TEST_F(PlaybackTest, StepsAndJumpsAreHeldAtTheEndsOfThePath)
{
    plan();
    ASSERT_TRUE(controller->jumpTo(0, 5 * Ms));
    // A step is 20 ms. From 5 ms it would lead to -15 ms, so the time is held at 0 and the
    // beginning is reported.
    EXPECT_TRUE(controller->stepBackward());
    EXPECT_EQ(events.lines(), (Strings{time(0, 5 * Ms), time(0, 0), "pathBeginning"}));
    EXPECT_EQ(controller->getCurrentSegmentIndex(), 0u);
    EXPECT_EQ(controller->getCurrentTime(), 0);

    events.clear();
    // A step against the end of the path still succeeds and reports time and end once more. A
    // refusal is kept for the case where no path is planned.
    EXPECT_TRUE(controller->stepBackward());
    EXPECT_EQ(events.lines(), (Strings{time(0, 0), "pathBeginning"}));

    events.clear();
    ASSERT_TRUE(controller->jumpToPathEnd());
    EXPECT_TRUE(controller->stepForward());
    EXPECT_EQ(events.lines(), (Strings{time(2, durations[2]), "pathEnd", time(2, durations[2]), "pathEnd"}));
    EXPECT_EQ(controller->getCurrentSegmentIndex(), 2u);

    // Into the next segment by the part of the step left over.
    ASSERT_TRUE(controller->jumpTo(0, durations[0] - 5 * Ms));
    events.clear();
    EXPECT_TRUE(controller->stepForward());
    // The start was 5 ms before the end of segment 0, so 15 of the step's 20 ms are left for
    // segment 1.
    EXPECT_EQ(events.lines(), Strings{time(1, 15 * Ms)});
    const vtl::motion::InstructionSegment* current = controller->getCurSegment();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->instId, 2u);
    EXPECT_EQ(current->duration, durations[1]);

    // An index past the path goes to its end.
    events.clear();
    EXPECT_TRUE(controller->jumpToSegmentEnd(9));
    EXPECT_EQ(events.lines(), (Strings{time(2, durations[2]), "pathEnd"}));
    EXPECT_LT(jointDistance(present(), q3), Tolerance);
}

TEST_F(PlaybackTest, ForwardResumesAPausedSegmentWhileToTargetRestartsItAfterABackwardRun)
{
    plan();
    // The clock stands still: each tick reports the time it resumed at.
    Simulation::inst()->setPathEditorSpeedFactor(0);
    // Leaves the playback paused at 5 ms of segment 0 after a backward run, with an empty log.
    // With the clock standing still, the time must be unchanged after the pause.
    const auto pausedBackwardAt5ms = [this] {
        ASSERT_TRUE(controller->jumpTo(0, 5 * Ms));
        controller->playBackward();
        ASSERT_TRUE(events.waitFor(time(0, 5 * Ms), 2));
        controller->pauseMotion();
        EXPECT_EQ(controller->getCurrentMoveIndex(), 0u);
        EXPECT_EQ(controller->getCurrentTime(), 5 * Ms);
        events.clear();
    };

    pausedBackwardAt5ms();
    controller->playForward();
    ASSERT_TRUE(events.waitFor(time(0, 5 * Ms), 3));
    // A line at 0 ms would mean that the segment had been restarted instead of resumed.
    EXPECT_EQ(events.count(time(0, 0)), 0);
    // The move index follows the direction: within segment 0 it is 0 when playing backward and 1
    // when playing forward.
    EXPECT_EQ(controller->getCurrentMoveIndex(), 1u);

    pausedBackwardAt5ms();
    controller->playForwardToTarget();
    ASSERT_TRUE(events.waitFor(time(0, 0)));
    EXPECT_EQ(controller->getCurrentMoveIndex(), 1u);
}

TEST_F(MotionControllerTest, EmptyPathIsRefusedButResetsAndPlaybackStaysPut)
{
    build(q0);
    // Paused so that the program move stays queued or in planning until the empty path arrives.
    controller->pauseMotion();
    controller->addMovej(move<MoveJ>(target(q1), 0));
    EXPECT_EQ(controller->historySize(), 2u);
    EXPECT_FALSE(controller->planMoves({}));
    // Although the call returns false, the reset has taken place: the program move's entry is gone
    // and the starting one remains.
    EXPECT_EQ(controller->historySize(), 1u);
    // The program move's planning went with the reset.
    controller->waitIdle();
    EXPECT_FALSE(controller->getRunner().hasSegments());
    EXPECT_EQ(controller->getLastMove(), nullptr);
    EXPECT_TRUE(controller->getPlannedTime().empty());

    controller->playForward();
    controller->playBackward();
    EXPECT_FALSE(controller->stepForward());
    EXPECT_FALSE(controller->stepBackward());
    EXPECT_FALSE(controller->jumpTo(0, 0));
    EXPECT_FALSE(controller->jumpToPathEnd());
    // Each play call reports the end it would run to, while the refused steps and jumps leave no
    // event.
    EXPECT_EQ(events.lines(), (Strings{"pathEnd", "pathBeginning"}));
    EXPECT_LT(jointDistance(present(), q0), Tolerance);
}

TEST_F(MotionControllerTest, PathWithAnUnplannableMoveReportsItAndKeepsNothing)
{
    build(q0);
    RobJoint outside = q1;
    // Puts the first axis beyond its range, so the second of the three moves cannot be planned.
    outside.j1 = 200;
    std::vector<vtl::rob::Move*> path{move<MoveJ>(target(q1), 1), absj(outside, 2), move<MoveL>(target(q2), 3)};
    EXPECT_FALSE(controller->planMoves(path));
    // The report carries the id of the failing move. The first move could be planned, yet its
    // segment and history entry are dropped too, so no partial path can be played.
    EXPECT_EQ(events.lines(), Strings{"motion 50002 2 "});
    EXPECT_EQ(controller->historySize(), 1u);
    EXPECT_TRUE(controller->getPlannedTime().empty());

    auto* invalid = new vtl::rob::Move;
    EXPECT_THROW(controller->planMove(invalid), std::logic_error);
}

TEST_F(MotionControllerTest, AMoveOfNoKnownKindInAPathReachesTheCallerAsItsLogicError)
{
    build(q0);
    // The bare Move sits between two good ones, so the exception has to come out of the middle of
    // planning.
    std::vector<vtl::rob::Move*> path{move<MoveJ>(target(q1), 1), new vtl::rob::Move, move<MoveL>(target(q2), 3)};
    try {
        controller->planMoves(path);
        ADD_FAILURE() << "the path was taken";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Invalid move type");
    }
    // A wrong move type is an error of the caller, so it is thrown and not emitted. The message
    // reads front() only when the check fails, which is when the log has a line.
    EXPECT_TRUE(events.lines().empty()) << events.lines().front();
}

} // namespace
} // namespace motiontest
