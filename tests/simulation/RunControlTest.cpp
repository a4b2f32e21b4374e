/*
 * Drives the run engine through simulation runs and checks its status, its notifications and the
 * station state that a restore brings back. The fixture turns what a test has built into an active
 * scenario, starts the engine and drains the queued work before the test looks at the result.
 * Tests then end tasks through stopByController or use the pause, step and stop calls, and compare
 * the log that the broker events and the fakes write to. The log is cleared right before a tested
 * call wherever exact entries are compared. Component updates and stepping passes happen apart
 * from the test's own calls, so they are waited for with waitUntil.
 */
#include "RunTestSupport.h"

#include "layout/Attachment.h"
#include "layout/Joint.h"
#include "smartcomp/Property.h"

#include <chrono>
#include <set>
#include <thread>

namespace simtest {
namespace {

using namespace vtl::simulation;
using vtl::GetStationElem;
using layouttest::makePose;
using physicstest::samePose;
using Status = Simulation::MotionStatus;

class RunControlTest : public SimStationTest
{
protected:
    // A scenario with everything made so far, made active.
    void activateNewScenario()
    {
        // What is built after this point is not part of the scenario, so controllers and
        // components have to be made first.
        const unsigned id = sdf::SdfManager::GenerateNextId();
        BuildScenario(id, "Run");
        SetActiveScenarioId(id);
    }

    // Starts a run and waits until its components were started.
    void startRun(int undoIndex = 0)
    {
        engine->start(undoIndex);
        drain();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(engine->getRunStatus(), Status::Running);
    }

    // A run in the given status, with tasks 1..n of one controller running.
    std::vector<unsigned> runWithTasks(unsigned n)
    {
        std::vector<unsigned> tasks;
        for (unsigned i = 0; i < n; ++i)
            tasks.push_back(taskId());
        // The tasks are named by position, so tasks[0] becomes IRB_Task1. The controller has to
        // exist before the scenario is built from it.
        controller("IRB", tasks);
        activateNewScenario();
        startRun();
        return tasks;
    }
};

// What the run changes starts from a value that the change can be told from: table height 500 then
// 800, joint 30 then 75, signal 0 then 1, box attached then detached. A restore that missed one of
// them would therefore show.
TEST_F(RunControlTest, AStartedRunEndsWhenItsTasksEnd_AndRestoreBringsTheStationBack)
{
    auto* table = part("Table", makePose(0, 0, 500));
    auto* box = part("Box", makePose(10, 0, 0));
    auto* attachments = vtl::layout::AttachmentManager::inst();
    attachments->attach(box->getId(), table->getId(), makePose(0, 0, 50));
    auto* track = device(15000);
    engine->setJointValues(track->getId(), {{1, 30}});
    drain();
    auto* feeder = build<RunComponent>("Feeder", 0, "Run");
    auto* sensor = build<RunComponent>("Sensor", 0, "Run");
    const unsigned first = taskId();
    const unsigned second = taskId();
    auto* robot = controller("IRB", {first, second});
    auto* grip = robot->addSignal(4, "doGrip", 0);
    activateNewScenario();
    // Only the second task gets an entry of its own, so the expected log covers both cases: "main"
    // for the first task and "cycle" for the second.
    GetActiveScenario()->getController(robot->getId())->tasks()[1]->setEntry("cycle");

    log.clear();
    // The undo index 17 plays no part until the restore, which has to hand the same number back.
    startRun(17);
    const std::string f = std::to_string(feeder->getId());
    const std::string s = std::to_string(sensor->getId());
    // The order counts here. The state is saved before any controller is configured, a controller
    // gets its task configs before it runs, and each component is initialised and started before
    // the next one is touched.
    EXPECT_EQ(log.entries(),
              (Strings{"startSimulation", "savedStatesChanged", "clearTaskConfigs:" + std::to_string(robot->getId()),
                       "addTaskConfig:" + std::to_string(first) + ":IRB_Task1:main",
                       "addTaskConfig:" + std::to_string(second) + ":IRB_Task2:cycle",
                       "run:" + std::to_string(robot->getId()), "init:" + f, "start:" + f + "@0", "init:" + s,
                       "start:" + s + "@0"}));
    ASSERT_NE(GetAutoSavedState(), nullptr);
    EXPECT_TRUE(engine->isInSimulation());
    // The clock starts with the components: their first update is at 0.
    ASSERT_TRUE(waitUntil([&] { return feeder->updateCount() >= 2; }));
    EXPECT_EQ(feeder->firstUpdateTime(), 0);

    // The run changes the station.
    attachments->detachSource(box->getId(), makePose(300, 0, 0));
    table->setPose(makePose(0, 0, 800));
    engine->setJointValues(track->getId(), {{1, 75}});
    grip->setValue(vtl::SignalInterface::Value(1.0));

    log.clear();
    // One of the two tasks is still running, so the run goes on and nothing at all may be logged.
    engine->stopByController(first, Status::Stopped);
    EXPECT_EQ(engine->getRunStatus(), Status::Running);
    EXPECT_TRUE(log.entries().empty());
    engine->stopByController(second, Status::Stopped);
    // The run ends with its last task, and its components stop with it.
    EXPECT_EQ(engine->getRunStatus(), Status::Stopped);
    drain();
    // The prefixes leave out the components' stop notes. Those are checked separately below,
    // without regard to their place among the broker events.
    EXPECT_EQ(log.only({"set", "end", "report"}),
              (Strings{"setMotionFinished", "endSimulation", "setRestorable:1", "reportEvent:30001"}));
    EXPECT_TRUE(log.contains("stop:" + f));
    EXPECT_TRUE(log.contains("stop:" + s));
    EXPECT_FALSE(engine->isInSimulation());
    // Ending a run brings nothing back: the joint keeps the 75 set during the run until restore is
    // called.
    EXPECT_EQ(engine->getJointValue(track->getId(), 1), 75);

    log.clear();
    engine->restore();
    drain();
    // 17 is the index given at the start. Each component is reset as well, in the order in which
    // they were started.
    EXPECT_EQ(log.only({"setUndoStackCurrentIndex", "reset"}),
              (Strings{"setUndoStackCurrentIndex:17", "reset:" + f, "reset:" + s}));
    EXPECT_TRUE(samePose(table->getPose(), makePose(0, 0, 500)));
    ASSERT_TRUE(attachments->isAttached(box->getId()));
    EXPECT_EQ(attachments->getAttachmentBySource(box->getId())->getTargetId(), table->getId());
    // The joint is checked twice, once through the engine and once in the device itself, because
    // both have to return to 30.
    EXPECT_DOUBLE_EQ(engine->getJointValue(track->getId(), 1), 30);
    EXPECT_DOUBLE_EQ(track->joints.front()->value, 30);
    EXPECT_EQ(grip->getValueString(), "0");

    // The next start refreshes the same auto-saved state.
    State* saved = GetAutoSavedState();
    startRun();
    // The same pointer together with a count of one shows that the second start neither replaced
    // the state object nor added another.
    EXPECT_EQ(GetAutoSavedState(), saved);
    EXPECT_EQ(GetStates().size(), 1u);
    engine->stopByUser();
}

TEST_F(RunControlTest, WithoutComponentsARunEndsWhenItsLastTaskEnds)
{
    const auto tasks = runWithTasks(2);
    log.clear();
    engine->stopByController(tasks[0], Status::Stopped);
    EXPECT_EQ(engine->getRunStatus(), Status::Running);
    engine->stopByController(tasks[1], Status::Stopped);
    EXPECT_EQ(engine->getRunStatus(), Status::Stopped);
    drain();
    // These are the same notes in the same order as for a run with components.
    EXPECT_EQ(log.only({"set", "end", "report"}),
              (Strings{"setMotionFinished", "endSimulation", "setRestorable:1", "reportEvent:30001"}));
}

TEST_F(RunControlTest, RunTable_EachOperationActsOnlyFromItsStatuses)
{
    const auto tasks = runWithTasks(1);
    const std::string task = std::to_string(tasks[0]);
    // One row of the table: the status to start from, the call, the status it must leave and the
    // exact notes it must log. An empty list means that the call has to be silent.
    struct Case {
        const char* name;
        Status from;
        std::function<void()> call;
        Status to;
        Strings notes;
    };
    // A stop by the user logs endSimulation before setMotionFinished, while a run that ends with
    // its last task logs them the other way round. The rows with no notes are the calls that must
    // be ignored in that status.
    const std::vector<Case> cases = {
        {"pause running", Status::Running, [&] { engine->pause(); }, Status::Paused,
         {"setMotionPaused", "pauseMotion:" + task, "pauseSimulation"}},
        {"pause paused", Status::Paused, [&] { engine->pause(); }, Status::Paused, {}},
        {"pause stopped", Status::Stopped, [&] { engine->pause(); }, Status::Stopped, {}},
        {"pause error", Status::Error, [&] { engine->pause(); }, Status::Error, {}},
        {"resume paused", Status::Paused, [&] { engine->resume(); }, Status::Running,
         {"resumeMotion:" + task, "resumeSimulation"}},
        {"resume running", Status::Running, [&] { engine->resume(); }, Status::Running, {}},
        {"resume stopped", Status::Stopped, [&] { engine->resume(); }, Status::Stopped, {}},
        {"step running", Status::Running, [&] { engine->step(); }, Status::Running, {}},
        {"step stopped", Status::Stopped, [&] { engine->step(); }, Status::Stopped, {}},
        {"stop error", Status::Error, [&] { engine->stopByUser(); }, Status::Error, {}},
        {"stop stopped", Status::Stopped, [&] { engine->stopByUser(); }, Status::Stopped, {}},
        {"stop paused", Status::Paused, [&] { engine->stopByUser(); }, Status::Stopped,
         {"stopMotion:" + task, "endSimulation", "setMotionFinished", "setRestorable:1"}},
        {"stop running", Status::Running, [&] { engine->stopByUser(); }, Status::Stopped,
         {"stopMotion:" + task, "endSimulation", "setMotionFinished", "setRestorable:1"}},
    };
    // The rows share one engine and one task, so each has to undo what the row before it left
    // behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The task is Paused exactly when the run is.
        engine->setRunStatus(c.from);
        if (c.from == Status::Paused) {
            // pause acts only from Running, as the table itself checks. The run is put there first
            // and then really paused, which takes the task along; setting the status alone would
            // leave the task running.
            engine->setRunStatus(Status::Running);
            engine->pause();
        } else if (c.from == Status::Running && engine->getTaskStatus().at(tasks[0]) == Status::Paused) {
            // The mirror case: an earlier row left the task paused. resume acts only from Paused,
            // so that status is set first, and the call then wakes the task together with the run.
            engine->setRunStatus(Status::Paused);
            engine->resume();
        }
        engine->setRunStatus(c.from);
        // The preparation logs pauses and resumes of its own. They are flushed and dropped so that
        // only the notes of the tested call are compared.
        drain();
        log.clear();
        // Nothing is drained between the call and the comparison, so the notes have to be in the
        // log by the time the call returns.
        c.call();
        EXPECT_EQ(engine->getRunStatus(), c.to);
        EXPECT_EQ(log.only({"set", "pause", "resume", "stop", "step", "end"}), c.notes);
    }
}

TEST_F(RunControlTest, StepPausesAfterOnePass_AndSteppingStatusDoesSoFromStopped)
{
    const auto tasks = runWithTasks(1);
    // Listeners may call back into run control: nothing is emitted under the lock.
    bool inSimulation = true;
    // The lambda is called directly by the emitting thread, so it asks the engine for its state in
    // the middle of the pause. If the engine held its lock while emitting, this could block.
    auto connection = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                       &vtl::broker::SignalBrokerPrivate::setMotionPaused,
                                       [&] { inSimulation = engine->isInSimulation(); });
    engine->pause();
    QObject::disconnect(connection);
    // The flag started as true, so this also fails if the signal never came.
    EXPECT_FALSE(inSimulation);
    log.clear();
    engine->step();
    EXPECT_TRUE(log.contains("stepMotion:" + std::to_string(tasks[0])));
    // step() returns before the pass has ended, so the fall back to Paused is waited for.
    ASSERT_TRUE(waitUntil([&] { return engine->getRunStatus() == Status::Paused; }));
    EXPECT_EQ(engine->getTaskStatus().at(tasks[0]), Status::Paused);
    EXPECT_FALSE(engine->isInSimulation());

    engine->stopByUser();
    drain();
    // Read after the stop and the drain, so that the comparison below covers only the stepped
    // pass.
    const auto elapsed = engine->getElapsedMs();
    engine->setSteppingStatus();
    ASSERT_TRUE(waitUntil([&] { return engine->getRunStatus() == Status::Paused; }));
    // One pass adds exactly 20 ms: a clock that stood at 140 has to read 160 once the engine is
    // Paused again.
    EXPECT_EQ(engine->getElapsedMs(), elapsed + 20);
    engine->resume();
    EXPECT_EQ(engine->getRunStatus(), Status::Running);
    engine->setRunStatus(Status::Stopped);
}

TEST_F(RunControlTest, AFailedTaskStopsTheOthersAndEndsTheRunWithError)
{
    const auto tasks = runWithTasks(3);
    log.clear();
    // The middle one of three tasks fails, which leaves one task before it and one after it to be
    // stopped.
    engine->stopByController(tasks[1], Status::Error);
    EXPECT_EQ(engine->getRunStatus(), Status::Error);
    const auto stops = log.only({"stopMotion"});
    // Compared as a set, because the order in which the remaining tasks are stopped does not
    // matter. The failed task itself must not be told to stop.
    EXPECT_EQ(std::set<std::string>(stops.begin(), stops.end()),
              (std::set<std::string>{"stopMotion:" + std::to_string(tasks[0]), "stopMotion:" + std::to_string(tasks[2])}));
    // The notes differ from a normal end only in setMotionError, which stands in place of
    // setMotionFinished.
    EXPECT_EQ(log.only({"set", "end", "report"}),
              (Strings{"setMotionError", "endSimulation", "setRestorable:1", "reportEvent:30001"}));

    // Late reports change nothing; a task stopped after the error is noted.
    log.clear();
    engine->stopByController(tasks[0], Status::Stopped);
    EXPECT_TRUE(log.entries().empty());
    // taskStopped turns the task that was told to stop into Stopped, but must not overwrite the
    // Error of the one that failed.
    engine->taskStopped(tasks[2]);
    engine->taskStopped(tasks[1]);
    EXPECT_EQ(engine->getTaskStatus().at(tasks[2]), Status::Stopped);
    EXPECT_EQ(engine->getTaskStatus().at(tasks[1]), Status::Error);
}

TEST_F(RunControlTest, APausedRunKeepsItsTime_AlsoWhenThePauseCameWhileAPeriodWasDue)
{
    runWithTasks(1);
    // The loop spends nearly all of each period waiting for it, so a pause
    // almost always lands in that wait; the period it waited for must not
    // count, nothing having moved in it.
    for (int round = 0; round < 4; ++round) {
        const auto before = engine->getElapsedMs();
        // Waits until at least one more period was counted, so that the pause hits a loop that is
        // really advancing.
        ASSERT_TRUE(waitUntil([&] { return engine->getElapsedMs() > before; })) << "round " << round;
        engine->pause();
        const auto paused = engine->getElapsedMs();
        // A loop that went on counting would show in this wait as a higher elapsed time.
        std::this_thread::sleep_for(std::chrono::milliseconds(70));
        EXPECT_EQ(engine->getElapsedMs(), paused) << "round " << round;
        engine->resume();
    }
    engine->stopByUser();
}

TEST_F(RunControlTest, APausedTaskDoesNotKeepARunAlive)
{
    const auto tasks = runWithTasks(2);
    engine->pause();
    // The pause has paused both tasks. When the first one ends, the other is merely Paused, so no
    // running task is left and the run ends.
    engine->stopByController(tasks[0], Status::Stopped);
    EXPECT_EQ(engine->getRunStatus(), Status::Stopped);

    // A report for a task that was never configured is recorded and decides too.
    startRun();
    const unsigned stranger = taskId();
    // The status is recorded under the unknown id, but the run's own tasks are still running, so
    // the run does not end.
    engine->stopByController(stranger, Status::Stopped);
    EXPECT_EQ(engine->getRunStatus(), Status::Running);
    EXPECT_EQ(engine->getTaskStatus().at(stranger), Status::Stopped);
    engine->stopByUser();
}

TEST_F(RunControlTest, AComponentFailingToInitialiseIsReported_TheOnesAfterItNeverStart)
{
    auto* first = build<RunComponent>("First", 0, "Run");
    auto* second = build<RunComponent>("Second", 0, "Run");
    auto* third = build<RunComponent>("Third", 0, "Run");
    auto* idle = build<RunComponent>("Idle", 0, "Run");
    second->failInitialize = true;
    (void)idle;
    activateNewScenario();
    // Not simulated: never started.
    GetActiveScenario()->getSmartComponent(idle->getId())->setSimulated(false);

    log.clear();
    startRun();
    const std::string id1 = std::to_string(first->getId());
    const std::string id2 = std::to_string(second->getId());
    // The prefix is "start:" with its colon, because "start" alone would also let startSimulation
    // through. Second leaves an init note but no start note, and the text of its exception ends up
    // in the reported event.
    EXPECT_EQ(log.only({"init", "start:", "report"}),
              (Strings{"init:" + id1, "start:" + id1 + "@0", "init:" + id2, "reportEvent:30004:cannot initialise Second"}));
    // The failed one stays listed and is updated; the run goes on.
    ASSERT_TRUE(waitUntil([&] { return second->updateCount() >= 1 && first->updateCount() >= 1; }));
    EXPECT_EQ(third->updateCount(), 0u);
    EXPECT_EQ(engine->getRunStatus(), Status::Running);
    engine->stopByUser();
    drain();
    // Stop reaches Second although it never started, because it stayed listed. Third was never
    // reached and so gets no stop.
    EXPECT_TRUE(log.contains("stop:" + id2));
    EXPECT_FALSE(log.contains("stop:" + std::to_string(third->getId())));
}

// A component the station no longer holds fails to start like one that
// cannot initialise: reported, and the ones after it never start.
TEST_F(RunControlTest, AComponentMissingFromTheStationIsReported_TheOnesAfterItNeverStart)
{
    auto* first = build<RunComponent>("First", 0, "Run");
    auto* gone = build<RunComponent>("Gone", 0, "Run");
    auto* third = build<RunComponent>("Third", 0, "Run");
    activateNewScenario();
    // Removed only after the scenario was built, so the scenario still lists an id that the
    // station cannot find.
    sdf::SdfManager::Remove(gone->getId());

    log.clear();
    startRun();
    const std::string id1 = std::to_string(first->getId());
    const Strings started = log.only({"init", "start:", "report"});
    // The size is asserted first because the lines below index into the list.
    ASSERT_EQ(started.size(), 3u) << ::testing::PrintToString(started);
    EXPECT_EQ(started[0], "init:" + id1);
    EXPECT_EQ(started[1], "start:" + id1 + "@0");
    // Only the start of the entry is compared, which leaves the wording of the message open.
    EXPECT_EQ(started[2].rfind("reportEvent:30004:", 0), 0u) << started[2];
    EXPECT_FALSE(log.contains("init:" + std::to_string(third->getId())));
    engine->stopByUser();
    drain();
    // Back in the station for the clean-up.
    sdf::SdfManager::Add(gone);
}

TEST_F(RunControlTest, ASecondStartDuringARunChangesNothing)
{
    const auto tasks = runWithTasks(1);
    State* saved = GetAutoSavedState();
    const auto timestamp = saved->timestamp;
    const auto entries = saved->toString();
    // If the refused start saved the state again, this new part would change the saved text
    // compared below.
    part("Late");
    log.clear();
    engine->start(5);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(saved->toString(), entries);
    EXPECT_EQ(saved->timestamp, timestamp);
    // Ending with Error rather than Stopped sets up the next check.
    engine->stopByController(tasks[0], Status::Error);

    // From Error a start is allowed again.
    startRun();
    EXPECT_TRUE(log.contains("startSimulation"));
    engine->stopByUser();
}

// The path editor steps a stopped engine for its playback, which leaves it
// Paused with no run going on: a start then begins one, while a paused run
// still refuses a second start.
TEST_F(RunControlTest, AStartAfterThePathEditorSteppedAStoppedEngineBeginsARun)
{
    const auto tasks = runWithTasks(1);
    engine->pause();
    log.clear();
    // An engine that is Paused within a run refuses the start by returning false, and logs
    // nothing.
    EXPECT_FALSE(engine->start(5)) << "a paused run goes on";
    EXPECT_TRUE(log.entries().empty());
    engine->stopByUser();
    drain();

    engine->setSteppingStatus();
    ASSERT_TRUE(waitUntil([&] { return engine->getRunStatus() == Status::Paused; }));
    log.clear();
    // Stopping the playback closes no run: no undo macro was opened for it.
    engine->stopByUser();
    drain();
    EXPECT_EQ(engine->getRunStatus(), Status::Stopped);
    // There is no endSimulation and no setRestorable here, unlike when a real run is stopped.
    EXPECT_EQ(log.only({"set", "end"}), (Strings{"setMotionFinished"}));

    engine->setSteppingStatus();
    ASSERT_TRUE(waitUntil([&] { return engine->getRunStatus() == Status::Paused; }));
    log.clear();
    // The status is Paused as in the refused case above, but no run is open, so this start has to
    // go through.
    EXPECT_TRUE(engine->start(6));
    drain();
    EXPECT_EQ(engine->getRunStatus(), Status::Running);
    EXPECT_TRUE(log.contains("startSimulation"));
    // One controller with one task gives one addTaskConfig note and one run note.
    EXPECT_EQ(log.only({"addTaskConfig", "run"}).size(), 2u) << "the controller runs its task";
    EXPECT_EQ(engine->getTaskStatus().at(tasks[0]), Status::Running);
    EXPECT_FALSE(engine->start(7)) << "the run it began refuses a second start";
    engine->stopByController(tasks[0], Status::Stopped);
    EXPECT_EQ(engine->getRunStatus(), Status::Stopped);
}

TEST_F(RunControlTest, WithoutAnActiveScenarioOrSavedState_StartAndRestoreRefuse)
{
    // No run has saved a state yet, so there is nothing to restore. The scenario is removed only
    // afterwards, to test start without one.
    EXPECT_THROW(engine->restore(), std::logic_error);
    RemoveScenario(3);
    log.clear();
    EXPECT_THROW(engine->start(1), std::logic_error);
    EXPECT_THROW(engine->restore(), std::logic_error);
    // Both calls have to refuse before anything is emitted, and a refused start must not leave a
    // saved state either.
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(engine->getRunStatus(), Status::Stopped);
    EXPECT_EQ(GetAutoSavedState(), nullptr);
}

TEST_F(RunControlTest, UnregisteredEntriesOfTheScenarioAreSkipped)
{
    const unsigned ghostTask = taskId();
    auto* robot = controller("IRB", {ghostTask});
    auto* feeder = build<RunComponent>("Feeder", 0, "Run");
    activateNewScenario();
    // Gone from the station but still listed.
    const unsigned robotId = robot->getId();
    sdf::SdfManager::Remove(ghostTask);
    sdf::SdfManager::Remove(robotId);
    const unsigned ghostComponent = sdf::SdfManager::GenerateNextId();
    SmartComponent::Build(ghostComponent);

    log.clear();
    EXPECT_NO_THROW(startRun());
    EXPECT_TRUE(log.contains("start:" + std::to_string(feeder->getId()) + "@0"));
    EXPECT_FALSE(log.contains("run:" + std::to_string(robotId)));
    // No task is left to end the run: its components go on until Stop.
    ASSERT_TRUE(waitUntil([&] { return feeder->updateCount() >= 3; }));
    EXPECT_EQ(engine->getRunStatus(), Status::Running);
    engine->stopByUser();
    // The restore meets the same missing entries as the start and has to skip them too.
    EXPECT_NO_THROW(engine->restore());
    // Back for the clean-up.
    sdf::SdfManager::Add(robot);
    // Only the id of the task was kept, so its object is looked up in the fixture's own list.
    for (auto* object : registered) {
        if (object->getId() == ghostTask)
            sdf::SdfManager::Add(object);
    }
}

TEST_F(RunControlTest, ACollisionCheckThatCannotRunIsToldOnceARun)
{
    // Every check fails, as one does for an object without its kinematic model.
    CountingCollisions collisions("object 97 has no kinematic model");
    std::vector<std::string> boxes;
    std::mutex boxesMutex;
    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    // With a direct connection the lambda runs in whichever thread emits the message, so the list
    // is guarded by a mutex.
    const auto connection = QObject::connect(
        broker, &vtl::broker::SignalBrokerPrivate::messageBox, broker,
        [&](const std::string& text) {
            std::lock_guard lock(boxesMutex);
            boxes.push_back(text);
        },
        Qt::DirectConnection);
    // Hands out a copy made under the lock, so the checks never read the list while it is being
    // added to.
    const auto told = [&] {
        std::lock_guard lock(boxesMutex);
        return boxes;
    };
    activateNewScenario();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const int before = collisions.checks.load();
        startRun();
        // With 10 checks counted before, this waits for the 14th. Several failures in one run are
        // needed to show that only the first is told.
        ASSERT_TRUE(waitUntil([&] { return collisions.checks.load() > before + 3; }));
        engine->stopByUser();
        drain();
        // One message after the first run and two after the second: it is not repeated within a
        // run, but comes again in the next.
        ASSERT_EQ(told().size(), std::size_t(run));
        EXPECT_NE(told().back().find("object 97 has no kinematic model"), std::string::npos) << told().back();
    }
    // The lambda refers to locals of this test, so the connection has to go before they do.
    QObject::disconnect(connection);
}

} // namespace
} // namespace simtest
