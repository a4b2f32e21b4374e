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
#include <thread>
#include <utility>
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

    static Simulation* inst();

    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // Queued in order; each runs once on the simulation thread. A job that
    // throws is logged and the next one runs.
    void addJob(std::function<void()>&& job);
    // Jobs posted and not yet taken by the simulation thread.
    std::size_t pendingJobs() const;

    void setRobJoint(unsigned mechanismId, const vtl::rob::RobJointA& joints);
    void jogJoint(unsigned mechanismId, unsigned jointIndex, double value);
    void addJointCommand(const vtl::rob::JointCommand& command);
    void setJointValues(unsigned mechanismId, const vtl::physics::Mechanism::JointValues& values);
    void addMechanism(vtl::layout::Mechanism* mechanism);
    void removeMechanism(unsigned mechanismId);
    // Read on the calling thread.
    vtl::rob::RobJointA getRobJoint(unsigned mechanismId) const;
    double getJointValue(unsigned mechanismId, unsigned jointIndex) const;

    // Delivers a signal value on the simulation thread at the simulated time
    // the job runs: to the smart component objectId, or else to the
    // controller objectId on its event path. An unknown id is logged.
    void signalChange(unsigned objectId, unsigned signalId, int value);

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

    // Run control sets the status; Running and Stepping make the thread cycle.
    MotionStatus getRunStatus() const;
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

    void doJob();
    void cycle(std::deque<std::function<void()>>& taken);
    void setRenderStatusAndAnnounce(RenderStatus s, bool waitForFrame);

    const std::int64_t stepTimeNs = 20000000;
    std::vector<vtl::smartcomp::SmartComponent*> runningComponents;
    vtl::common::SleepTimer sleepTimer{stepTimeNs};
    MotionStatus runStatus = MotionStatus::Stopped;
    std::atomic<double> pathEditorSpeedFactor{1.0};
    std::atomic<bool> quit{false};
    std::atomic<bool> simulationEnabled{true};
    std::deque<std::function<void()>> jobs;
    mutable std::mutex jobStatusMutex;
    std::condition_variable jobCondition;
    std::atomic<RenderStatus> renderStatus{RenderStatus::Idle};
    // Last: the thread starts once every member above exists.
    std::thread thread;
};

} // namespace vtl::simulation
