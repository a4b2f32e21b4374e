/*
 * Starts, pauses, steps, resumes, ends and restores a simulation run by moving one run status and
 * a status for each task. The methods decide and record a change under jobStatusMutex, then
 * release it before they call controllers or signal the broker, so a call back into run control
 * does not meet a held lock. Smart components are started and stopped in jobs handed to addJob,
 * while controllers are called directly. A run ends through stopByUser, or through
 * stopByController once the tasks have reported. start() saves the state and the undo index that
 * restore() later needs.
 */
#include "simulation/Simulation.h"

#include "simulation/Manager.h"
#include "simulation/Scenario.h"
#include "simulation/State.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "common/Format.h"
#include "controller/ControllerInterface.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/SmartComponent.h"
#include "task/Task.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace vtl::simulation {

namespace {

using Status = Simulation::MotionStatus;

void warnRun(const std::string& text)
{
    vtl::AppLogger::inst().warn(text);
}

// The controller that runs a task; null, with a warning, when the task or
// its controller is gone.
vtl::ControllerInterface* controllerOfTask(unsigned taskId)
{
    // Run control keeps tasks only as ids, so the object may have left the station since the run
    // began; existence is asked before each Get.
    if (!sdf::SdfManager::ExistsAs<vtl::task::Task>(taskId)) {
        warnRun(vtl::common::format("simulation: task {} is not in the station", taskId));
        return nullptr;
    }
    auto* task = sdf::SdfManager::Get<vtl::task::Task>(taskId);
    const unsigned controllerId = task->getControllerId();
    if (!sdf::SdfManager::ExistsAs<vtl::ControllerInterface>(controllerId)) {
        warnRun(vtl::common::format("simulation: the controller {} of task {} is not in the station", controllerId,
                                    taskId));
        return nullptr;
    }
    return task->getController();
}

// Does not return null. The operation word completes the message, as in "cannot start the
// simulation: there is no active scenario".
Scenario* requireActiveScenario(const char* operation)
{
    Scenario* scenario = GetActiveScenario();
    if (!scenario)
        throw std::logic_error(vtl::common::format("cannot {} the simulation: there is no active scenario", operation));
    return scenario;
}

} // namespace

// Takes no lock itself: the caller must hold jobStatusMutex. The ids are copied out so that the
// caller can release the lock and then call the controllers one by one.
template <typename Test>
std::vector<unsigned> Simulation::tasksWhere(Test test) const
{
    std::vector<unsigned> ids;
    for (const auto& [taskId, status] : taskStatus) {
        if (test(status))
            ids.push_back(taskId);
    }
    return ids;
}

// Returns false, changing nothing, when a run is in progress or being started, and throws when no
// scenario is active. The order matters: the state is saved first, then the status becomes
// Running, then controllers and smart components are started. The index is kept for restore() to
// return the undo stack to.
bool Simulation::start(int index)
{
    Scenario* scenario = requireActiveScenario("start");
    {
        std::lock_guard lock(jobStatusMutex);
        // A second start would overwrite the auto-saved state of the run; a
        // path playback's steps leave the engine Paused without one.
        const bool inRun = runStatus != Status::Stopped && runStatus != Status::Error && !steppedWithoutRun;
        if (starting || inRun)
            return false;
        // Holds off a second start during the work below, which runs without the lock while
        // runStatus still shows no run.
        starting = true;
    }
    try {
        vtl::broker::SignalBroker::startSimulation();
        undoIndex = index;
        collisionFailureShown = false;
        // Saved before the status becomes Running, so that it holds the station as it was before
        // the run moved anything.
        if (GetAutoSavedState())
            State::UpdateAutoSaved();
        else
            State::CreateAutoSaved();
        // Taken now: the start job runs on the simulation thread, which does
        // not read the scenario while the GUI may change it.
        std::vector<unsigned> componentIds;
        for (const auto& [componentId, component] : scenario->smartComponents()) {
            if (component->isSimulated())
                componentIds.push_back(componentId);
        }
        // In id order, so that every run starts them alike.
        std::sort(componentIds.begin(), componentIds.end());
        {
            std::lock_guard lock(jobStatusMutex);
            runStatus = Status::Running;
            // Cleared together with the change to Running under one lock, so there is no moment at
            // which another start could pass the test above.
            starting = false;
            steppedWithoutRun = false;
        }
        jobCondition.notify_one();
        startControllers();
        addJob([this, componentIds] { startSmartComponents(componentIds); });
        return true;
    } catch (...) {
        std::lock_guard lock(jobStatusMutex);
        starting = false;
        throw;
    }
}

// Gives each simulated controller its simulated tasks and runs it. A controller or task missing
// from the station is skipped with a warning, and the run goes on without it.
void Simulation::startControllers()
{
    Scenario* scenario = requireActiveScenario("start");
    {
        std::lock_guard lock(jobStatusMutex);
        taskStatus.clear();
    }
    for (const auto& [controllerId, simulated] : scenario->controllers()) {
        if (!simulated->isSimulated())
            continue;
        auto* controller = sdf::SdfManager::ExistsAs<vtl::ControllerInterface>(controllerId)
                               ? sdf::SdfManager::Get<vtl::ControllerInterface>(controllerId)
                               : nullptr;
        if (!controller) {
            warnRun(vtl::common::format("simulation: controller {} of the scenario is not in the station",
                                        controllerId));
            continue;
        }
        // Drops the tasks of an earlier run, which would otherwise stay configured beside those
        // added now.
        controller->clearTaskConfigs();
        for (const Task* task : simulated->tasks()) {
            if (!task->isSimulated())
                continue;
            if (!sdf::SdfManager::Exists(task->getId())) {
                warnRun(vtl::common::format("simulation: task {} of the scenario is not in the station",
                                            task->getId()));
                continue;
            }
            controller->addTaskConfig(task->getId(), task->name(), task->entry());
            // Recorded before run(), so a task that finishes at once finds its entry and its
            // report is not overwritten with Running. The lock covers just this write, not the
            // controller's calls.
            std::lock_guard lock(jobStatusMutex);
            taskStatus[task->getId()] = Status::Running;
        }
        controller->run(simulated->isContinuousMode());
    }
}

void Simulation::startSmartComponents(const std::vector<unsigned>& componentIds)
{
    for (const unsigned componentId : componentIds) {
        try {
            // A component the station no longer holds fails to start like one
            // that cannot initialise.
            auto* component = sdf::SdfManager::ExistsAs<vtl::smartcomp::SmartComponent>(componentId)
                                  ? sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(componentId)
                                  : nullptr;
            if (!component)
                throw std::out_of_range(vtl::common::format(
                    "smart component {} of the scenario is not in the station", componentId));
            // Listed before initialize(), so a component that fails halfway is still stopped by
            // the stop job.
            runningComponents.push_back(component);
            component->initialize();
            if (component->isActivated())
                component->start(0);
        } catch (const std::exception& error) {
            // The run goes on with the components started so far.
            vtl::broker::SignalBroker::reportEvent("30004", error.what(), "", "");
            break;
        }
    }
    // Reached after a failure as well, because the run continues with what was started.
    restartClock();
}

// Queues the stop of the components the start job listed. Both jobs use runningComponents without
// a lock, so it must not be touched outside jobs. A component that fails to stop is logged and the
// rest are still stopped.
void Simulation::postStopJob()
{
    addJob([this] {
        for (auto* component : runningComponents) {
            try {
                component->stop();
            } catch (const std::exception& error) {
                vtl::AppLogger::inst().error(
                    vtl::common::format("simulation: smart component {} failed to stop: {}", component->getId(),
                                        error.what()));
            }
        }
        runningComponents.clear();
    });
}

void Simulation::stopByUser()
{
    std::vector<unsigned> stopping;
    bool wasRun = true;
    {
        std::lock_guard lock(jobStatusMutex);
        if (runStatus != Status::Running && runStatus != Status::Paused)
            return;
        // Set before the controllers are told to stop: what they report back through
        // stopByController or taskStopped then returns early, and the run is not ended twice.
        runStatus = Status::Stopped;
        stopping = tasksWhere([](Status s) { return s == Status::Running || s == Status::Paused; });
        // Read before the flag is cleared. After a path playback it is false, so only
        // setMotionFinished is sent below.
        wasRun = !steppedWithoutRun;
        steppedWithoutRun = false;
    }
    jobCondition.notify_one();
    for (const unsigned taskId : stopping) {
        if (auto* controller = controllerOfTask(taskId))
            controller->stopMotion(taskId);
    }
    postStopJob();
    // A path playback steps the engine without starting a run: there is no
    // undo macro to close and no state saved by it to restore.
    if (wasRun)
        vtl::broker::SignalBroker::endSimulation();
    vtl::broker::SignalBroker::setMotionFinished();
    if (wasRun)
        vtl::broker::SignalBroker::setRestorable(true);
}

// Records one task's report and ends the run when no task is Running or when one has failed. With
// tasks 4 and 9 running, 4 reporting Stopped changes only its entry, and 9 reporting Stopped then
// ends the run. If 4 reports Error instead, the run becomes Error at once and 9 is told to stop.
void Simulation::stopByController(unsigned taskId, MotionStatus status)
{
    bool failed = false;
    std::vector<unsigned> stopping;
    {
        std::lock_guard lock(jobStatusMutex);
        if (runStatus == Status::Stopped || runStatus == Status::Error)
            return;
        taskStatus[taskId] = status;
        bool running = false;
        for (const auto& [id, s] : taskStatus) {
            running = running || s == Status::Running;
            failed = failed || s == Status::Error;
        }
        // The run ends with its last task; the stop job stops its smart
        // components. A run without tasks goes on until the user stops it.
        if (running && !failed)
            return;
        // Ended before the other controllers are called, so their own reports meet the check at
        // the top and return.
        runStatus = failed ? Status::Error : Status::Stopped;
        // Needed only after a failure; tasks that have already stopped or failed are not told
        // again.
        if (failed)
            stopping = tasksWhere([](Status s) { return s != Status::Error && s != Status::Stopped; });
    }
    jobCondition.notify_one();
    for (const unsigned id : stopping) {
        if (auto* controller = controllerOfTask(id))
            controller->stopMotion(id);
    }
    postStopJob();
    if (failed)
        vtl::broker::SignalBroker::setMotionError();
    else
        vtl::broker::SignalBroker::setMotionFinished();
    vtl::broker::SignalBroker::endSimulation();
    vtl::broker::SignalBroker::setRestorable(true);
    vtl::broker::SignalBroker::reportEvent("30001", "", "", "");
}

// Marks a task as stopped without deciding whether the run ends; that is left to stopByController.
// An Error already recorded is kept, so the failure is not hidden.
void Simulation::taskStopped(unsigned taskId)
{
    std::lock_guard lock(jobStatusMutex);
    if (runStatus == Status::Stopped)
        return;
    auto& status = taskStatus[taskId];
    if (status != Status::Error)
        status = Status::Stopped;
}

void Simulation::pause()
{
    std::vector<unsigned> pausing;
    {
        std::lock_guard lock(jobStatusMutex);
        if (runStatus != Status::Running)
            return;
        runStatus = Status::Paused;
        // Only tasks still Running are paused and marked, so resume() later wakes exactly those
        // and leaves finished ones alone.
        pausing = tasksWhere([](Status s) { return s == Status::Running; });
        for (const unsigned taskId : pausing)
            taskStatus[taskId] = Status::Paused;
    }
    jobCondition.notify_one();
    // Emitted with the lock released: a listener may call back into run control.
    vtl::broker::SignalBroker::setMotionPaused();
    for (const unsigned taskId : pausing) {
        if (auto* controller = controllerOfTask(taskId))
            controller->pauseMotion(taskId);
    }
    vtl::broker::SignalBroker::pauseSimulation();
}

// Works in two locked parts with the controllers called in between. The tasks are marked Running
// first, so that one ending as soon as it resumes overwrites that mark and not the other way
// round. The engine stays Paused until the controllers have been told.
void Simulation::resume()
{
    std::vector<unsigned> resuming;
    {
        std::lock_guard lock(jobStatusMutex);
        if (runStatus != Status::Paused)
            return;
        resuming = tasksWhere([](Status s) { return s == Status::Paused; });
        for (const unsigned taskId : resuming)
            taskStatus[taskId] = Status::Running;
    }
    for (const unsigned taskId : resuming) {
        if (auto* controller = controllerOfTask(taskId))
            controller->resumeMotion(taskId);
    }
    {
        std::lock_guard lock(jobStatusMutex);
        // Unless the run ended meanwhile.
        if (runStatus != Status::Paused)
            return;
        runStatus = Status::Running;
    }
    jobCondition.notify_one();
    vtl::broker::SignalBroker::resumeSimulation();
}

// Moves a paused run on by one step. The task entries stay Paused, so the next step or a resume
// finds the same tasks again.
void Simulation::step()
{
    std::vector<unsigned> stepping;
    {
        std::lock_guard lock(jobStatusMutex);
        if (runStatus != Status::Paused)
            return;
        stepping = tasksWhere([](Status s) { return s == Status::Paused; });
    }
    for (const unsigned taskId : stepping) {
        if (auto* controller = controllerOfTask(taskId))
            controller->stepMotion(taskId);
    }
    {
        std::lock_guard lock(jobStatusMutex);
        // Checked again because the lock was free during the calls: a run stopped meanwhile must
        // not be brought back as Stepping.
        if (runStatus != Status::Paused)
            return;
        runStatus = Status::Stepping;
    }
    jobCondition.notify_one();
}

// Lets a path playback step the engine. Coming from Stopped means no run was started, and the flag
// tells start() that it may go ahead and stopByUser() that there is no run to close. Running and
// Error are left as they are.
void Simulation::setSteppingStatus()
{
    addJob([this] {
        std::lock_guard lock(jobStatusMutex);
        if (runStatus == Status::Stopped)
            steppedWithoutRun = true;
        if (runStatus == Status::Paused || runStatus == Status::Stopped)
            runStatus = Status::Stepping;
    });
}

bool Simulation::isInSimulation() const
{
    std::lock_guard lock(jobStatusMutex);
    // A paused run counts as not in simulation.
    return runStatus == Status::Running || runStatus == Status::Stepping;
}

void Simulation::restore()
{
    requireActiveScenario("restore");
    State* saved = GetAutoSavedState();
    if (!saved)
        throw std::logic_error("cannot restore the simulation: no state was saved when a run started");
    // The undo stack goes back first, then the saved state is loaded over the result, and the
    // components are reset last, on the restored station.
    vtl::broker::SignalBroker::setUndoStackCurrentIndex(undoIndex);
    undoIndex = 0;
    saved->load();
    resetSmartComponents();
}

// Resets every component the scenario lists, simulated or not, in id order so that each restore
// does the same.
void Simulation::resetSmartComponents()
{
    Scenario* scenario = requireActiveScenario("restore");
    std::vector<unsigned> componentIds;
    for (const auto& [componentId, simulated] : scenario->smartComponents())
        componentIds.push_back(componentId);
    std::sort(componentIds.begin(), componentIds.end());
    for (const unsigned componentId : componentIds) {
        if (!sdf::SdfManager::ExistsAs<vtl::smartcomp::SmartComponent>(componentId)) {
            warnRun(vtl::common::format("simulation: smart component {} of the scenario is not in the station",
                                        componentId));
            continue;
        }
        sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(componentId)->reset();
    }
}

std::unordered_map<unsigned, Simulation::MotionStatus> Simulation::getTaskStatus() const
{
    std::lock_guard lock(jobStatusMutex);
    // Copied under the lock, so the caller can read it while tasks go on reporting.
    return taskStatus;
}

} // namespace vtl::simulation
