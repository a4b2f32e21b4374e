/*
 * Checks what a user gets to see of program output and task runs. A log object subscribes to the
 * broker and turns output and status signals into text lines, which the tests compare after the
 * run manager has become idle. Runs start from task configurations that are added by id, and the
 * programs are compiled from source into the task file the manager looks for.
 */
#include "ControllerTestSupport.h"

#include "controller/GuiPrintClient.h"
#include "controller/Manager.h"
#include "controller/UlvarTaskManager.h"

#include "broker/SignalBrokerPrivate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace controllertest {
namespace {

using vtl::controller::UlvarTaskManager;

// What reaches the output pane and the task status reports, in order.
class Reports : public BrokerLog {
public:
    Reports()
    {
        using B = vtl::broker::SignalBrokerPrivate;
        // The prefix is four characters long, which the length checks below add to the text.
        on(&B::appendOutputContent, [this](std::string text) { add("out " + text); });
        on(&B::taskStatusChanged,
           [this](uint id, int s) { add("status " + std::to_string(id) + " " + std::to_string(s)); });
    }
};

TEST(GuiPrintClient, FormattedOutputIsCutTo2047CharactersAndATextViewArrivesWhole)
{
    Reports reports;
    vtl::controller::GuiPrintClient client;
    const std::string text(3000, 'x');
    // Goes through the formatting call, so 3000 characters arrive as 2047 and the line is 4 + 2047
    // long. The string_view overload below passes all 3000.
    client.print("%s", text.c_str());
    client.printError(std::string_view(text));
    client.flush();
    const auto lines = reports.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 4 + 2047u);
    EXPECT_EQ(lines[1].size(), 4 + 3000u);
}

class RunManager : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        auto element = station->appendObject("controller", 7100, "Ctrl");
        controller = std::make_unique<FakeController>(7100, element);
        manager = std::make_unique<UlvarTaskManager>(*controller);
    }
    void TearDown() override
    {
        // The manager was made from a reference to the controller, so it is destroyed first.
        manager.reset();
        controller.reset();
        StationTest::TearDown();
    }

    // Compiles a one-module program into the task file of the id.
    void compile(unsigned taskId, const std::string& source)
    {
        const auto moduleDir = dir / "src" / std::to_string(taskId) / "main";
        std::filesystem::create_directories(moduleDir);
        // The temporary stream closes at the end of the statement, so the compiler reads a
        // complete file.
        std::ofstream(moduleDir / "program.u") << source;
        std::filesystem::create_directories(manager->taskFilePath(taskId).parent_path());
        ulvar::Compiler compiler;
        compiler.addInput(moduleDir, false, false, false);
        compiler.setOutput(manager->taskFilePath(taskId));
        ASSERT_EQ(compiler.execute(), 0);
    }

    std::unique_ptr<FakeController> controller;
    std::unique_ptr<UlvarTaskManager> manager;
};

TEST_F(RunManager, AMissingTaskFileEndsAsAnErrorUnderTheLastNameOfItsConfiguration)
{
    BrokerEvents events;
    Reports reports;
    // The same id twice keeps one configuration, and the later name replaces the earlier one.
    // Nothing was compiled for 41, so the run ends with status 5 and the event carries "Second".
    manager->addTaskConfig(41, "First", "main");
    manager->addTaskConfig(41, "Second", "main");
    EXPECT_EQ(manager->taskConfigCount(), 1u);
    manager->runTasks(false);
    manager->waitIdle();
    EXPECT_EQ(events.lines(), (std::vector<std::string>{"event 40005 Second"}));
    EXPECT_EQ(reports.lines(), (std::vector<std::string>{"status 41 5"}));
    EXPECT_FALSE(manager->hasTaskConfigs());
}

TEST_F(RunManager, AnEmptyRunReportsNothingAndClearsTheSignalManager)
{
    Reports reports;
    controller->table.createSignal(1, "do1", vtl::SignalType::DigitalOutput, 0);
    // Only the address of the variable matters here: it is what the alias is bound to. The run has
    // no tasks and still brings the alias count from 1 to 0.
    double variable = 0;
    ASSERT_TRUE(controller->manager.aliasIo(&variable, "do1"));
    manager->runTasks(false);
    manager->waitIdle();
    EXPECT_EQ(controller->manager.aliasCount(), 0u);
    EXPECT_TRUE(reports.lines().empty());
}

TEST_F(RunManager, FinishedAndStoppedTasksAreReportedWithoutError)
{
    compile(42, "VOID main()\n    Print(\"hello\");\nEND\n");
    compile(43, "VOID main()\n    WHILE (1 > 0) WaitTime(0.01); ENDWHILE\nEND\n");
    BrokerEvents events;
    Reports reports;
    manager->addTaskConfig(42, "Hello", "main");
    manager->addTaskConfig(43, "Loop", "main");
    manager->runTasks(false);
    // Waits for the output of 42 as proof that the run is under way; the pause after it gives that
    // task time to end by itself. Task 43 loops without end, so waitIdle depends on the stop.
    ASSERT_TRUE(waitUntilTrue([&] {
        for (const auto& line : reports.lines())
            if (line == "out hello")
                return true;
        return false;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    manager->stopTask(43);
    manager->waitIdle();
    const auto lines = reports.lines();
    // Status 0 is the task that ended by itself, 6 the stopped one. Searching the lines keeps the
    // check independent of the order in which the two tasks report.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "status 42 0"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "status 43 6"), lines.end());
    for (const auto& line : events.lines())
        EXPECT_EQ(line.find("40005"), std::string::npos) << line;
    EXPECT_FALSE(manager->hasTaskConfigs());
    // nothing configured: a second run runs nothing
    manager->runTasks(false);
    manager->waitIdle();
    EXPECT_EQ(reports.lines().size(), lines.size());
}

} // namespace
} // namespace controllertest
