// The run-control model over the real engine: the motion status as the
// controls and the engine move it, the run as one undo step, and the end of
// each robot task handed to the engine.
#include "simulation/SimTestSupport.h"

#include "plugins/simulation/model/SimulationControlModel.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "common/AtomicFile.h"
#include "esys/CommandManager.h"
#include "simulation/Manager.h"
#include "simulation/Scenario.h"
#include "station/Manager.h"

#include <QCoreApplication>
#include <QUndoCommand>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using plugin::simulation::SimulationControlModel;
using Status = SimulationControlModel::MotionStatus;
using Engine = vtl::simulation::Simulation;

// A new station with its first scenario active, and a fresh model.
class SimulationControlTest : public ::testing::Test {
protected:
    // The order matters: the scenarios load into an open station, the engine and the undo stack
    // are then emptied of what an earlier test left, and the model is built last so that it starts
    // from that clean state.
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X characters, so it needs a writable string,
        // and the path is taken from the pattern after the call.
        std::string pattern = (vtl::common::GetPrivateTempDir() / "simulation-addon-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        vtl::station::Create(dir / "Cell.x");
        vtl::simulation::Load();
        simtest::resetEngine();
        stack()->clear();
        model = std::make_unique<SimulationControlModel>();
        auto* broker = vtl::broker::SignalBrokerPrivate::inst();
        // The direct connection counts a pause inside the emitting call. The context object is the
        // broker, not the fixture, so Qt would not drop the connection when the fixture dies; the
        // handle is kept for TearDown, as the lambda holds this.
        pauses = QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::pauseSimulation, broker,
                                  [this] { ++pauseCount; }, Qt::DirectConnection);
    }

    void TearDown() override
    {
        // The counter is disconnected before the fixture goes. The run is then stopped and its
        // queued reports delivered while the model still exists, and the scenarios are cleared
        // before the station that holds them closes.
        QObject::disconnect(pauses);
        Engine::inst()->stopByUser();
        settle();
        model.reset();
        simtest::resetEngine();
        stack()->clear();
        vtl::simulation::Clear();
        vtl::station::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static QUndoStack* stack() { return vtl::CommandManager::inst()->undoStack(); }
    // Runs what the engine queued for the GUI thread.
    static void settle()
    {
        // Handling one event can post another, so a single pass may leave work behind. Five passes
        // cover a short chain of queued calls, but they do not wait for anything that takes time.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // A plain QUndoCommand carries a text and changes nothing when undone or redone, so the tests
    // can count steps without touching the station.
    static void push(const QString& text) { vtl::CommandManager::inst()->pushInternal(new QUndoCommand(text)); }

    std::filesystem::path dir;
    std::unique_ptr<SimulationControlModel> model;
    QMetaObject::Connection pauses;
    int pauseCount = 0;
};

TEST_F(SimulationControlTest, AFreshModelIsIdle)
{
    EXPECT_EQ(model->motionStatus(), Status::Finished);
    EXPECT_TRUE(model->finished());
    EXPECT_TRUE(model->isIdle());
    EXPECT_EQ(model->simulationTime(), 0.0);
    EXPECT_FALSE(model->restorable());
}

TEST_F(SimulationControlTest, TheMotionStatusFollowsTheControlsAndTheEngine)
{
    using B = vtl::broker::SignalBroker;
    // A row gives the status to start from, the control or broker call to make and the status
    // expected afterwards. The event text serves the failure message alone.
    struct Case {
        Status from;
        const char* event;
        std::function<void(SimulationControlModel&)> apply;
        Status to;
    };
    const std::vector<Case> cases{
        {Status::InMotion, "pause", [](SimulationControlModel& m) { m.pauseSimulation(); }, Status::Paused},
        {Status::Finished, "pause", [](SimulationControlModel& m) { m.pauseSimulation(); }, Status::Finished},
        {Status::Paused, "resume", [](SimulationControlModel& m) { m.resumeSimulation(); }, Status::InMotion},
        {Status::InMotion, "resume", [](SimulationControlModel& m) { m.resumeSimulation(); }, Status::InMotion},
        {Status::Paused, "step", [](SimulationControlModel& m) { m.stepSimulation(); }, Status::Paused},
        {Status::Finished, "engine paused", [](SimulationControlModel&) { B::setMotionPaused(); }, Status::Paused},
        {Status::InMotion, "engine finished", [](SimulationControlModel&) { B::setMotionFinished(); }, Status::Finished},
        {Status::InMotion, "engine error", [](SimulationControlModel&) { B::setMotionError(); }, Status::Error},
        {Status::Finished, "path played", [](SimulationControlModel&) { B::startPESimulation(); }, Status::InMotion},
        {Status::InMotion, "path ended", [](SimulationControlModel&) { B::endPESimulation(); }, Status::Finished},
        {Status::InMotion, "collision", [](SimulationControlModel&) { B::pauseSimulationOnCollision(); },
         Status::Paused},
    };
    for (const auto& c : cases) {
        // The starting status is forced, so a row needs no real run and does not depend on the row
        // before it.
        model->setMotionStatus(c.from);
        c.apply(*model);
        // The engine's reports may be queued, so the status is compared after the event loop has
        // run.
        settle();
        EXPECT_EQ(model->motionStatus(), c.to) << c.event << " from " << c.from;
    }
}

TEST_F(SimulationControlTest, ARunIsOneUndoStepThatRestoringTakesBack)
{
    // This step puts the index at 1 before the run. Restoring must therefore come back to 1; an
    // undo that went too far would show as 0.
    push("before");
    model->startSimulation();
    EXPECT_EQ(model->motionStatus(), Status::InMotion);
    EXPECT_FALSE(model->isIdle());
    settle();
    push("during 1");
    push("during 2");

    // Two pauses reach the engine once.
    model->pauseSimulation();
    // The model is already paused here, so this call must not emit again; pauseCount stays at 1.
    model->pauseSimulation();
    settle();
    EXPECT_EQ(pauseCount, 1);
    EXPECT_EQ(model->motionStatus(), Status::Paused);
    model->resumeSimulation();
    EXPECT_EQ(model->motionStatus(), Status::InMotion);

    // The stop shows once the engine's report has been delivered.
    model->stopSimulationByUser();
    EXPECT_EQ(model->motionStatus(), Status::InMotion);
    settle();
    EXPECT_EQ(model->motionStatus(), Status::Finished);
    EXPECT_TRUE(model->restorable());
    EXPECT_EQ(stack()->count(), 2); // "before" and the run's macro
    EXPECT_EQ(stack()->index(), 2);

    // Undoing the macro takes back both steps pushed during the run at once: the index goes from 2
    // to 1, and nothing is left to restore.
    model->restoreSimulation();
    EXPECT_EQ(stack()->index(), 1);
    EXPECT_FALSE(model->restorable());
}

TEST_F(SimulationControlTest, TheEndOfARobotTaskReachesTheEngine)
{
    // The fields are the status number sent for the task, then the engine's run status, the
    // engine's entry for the task and the model's status expected from it. An empty optional means
    // that the engine keeps no entry for the task.
    struct Case {
        int status;
        Engine::MotionStatus run;
        std::optional<Engine::MotionStatus> task;
        Status shown;
    };
    // Statuses 0 and 5 end the whole run, one as stopped and one as an error. Status 6 marks the
    // task stopped while the run goes on, and 3 leaves no entry at all.
    const std::vector<Case> cases{
        {0, Engine::MotionStatus::Stopped, Engine::MotionStatus::Stopped, Status::Finished},
        {5, Engine::MotionStatus::Error, Engine::MotionStatus::Error, Status::Error},
        {6, Engine::MotionStatus::Running, Engine::MotionStatus::Stopped, Status::InMotion},
        {3, Engine::MotionStatus::Running, std::nullopt, Status::InMotion},
    };
    const unsigned taskId = 424242;
    for (const auto& c : cases) {
        model->startSimulation();
        settle();
        ASSERT_EQ(Engine::inst()->getRunStatus(), Engine::MotionStatus::Running);
        vtl::broker::SignalBroker::taskStatusChanged(taskId, c.status);
        settle();
        EXPECT_EQ(Engine::inst()->getRunStatus(), c.run) << c.status;
        const auto statuses = Engine::inst()->getTaskStatus();
        const auto found = statuses.find(taskId);
        // Turning a missing entry into nullopt lets one comparison cover both the rows that expect
        // an entry and the row that expects none.
        EXPECT_EQ(found != statuses.end() ? std::optional(found->second) : std::nullopt, c.task) << c.status;
        EXPECT_EQ(model->motionStatus(), c.shown) << c.status;
        EXPECT_EQ(model->isIdle(), c.shown == Status::Finished || c.shown == Status::Error);
        // Two of the rows leave the run going, and a start during a run is refused, so each round
        // ends with a stop before the next start.
        model->stopSimulationByUser();
        settle();
    }
}

// An id from QML that names no task gives no controller, not a crash.
TEST_F(SimulationControlTest, TheControllerOfAnIdThatIsNoTaskIsNone)
{
    const auto* scenario = vtl::simulation::GetActiveScenario();
    ASSERT_NE(scenario, nullptr);
    // The scenario's id belongs to an existing object of another kind, while the second id stands
    // for one that names nothing. Both must give 0.
    EXPECT_EQ(model->getControllerFromTask(scenario->getId()), 0u);
    EXPECT_EQ(model->getControllerFromTask(987654), 0u);
}

// The controls bound to the motion status see the run before the engine
// starts it.
TEST_F(SimulationControlTest, AStartShowsTheRunInMotionBeforeTheEngineStartsIt)
{
    std::vector<Status> seen;
    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    // With a direct connection the lambda reads the status at the moment the start signal is
    // emitted, which is what the order of the two steps is judged by.
    const auto connection = QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::startSimulation, broker,
                                             [&] { seen.push_back(model->motionStatus()); }, Qt::DirectConnection);
    model->startSimulation();
    QObject::disconnect(connection);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.front(), Status::InMotion);
    EXPECT_EQ(model->motionStatus(), Status::InMotion);
    model->stopSimulationByUser();
    settle();
}

// A start the engine does not take claims no run, and the window says why.
TEST_F(SimulationControlTest, AStartTheEngineRefusesLeavesTheStatusIdleAndSaysWhy)
{
    std::vector<std::string> boxes;
    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    const auto connection = QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::messageBox, broker,
                                             [&](const std::string& text) { boxes.push_back(text); },
                                             Qt::DirectConnection);
    // With the scenarios cleared the engine has nothing to run, so the start is refused. They are
    // loaded again below because the second half needs a start that works.
    vtl::simulation::Clear();
    model->startSimulation();
    EXPECT_EQ(model->motionStatus(), Status::Finished);
    vtl::simulation::Load();
    ASSERT_EQ(boxes.size(), 1u);
    // A search from the end limited to position 0 is a starts-with test: the reason after the
    // prefix is left open.
    EXPECT_EQ(boxes.front().rfind("The simulation did not start: ", 0), 0u) << boxes.front();

    // A run the window no longer shows, as when a start was lost before.
    model->startSimulation();
    settle();
    ASSERT_EQ(Engine::inst()->getRunStatus(), Engine::MotionStatus::Running);
    // The engine still runs while the model is told that it is finished, so the next start passes
    // the model and is refused by the engine's state.
    model->setMotionStatus(Status::Finished);
    model->startSimulation();
    EXPECT_EQ(model->motionStatus(), Status::Finished);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes.back(), "The simulation did not start: a run is still going on; stop it first");
    QObject::disconnect(connection);
}

// A restore that cannot be made says why to the user, not to the log alone.
TEST_F(SimulationControlTest, AFailedRestoreIsReportedInWords)
{
    std::vector<std::string> boxes;
    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    const auto connection = QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::messageBox, broker,
                                             [&](const std::string& text) { boxes.push_back(text); },
                                             Qt::DirectConnection);
    // No run has started since the station was made: nothing was saved to go back to.
    model->restoreSimulation();
    settle();
    QObject::disconnect(connection);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front().rfind("The station could not be restored to where the run started: ", 0), 0u)
        << boxes.front();
}

} // namespace
