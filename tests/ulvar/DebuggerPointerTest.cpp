/*
 * Checks how a debugger moves a halted task: over motion calls, to a chosen line, backward,
 * forward with stops switched off, and onto newly compiled code. Each test loads a small program,
 * sets breakpoints by source line, runs to the first halt and then compares status, line,
 * variables and the motion count after each command. The native moveTo links the two sides: the
 * programs call it, and it both counts the call and records the motion pointer from which backward
 * stepping starts. That count is shared by the whole process, so it is zeroed before each test.
 */
#include "DebuggerSupport.h"

#include "ulvar/lib/UlvarNative.h"
#include "ulvar/lib/debug/Debugger.h"
#include "ulvar/lib/debug/DebuggerPrivate.h"

#include <gtest/gtest.h>

#include <atomic>

namespace ulvar::test {
namespace {

// Tells apart runs that end with the same variable values: a skipped or repeated moveTo shows only
// here.
std::atomic<int> moves{0};

// A motion instruction as a controller provides one: it records the line
// of its call as the task's motion pointer.
void moveTo(void* ctx, void*)
{
    ++moves;
    auto* context = static_cast<ExecuteContext*>(ctx);
    // The named string keeps the characters behind c_str() alive and null-terminated until the
    // call below returns.
    const std::string file(context->currentSourceFile());
    ulvar_set_motion_pointer(ctx, file.c_str(), static_cast<int>(context->currentLine()));
}

// The name must match the OPAQUE declaration in the test programs. The entry of null pointers ends
// the table, which is passed on without a length.
const ulvar_opaque_function MotionTable[] = {
    {"moveTo", reinterpret_cast<void*>(moveTo), nullptr},
    {nullptr, nullptr, nullptr},
};

// "m" is the module that load() compiles each program into, so the two must stay the same.
void registerMotion(Task* task) { ulvar_register_opaque_functions(task, "m", MotionTable); }

class DebuggerPointerTest : public DebuggedTaskTest {
protected:
    void SetUp() override
    {
        moves = 0;
        // Must be in place before a test body calls load(), since the programs declare moveTo
        // without a body of their own.
        RegisterVendorAutorun(registerMotion);
    }
    void TearDown() override
    {
        // The debugger and the tasks are torn down while the hook is still set; it is cleared
        // afterwards so that registerMotion does not stay behind for other fixtures.
        DebuggedTaskTest::TearDown();
        RegisterVendorAutorun(nullptr);
    }

    // The hit breakpoint describes the current halt even when a step or a moved program pointer
    // caused it. The result is dereferenced unchecked, so call this only while the task is halted.
    int haltedLine(Task* task) { return debugger.getHitBreakpoint(task)->line; }
    std::string haltedRoutine(Task* task) { return debugger.getHitBreakpoint(task)->function; }
};

// Lets a failed comparison print the result as its number.
std::ostream& operator<<(std::ostream& os, ReloadResult result) { return os << int(result); }

// The tests address these lines by number, so adding or removing one shifts every expectation
// after it. Nothing in the program calls side(); it is entered only by setting the program
// pointer. A full run counts three motions and leaves a at 3.
const char* const Motions = "@property(\"motion\") OPAQUE VOID moveTo(NUM x);\n" // 1
                            "NUM a;\n"                                          // 2
                            "NUM b;\n"                                          // 3
                            "VOID side()\n"                                     // 4
                            "  b := 5;\n"                                       // 5
                            "END\n"                                             // 6
                            "VOID main()\n"                                     // 7
                            "  moveTo(1);\n"                                    // 8
                            "  a := 1;\n"                                       // 9
                            "  moveTo(2);\n"                                    // 10
                            "  a := 2;\n"                                       // 11
                            "  a := 3;\n"                                       // 12
                            "  moveTo(3);\n"                                    // 13
                            "END\n";                                            // 14

TEST_F(DebuggerPointerTest, MotionOverHaltsOnlyInFrontOfMotionCalls)
{
    Task* task = load("a", Motions);
    ASSERT_TRUE(debugger.addBreakpoint(task, sourceOf("a"), 9, true, 0, "", ""));
    ASSERT_EQ(debugger.run(task), DebugStatus::Halted);
    EXPECT_EQ(debugger.motionOver(task), DebugStatus::Halted);
    EXPECT_EQ(haltedLine(task), 10);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(debugger.motionOver(task), DebugStatus::Halted);
    EXPECT_EQ(haltedLine(task), 13);
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(numOf(task, "a"), 3);
    EXPECT_EQ(debugger.motionOver(task), DebugStatus::Finished);
    EXPECT_EQ(moves, 3);
}

TEST_F(DebuggerPointerTest, ProgramPointerMovesTheNextInstruction)
{
    {
        // another line of the halted routine: the lines between are skipped
        Task* task = load("a", Motions);
        ASSERT_TRUE(debugger.addBreakpoint(task, sourceOf("a"), 9, true, 0, "", ""));
        ASSERT_EQ(debugger.run(task), DebugStatus::Halted);
        EXPECT_FALSE(debugger.setProgramPointer(task, sourceOf("a"), 7)); // no instruction of its own
        ASSERT_TRUE(debugger.setProgramPointer(task, sourceOf("a"), 12));
        EXPECT_EQ(debugger.getStatus(), DebugStatus::Halted);
        EXPECT_EQ(haltedLine(task), 12);
        EXPECT_EQ(debugger.debugContinue(task), DebugStatus::Finished);
        EXPECT_EQ(numOf(task, "a"), 3);
        EXPECT_EQ(moves, 2); // the motion of line 10 never ran
        // The fixture serves several tasks in turn here, so each block lets the debugger go before
        // clearing the tasks, in the order TearDown uses.
        debugger.reset();
        Executor::inst()->clearTasks();
    }
    {
        // another routine is entered as a call; the halted line runs on its return
        moves = 0;
        Task* task = load("b", Motions);
        ASSERT_TRUE(debugger.addBreakpoint(task, sourceOf("b"), 9, true, 0, "", ""));
        ASSERT_EQ(debugger.run(task), DebugStatus::Halted);
        // With no breakpoints left, the halts below come from the pointer move and the step alone.
        debugger.removeBreakpoints(task);
        ASSERT_TRUE(debugger.setProgramPointer(task, sourceOf("b"), 5));
        EXPECT_EQ(haltedRoutine(task), "side");
        EXPECT_EQ(contextOf(task)->frames().size(), 2u);
        EXPECT_EQ(debugger.stepOver(task), DebugStatus::Halted);
        EXPECT_EQ(numOf(task, "b"), 5);
        EXPECT_EQ(debugger.debugContinue(task), DebugStatus::Finished);
        EXPECT_EQ(numOf(task, "a"), 3);
        EXPECT_EQ(moves, 3);
        debugger.reset();
        Executor::inst()->clearTasks();
    }
    {
        // onto a line that holds a breakpoint: its own instruction runs first
        Task* task = load("c", Motions);
        ASSERT_TRUE(debugger.addBreakpoint(task, sourceOf("c"), 9, true, 0, "", ""));
        ASSERT_TRUE(debugger.addBreakpoint(task, sourceOf("c"), 12, true, 0, "", ""));
        ASSERT_EQ(debugger.run(task), DebugStatus::Halted);
        ASSERT_TRUE(debugger.setProgramPointer(task, sourceOf("c"), 12));
        EXPECT_EQ(debugger.debugContinue(task), DebugStatus::Finished);
        EXPECT_EQ(numOf(task, "a"), 3);
    }
}

TEST_F(DebuggerPointerTest, BackwardSteppingFindsThePreviousMotionCall)
{
    Task* task = load("a", Motions);
    ASSERT_TRUE(debugger.addBreakpoint(task, sourceOf("a"), 12, true, 0, "", ""));
    ASSERT_EQ(debugger.run(task), DebugStatus::Halted);
    ASSERT_EQ(moves, 2);

    // without a motion pointer nothing moves and the status stays
    ulvar_set_motion_pointer(contextOf(task), "", 0);
    EXPECT_EQ(debugger.debugBackward(task), DebugStatus::BackwardBlocked);
    EXPECT_EQ(debugger.getStatus(), DebugStatus::Halted);

    // the robot stands at the motion of line 10: the one before is on line 8
    debugger.setMotionPointer(task, sourceOf("a"), 10);
    EXPECT_EQ(debugger.debugBackward(task), DebugStatus::BackwardReady);
    EXPECT_EQ(debugger.getHitBackward(), 8u);
    EXPECT_EQ(debugger.getStatus(), DebugStatus::BackwardReady);

    // moving back through it runs the motion call again and halts after it
    EXPECT_EQ(debugger.stepOverBackward(task), DebugStatus::BackwardBlocked);
    EXPECT_EQ(moves, 3);
    EXPECT_EQ(haltedLine(task), 9);
    EXPECT_EQ(debugger.getHitBackward(), 0u);
}

TEST_F(DebuggerPointerTest, BackwardSteppingStopsAtACallThatCannotMove)
{
    Task* task = load("a", "@property(\"motion\") OPAQUE VOID moveTo(NUM x);\n" // 1
                           "NUM a;\n"                                          // 2
                           "VOID plain(NUM x) a := x; END\n"                   // 3
                           "VOID main()\n"                                     // 4
                           "  plain(1);\n"                                     // 5
                           "  moveTo(1);\n"                                    // 6
                           "  a := 1;\n"                                       // 7
                           "END\n");                                           // 8
    ASSERT_TRUE(debugger.addBreakpoint(task, sourceOf("a"), 7, true, 0, "", ""));
    ASSERT_EQ(debugger.run(task), DebugStatus::Halted);
    // Capturing has to start before the command, because the message goes to the standard output
    // of the process and not to the client that load() attached.
    testing::internal::CaptureStdout();
    EXPECT_EQ(debugger.debugBackward(task), DebugStatus::BackwardBlocked);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "'plain' can not backward\n");
    // Unlike the case without a motion pointer, the blocking line is reported and the debugger's
    // own status changes too.
    EXPECT_EQ(debugger.getHitBackward(), 5u);
    EXPECT_EQ(debugger.getStatus(), DebugStatus::BackwardBlocked);
}

TEST_F(DebuggerPointerTest, ForwardStepsIntoWithBreakpointsAndWatchpointsOff)
{
    Task* task = load("a", Motions);
    ASSERT_TRUE(debugger.addBreakpoint(task, sourceOf("a"), 8, true, 0, "", ""));
    ASSERT_TRUE(debugger.addBreakpoint(task, sourceOf("a"), 10, true, 0, "", ""));
    ASSERT_TRUE(debugger.addWatchpoint(task, varOf(task, "a")));
    ASSERT_EQ(debugger.run(task), DebugStatus::Halted);
    EXPECT_EQ(debugger.debugForward(task), DebugStatus::Halted);
    EXPECT_EQ(haltedLine(task), 9);
    EXPECT_EQ(debugger.debugForward(task), DebugStatus::Halted); // writes a: no watch hit
    EXPECT_EQ(haltedLine(task), 10);
    // The stops must be back after each forward step. The flag alone would not prove it, so the
    // break word in the function's code is checked as well.
    for (const Breakpoint& breakpoint : debugger.getBreakpoints(task)) {
        EXPECT_TRUE(breakpoint.enabled);
        EXPECT_EQ(breakpoint.function->getInsn(static_cast<std::size_t>(breakpoint.instructionIndex)),
                  BreakWord());
    }
    ASSERT_EQ(debugger.getWatchpoints(task).size(), 1u);
    EXPECT_TRUE(debugger.getWatchpoints(task)[0].enabled);
    // halted in front of the breakpoint's line: continuing meets it first
    EXPECT_EQ(debugger.debugContinue(task), DebugStatus::Halted);
    EXPECT_TRUE(debugger.getHitBreakpoint(task)->stoppedAtBreak);
    EXPECT_EQ(haltedLine(task), 10);
    EXPECT_EQ(debugger.debugContinue(task), DebugStatus::WatchHit);
    EXPECT_EQ(numOf(task, "a"), 2);
}

const char* const Reloadable = "NUM g;\n"            // 1
                               "NUM h;\n"            // 2
                               "VOID main()\n"       // 3
                               "  g := 5;\n"         // 4
                               "  h := 1;\n"         // 5
                               "  h := h + g;\n"     // 6
                               "END\n";              // 7

TEST_F(DebuggerPointerTest, ReloadKeepsValuesAndTheLine)
{
    Task* task = load("a", Reloadable);
    // a one-instruction line: the halted pc is already past it
    ASSERT_TRUE(debugger.addBreakpoint(task, sourceOf("a"), 5, true, 0, "", ""));
    ASSERT_EQ(debugger.run(task), DebugStatus::Halted);
    ASSERT_EQ(numOf(task, "g"), 5);

    // debugReload can replace the pointer it is given, so the failing calls get a copy that is
    // then compared with the original.
    Task* same = task;
    EXPECT_EQ(debugger.debugReload(&same, {}, dir.path / "no-such.snapshot", false, std::nullopt),
              ReloadResult::SnapshotUnreadable);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // reload reads it.
    std::ofstream(dir.path / "bad.snapshot") << "not a snapshot\n";
    EXPECT_EQ(debugger.debugReload(&same, {}, dir.path / "bad.snapshot", false, std::nullopt),
              ReloadResult::RecoverFailed);
    EXPECT_EQ(same, task);
    EXPECT_EQ(Executor::inst()->tasks(), std::vector<Task*>{task});

    // the same source with line 6 changed, compiled apart
    const std::string changed = std::string(Reloadable).replace(std::string(Reloadable).find("h + g"), 5, "h + 100 * g");
    std::filesystem::create_directories(dir.path / "v2" / "m");
    const std::filesystem::path v2 = dir.path / "v2.ubin";
    compileTask(dir.path / "v2", changed, v2);
    // the routines must keep naming the file the breakpoints use
    std::filesystem::copy_file(dir.path / "v2" / "m" / "main.u", sourceOf("a"),
                               std::filesystem::copy_options::overwrite_existing);

    ASSERT_EQ(debugger.debugReload(&task, v2, {}, false, std::nullopt), ReloadResult::Reloaded);
    // The old pointer is only compared here, not followed, as the executor no longer lists that
    // task.
    ASSERT_NE(task, same);
    EXPECT_EQ(task->name(), "a"); // the snapshot carries the name
    EXPECT_EQ(Executor::inst()->tasks(), std::vector<Task*>{task});
    EXPECT_EQ(numOf(task, "g"), 5);
    EXPECT_EQ(numOf(task, "h"), 0);
    EXPECT_EQ(debugger.getStatus(), DebugStatus::Halted);
    EXPECT_EQ(haltedLine(task), 5);
    EXPECT_TRUE(debugger.getBreakpoints(task).empty());
    EXPECT_EQ(debugger.debugContinue(task), DebugStatus::Finished);
    EXPECT_EQ(numOf(task, "h"), 501);
}

// The new task's value stack has no room for a parameter of the halted
// routine: the reload says in words that it failed, and the old task stays
// halted and runs on.
TEST_F(DebuggerPointerTest, ReloadWithoutRoomForAParameterSaysSoAndKeepsTheTask)
{
    const char* const source = "NUM g;\n"                  // 1
                               "VOID add(NUM a, NUM b)\n"  // 2
                               "  g := a + b;\n"           // 3
                               "END\n"                     // 4
                               "VOID main()\n"             // 5
                               "  add(1, 2);\n"            // 6
                               "END\n";                    // 7
    Task* task = load("a", source);
    ASSERT_TRUE(debugger.addBreakpoint(task, sourceOf("a"), 3, true, 0, "", ""));
    ASSERT_EQ(debugger.run(task), DebugStatus::Halted);

    Executor* executor = Executor::inst();
    const unsigned saved = executor->stackSize();
    // Lowered only after the halt, so the running task keeps the stack it started with and the
    // small size meets the reload.
    executor->setStackSize(8);
    Task* same = task;
    // Preset to success so that a throwing reload also fails the check of the result below.
    ReloadResult result = ReloadResult::Reloaded;
    EXPECT_NO_THROW(result = debugger.debugReload(&same, {}, {}, false, std::nullopt));
    // Restored before the other checks, so their outcome cannot leave later tasks with the small
    // stack.
    executor->setStackSize(saved);
    EXPECT_EQ(result, ReloadResult::RecoverFailed);
    EXPECT_EQ(same, task);
    EXPECT_EQ(executor->tasks(), std::vector<Task*>{task});
    EXPECT_NE(out.errors().find("task 'a' is not reloaded"), std::string::npos) << out.errors();
    EXPECT_NE(out.errors().find("parameter 'b'"), std::string::npos) << out.errors();

    EXPECT_EQ(debugger.debugContinue(task), DebugStatus::Finished);
    EXPECT_EQ(numOf(task, "g"), 3);
}

} // namespace
} // namespace ulvar::test
