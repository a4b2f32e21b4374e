/*
 * Tests the gate where a program's thread waits while the motion side carries out its move. An
 * instruction runs on a thread of its own, hands its move to the receiver and blocks; the test
 * waits for the move to arrive, answers with a next, stop or cancel callback, and joins the thread
 * to see whether the instruction returned or threw. Waiting for the move comes first because an
 * answer given while nothing waits is dropped. The last test replaces the recording receiver with
 * a real motion controller.
 */
#include "ControllerTestSupport.h"

#include "controller/InstructionManager.h"

#include "common/AppLogger.h"
#include "motion/MotionController.h"
#include "motion/Segment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>
#include <thread>

namespace controllertest {
namespace {

using vtl::controller::InstructionManager;

// One motion instruction on its own thread, as a program's thread would run it.
class PendingMove {
public:
    // The thread starts inside the initializer list. It copies the instruction but refers to the
    // gate, so the gate must outlive this object.
    PendingMove(InstructionManager& gate, std::function<void(InstructionManager&)> move)
        : thread([this, &gate, move] {
              // An exception leaving a thread function would end the process, so the error is kept
              // as text for finish.
              try {
                  move(gate);
              } catch (const std::runtime_error& error) {
                  raised = error.what();
              }
          })
    {
    }
    // Covers a test that leaves without calling finish, since destroying a joinable thread ends
    // the process. The join lasts until the gate has let the instruction go.
    ~PendingMove()
    {
        if (thread.joinable())
            thread.join();
    }
    // Call it once, as a second join throws. Joining first makes the thread's write to raised
    // visible here; an empty result means the instruction returned normally.
    std::string finish()
    {
        thread.join();
        return raised;
    }

private:
    // Declared before the thread, so it exists before the thread can write to it.
    std::string raised;
    std::thread thread;
};

// The last two arguments are the instruction's position, which the first test reads back from the
// recorded move.
void moveJ(InstructionManager& gate)
{
    gate.moveJ(nullptr, {}, vtl::rob::SpeedData::v100, vtl::rob::ZoneData::z10, {}, {}, 7, "m/program.u");
}

class Gate : public ::testing::Test {
protected:
    void SetUp() override { gate.init(&receiver); }

    InstructionManager gate;
    RecordingReceiver receiver;
};

TEST_F(Gate, TheMotionSideReleasesStopsOrAbortsTheWaitingInstruction)
{
    using Status = InstructionManager::Status;
    // Each case lists the callbacks in calling order, the error text expected from the instruction
    // and the status left behind. All cases share one gate, so "stopped" starts from the Abort
    // that "aborted" left and must still reach Wait.
    const struct {
        const char* name;
        std::vector<void (InstructionManager::*)()> callbacks;
        const char* raised;
        Status after;
    } cases[] = {
        {"released", {&InstructionManager::notifyNextInst}, "", Status::Idle},
        {"aborted", {&InstructionManager::notifyCancelExec}, "err_motion", Status::Abort},
        {"stopped", {&InstructionManager::notifyStop}, "", Status::Stop},
        // a stop after the abort does not turn the error into a plain return
        {"abort then stop", {&InstructionManager::notifyCancelExec, &InstructionManager::notifyStop}, "err_motion",
         Status::Abort},
        // only the first answer counts
        {"next then cancel", {&InstructionManager::notifyNextInst, &InstructionManager::notifyCancelExec}, "",
         Status::Idle},
    };
    std::size_t moves = 0;
    for (const auto& c : cases) {
        PendingMove pending(gate, moveJ);
        // The receiver keeps the moves of earlier cases, so the count to wait for rises from 1 to
        // 5.
        ASSERT_TRUE(receiver.waitFor(++moves)) << c.name;
        // Read as soon as the move has arrived, so the gate has to be in Wait by then.
        EXPECT_EQ(gate.status(), Status::Wait) << c.name;
        for (auto callback : c.callbacks)
            (gate.*callback)();
        // In the cases with two callbacks the second may come before the waiting thread has woken
        // up, and the result must be the same either way.
        EXPECT_EQ(pending.finish(), c.raised) << c.name;
        EXPECT_EQ(gate.status(), c.after) << c.name;
    }
    // each move carries its instruction's position
    EXPECT_EQ(receiver.at(0)->programPointer, 7);
    EXPECT_STREQ(receiver.at(0)->sourceFile, "m/program.u");
}

TEST_F(Gate, ACancelWhileNothingWaitsIsForgotten)
{
    // A cancel that was remembered would abort the next instruction, which has done nothing wrong.
    gate.notifyCancelExec();
    EXPECT_EQ(gate.status(), InstructionManager::Idle);
    // the next instruction waits as usual and is released normally
    PendingMove pending(gate, moveJ);
    ASSERT_TRUE(receiver.waitFor(1));
    EXPECT_EQ(gate.status(), InstructionManager::Wait);
    gate.notifyNextInst();
    EXPECT_EQ(pending.finish(), "");
}

TEST_F(Gate, AnAbortStaysUntilTheNextInstructionWaits)
{
    {
        // The block ends the first instruction before the second one starts.
        PendingMove pending(gate, moveJ);
        ASSERT_TRUE(receiver.waitFor(1));
        gate.notifyCancelExec();
        EXPECT_EQ(pending.finish(), "err_motion");
    }
    gate.notifyStop();
    // A stop does not replace an abort that has already been delivered.
    EXPECT_EQ(gate.status(), InstructionManager::Abort);
    gate.initMotion(); // changes nothing
    EXPECT_EQ(gate.status(), InstructionManager::Abort);
    PendingMove pending(gate, moveJ);
    // Two moves in total: the aborted one is still in the receiver.
    ASSERT_TRUE(receiver.waitFor(2));
    EXPECT_EQ(gate.status(), InstructionManager::Wait);
    gate.notifyStop();
    EXPECT_EQ(pending.finish(), "");
}

// The results are read by index, so the order of the instruction list matters: 0 is the linear
// move, 1 the circular and 2 the absolute joint move. The closing sourceFile check compares
// pointers and not text, so both moves must share one stored copy of "a".
TEST_F(Gate, EachInstructionBuildsItsMove)
{
    vtl::rob::RobTarget via;
    // The x values 1 and 4 differ so that a swap of circle point and target would show.
    via.pos = {1, 2, 3};
    vtl::rob::RobTarget to;
    to.pos = {4, 5, 6};
    vtl::rob::JointTarget joints(vtl::rob::RobJoint(10, 20, 30, 40, 50, 60));
    vtl::rob::WObjData wobj(false, false, "track", {}, {});
    const std::function<void(InstructionManager&)> instructions[] = {
        [&](InstructionManager& g) { g.moveL(nullptr, to, {}, {}, {}, wobj, 1, "a"); },
        [&](InstructionManager& g) { g.moveC(nullptr, via, to, {}, {}, {}, wobj, 2, "a"); },
        [&](InstructionManager& g) { g.moveAbsJ(nullptr, joints, {}, {}, {}, wobj, 3, "a"); },
    };
    std::size_t n = 0;
    for (const auto& instruction : instructions) {
        PendingMove pending(gate, instruction);
        ASSERT_TRUE(receiver.waitFor(++n));
        gate.notifyNextInst();
        EXPECT_EQ(pending.finish(), "");
    }
    EXPECT_EQ(receiver.at(0)->kind, 0u);
    EXPECT_EQ(receiver.at(0)->target.pos.x, 4);
    // The cast is unchecked and relies on moveC being second in the list.
    auto* circle = static_cast<vtl::rob::MoveC*>(receiver.at(1));
    EXPECT_EQ(circle->kind, 1u);
    EXPECT_EQ(circle->circlePoint.pos.x, 1); // the first target is the circle point
    EXPECT_EQ(circle->target.pos.x, 4);
    auto* absolute = static_cast<vtl::rob::MoveAbsJ*>(receiver.at(2));
    EXPECT_EQ(absolute->kind, 3u);
    EXPECT_EQ(absolute->jointTarget.robJoint.j6, 60);
    EXPECT_EQ(absolute->wobj.ufmec, "track");
    // the source text is kept by the gate, not by the caller
    EXPECT_EQ(receiver.at(0)->sourceFile, receiver.at(2)->sourceFile);

    gate.setCirPathMode(vtl::rob::ObjectFrame);
    // The mode is read with no wait, so the gate must pass it on before the call returns, and no
    // callback is needed to release it.
    ASSERT_EQ(receiver.modes.size(), 1u);
    EXPECT_EQ(receiver.modes[0], vtl::rob::ObjectFrame);
}

// Occurrences of text in the application log so far.
int logged(const std::string& text)
{
    // The file is read anew on each call, and a log that cannot be read counts as zero.
    const std::string log = readFile(vtl::AppLogger::inst().file());
    int n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++n;
    return n;
}

TEST_F(Gate, AnAbortedMoveIsLoggedExceptAnAbsoluteJointMove)
{
    if (vtl::AppLogger::inst().file().empty())
        GTEST_SKIP() << "no log file";
    const std::string abortText = "vmstatus is Abort. Unlock and throw.";
    for (bool absolute : {false, true}) {
        // Earlier tests in the same process may have logged the same text, so the difference is
        // checked and not the total.
        const int before = logged(abortText);
        PendingMove pending(gate, [absolute](InstructionManager& g) {
            if (absolute)
                g.moveAbsJ(nullptr, {}, {}, {}, {}, {}, 1, "a");
            else
                g.moveJ(nullptr, {}, {}, {}, {}, {}, 1, "a");
        });
        ASSERT_TRUE(receiver.waitFor(absolute ? 2 : 1));
        gate.notifyCancelExec();
        EXPECT_EQ(pending.finish(), "err_motion");
        // The thread has been joined, so its log entry, if any, is written by now: one more for
        // moveJ, none for moveAbsJ.
        EXPECT_EQ(logged(abortText), before + (absolute ? 0 : 1)) << absolute;
    }
    EXPECT_GE(logged("InstructionManager::moveJ(): vmstatus is Abort. Unlock and throw."), 1);
    const int ignored = logged("InstructionManager::notifyCancelExec(): vmStatus is not Wait, return");
    // The aborted move left the gate in Abort and not in Wait, so this cancel is ignored and
    // logged as such.
    gate.notifyCancelExec();
    EXPECT_EQ(logged("InstructionManager::notifyCancelExec(): vmStatus is not Wait, return"), ignored + 1);
}

// A real motion controller whose runner met a motion error takes no more
// moves: the next instruction is aborted at once instead of waiting forever.
TEST(GateWithMotion, AMoveAfterAMotionErrorAbortsAtOnce)
{
    // The controller refers to the gate and the receiver to the controller, so they are declared
    // in that order and destroyed in reverse; the gate gets its receiver last.
    InstructionManager gate;
    vtl::motion::MotionController controller(&gate);
    vtl::controller::MotionControllerReceiver receiver(controller);
    gate.init(&receiver);
    auto* error = new vtl::motion::ErrorSegment("50002", "no solution");
    error->instId = 1;
    controller.getRunner().addSegment(error);
    controller.getRunner().waitMotion();
    using Status = vtl::motion::MotionRunner::MotionStatus;
    // The runner reaches the error state on its own time, so it is polled for up to 2000 times 5
    // ms, about 10 seconds.
    for (int i = 0; i < 2000 && controller.getRunner().getMotionStatus() != Status::Error; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(controller.getRunner().getMotionStatus(), Status::Error);

    auto outcome = std::async(std::launch::async, [&gate] {
        try {
            moveJ(gate);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        // Tells a plain return apart from an error, whose text would be the result instead.
        return std::string("returned");
    });
    if (outcome.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // The future of std::async blocks in its destructor until the thread ends, so leaving the
        // test with the instruction still waiting would hang.
        gate.notifyStop(); // let the thread go before failing
        FAIL() << "the move waits at the gate";
    }
    EXPECT_EQ(outcome.get(), "err_motion");
}

} // namespace
} // namespace controllertest
