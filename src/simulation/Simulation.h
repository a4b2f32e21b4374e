#pragma once

#include "common/SleepTimer.h"
#include "physics/Mechanism.h"
#include "rob/JointCommand.h"
#include "rob/RobJointA.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace vtl::layout {
class Mechanism;
}

namespace vtl::smartcomp {
class SmartComponent;
}

namespace vtl::simulation {

// The simulation thread: it runs the jobs other threads post, steps the
// running smart components, checks collisions and advances simulated time in
// fixed steps, never while the 3D view draws a frame. The kinematic world is
// changed only here; every posting operation copies its arguments and
// returns at once.
//
// Broker events are emitted with no engine lock held, and jobs run with no
// lock held either: a job may post further jobs (they run in the next pass)
// and may call any engine operation.
class Simulation {
public:
    enum class RenderStatus : int {
        Idle = 0,
        // The 3D view is drawing a frame.
        Rendering = 1,
        // The simulation thread runs jobs and steps.
        Updating = 2,
        // The simulation thread has finished this cycle's update.
        Updated = 3,
    };

    enum class MotionStatus : int {
        Stopped = 0,
        Running = 1,
        Paused = 2,
        // Exactly one cycle runs, then Paused.
        Stepping = 3,
        Error = 4,
    };

    // Valid until the program ends: its thread stops during static
    // destruction, after which the jobs posted are dropped and no one waits
    // for them.
    static Simulation* inst();

    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // Queued in order; each runs once on the simulation thread. A job that
    // throws is logged and the next one runs. Once the thread has stopped
    // (the engine is shutting down), a job is dropped unrun.
    void addJob(std::function<void()>&& job);
    // Runs job on the simulation thread after the jobs queued before it and
    // returns true once it ran (at once, its exceptions passed on, when
    // called on that thread). Returns
    // false, without waiting, when the thread has stopped and the job could
    // not run.
    bool runJob(std::function<void()>&& job);
    // Jobs posted and not yet taken by the simulation thread.
    std::size_t pendingJobs() const;

    void setRobJoint(unsigned mechanismId, const vtl::rob::RobJointA& joints);
    void jogJoint(unsigned mechanismId, unsigned jointIndex, double value);
    void addJointCommand(const vtl::rob::JointCommand& command);
    void setJointValues(unsigned mechanismId, const vtl::physics::Mechanism::JointValues& values);
    void addMechanism(vtl::layout::Mechanism* mechanism);
    // Returns once the physics model and every job queued before it are
    // gone, so the caller may delete the layout mechanism.
    void removeMechanism(unsigned mechanismId);
    // Read on the calling thread.
    vtl::rob::RobJointA getRobJoint(unsigned mechanismId) const;
    double getJointValue(unsigned mechanismId, unsigned jointIndex) const;

    // Delivers a signal value on the simulation thread at the simulated time
    // the job runs: to the smart component objectId, or else to the
    // controller objectId on its event path. An unknown id is logged.
    void signalChange(unsigned objectId, unsigned signalId, int value);
    // The same for a value as its sender typed it: a controller receives it
    // unchanged (its signal keeps it in its own type, so an analog value
    // keeps its fraction); a smart component, whose signals are digital,
    // receives it rounded to an integer.
    void signalChange(unsigned objectId, unsigned signalId, std::variant<int, double> value);

    RenderStatus getRenderStatus() const { return renderStatus.load(); }
    // Stores s; true when it changed. The caller holds renderMutex and, after
    // releasing it, emits renderStatusChanged when this returned true.
    bool setRenderStatus(RenderStatus s);
    // The 3D view's side of the handshake. beginFrame waits until the
    // simulation thread is not updating, then holds Rendering; endFrame
    // returns to Idle and wakes the simulation thread.
    void beginFrame();
    void endFrame();

    std::int64_t getStepTimeInMs() const { return stepTimeNs / 1000000; }
    std::int64_t getElapsedMs() const { return sleepTimer.getElapsedMs(); }

    void setSimulationEnabled(bool on) { simulationEnabled.store(on); }
    bool isSimulationEnabled() const { return simulationEnabled.load(); }
    double getPathEditorSpeedFactor() const { return pathEditorSpeedFactor.load(); }
    void setPathEditorSpeedFactor(double factor) { pathEditorSpeedFactor.store(factor); }

    // Run control. A run simulates the active scenario: its controllers run
    // their tasks, its smart components are started and stepped, and time
    // advances while the status is Running or Stepping. Callable from any
    // thread; controllers are called and broker events emitted with no
    // engine lock held.
    //
    // Saves the station into the auto-saved state and starts a run, from
    // Stopped or Error, or from what the path editor's stepping left of a
    // stopped engine; false, changing nothing, while a run goes on.
    // std::logic_error without an active scenario, changing nothing.
    bool start(int undoIndex);
    // Ends a Running or Paused run.
    void stopByUser();
    // The final status of a task (Stopped or Error); the run ends when no
    // task runs any more (unless smart components take part in it: they run
    // on until stopByUser), or with Error, stopping the others, when one
    // failed.
    void stopByController(unsigned taskId, MotionStatus status);
    // A task stopped by the user; never ends the run.
    void taskStopped(unsigned taskId);
    void pause();
    void resume();
    // One cycle of a Paused run, after which it is Paused again.
    void step();
    // For the path editor: the next pass runs as one step of a Paused or
    // Stopped engine, which is Paused afterwards.
    void setSteppingStatus();
    bool isInSimulation() const;
    // Puts the station back as it was when the last run started and resets
    // the active scenario's smart components. std::logic_error without an
    // active scenario or an auto-saved state, changing nothing.
    void restore();
    // The status of every task of the current run.
    std::unordered_map<unsigned, MotionStatus> getTaskStatus() const;

    MotionStatus getRunStatus() const;
    // Sets the status without anything else of run control (tests step the
    // engine by hand with it).
    void setRunStatus(MotionStatus status);
    // Simulated time starts again from 0 (the start of a run).
    void restartClock();

    // Simulation thread only (from a job): the components stepped while a
    // run is going on, in start order; not owned.
    void addRunningComponent(vtl::smartcomp::SmartComponent* component);
    void clearRunningComponents();

    // Written by the path editor while it plays a path.
    std::atomic<bool> pathEditorRunning{false};
    // Guards render-status changes; shared with the 3D view.
    std::mutex renderMutex;
    // Woken (notify-all) whenever the render status leaves Rendering or
    // becomes Updated.
    std::condition_variable renderCondition;

private:
    Simulation();
    ~Simulation();

    // Stops the thread after the jobs already taken; the queued ones and
    // any posted later are dropped, releasing whoever waits for them.
    void stopThread();
    void doJob();
    void cycle(std::deque<std::function<void()>>& taken);
    void reportCollisionFailure(const std::string& why);

    void startControllers();
    // A job: initialises and starts the listed components in order, then the
    // clock of the run.
    void startSmartComponents(const std::vector<unsigned>& componentIds);
    void resetSmartComponents();
    // Posts the job that stops and forgets the run's components.
    void postStopJob();
    // The ids of the tasks whose status passes the test, under the lock held.
    template <typename Test>
    std::vector<unsigned> tasksWhere(Test test) const;
    void setRenderStatusAndAnnounce(RenderStatus s, bool waitForFrame);

    const std::int64_t stepTimeNs = 20000000;
    std::vector<vtl::smartcomp::SmartComponent*> runningComponents;
    vtl::common::SleepTimer sleepTimer{stepTimeNs};
    std::unordered_map<unsigned, MotionStatus> taskStatus;
    MotionStatus runStatus = MotionStatus::Stopped;
    // A start is under way (guarded by jobStatusMutex): a second one waits
    // for no one and does nothing.
    bool starting = false;
    // The status is what the path editor's stepping made of a stopped
    // engine, not a run (guarded by jobStatusMutex).
    bool steppedWithoutRun = false;
    int undoIndex = 0;
    std::atomic<double> pathEditorSpeedFactor{1.0};
    std::atomic<bool> quit{false};
    std::atomic<bool> simulationEnabled{true};
    // A failed collision check was told in this run; a start clears it.
    std::atomic<bool> collisionFailureShown{false};
    std::deque<std::function<void()>> jobs;
    // The thread has left its loop (guarded by jobStatusMutex).
    bool stopped = false;
    mutable std::mutex jobStatusMutex;
    std::condition_variable jobCondition;
    std::atomic<RenderStatus> renderStatus{RenderStatus::Idle};
    // Last: the thread starts once every member above exists.
    std::thread thread;
};

} // namespace vtl::simulation
