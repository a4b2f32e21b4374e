// The controller's debugger over its configured tasks, addressed by task id.
#include "ControllerTestSupport.h"

#include "controller/GuiDebugger.h"
#include "controller/UlvarTaskManager.h"

#include "broker/SignalBrokerPrivate.h"
#include "ulvar/lib/frontend/Compiler.h"
#include "ulvar/lib/vmcore/Executor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace controllertest {
namespace {

using vtl::controller::GuiDebugger;
using vtl::controller::UlvarTaskManager;
using Location = GuiDebugger::Location;

const char* const Counter = "NUM n;\n"          // 1
                            "VOID main()\n"     // 2
                            "    n := 1;\n"     // 3
                            "    n := n + 1;\n" // 4
                            "\n"                // 5
                            "    Print(\"done\");\n" // 6
                            "END\n";            // 7

// The broker's debugger and output events, as "invalid file line",
// "motion c t file line" and "out text".
class DebugEvents : public BrokerLog {
public:
    DebugEvents()
    {
        using B = vtl::broker::SignalBrokerPrivate;
        on(&B::reportBreakpointInvalid, [this](uint, std::filesystem::path file, uint line) {
            add("invalid " + file.filename().string() + " " + std::to_string(line));
        });
        on(&B::motionPointerChanged, [this](uint c, uint t, std::filesystem::path file, uint line) {
            add("motion " + std::to_string(c) + " " + std::to_string(t) + " " + file.filename().string() + " " +
                std::to_string(line));
        });
        on(&B::appendOutputContent, [this](std::string text) { add("out " + text); });
    }
};

// Gives each test a controller 7200 with one configured task, 51, whose compiled program is
// Counter. The debugger is built on the controller and the task manager, so both have to outlive
// it.
class GuiDebuggerTest : public StationTest {
protected:
    void SetUp() override
    {
        // The base goes first: it makes the station that takes the controller element and the
        // folder compile writes to.
        StationTest::SetUp();
        auto element = station->appendObject("controller", 7200, "Ctrl");
        controller = std::make_unique<FakeController>(7200, element);
        manager = std::make_unique<UlvarTaskManager>(*controller);
        debugger = std::make_unique<GuiDebugger>(*controller, *manager);
        // compile asks the manager for the output path, so the manager must exist by now.
        source = compile(51, Counter);
        manager->addTaskConfig(51, "Counter", "main");
    }
    void TearDown() override
    {
        // Taken down in the reverse order of construction, with the station closed last.
        debugger.reset();
        manager.reset();
        controller.reset();
        StationTest::TearDown();
    }

    // Writes the text to src/51/main/program.u for task 51 and compiles it to the place where the
    // manager expects that task's binary. The returned source path is the one breakpoints and
    // locations are compared with.
    std::filesystem::path compile(unsigned taskId, const std::string& text)
    {
        const auto moduleDir = dir / "src" / std::to_string(taskId) / "main";
        std::filesystem::create_directories(moduleDir);
        std::ofstream(moduleDir / "program.u") << text;
        std::filesystem::create_directories(manager->taskFilePath(taskId).parent_path());
        ulvar::Compiler compiler;
        compiler.addInput(moduleDir, false, false, false);
        compiler.setOutput(manager->taskFilePath(taskId));
        // An ASSERT macro returns without a value, which this function's return type forbids, so a
        // failed compile is reported and the function goes on.
        EXPECT_EQ(compiler.execute(), 0);
        return moduleDir / "program.u";
    }
    // Counts all tasks on the shared executor, so tests compare two readings and do not expect a
    // fixed number.
    std::size_t executorTasks() const { return ulvar::Executor::inst()->tasks().size(); }

    std::unique_ptr<FakeController> controller;
    std::unique_ptr<UlvarTaskManager> manager;
    std::unique_ptr<GuiDebugger> debugger;
    std::filesystem::path source;
};

TEST_F(GuiDebuggerTest, ABreakpointSetBeforeTheRunHaltsItThenStepAndContinueFinish)
{
    DebugEvents events;
    const std::size_t before = executorTasks();
    // No run exists yet, so the breakpoint has to be held by the debugger until debugRun.
    ASSERT_TRUE(debugger->addBreakpoint(51, source, 4));
    EXPECT_TRUE(debugger->addBreakpoint(51, source, 4)) << "a repeated breakpoint is kept once";
    EXPECT_EQ(debugger->breakpoints(51), (std::vector<Location>{{source, 4}}));

    debugger->debugRun(51);
    // Checked without waitIdle: debugRun has to come back with the run already halted, or already
    // finished as in the last run of this test.
    EXPECT_EQ(debugger->getStatus(), ulvar::DebugStatus::Halted);
    EXPECT_TRUE(debugger->isDebugging());
    EXPECT_TRUE(debugger->hasDebuggee(51));
    EXPECT_EQ(debugger->haltedAt(51), (Location{source, 4}));
    ASSERT_TRUE(debugger->getHitBreakpoint(51));
    EXPECT_EQ(debugger->getHitBreakpoint(51)->line, 4);
    EXPECT_FALSE(debugger->getCallStack(51).empty());

    // A step must likewise have landed when the call returns.
    debugger->debugStepOver(51);
    EXPECT_EQ(debugger->haltedAt(51), (Location{source, 6})) << "the blank line is stepped over";
    // A program without moves has nothing to step back in: it stays halted.
    EXPECT_NO_THROW(debugger->debugBackward(51));
    EXPECT_TRUE(debugger->isDebugging());
    EXPECT_EQ(debugger->haltedAt(51), (Location{source, 6}));
    EXPECT_TRUE(events.lines().empty()) << "nothing printed yet";

    debugger->debugContinue(51);
    // Continue, unlike the run and the step, is followed by a wait before the results are read.
    debugger->waitIdle();
    EXPECT_EQ(events.lines(), (std::vector<std::string>{"out done"}));
    EXPECT_FALSE(debugger->isDebugging()) << "a finished run ends debugging";
    EXPECT_EQ(executorTasks(), before) << "its tasks left the executor";
    // With no debugged tasks these two calls throw, while the queries for the hit breakpoint and
    // the call stack just come back empty.
    EXPECT_THROW(debugger->hasDebuggee(51), std::logic_error);
    EXPECT_THROW(debugger->debugStepOver(51), std::logic_error);
    EXPECT_FALSE(debugger->getHitBreakpoint(51));
    EXPECT_TRUE(debugger->getCallStack(51).empty());
    EXPECT_EQ(debugger->breakpoints(51).size(), 1u) << "the breakpoint stays for the next run";

    // Continue posts nothing unless halted.
    debugger->debugContinue(51);
    // The wait must return even though nothing was posted, and the log still holds the one line
    // from the first run.
    debugger->waitIdle();
    EXPECT_EQ(events.lines().size(), 1u);

    // Without breakpoints the next run goes through.
    debugger->deleteBreakpoint(51, source, 4);
    EXPECT_TRUE(debugger->breakpoints(51).empty());
    debugger->debugRun(51);
    EXPECT_FALSE(debugger->isDebugging());
    // The second "out done" shows that this run got to its end.
    EXPECT_EQ(events.lines().size(), 2u);
}

TEST_F(GuiDebuggerTest, BreakpointsOnLinesWithoutStatementsAreRefusedWhileDebugging)
{
    DebugEvents events;
    ASSERT_TRUE(debugger->addBreakpoint(51, source, 3));
    debugger->debugRun(51);
    ASSERT_EQ(debugger->haltedAt(51), (Location{source, 3}));
    EXPECT_FALSE(debugger->addBreakpoint(51, source, 5));
    EXPECT_EQ(events.lines(), (std::vector<std::string>{"invalid program.u 5"}));
    EXPECT_EQ(debugger->breakpoints(51).size(), 1u);
    ASSERT_TRUE(debugger->addBreakpoint(51, source, 6)) << "added to the halted run";
    debugger->debugContinue(51);
    debugger->waitIdle();
    EXPECT_EQ(debugger->haltedAt(51), (Location{source, 6}));

    // Stop ends the halted run without running the rest.
    const std::size_t tasksWhileHalted = executorTasks();
    debugger->debugStop();
    debugger->waitIdle();
    EXPECT_FALSE(debugger->isDebugging());
    // Compared with the count during the halt, the stopped run takes exactly one task off the
    // executor.
    EXPECT_EQ(executorTasks(), tasksWhileHalted - 1);
    // The one line is the "invalid" event from the refused breakpoint.
    EXPECT_EQ(events.lines().size(), 1u) << "\"done\" was never printed";
}

TEST_F(GuiDebuggerTest, TheProgramPointerPreparesTheTasksAndTheMotionPointerIsReported)
{
    DebugEvents events;
    EXPECT_THROW(debugger->setMotionPointer(51, source, 3), std::logic_error) << "no task is debugged yet";
    // Setting the program pointer is enough to create the debugged task; no debugRun comes before
    // it.
    ASSERT_TRUE(debugger->setProgramPointer(51, source, 4));
    EXPECT_TRUE(debugger->hasDebuggee(51));
    debugger->setMotionPointer(51, source, 3);
    // The numbers are the controller's id and the task's id, followed by file name and line.
    EXPECT_EQ(events.lines(), (std::vector<std::string>{"motion 7200 51 program.u 3"}));
    // SetUp configured 51 alone. The test ends with 51 still prepared, so the teardown also
    // destroys a debugger that has a debuggee.
    EXPECT_THROW(debugger->setProgramPointer(52, source, 4), std::logic_error) << "no configuration for 52";
}

} // namespace
} // namespace controllertest
