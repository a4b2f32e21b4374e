/*
 * Plays hand-built segments on a real MotionRunner and compares the calls it makes to its owner
 * and the events it emits. RecordingOwner logs each call as a line and can hold the runner's
 * thread inside a call, which lets a test place a pause or reset in the middle of a tick. Most
 * tests pause the runner, queue segments, resume it and wait for the end of motion, so that the
 * whole queue is in place before the first tick. A tick is 20 ms, from which the expected poses
 * and times follow.
 */
#include "motion/MotionRunner.h"
#include "motion/SegmentBuilder.h"

#include "MotionEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using vtl::motion::CornerSegment;
using vtl::motion::ErrorSegment;
using vtl::motion::InstructionSegment;
using vtl::motion::LinearSegment;
using vtl::motion::MotionError;
using vtl::motion::MotionRunner;
using vtl::motion::Segment;
using vtl::rob::Pos;
using Status = MotionRunner::MotionStatus;
using Strings = std::vector<std::string>;

// Nanoseconds in a millisecond: segments and the owner's clock use the former, the tests' figures
// and lines the latter.
constexpr std::int64_t Ms = 1000000;

std::string number(double value)
{
    // Rounds to the nearest whole number, so that a pose a tiny fraction off still gives the
    // expected line.
    return std::to_string(static_cast<long long>(std::lround(value)));
}

// Waits for what another thread does; false after a generous bound.
template <typename Lock, typename Predicate>
bool waitFor(std::condition_variable& condition, Lock& lock, Predicate predicate)
{
    // The caller must hold the lock. It is given up during the wait, and the result is the
    // predicate's value at the end, so a late success still counts.
    return condition.wait_for(lock, std::chrono::seconds(20), predicate);
}

// Records every call of the runner as a line: "move x y", "joints", "time ms",
// "reached", "trigger id", "cancel", "stop release", "pointer line".
class RecordingOwner : public vtl::motion::MotionRunnerOwner {
public:
    void moveToPose(const vtl::rob::Pose& wrist, const vtl::rob::ExtJoint&, std::uint32_t, bool) override
    {
        std::unique_lock lock(mutex);
        // Holds the runner's thread here until the gate opens. The wait gives the mutex up, so the
        // test can still read the log and open the gate.
        if (gateClosed) {
            add("move held");
            waitFor(changed, lock, [this] { return !gateClosed; });
        }
        // Runs with the mutex held, so it must not call record() or another method that locks.
        // When it throws, the lock is released on the way out and no pose is logged.
        if (failure)
            failure();
        add("move " + number(wrist.pos.x) + " " + number(wrist.pos.y));
    }
    void setRobJoint(const vtl::rob::RobJoint&) override { record("joints"); }
    void setExtJoint(const vtl::rob::ExtJoint&) override { record("axes"); }
    void targetReached() override { record("reached"); }
    void setCurrentTime(bool, std::int64_t time) override { record("time " + std::to_string(time / Ms)); }
    void triggerNextInst(std::uint32_t instId, bool) override { record("trigger " + std::to_string(instId)); }
    void cancelExec() override { record("cancel"); }
    void releaseOnStop() override { record("stop release"); }
    void setMotionPointer(std::uint32_t line, const char*) override
    {
        std::unique_lock lock(mutex);
        // The runner makes this call at the start of a segment's first tick, ahead of the trigger
        // and the pose, so this gate stops a tick earlier than the one in moveToPose.
        if (pointerGateClosed) {
            add("pointer held");
            waitFor(changed, lock, [this] { return !pointerGateClosed; });
        }
        add("pointer " + std::to_string(line));
    }
    vtl::rob::RobTarget getRobTargetInBase() override { return {}; }
    vtl::rob::Pose getWristPoseInBase(const vtl::rob::RobJoint&) override { return {}; }

    // The locking way in, also used by tests to place their own marks among the runner's calls.
    void record(const std::string& line)
    {
        std::lock_guard lock(mutex);
        add(line);
    }
    Strings lines()
    {
        std::lock_guard lock(mutex);
        return log;
    }
    int count(const std::string& line)
    {
        std::lock_guard lock(mutex);
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }
    bool waitForLine(const std::string& line, int n = 1)
    {
        std::unique_lock lock(mutex);
        return waitFor(changed, lock, [&] { return std::count(log.begin(), log.end(), line) >= n; });
    }
    // Only the commanded poses, in order.
    Strings moves()
    {
        Strings kept;
        for (const auto& line : lines())
            if (line.rfind("move ", 0) == 0)
                kept.push_back(line);
        return kept;
    }
    // Closing takes effect at the next pose; opening wakes a tick that is being held.
    void setGate(bool closed)
    {
        {
            std::lock_guard lock(mutex);
            gateClosed = closed;
        }
        changed.notify_all();
    }

    // Holds the first tick of a segment before it plays, as the gate holds a move.
    void setPointerGate(bool closed)
    {
        {
            std::lock_guard lock(mutex);
            pointerGateClosed = closed;
        }
        changed.notify_all();
    }

    // Makes moveToPose fail with whatever this throws. Set it before the runner plays, as it is
    // read on the runner's thread.
    std::function<void()> failure;

private:
    // The caller must hold the mutex. It is not recursive, so locking again here would hang.
    void add(const std::string& line)
    {
        log.push_back(line);
        changed.notify_all();
    }

    std::mutex mutex;
    // Shared by both gates and by the tests' waits for lines. With different conditions waiting on
    // it, notify_all is needed: notify_one could wake the wrong waiter.
    std::condition_variable changed;
    Strings log;
    bool gateClosed = false;
    bool pointerGateClosed = false;
};

using motiontest::MotionEvents;

// A straight move along the given points, timed in milliseconds.
LinearSegment* linear(Segment::Kind kind, Pos from, Pos to, std::int64_t durationMs, std::uint32_t instId,
                      std::int64_t triggerMs = 0, std::int64_t zoneStartMs = 0)
{
    // Handed over as a raw pointer; once a segment is queued, the runner owns it.
    auto* segment = new LinearSegment;
    segment->kind = kind;
    segment->startTarget.pos = from;
    segment->endTarget.pos = to;
    segment->duration = durationMs * Ms;
    segment->triggerOffset = triggerMs * Ms;
    segment->zoneStartOffset = zoneStartMs * Ms;
    segment->instId = instId;
    // The line equals the instruction id, so "pointer 7" belongs to instruction 7 unless a test
    // sets another line.
    segment->line = instId;
    return segment;
}

// A quadratic blend from `from` past `corner` to `to`.
std::unique_ptr<CornerSegment> corner(Pos from, Pos at, Pos to, std::int64_t blendStartMs, std::int64_t durationMs,
                                      std::uint32_t instId)
{
    auto segment = std::make_unique<CornerSegment>();
    segment->curve = vtl::motion::SegmentBuilder::makeCurve({from, at, to});
    segment->startPos = from;
    segment->endPos = to;
    // Counted from the start of the move before: the time at which the corner takes over from it.
    segment->blendStartOffset = blendStartMs * Ms;
    segment->duration = durationMs * Ms;
    segment->instId = instId;
    return segment;
}

class MotionRunnerTest : public ::testing::Test {
protected:
    // A step's return to Paused leaves no line in the log, so the status has to be polled.
    bool waitForStatus(Status status)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (runner.getMotionStatus() != status) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::yield();
        }
        return true;
    }

    // The runner is declared last and so destroyed first, while the owner and the recorder it
    // reports to still exist.
    RecordingOwner owner;
    MotionEvents events;
    MotionRunner runner{owner};
};

TEST_F(MotionRunnerTest, FineLinearSegmentIsCommandedEveryStepAndEndsOnce)
{
    // A length of 100 in 100 ms gives five poses 20 apart. On the last tick the target is reported
    // between the pose and the time, and the release comes last, so the program goes on only once
    // the move is done.
    runner.addSegment(linear(Segment::FineLinear, Pos(0, 0, 0), Pos(100, 0, 0), 100, 7));
    runner.waitMotion();
    EXPECT_EQ(owner.lines(), (Strings{"pointer 7", "move 20 0", "time 20", "move 40 0", "time 40", "move 60 0",
                                      "time 60", "move 80 0", "time 80", "move 100 0", "reached", "time 100",
                                      "trigger 7"}));
    EXPECT_FALSE(runner.hasSegments());
    EXPECT_EQ(runner.getInstStatus(), MotionRunner::InstIdle);
}

TEST_F(MotionRunnerTest, ZoneSegmentReleasesAtItsTriggerAndBlendsThroughItsCorner)
{
    // Without the pause the move could reach its zone before the corner is there.
    runner.pause();
    runner.addSegment(linear(Segment::Linear, Pos(0, 0, 0), Pos(100, 0, 0), 100, 1, 40, 60));
    bool built = false;
    ASSERT_TRUE(runner.appendBlended([&](InstructionSegment& last) {
        built = true;
        EXPECT_EQ(last.instId, 1u);
        MotionRunner::Blend blend;
        // The curve has its control points at (80, 0), (100, 0) and (100, 20). The tick at 100 ms
        // is 20 of the corner's 40 ms, so halfway: x is 80/4 + 100/2 + 100/4 = 95 and y is 20/4 =
        // 5. The tick at 120 ms lands on the corner's end, where the next move starts.
        blend.corner = corner(Pos(80, 0, 0), Pos(100, 0, 0), Pos(100, 20, 0), 80, 40, 2);
        blend.next.reset(linear(Segment::FineLinear, Pos(100, 20, 0), Pos(100, 80, 0), 60, 2));
        return blend;
    }));
    EXPECT_TRUE(built);
    runner.resume(false);
    runner.waitMotion();

    // The corner's own offset moves the zone start to 80 ms; the corner then
    // runs 80..120 ms and the next move 120..180 ms.
    EXPECT_EQ(owner.moves(), (Strings{"move 20 0", "move 40 0", "move 60 0", "move 80 0", "move 95 5", "move 100 20",
                                      "move 100 40", "move 100 60", "move 100 80"}));
    const auto lines = owner.lines();
    const auto trigger = std::find(lines.begin(), lines.end(), "trigger 1");
    ASSERT_NE(trigger, lines.end());
    EXPECT_EQ(*(trigger - 1), "move 20 0") << "released at the 40 ms tick, before its pose";
    // Neither the zone move nor its corner counts as reaching a target; the fine move's end does.
    EXPECT_EQ(owner.count("reached"), 1);
    EXPECT_EQ(owner.count("trigger 2"), 1);
    EXPECT_EQ(owner.count("pointer 2"), 1);
    EXPECT_TRUE(events.lines().empty());
}

TEST_F(MotionRunnerTest, FailuresReportCancelAndStop)
{
    // One way to fail: queue fills the paused runner, and events lists what the broker must emit,
    // in order.
    struct Case {
        const char* name;
        std::function<void(MotionRunner&, RecordingOwner&)> queue;
        Strings events;
    };
    const std::vector<Case> cases = {
        {"an error segment at the front",
         [](MotionRunner& r, RecordingOwner&) {
             auto* error = new ErrorSegment("50002", "no solution");
             error->instId = 4;
             r.addSegment(error);
         },
         {"motion 50002 4 no solution", "simulation 50002 4"}},
        {"a corner without its move",
         [](MotionRunner& r, RecordingOwner&) {
             // The runner takes ownership of the released corner. A corner needs the move that
             // follows it, and here the queue ends with it.
             r.addSegment(corner(Pos(0, 0, 0), Pos(10, 0, 0), Pos(10, 10, 0), 0, 20, 3).release());
         },
         {"event 50017"}},
        {"an error segment behind a zone move past its trigger",
         [](MotionRunner& r, RecordingOwner&) {
             // The trigger at 20 ms lies far before the end at 2000 ms, so the error is met while
             // the zone move is still running. In this case the event carries the code and id but
             // not the segment's text.
             r.addSegment(linear(Segment::Linear, Pos(0, 0, 0), Pos(100, 0, 0), 2000, 5, 20, 1000));
             auto* error = new ErrorSegment("50006", "ignored text");
             error->instId = 9;
             r.addSegment(error);
         },
         {"simulation 50006 9", "motion 50006 9 ", "pathError"}},
        {"a failure that is no motion error",
         [](MotionRunner& r, RecordingOwner& o) {
             // An exception without a code of its own is reported as 50023, with its text and the
             // id of the segment being played.
             o.failure = [] { throw std::runtime_error("solver broke"); };
             r.addSegment(linear(Segment::FineLinear, Pos(0, 0, 0), Pos(100, 0, 0), 100, 6));
         },
         {"simulation 50023 6", "motion 50023 6 solver broke", "pathError"}},
        {"a pose out of reach",
         [](MotionRunner& r, RecordingOwner& o) {
             // A MotionError brings its own id and code, so the event has no text.
             o.failure = [] { throw MotionError{8, "50002"}; };
             r.addSegment(linear(Segment::FineLinear, Pos(0, 0, 0), Pos(100, 0, 0), 100, 8));
         },
         {"simulation 50002 8", "motion 50002 8 ", "pathError"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // These hide the fixture's members. Each case gets a fresh runner, so no error state
        // carries over to the next one.
        RecordingOwner owner;
        MotionEvents events;
        MotionRunner runner(owner);
        runner.pause();
        c.queue(runner, owner);
        runner.resume(false);
        runner.waitMotion();
        // The runner's thread may still be reporting, so the cancel and the full number of events
        // are awaited before the comparison.
        ASSERT_TRUE(owner.waitForLine("cancel"));
        ASSERT_TRUE(events.waitForCount(c.events.size()));
        EXPECT_EQ(runner.getMotionStatus(), Status::Error);
        EXPECT_EQ(events.lines(), c.events);
        EXPECT_EQ(owner.count("cancel"), 1);
        // Nothing more is taken until a reset.
        runner.addSegment(linear(Segment::FineLinear, Pos(0, 0, 0), Pos(1, 0, 0), 20, 1));
        EXPECT_EQ(owner.count("cancel"), 2) << "the refused segment's instruction is aborted";
        // The reset is the way out of the error state: it empties the queue and sets the runner
        // running again.
        runner.reset(vtl::MotionMode::Program);
        EXPECT_FALSE(runner.hasSegments());
        EXPECT_EQ(runner.getMotionStatus(), Status::Running);
    }
}

TEST_F(MotionRunnerTest, ZoneMoveWithoutSuccessorWarnsOnceAndTakesNoLateCorner)
{
    // Lasts 10 seconds, so it is still under way when the checks run. The trigger comes at 20 ms
    // and the zone at 40 ms, with nothing queued to blend into.
    runner.addSegment(linear(Segment::Linear, Pos(0, 0, 0), Pos(10000, 0, 0), 10000, 3, 20, 40));
    ASSERT_TRUE(events.waitForCount(2));
    EXPECT_EQ(events.lines(), (Strings{"simulation 50009 3", "motion 50009 3 "}));
    EXPECT_EQ(runner.getInstStatus(), MotionRunner::InstNoBlend);
    bool built = false;
    // Once the zone has begun without a successor, the hand-off is refused and the builder is not
    // even called, since a corner would now come too late.
    EXPECT_FALSE(runner.appendBlended([&](InstructionSegment&) {
        built = true;
        return MotionRunner::Blend{};
    }));
    EXPECT_FALSE(built);
    EXPECT_EQ(runner.getMotionStatus(), Status::Running) << "a warning, not an error";
    // Stopping in the middle of the move must not release its instruction a second time.
    runner.stop();
    EXPECT_EQ(owner.count("trigger 3"), 1);
}

TEST_F(MotionRunnerTest, ZoneMoveOfAHandWrittenProgramWarnsWithItsPlace)
{
    // No instruction id: the warning names the move's line in its module.
    LinearSegment* move = linear(Segment::Linear, Pos(0, 0, 0), Pos(10000, 0, 0), 10000, 0, 20, 40);
    move->line = 12;
    // The warning shows the last part of this path, main.u, and not the folder.
    move->srcFile = "/programs/main.u";
    runner.addSegment(move);
    ASSERT_TRUE(events.waitForCount(2));
    EXPECT_EQ(events.lines(), (Strings{"simulation 50009 0", "motion 50009 0 line 12 of main.u"}));
    runner.stop();
}

TEST_F(MotionRunnerTest, ZoneMoveFollowedByAFineMoveEndsWithoutSecondRelease)
{
    runner.pause();
    runner.addSegment(linear(Segment::Linear, Pos(0, 0, 0), Pos(60, 0, 0), 60, 1, 20, 40));
    // Queued without a corner, the fine move does not cut the zone move short: that one plays to
    // its own end at (60, 0), which is why two targets are reached. As a successor is there, no
    // warning is given.
    runner.addSegment(linear(Segment::FineLinear, Pos(60, 0, 0), Pos(100, 0, 0), 40, 2));
    runner.resume(false);
    runner.waitMotion();
    EXPECT_EQ(owner.count("trigger 1"), 1);
    EXPECT_EQ(owner.count("trigger 2"), 1);
    EXPECT_EQ(owner.count("reached"), 2);
    EXPECT_TRUE(events.lines().empty());
    EXPECT_EQ(owner.moves(), (Strings{"move 20 0", "move 40 0", "move 60 0", "move 80 0", "move 100 0"}));
}

TEST_F(MotionRunnerTest, StepPlaysOneTickFromPausedOnly)
{
    // On a running runner a step does nothing, so the status stays as it was.
    runner.step();
    EXPECT_EQ(runner.getMotionStatus(), Status::Running);
    runner.pause();
    runner.addSegment(linear(Segment::FineLinear, Pos(0, 0, 0), Pos(100, 0, 0), 100, 1));
    runner.step();
    ASSERT_TRUE(owner.waitForLine("time 20"));
    // The time line is logged before the runner is paused again. A step sent in between would find
    // it not paused and be lost.
    ASSERT_TRUE(waitForStatus(Status::Paused));
    runner.step();
    ASSERT_TRUE(owner.waitForLine("time 40"));
    ASSERT_TRUE(waitForStatus(Status::Paused));
    EXPECT_EQ(owner.moves(), (Strings{"move 20 0", "move 40 0"}));

    // To the target: played to the end, nothing released.
    runner.resume(true);
    runner.waitMotion();
    EXPECT_EQ(owner.count("reached"), 1);
    // In a run to the target the instruction is not released, although its move has ended.
    EXPECT_EQ(owner.count("trigger 1"), 0);
    EXPECT_EQ(runner.getMotionStatus(), Status::RunningToTarget);
}

TEST_F(MotionRunnerTest, StoppedRunnerRefusesSegmentsAndReleasesTheirInstruction)
{
    runner.stop();
    runner.addSegment(linear(Segment::FineLinear, Pos(0, 0, 0), Pos(100, 0, 0), 100, 1));
    EXPECT_FALSE(runner.hasSegments());
    // A stop frees the refused segment's instruction through releaseOnStop, where an error would
    // cancel it. Without either, the program would wait for a move that never plays.
    EXPECT_EQ(owner.lines(), Strings{"stop release"});
    // Must return at once, as a stopped runner has nothing left to play.
    runner.waitMotion();

    bool built = false;
    // True means that the move has been dealt with, here by releasing its instruction without
    // building anything. False is the answer where the end of the queue cannot be blended with.
    EXPECT_TRUE(runner.appendBlended([&](InstructionSegment&) {
        built = true;
        return MotionRunner::Blend{};
    }));
    EXPECT_FALSE(built);
    EXPECT_EQ(owner.count("stop release"), 2);
}

TEST_F(MotionRunnerTest, ResetWithAnUnknownModeThrowsAndLeavesTheQueueEmpty)
{
    runner.pause();
    runner.addSegment(linear(Segment::FineLinear, Pos(0, 0, 0), Pos(100, 0, 0), 100, 1));
    runner.addSegment(linear(Segment::FineLinear, Pos(100, 0, 0), Pos(200, 0, 0), 100, 2));
    EXPECT_TRUE(runner.hasNewSegments());
    try {
        // The value 3 is no mode that reset handles, so it throws. The two queued segments must be
        // gone all the same, so that a caller who catches the exception is not left with old
        // moves.
        runner.reset(static_cast<vtl::MotionMode>(3));
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "unhandled mode");
    }
    EXPECT_FALSE(runner.hasSegments());
}

TEST_F(MotionRunnerTest, HandOffOnlyBehindAZoneSegment)
{
    runner.pause();
    // Shows that the builder is not called: if it were, its exception would fail the test.
    const auto never = [](InstructionSegment&) -> MotionRunner::Blend {
        throw std::logic_error("not to be called");
    };
    EXPECT_FALSE(runner.appendBlended(never)) << "empty queue";
    runner.addSegment(linear(Segment::FineLinear, Pos(0, 0, 0), Pos(100, 0, 0), 100, 1));
    EXPECT_FALSE(runner.needCornerSegment());
    EXPECT_FALSE(runner.appendBlended(never)) << "behind a fine segment";
    auto* zone = linear(Segment::Linear, Pos(100, 0, 0), Pos(400, 0, 0), 300, 2, 100, 200);
    zone->zoneData.pzoneTcp = 50;
    runner.addSegment(zone);
    EXPECT_TRUE(runner.needCornerSegment());
    EXPECT_TRUE(runner.appendBlended([](InstructionSegment& last) {
        // The builder gets the queued segment itself, not a copy, and may shrink its zone to suit
        // the next move, here from 50 to 5.
        last.zoneData.pzoneTcp = 5;
        MotionRunner::Blend blend;
        // A blend may come without a corner. Planning that fails can thus still put its error in
        // the queue behind the zone move.
        blend.next.reset(new ErrorSegment("50015", ""));
        return blend;
    }));
    EXPECT_EQ(zone->zoneData.pzoneTcp, 5);
    EXPECT_FALSE(runner.needCornerSegment());
    // The queue now ends with an error segment, which is no move to plan from, so the call throws
    // instead of returning it.
    EXPECT_THROW(runner.getLastSegment(), std::logic_error);
}

TEST_F(MotionRunnerTest, SegmentsPlannedBeforeAResetAreDropped)
{
    runner.pause();
    // The count marks which reset a segment was planned under. A planner reads it first and passes
    // it along, so that work finished after a later reset can be told apart.
    const std::uint64_t before = runner.getResetCount();
    runner.reset(vtl::MotionMode::Program);
    // Needed a second time, because the reset has set the runner running again.
    runner.pause();
    runner.addSegment(linear(Segment::FineLinear, Pos(0, 0, 0), Pos(100, 0, 0), 100, 1), before);
    EXPECT_FALSE(runner.hasSegments());
    // An outdated hand-off is dropped without calling the builder, and still returns true because
    // there is nothing left for the caller to do.
    EXPECT_TRUE(runner.appendBlended([](InstructionSegment&) -> MotionRunner::Blend {
        throw std::logic_error("not to be called");
    }, before));
    // With the present count the segment is accepted, so it was the old mark that got the first
    // one dropped.
    runner.addSegment(linear(Segment::Linear, Pos(0, 0, 0), Pos(100, 0, 0), 100, 2), runner.getResetCount());
    EXPECT_TRUE(runner.hasSegments());
    EXPECT_TRUE(owner.lines().empty()) << "nothing released or aborted";
}

TEST_F(MotionRunnerTest, ResetWaitsForTheTickUnderWay)
{
    // Stops the runner's thread inside its first pose, which keeps a tick under way for as long as
    // the test needs.
    owner.setGate(true);
    runner.addSegment(linear(Segment::FineLinear, Pos(0, 0, 0), Pos(100, 0, 0), 100, 1));
    ASSERT_TRUE(owner.waitForLine("move held"));
    std::atomic<bool> resetting{false};
    std::thread other([&] {
        resetting = true;
        runner.reset(vtl::MotionMode::Program);
        owner.record("reset returned");
    });
    // Waits until the other thread is about to call reset, so that the call most likely meets the
    // held tick. The order checked below must hold even if it comes later.
    while (!resetting.load())
        std::this_thread::yield();
    // Logged before the gate opens. A reset that waits for the tick can only return after this
    // line, while one that does not wait could get ahead of it.
    owner.record("tick released");
    owner.setGate(false);
    other.join();
    const auto lines = owner.lines();
    EXPECT_LT(std::find(lines.begin(), lines.end(), "tick released"),
              std::find(lines.begin(), lines.end(), "reset returned"));
    EXPECT_FALSE(runner.hasSegments());
}

// A pause that lands while a tick is under way must not swallow the release
// that tick reaches: the program would wait for its move for ever. The owner
// holds the tick at a trigger reached in a zone move's first tick, and at the
// end of a fine move; the pause comes in between.
TEST_F(MotionRunnerTest, APauseDuringATickKeepsTheReleaseTheTickReaches)
{
    struct Case {
        const char* name;
        bool zone;
    };
    for (const Case& c : {Case{"trigger in a zone move", true}, Case{"end of a fine move", false}}) {
        SCOPED_TRACE(c.name);
        RecordingOwner held;
        MotionRunner paused{held};
        if (c.zone) {
            // The pointer call comes before the trigger within the tick, so holding it lets the
            // pause land ahead of the release. The gate in moveToPose would be too late, as the
            // trigger is played before the pose.
            held.setPointerGate(true);
            // A trigger at 10 ms falls within the first tick of 20 ms.
            paused.addSegment(linear(Segment::Linear, Pos(0, 0, 0), Pos(100, 0, 0), 100, 1, 10, 60));
            ASSERT_TRUE(held.waitForLine("pointer held"));
        } else {
            held.setGate(true);
            // A move of 20 ms is over in one tick, so the held pose is also its last and the
            // release is still to come.
            paused.addSegment(linear(Segment::FineLinear, Pos(0, 0, 0), Pos(20, 0, 0), 20, 1));
            ASSERT_TRUE(held.waitForLine("move held"));
        }
        paused.pause();
        held.setPointerGate(false);
        held.setGate(false);
        // The zone move's trigger comes before its first move; the fine
        // move's release before it leaves the queue.
        if (c.zone)
            ASSERT_TRUE(held.waitForLine("move 20 0"));
        else
            paused.waitMotion();
        // The pause takes effect after the tick: its release is made once, and the runner stays
        // paused.
        EXPECT_EQ(held.count("trigger 1"), 1);
        EXPECT_EQ(paused.getMotionStatus(), Status::Paused);
    }
}

TEST_F(MotionRunnerTest, AStepThatEndsAMoveReleasesItsInstructionUnlessPlayedToTheTarget)
{
    for (const bool toTarget : {false, true}) {
        SCOPED_TRACE(toTarget ? "to the target" : "program");
        RecordingOwner stepped;
        MotionRunner runnerOf{stepped};
        // The reset sets the mode, and has to come before the pause because it also sets the
        // runner running.
        runnerOf.reset(toTarget ? vtl::MotionMode::PlaybackToTarget : vtl::MotionMode::Program);
        runnerOf.pause();
        // Lasts two ticks, so the second step is the one that ends the move.
        runnerOf.addSegment(linear(Segment::FineLinear, Pos(0, 0, 0), Pos(40, 0, 0), 40, 1));
        runnerOf.step();
        ASSERT_TRUE(stepped.waitForLine("time 20"));
        runnerOf.step();
        ASSERT_TRUE(stepped.waitForLine("reached"));
        runnerOf.waitMotion();
        // In program mode a finished move lets the program go on, even when it was stepped. Played
        // to the target, it ends without a release.
        EXPECT_EQ(stepped.count("trigger 1"), toTarget ? 0 : 1);
    }
}

} // namespace
