/*
 * Runs small script programs under the debugger and checks where each command halts, which values
 * the variables hold there and what state the tasks end in. A test loads sources as tasks of the
 * shared Executor, sets breakpoints or watchpoints, calls run and then steps or continues,
 * comparing the returned status with the recorded hit. Expectations go by source line number, so
 * adding or joining a line in a script shifts them. A debugger takes one run per reset, so going
 * on to another program means reset and clearTasks first.
 */
#include "DebuggerSupport.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/debug/Debugger.h"
#include "ulvar/lib/debug/DebuggerPrivate.h"
#include "ulvar/lib/debug/VarView.h"

#include "ulvar/lib/vmcore/OpaqueFunction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <pthread.h>
#include <thread>

namespace ulvar::test {
namespace {

// Both helpers work on the fixture's own debugger member, so they say nothing about a Debugger
// that a test creates for itself.
class DebuggerTest : public DebuggedTaskTest {
protected:
    // Status, routine and line are compared as one value, so a halt on the right line but in the
    // wrong routine still fails.
    struct Place {
        DebugStatus status;
        std::string routine;
        int line;
        bool operator==(const Place&) const = default;
    };
    // The hit record gives the place after a plain step too, not just at a breakpoint. Without a
    // hit the routine is empty and the line is 0, which no source line has, so a task that ran to
    // its end cannot pass for a halted one.
    Place where(Task* task)
    {
        const std::optional<BreakpointHit> hit = debugger.getHitBreakpoint(task);
        return {debugger.getStatus(), hit ? hit->function : "", hit ? hit->line : 0};
    }

    // ends a debugging run: no breakpoint or watchpoint stops the tasks again
    void finish(Task* task)
    {
        // Both kinds must go before the continue: one left behind could bring the command back as
        // Halted or WatchHit, and the check for Finished would fail.
        debugger.clearBreakpoints();
        debugger.clearWatchpoints();
        EXPECT_EQ(debugger.debugContinue(task), DebugStatus::Finished);
    }

};

// a stepping task and a task that spins until it is stopped
const char* const Stepper = "NUM stop;\n"        // 1
                            "NUM g;\n"            // 2
                            "VOID inc()\n"        // 3
                            "  g := g + 1;\n"     // 4
                            "  g := g + 2;\n"     // 5
                            "END\n"               // 6
                            "VOID main()\n"       // 7
                            "  g := 1;\n"         // 8
                            "  inc();\n"          // 9
                            "  g := g + 10;\n"    // 10
                            "  stop := 1;\n"      // 11
                            "END\n";              // 12
// n starts at 0 and grows, so the loop condition holds on every pass and the task has to be
// stopped from outside.
const char* const Spinner = "NUM n;\n"
                            "VOID main()\n"
                            "  WHILE (n >= 0) n := n + 1; ENDWHILE\n"
                            "END\n";

// Two tasks run on threads of their own; commands go to a, and b must follow each halt although it
// has no breakpoint.
TEST_F(DebuggerTest, SteppingTableWithTwoThreadedTasks)
{
    Task* a = load("a", Stepper);
    Task* b = load("b", Spinner);
    ASSERT_TRUE(debugger.addBreakpoint(a, sourceOf("a"), 8, true, 0, "", ""));

    // the breakpoint halts both tasks
    ASSERT_EQ(debugger.run(a), DebugStatus::Halted);
    EXPECT_EQ(debugger.getHitTask(), a);
    EXPECT_EQ(contextOf(a)->status(), Suspended);
    EXPECT_EQ(contextOf(b)->status(), Suspended);
    const std::optional<BreakpointHit> hit = debugger.getHitBreakpoint(a);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->file, sourceOf("a"));
    EXPECT_EQ(hit->function, "main");
    EXPECT_EQ(hit->line, 8);
    EXPECT_TRUE(hit->stoppedAtBreak);
    EXPECT_EQ(numOf(a, "g"), 0); // halted in front of the line

    using Command = DebugStatus (Debugger::*)(Task*);
    // A member function pointer lets one loop issue different commands; the name is there for the
    // failure trace.
    struct Step {
        const char* name;
        Command command;
        Place expected;
    };
    const std::vector<Step> steps = {
        {"stepOver", &Debugger::stepOver, {DebugStatus::Halted, "main", 9}},
        {"stepIn", &Debugger::stepIn, {DebugStatus::Halted, "inc", 4}},
        {"stepOver", &Debugger::stepOver, {DebugStatus::Halted, "inc", 5}},
        {"stepOut", &Debugger::stepOut, {DebugStatus::Halted, "main", 10}},
        {"stepOver", &Debugger::stepOver, {DebugStatus::Halted, "main", 11}},
        // the last line of a routine ends at its END
        {"stepOver", &Debugger::stepOver, {DebugStatus::Halted, "main", 12}},
    };
    // The rows form one path and not separate cases: each command starts where the one before it
    // halted, so a row cannot be moved or dropped alone.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ((debugger.*step.command)(a), step.expected.status);
        EXPECT_EQ(where(a), step.expected);
        EXPECT_EQ(debugger.getHitTask(), a);
        // the other task halts with it at every step
        EXPECT_EQ(contextOf(b)->status(), Suspended);
    }
    EXPECT_EQ(numOf(a, "g"), 14);
    // a stopped task counts as ended
    Executor::inst()->stopTask(b);
    // b never leaves its loop, so this can come back as Finished just because b was stopped first.
    EXPECT_EQ(debugger.debugContinue(a), DebugStatus::Finished);
    EXPECT_EQ(contextOf(a)->status(), Finished);
    EXPECT_EQ(contextOf(b)->status(), Stopped);
}

// grab() holds the task until the test has taken the debugger's status lock;
// done() says that the task went on past the instructions after it.
Latch* g_inGrab = nullptr;
// The natives are plain functions without a user argument, so they reach the test's latches
// through these globals. The test must set both pointers before the run starts.
Latch* g_lockHeld = nullptr;
// Atomic because the task's thread writes it while the test thread polls it.
std::atomic<bool> g_done{false};
// Runs on the task's thread and parks it there: first it reports its arrival, then it waits.
// Setting the first latch after the wait would leave both threads waiting for each other.
void nativeGrab(std::uint64_t)
{
    g_inGrab->set();
    g_lockHeld->wait();
}
void nativeDone(std::uint64_t) { g_done = true; }
// Binds the names that the script declares as OPAQUE to the functions above; the null entry ends
// the table.
const ulvar_opaque_function LockTable[] = {
    {"grab", reinterpret_cast<void*>(&nativeGrab), nullptr},
    {"done", reinterpret_cast<void*>(&nativeDone), nullptr},
    {nullptr, nullptr, nullptr},
};

// Both instruction hooks take the status lock at every instruction: while
// another thread holds it, a task that only runs on goes no further.
TEST_F(DebuggerTest, TheInstructionHooksWaitForTheStatusLock)
{
    // Both latches live on this stack frame while the task uses them through the globals, so the
    // run has to be joined before the test returns.
    Latch inGrab;
    Latch lockHeld;
    g_inGrab = &inGrab;
    g_lockHeld = &lockHeld;
    g_done = false;
    Task* task = load("lock", "OPAQUE VOID grab(); OPAQUE VOID done(); NUM n;\n"
                              "VOID main() grab(); n := 1; done(); END\n");
    task->d()->addNativeTable("m", LockTable);
    DebugStatus status = DebugStatus::Idle;
    // run does not return before the task ends, so it needs a thread of its own while this one
    // takes the lock. The thread writes status, which may be read after the join.
    std::thread command([&] { status = debugger.run(task); });
    inGrab.wait();
    std::mutex& statusMutex = debugger.d()->statusMutex;
    // The lock is taken while the task sits in grab() and the task is released after that.
    // Releasing it first would let it run through n := 1 and done() before the lock is held.
    statusMutex.lock();
    lockHeld.set();
    // glibc marks a held mutex that another thread waits for with 2
    pthread_mutex_t* handle = statusMutex.native_handle();
    // The loop has two ways out, so it ends in either outcome: the task got past the hooks and set
    // g_done, or some thread now blocks on the mutex.
    while (!g_done && __atomic_load_n(&handle->__data.__lock, __ATOMIC_ACQUIRE) != 2)
        std::this_thread::yield();
    // Sampled while the lock is still held. After the unlock the task goes on and sets g_done in
    // any case, so a later read would prove nothing.
    const bool wentOn = g_done;
    statusMutex.unlock();
    // The join comes before the checks: it makes status readable, and a std::thread destroyed
    // while still joinable would terminate the program.
    command.join();
    EXPECT_FALSE(wentOn);
    EXPECT_EQ(status, DebugStatus::Finished);
    EXPECT_TRUE(g_done);
    EXPECT_EQ(numOf(task, "n"), 1);
}

// The same command, stepIn, is given at two calls in a row; the no_stepin property on quiet()
// makes the difference.
TEST_F(DebuggerTest, StepOverACallNeverHaltsInsideAndStepInSkipsNoStepInRoutines)
{
    Task* a = load("a", "NUM g;\n"                                             // 1
                        "@property(\"no_stepin\") VOID quiet() g := g + 1; END\n" // 2
                        "VOID loud() g := g + 2; END\n"                          // 3
                        "VOID main()\n"                                          // 4
                        "  quiet();\n"                                           // 5
                        "  loud();\n"                                            // 6
                        "  g := 0;\n"                                            // 7
                        "END\n");                                                // 8
    ASSERT_TRUE(debugger.addBreakpoint(a, sourceOf("a"), 5, true, 0, "", ""));
    ASSERT_EQ(debugger.run(a), DebugStatus::Halted);
    EXPECT_EQ(debugger.stepIn(a), DebugStatus::Halted);
    EXPECT_EQ(where(a), (Place{DebugStatus::Halted, "main", 6}));
    EXPECT_EQ(debugger.stepIn(a), DebugStatus::Halted);
    EXPECT_EQ(where(a), (Place{DebugStatus::Halted, "loud", 3}));
    EXPECT_EQ(debugger.stepOut(a), DebugStatus::Halted);
    EXPECT_EQ(debugger.stepOver(a), DebugStatus::Halted);
    EXPECT_EQ(where(a), (Place{DebugStatus::Halted, "main", 8}));
    EXPECT_EQ(debugger.debugContinue(a), DebugStatus::Finished);
}

TEST_F(DebuggerTest, CommandsNeedAttachedTasksAndOneRunPerReset)
{
    Task* a = load("a", "VOID main() END");
    // Loading a task does not attach it to the debugger; run does. Until then commands and queries
    // throw, while isInDebugging just answers false, even for a null task.
    EXPECT_THROW(debugger.debugContinue(a), BaseError);
    EXPECT_THROW(debugger.clearBreakpoints(), BaseError);
    EXPECT_THROW(debugger.getHitTask(), BaseError);
    EXPECT_FALSE(debugger.isInDebugging(nullptr));
    EXPECT_EQ(debugger.run(a), DebugStatus::Finished);
    // A finished run still counts as the debugger's run, so a second one throws until reset brings
    // the status back to Idle.
    EXPECT_THROW(debugger.run(a), BaseError);
    debugger.reset();
    EXPECT_EQ(debugger.getStatus(), DebugStatus::Idle);
    Executor::inst()->clearTasks();
    EXPECT_EQ(debugger.run(a), DebugStatus::Failed); // no tasks at all
    EXPECT_THROW(Debugger(nullptr), BaseError);

    Task* broken = Executor::inst()->addTask("broken");
    // The path names a file that was not written, so loading fails: run reports Failed and the
    // task's context ends in Error, with no exception.
    broken->setBin(dir.path / "missing.ubin");
    EXPECT_EQ(debugger.run(broken), DebugStatus::Failed);
    EXPECT_EQ(contextOf(broken)->status(), Error);
}

// i counts the passes through line 7; line 9 holds no instruction
const char* const Counter = "NUM i;\n"                 // 1
                            "NUM hits;\n"              // 2
                            "VOID main()\n"            // 3
                            "  i := 0;\n"              // 4
                            "  WHILE (i < 10)\n"       // 5
                            "    i := i + 1;\n"        // 6
                            "    hits := hits + 1;\n"  // 7
                            "  ENDWHILE\n"             // 8
                            "\n"                       // 9
                            "END\n";                   // 10

TEST_F(DebuggerTest, BreakpointTable)
{
    struct Case {
        const char* name;
        unsigned line;
        unsigned hitCount;
        const char* log;
        const char* condition;
        bool added;
        double firstHalt;  // i at the first halt, 0 when the run finishes
        double secondHalt; // i at the halt after a continue, 0 when it finishes
        int logLines;
    };
    // A hit count is the first pass that halts, and later passes halt too: 3 gives i = 3 and then
    // 4. A log message replaces the halt and is printed on all 10 passes, even with a hit count of
    // 4. A condition that is not bool or does not parse is accepted by addBreakpoint but does not
    // halt the run.
    const std::vector<Case> cases = {
        {"every pass", 7, 0, "", "", true, 1, 2, 0},
        {"a line without an instruction", 9, 0, "", "", false, 0, 0, 0},
        {"hit count 3", 7, 3, "", "", true, 3, 4, 0},
        {"log message", 7, 0, "passing", "", true, 0, 0, 10},
        {"log message with a hit count", 7, 4, "passing", "", true, 0, 0, 10},
        {"condition i == 5", 7, 0, "", "i == 5", true, 5, 0, 0},
        {"a condition that is not bool", 7, 0, "", "i + 1", true, 0, 0, 0},
        {"an invalid condition", 7, 0, "", "i ==", true, 0, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutputClient caseOut;
        // A new name per case gives each one its own source file, which the breakpoint is then set
        // in.
        const std::string name = "t" + std::to_string(++n);
        Task* task = load(name, Counter);
        Executor::inst()->setPrintClient(task, &caseOut);
        ASSERT_EQ(debugger.addBreakpoint(task, sourceOf(name), c.line, true, c.hitCount, c.log,
                                         c.condition),
                  c.added);
        if (c.firstHalt == 0) {
            EXPECT_EQ(debugger.run(task), DebugStatus::Finished);
        } else {
            ASSERT_EQ(debugger.run(task), DebugStatus::Halted);
            EXPECT_EQ(numOf(task, "i"), c.firstHalt);
            EXPECT_EQ(debugger.getHitBreakpoint(task)->line, 7);
            if (c.secondHalt == 0) {
                EXPECT_EQ(debugger.debugContinue(task), DebugStatus::Finished);
            } else {
                ASSERT_EQ(debugger.debugContinue(task), DebugStatus::Halted);
                EXPECT_EQ(numOf(task, "i"), c.secondHalt);
                // Without clearing the breakpoint the next continue would halt again one pass
                // later.
                finish(task);
            }
        }
        EXPECT_EQ(numOf(task, "hits"), 10);
        std::string expectedLog;
        for (int k = 0; k < c.logLines; ++k)
            expectedLog += std::string(c.log) + "\n";
        EXPECT_EQ(caseOut.output(), expectedLog);
        // The debugger lets go of the task before the executor drops it, and both happen while
        // caseOut, the task's print client, still exists.
        debugger.reset();
        Executor::inst()->clearTasks();
    }
}

// A breakpoint works by swapping a word in the routine's code: BreakWord while it is enabled, the
// saved instruction while it is disabled or after it is removed.
TEST_F(DebuggerTest, RemovingBreakpointsRestoresTheCode)
{
    Task* task = load("a", Counter);
    ASSERT_TRUE(debugger.addBreakpoint(task, sourceOf("a"), 7, true, 0, "", ""));
    // adding it again only changes it
    ASSERT_TRUE(debugger.addBreakpoint(task, sourceOf("a"), 7, false, 0, "", ""));
    ASSERT_EQ(debugger.getBreakpoints(task).size(), 1u);
    // Copied by value, because removeBreakpoints empties the list and the saved instruction is
    // still compared after that.
    const Breakpoint record = debugger.getBreakpoints(task)[0];
    Function* fn = record.function;
    const auto index = static_cast<std::size_t>(record.instructionIndex);
    EXPECT_FALSE(record.enabled);
    EXPECT_EQ(fn->getInsn(index), record.savedInstruction);
    ASSERT_TRUE(debugger.addBreakpoint(task, sourceOf("a"), 7, true, 0, "", ""));
    EXPECT_EQ(fn->getInsn(index), BreakWord());

    ASSERT_EQ(debugger.run(task), DebugStatus::Halted);
    // Removed while the task is halted on this very breakpoint, so the debugger must go on
    // correctly without the record it stopped for.
    debugger.removeBreakpoints(task);
    EXPECT_TRUE(debugger.getBreakpoints(task).empty());
    EXPECT_EQ(fn->getInsn(index), record.savedInstruction);
    // the halted pass still runs its own instruction, then no further halt
    EXPECT_EQ(debugger.debugContinue(task), DebugStatus::Finished);
    // Ten, not nine or eleven: the interrupted pass neither loses its increment nor repeats it.
    EXPECT_EQ(numOf(task, "hits"), 10);
}

TEST_F(DebuggerTest, WritingOneElementOfAWatchedArrayNamesItsOffset)
{
    Task* task = load("a", "NUM arr[4];\n"     // 1
                           "NUM other;\n"      // 2
                           "VOID main()\n"     // 3
                           "  other := 1;\n"   // 4
                           "  arr[2] := 5;\n"  // 5
                           "  other := 2;\n"   // 6
                           "END\n");           // 7
    // The watch covers the whole array, while the hit names the element written. A name that
    // cannot be resolved gives false and adds nothing, so the list keeps one entry.
    ASSERT_TRUE(debugger.addWatchpoint(task, sourceOf("a"), 5, "arr"));
    EXPECT_FALSE(debugger.addWatchpoint(task, sourceOf("a"), 5, "nothing"));
    ASSERT_EQ(debugger.getWatchpoints(task).size(), 1u);

    ASSERT_EQ(debugger.run(task), DebugStatus::WatchHit);
    EXPECT_EQ(debugger.getHitTask(), task);
    const std::optional<WatchpointHit> hit = debugger.getHitWatchpoint(task);
    ASSERT_TRUE(hit);
    // A NUM is stored as an 8-byte double, so element 2 starts 2 * 8 = 16 bytes into arr.
    EXPECT_EQ(hit->oldView->name, "arr(+16)");
    EXPECT_EQ(hit->newView->name, "arr(+16)");
    EXPECT_EQ(hit->oldView->text, "0");
    EXPECT_EQ(hit->newView->text, "5");
    // halted in front of the next instruction, after the write
    EXPECT_EQ(static_cast<double*>(varOf(task, "arr")->value()->ptr())[2], 5);
    EXPECT_EQ(numOf(task, "other"), 1);
    EXPECT_EQ(debugger.getHitBreakpoint(task)->line, 6);

    EXPECT_EQ(debugger.debugContinue(task), DebugStatus::Finished);
    EXPECT_FALSE(debugger.getHitWatchpoint(task)); // every command clears the hits
    EXPECT_EQ(numOf(task, "other"), 2);
}

// a sets the watch and b does the write, which works because a SHARED variable has one storage for
// both tasks.
TEST_F(DebuggerTest, ASharedVariableIsWatchedAcrossTasks)
{
    Task* a = load("a", "SHARED NUM s;\nNUM x;\nVOID main()\n  x := 1;\nEND\n");
    Task* b = load("b", "SHARED NUM s;\nVOID main()\n  s := 3;\nEND\n");
    debugger.loadTasks(); // links them: their variables exist from here on
    ASSERT_TRUE(debugger.addWatchpoint(a, varOf(a, "s")));
    // the same storage from the other task keeps the first watchpoint
    EXPECT_TRUE(debugger.addWatchpoint(b, varOf(b, "s")));
    // The second call returns true without adding a record: the watchpoint stays listed under a,
    // and b has none.
    EXPECT_EQ(debugger.getWatchpoints(a).size(), 1u);
    EXPECT_TRUE(debugger.getWatchpoints(b).empty());

    ASSERT_EQ(debugger.run(a), DebugStatus::WatchHit);
    // The hit task is the one that wrote, b, while the hit itself is asked for through a, which
    // holds the watchpoint.
    EXPECT_EQ(debugger.getHitTask(), b);
    const std::optional<WatchpointHit> hit = debugger.getHitWatchpoint(a);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->newView->name, "s");
    EXPECT_EQ(hit->newView->text, "3");
    finish(a);
    EXPECT_EQ(numOf(b, "s"), 3);
}

TEST_F(DebuggerTest, AnErrorHaltsAtTheFailingStatementWhenHandled)
{
    const char* const source = "NUM arr[3];\n"   // 1
                               "NUM k := 5;\n"   // 2
                               "NUM done;\n"     // 3
                               "VOID main()\n"   // 4
                               "  done := 1;\n"  // 5
                               "  arr[k] := 7;\n" // 6
                               "  done := 2;\n"  // 7
                               "END\n";          // 8
    {
        Task* task = load("a", source);
        // With handling off the error ends the run, and the context stays in Error, so nothing can
        // be continued.
        ASSERT_EQ(debugger.run(task), DebugStatus::Failed);
        EXPECT_EQ(contextOf(task)->status(), Error);
        debugger.reset();
        Executor::inst()->clearTasks();
    }
    Task* task = load("b", source);
    debugger.setHandleErrorEnabled(true);
    EXPECT_TRUE(debugger.isHandleErrorEnabled());
    ASSERT_EQ(debugger.run(task), DebugStatus::Halted);
    EXPECT_TRUE(debugger.isHandleErrorExecuted(task));
    ExecuteContext* context = contextOf(task);
    EXPECT_EQ(context->status(), Suspended);
    EXPECT_EQ(context->currentErrno(), 0);
    Frame* frame = context->currentFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->fn->d()->getLine(frame->pc), 6u); // the start of the failing statement
    EXPECT_EQ(numOf(task, "done"), 1);

    // corrected data: the statement runs again
    varOf(task, "k")->value()->set(1.0);
    EXPECT_EQ(debugger.debugContinue(task), DebugStatus::Finished);
    EXPECT_FALSE(debugger.isHandleErrorExecuted(task));
    EXPECT_EQ(static_cast<double*>(varOf(task, "arr")->value()->ptr())[1], 7);
    EXPECT_EQ(numOf(task, "done"), 2);
}

// No breakpoint is set here: the halt comes from the child's entry, and run(parent) returns with
// the child as the hit task.
TEST_F(DebuggerTest, ATaskLoadedAtRunTimeHaltsOnEntry)
{
    const std::filesystem::path kid = compile("kid", "NUM n;\nVOID main()\n  n := 1;\nEND\n");
    Task* parent = load("parent", "BOOL ok;\nVOID main()\n  ok := LoadTask(\"kid\", \"" +
                                      kid.string() + "\", true);\n  ok := false;\nEND\n");
    ASSERT_EQ(debugger.run(parent), DebugStatus::Halted);
    Task* child = debugger.getHitTask();
    ASSERT_EQ(child->name(), "kid");
    EXPECT_EQ(contextOf(child)->status(), Suspended);
    EXPECT_EQ(debugger.getHitBreakpoint(child)->function, "main");
    EXPECT_EQ(debugger.getHitBreakpoint(child)->line, 3);
    EXPECT_TRUE(debugger.isInDebugging(child));
    // The command names the parent, yet the child goes on as well: its n is 1 afterwards.
    EXPECT_EQ(debugger.debugContinue(parent), DebugStatus::Finished);
    EXPECT_EQ(numOf(child, "n"), 1);
    EXPECT_EQ(contextOf(parent)->status(), Finished);
}

// what a controller does: its own debugger that passes loaded tasks on
class CountingDebugger : public Debugger {
public:
    using Debugger::Debugger;
    // The call to the base version has to stay: an override that only counts would cut the
    // debugger's own handling of the new task out.
    void loadTaskCallback(Task* task) override
    {
        ++loaded;
        Debugger::loadTaskCallback(task);
    }
    int loaded = 0;
};

TEST_F(DebuggerTest, ADerivedDebuggerKeepsLoadedTasksUnderDebugging)
{
    const std::filesystem::path kid = compile("kid", "NUM n;\nVOID main()\n  n := 1;\nEND\n");
    Task* parent = load("parent", "BOOL ok;\nVOID main()\n  ok := LoadTask(\"kid\", \"" +
                                      kid.string() + "\", true);\nEND\n");
    Task* child = nullptr;
    {
        CountingDebugger own(Executor::inst());
        // With the entry halt left on, run would return Halted at the child's first line, as in
        // the test above.
        own.setBreakpointOnEntry(false);
        EXPECT_EQ(own.run(parent), DebugStatus::Finished);
        EXPECT_EQ(own.loaded, 1);
        // The parent was added first, so the child it loads is at index 1. The pointer is declared
        // outside the block because the task is examined after own is gone.
        child = Executor::inst()->tasks().at(1);
        EXPECT_EQ(numOf(child, "n"), 1);
        EXPECT_TRUE(contextOf(child)->preInstructionHook); // attached
    }
    // tasks that outlive their debugger no longer call into it
    EXPECT_FALSE(contextOf(child)->preInstructionHook);
    EXPECT_FALSE(contextOf(parent)->breakHook);
}

// In CallerThread mode the command runs the task itself, so b is loaded and linked but not
// started. That is why the final continue finishes without stopping b, unlike in the threaded
// stepping test.
TEST_F(DebuggerTest, OnTheCallerThreadOnlyTheCommandedTaskRuns)
{
    Task* a = load("a", Stepper);
    Task* b = load("b", Spinner);
    debugger.setDebugMode(DebugMode::CallerThread);
    ASSERT_TRUE(debugger.addBreakpoint(a, sourceOf("a"), 8, true, 0, "", ""));
    ASSERT_EQ(debugger.run(a), DebugStatus::Halted);
    EXPECT_EQ(where(a), (Place{DebugStatus::Halted, "main", 8}));
    EXPECT_EQ(debugger.stepIn(a), DebugStatus::Halted);
    EXPECT_EQ(debugger.stepIn(a), DebugStatus::Halted);
    EXPECT_EQ(where(a), (Place{DebugStatus::Halted, "inc", 4}));
    EXPECT_EQ(debugger.motionOver(a), DebugStatus::Halted); // not offered here: nothing runs
    EXPECT_EQ(where(a), (Place{DebugStatus::Halted, "inc", 4}));
    EXPECT_EQ(debugger.debugContinue(a), DebugStatus::Finished);
    EXPECT_EQ(contextOf(b)->status(), Linked);
}

// The child's loop has no end of its own, so its thread is still there when the parent's run is
// finished, and someone has to stop it before joining it.
TEST_F(DebuggerTest, ResetJoinsDebugThreadsThatAreStillAlive)
{
    // on the caller's thread a command does not wait for the tasks it loads
    const std::filesystem::path kid =
        compile("kid", "NUM n;\nVOID main()\n  WHILE (n >= 0) n := n + 1; ENDWHILE\nEND\n");
    Task* parent = load("parent", "BOOL ok;\nVOID main()\n  ok := LoadTask(\"kid\", \"" +
                                      kid.string() + "\", false);\nEND\n");
    debugger.setDebugMode(DebugMode::CallerThread);
    ASSERT_EQ(debugger.run(parent), DebugStatus::Finished);
    std::vector<Task*> tasks = Executor::inst()->tasks();
    ASSERT_EQ(tasks.size(), 2u);
    Task* child = tasks[1];
    // The threads are kept under the name of their task. This check makes sure that there is a
    // live thread for reset to deal with.
    ASSERT_EQ(debugger.d()->debugThreads.count("kid"), 1u);
    debugger.reset();
    EXPECT_TRUE(debugger.d()->debugThreads.empty());
    EXPECT_EQ(contextOf(child)->status(), Stopped);

    // the same when the debugger goes without a reset
    Executor::inst()->clearTasks();
    parent = load("parent2", "BOOL ok;\nVOID main()\n  ok := LoadTask(\"kid\", \"" + kid.string() +
                                 "\", false);\nEND\n");
    {
        // A local debugger, so that the closing brace runs its destructor, which must stop and
        // join the child's thread as reset does.
        Debugger own(Executor::inst());
        own.setDebugMode(DebugMode::CallerThread);
        ASSERT_EQ(own.run(parent), DebugStatus::Finished);
        ASSERT_EQ(own.d()->debugThreads.count("kid"), 1u);
    }
    tasks = Executor::inst()->tasks();
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(contextOf(tasks[1])->status(), Stopped);
}

TEST_F(DebuggerTest, NonDebugTasksRunBesideWithoutTheDebugger)
{
    Task* debugged = load("a", "VOID main() END");
    Task* background = load("bg", "NUM n;\nVOID main()\n  n := 1;\nEND\n");
    background->setNonDebugTask(true);
    // The refusal is printed to stdout and not thrown, so it is captured: one line from each of
    // the two calls. The refused task stays Created.
    testing::internal::CaptureStdout();
    debugger.doNonDebugWork(debugged);
    debugger.stopNonDebugWork(debugged);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "task 'a' must be nondebug task\ntask 'a' must be nondebug task\n");
    EXPECT_EQ(contextOf(debugged)->status(), Created);

    debugger.doNonDebugWork(background);
    debugger.doNonDebugWork(background); // no longer Created: started once
    EXPECT_EQ(debugger.d()->nonDebugTasks.size(), 1u);
    EXPECT_EQ(debugger.run(debugged), DebugStatus::Finished);
    // Checked before stopNonDebugWorks, which takes the background task out of the executor.
    EXPECT_FALSE(contextOf(background)->preInstructionHook); // never attached
    debugger.stopNonDebugWorks();
    EXPECT_EQ(Executor::inst()->tasks(), std::vector<Task*>{debugged});
}

// Without the debugger the statements of the loop body run as one step; under
// the debugger a breakpoint inside that run halts at its own line, and steps
// go one line at a time with every value as single instructions leave it.
TEST_F(DebuggerTest, SteppingThroughARunOfSimpleStatements)
{
    const char* const source = "NUM a;\n"                                  // 1
                               "NUM b;\n"                                  // 2
                               "NUM c;\n"                                  // 3
                               "VOID main()\n"                             // 4
                               "  FOR (NUM i := 0; i < 3; i := i + 1)\n"   // 5
                               "    a := a + 1;\n"                         // 6
                               "    b := a * 2;\n"                         // 7
                               "    c := b + a;\n"                         // 8
                               "  ENDFOR\n"                                // 9
                               "END\n";                                    // 10
    Task* plain = load("plain", source);
    // Goes straight through the executor without a debugger, to give the end values that the
    // debugged run must match: a = 3, b = 3 * 2 = 6, c = 6 + 3 = 9.
    Executor::inst()->execute(plain);
    Executor::inst()->waitTasks();
    EXPECT_EQ(contextOf(plain)->status(), Finished);
    EXPECT_EQ(numOf(plain, "a"), 3);
    EXPECT_EQ(numOf(plain, "b"), 6);
    EXPECT_EQ(numOf(plain, "c"), 9);
    Executor::inst()->clearTasks();

    Task* task = load("t", source);
    ASSERT_TRUE(debugger.addBreakpoint(task, sourceOf("t"), 7, true, 0, "", ""));
    ASSERT_EQ(debugger.run(task), DebugStatus::Halted);
    EXPECT_EQ(where(task), (Place{DebugStatus::Halted, "main", 7}));
    EXPECT_EQ(numOf(task, "a"), 1);
    EXPECT_EQ(numOf(task, "b"), 0);
    EXPECT_EQ(debugger.stepOver(task), DebugStatus::Halted);
    EXPECT_EQ(where(task), (Place{DebugStatus::Halted, "main", 8}));
    EXPECT_EQ(numOf(task, "b"), 2);
    EXPECT_EQ(numOf(task, "c"), 0);
    // the next pass halts at the breakpoint again, in the middle of the body
    ASSERT_EQ(debugger.debugContinue(task), DebugStatus::Halted);
    EXPECT_EQ(where(task), (Place{DebugStatus::Halted, "main", 7}));
    // Values of two passes are mixed here: a is 2 from the second pass, while b = 2 and c = 2 + 1
    // = 3 are left from the first.
    EXPECT_EQ(numOf(task, "a"), 2);
    EXPECT_EQ(numOf(task, "b"), 2);
    EXPECT_EQ(numOf(task, "c"), 3);
    finish(task);
    EXPECT_EQ(numOf(task, "a"), 3);
    EXPECT_EQ(numOf(task, "b"), 6);
    EXPECT_EQ(numOf(task, "c"), 9);
}

// a recursion whose calls and returns run as threaded code between halts
const char* const Recursion = "NUM r;\n"                                  // 1
                              "NUM leaves;\n"                             // 2
                              "NUM fib(NUM n)\n"                          // 3
                              "  IF (n < 2)\n"                            // 4
                              "    leaves := leaves + 1;\n"               // 5
                              "    RETURN n;\n"                           // 6
                              "  ENDIF\n"                                 // 7
                              "  RETURN fib(n - 1) + fib(n - 2);\n"       // 8
                              "END\n"                                     // 9
                              "VOID main()\n"                             // 10
                              "  r := fib(15);\n"                         // 11
                              "  r := r + fib(10);\n"                     // 12
                              "END\n";                                    // 13

TEST_F(DebuggerTest, BreakpointsAndStepsStopInsideARecursionThatRanOnItsOwn)
{
    Task* task = load("a", Recursion);
    ASSERT_TRUE(debugger.addBreakpoint(task, sourceOf("a"), 12, true, 0, "", ""));
    ASSERT_EQ(debugger.run(task), DebugStatus::Halted);
    EXPECT_EQ(where(task), (Place{DebugStatus::Halted, "main", 12}));
    // fib(15) ran to its end: 987 leaves
    EXPECT_EQ(numOf(task, "r"), 610);
    // fib(n) has as many leaves as the two calls it makes together, and fib(0) and fib(1) have one
    // each, so the counts are 1, 1, 2, 3, 5 and so on, up to 987 for n = 15.
    EXPECT_EQ(numOf(task, "leaves"), 987);
    EXPECT_EQ(debugger.stepIn(task), DebugStatus::Halted);
    EXPECT_EQ(where(task), (Place{DebugStatus::Halted, "fib", 4}));

    // a breakpoint added in the routine while it runs stops the next leaf
    ASSERT_TRUE(debugger.addBreakpoint(task, sourceOf("a"), 5, true, 0, "", ""));
    ASSERT_EQ(debugger.debugContinue(task), DebugStatus::Halted);
    EXPECT_EQ(where(task), (Place{DebugStatus::Halted, "fib", 5}));
    // Halted in front of the increment of the first leaf of fib(10), so the count is still that of
    // fib(15); the step over makes it 988.
    EXPECT_EQ(numOf(task, "leaves"), 987);
    EXPECT_EQ(debugger.stepOver(task), DebugStatus::Halted);
    EXPECT_EQ(where(task), (Place{DebugStatus::Halted, "fib", 6}));
    EXPECT_EQ(numOf(task, "leaves"), 988);
    finish(task);
    // fib(10) is 55 and has 89 leaves: 610 + 55 = 665.
    EXPECT_EQ(numOf(task, "r"), 665);
    EXPECT_EQ(numOf(task, "leaves"), 987 + 89);
    debugger.reset();
    Executor::inst()->clearTasks();

    // a breakpoint there from the start, passed many times before it stops
    task = load("b", Recursion);
    ASSERT_TRUE(debugger.addBreakpoint(task, sourceOf("b"), 5, true, 500, "", ""));
    ASSERT_EQ(debugger.run(task), DebugStatus::Halted);
    EXPECT_EQ(where(task), (Place{DebugStatus::Halted, "fib", 5}));
    // The 500th pass halts before it adds its own leaf, so 499 are counted.
    EXPECT_EQ(numOf(task, "leaves"), 499);
    // the call stack there: the ten calls down to this leaf, each halted at
    // its call with its own argument, then main
    const CallStack stack = debugger.getCallStack(task);
    // Innermost call first. Leaf 500 lies under fib(14), which has 610 leaves. Its fib(13) covers
    // 377, so the search goes on for leaf 123 in fib(12), still inside fib(11) with 144. After the
    // 89 of fib(10), leaf 34 remains in fib(9): the last one of fib(8), reached through 6, 4 and 2
    // down to 0.
    const std::vector<int> arguments = {0, 2, 4, 6, 8, 9, 11, 12, 14, 15};
    ASSERT_EQ(stack.size(), arguments.size() + 1);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stack[i].name, "fib");
        EXPECT_EQ(stack[i].line, i == 0 ? 5 : 8);
        const FrameVarView view = debugger.getFrameVarView(task, static_cast<unsigned>(i));
        ASSERT_EQ(view.locals.size(), 1u);
        EXPECT_NE(view.locals[0].stringify().find("\"value\": " + std::to_string(arguments[i])), std::string::npos)
            << view.locals[0].stringify();
    }
    EXPECT_EQ(stack.back().name, "main");
    EXPECT_EQ(stack.back().line, 11);
    finish(task);
    EXPECT_EQ(numOf(task, "r"), 665);
}

} // namespace
} // namespace ulvar::test
