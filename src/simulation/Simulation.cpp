#include "simulation/Simulation.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "collision/CollisionSystem.h"
#include "common/AppLogger.h"
#include "common/Format.h"
#include "controller/ControllerInterface.h"
#include "layout/Mechanism.h"
#include "physics/World.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/SmartComponent.h"

#include <cmath>
#include <exception>
#include <future>
#include <memory>
#include <thread>
#include <stdexcept>
#include <variant>
#include <string>

namespace vtl::simulation {

namespace {

bool cycles(Simulation::MotionStatus status)
{
    return status == Simulation::MotionStatus::Running || status == Simulation::MotionStatus::Stepping;
}

// Runs one piece of the cycle; a failure is logged and the thread goes on.
template <typename Function>
void guarded(const char* what, Function&& function)
{
    try {
        function();
    } catch (const std::exception& e) {
        vtl::AppLogger::inst().error(vtl::common::format("simulation: {} failed: {}", what, e.what()));
    } catch (...) {
        vtl::AppLogger::inst().error(vtl::common::format("simulation: {} failed with an unknown exception", what));
    }
}

} // namespace

Simulation* Simulation::inst()
{
    // Made first, so they are destroyed last: the thread emits and runs
    // queued physics jobs until it is joined.
    static const bool brokerFirst = (vtl::broker::SignalBrokerPrivate::inst(), true);
    static const bool worldFirst = (vtl::physics::World::inst(), true);
    (void)brokerFirst;
    (void)worldFirst;
    // Never deleted: statics destroyed after this point (a caller's own
    // fixture among them) may still post jobs, which must find an engine
    // that drops them rather than freed memory. The thread stops here.
    static Simulation* const engine = new Simulation;
    static const struct Stopper {
        ~Stopper() { engine->stopThread(); }
    } stopper;
    (void)stopper;
    return engine;
}

Simulation::Simulation() : thread([this] { doJob(); }) {}

Simulation::~Simulation()
{
    stopThread();
}

void Simulation::stopThread()
{
    {
        // Under the lock, so the thread cannot miss it between its test and its wait.
        std::lock_guard lock(jobStatusMutex);
        quit.store(true);
    }
    // Wakes a paced tick and the wait for work alike.
    sleepTimer.stop();
    jobCondition.notify_one();
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
        thread.join();
}

void Simulation::addJob(std::function<void()>&& job)
{
    {
        std::unique_lock lock(jobStatusMutex);
        if (stopped) {
            lock.unlock();
            // Destroyed here, unrun: a waiter holding its promise is released.
            job = nullptr;
            return;
        }
        jobs.push_back(std::move(job));
    }
    jobCondition.notify_one();
}

bool Simulation::runJob(std::function<void()>&& job)
{
    if (std::this_thread::get_id() == thread.get_id()) {
        job();
        return true;
    }
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ran = done->get_future();
    addJob([job = std::move(job), done = std::move(done)] {
        // Set however the job ends; a job dropped unrun breaks the promise.
        struct Signal {
            std::promise<void>& promise;
            ~Signal() { promise.set_value(); }
        } signal{*done};
        job();
    });
    try {
        ran.get();
        return true;
    } catch (const std::future_error&) {
        return false;
    }
}

std::size_t Simulation::pendingJobs() const
{
    std::lock_guard lock(jobStatusMutex);
    return jobs.size();
}

void Simulation::setRobJoint(unsigned mechanismId, const vtl::rob::RobJointA& joints)
{
    addJob([mechanismId, joints] { vtl::physics::SetRobJoint(mechanismId, joints); });
}

void Simulation::jogJoint(unsigned mechanismId, unsigned jointIndex, double value)
{
    addJob([=] { vtl::physics::JogJoint(mechanismId, jointIndex, value); });
}

void Simulation::addJointCommand(const vtl::rob::JointCommand& command)
{
    addJob([command] { vtl::physics::AddJointCommand(command); });
}

void Simulation::setJointValues(unsigned mechanismId, const vtl::physics::Mechanism::JointValues& values)
{
    addJob([mechanismId, values] { vtl::physics::SetJointValues(mechanismId, values); });
}

void Simulation::addMechanism(vtl::layout::Mechanism* mechanism)
{
    if (!mechanism)
        throw std::invalid_argument("no mechanism");
    // The layout object may be gone by the time the job runs (its station
    // closed): only its id travels.
    const unsigned id = mechanism->getId();
    addJob([id] {
        if (sdf::SdfManager::ExistsAs<vtl::layout::Mechanism>(id))
            vtl::physics::CreateMechanism(sdf::SdfManager::Get<vtl::layout::Mechanism>(id));
    });
}

void Simulation::removeMechanism(unsigned mechanismId)
{
    // The physics model and the jobs queued before reach into the layout
    // mechanism, which callers delete next: wait until they are gone.
    runJob([mechanismId] { vtl::physics::RemoveMechanism(mechanismId); });
}

vtl::rob::RobJointA Simulation::getRobJoint(unsigned mechanismId) const
{
    return vtl::physics::GetRobJoint(mechanismId);
}

double Simulation::getJointValue(unsigned mechanismId, unsigned jointIndex) const
{
    return vtl::physics::GetJointValue(mechanismId, jointIndex);
}

void Simulation::signalChange(unsigned objectId, unsigned signalId, int value)
{
    signalChange(objectId, signalId, std::variant<int, double>(value));
}

void Simulation::signalChange(unsigned objectId, unsigned signalId, std::variant<int, double> value)
{
    addJob([this, objectId, signalId, value] {
        if (!sdf::SdfManager::Exists(objectId))
            throw std::out_of_range(vtl::common::format("signal {} changed for object {}, which does not exist",
                                                        signalId, objectId));
        if (auto* component = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(objectId)) {
            const int digital = std::holds_alternative<int>(value)
                                    ? std::get<int>(value)
                                    : static_cast<int>(std::lround(std::get<double>(value)));
            component->handleSignalValue(signalId, digital, getElapsedMs());
            return;
        }
        auto* controller = sdf::SdfManager::Get<vtl::ControllerInterface>(objectId);
        if (!controller)
            throw std::logic_error(vtl::common::format("object {} is neither a smart component nor a controller",
                                                       objectId));
        controller->setSignalValue(signalId, value, true);
    });
}

bool Simulation::setRenderStatus(RenderStatus s)
{
    return renderStatus.exchange(s) != s;
}

void Simulation::setRenderStatusAndAnnounce(RenderStatus s, bool waitForFrame)
{
    bool changed = false;
    {
        std::unique_lock lock(renderMutex);
        if (waitForFrame)
            renderCondition.wait(lock, [this] { return renderStatus.load() != RenderStatus::Rendering; });
        changed = setRenderStatus(s);
    }
    if (s == RenderStatus::Updated)
        renderCondition.notify_all();
    if (changed)
        vtl::broker::SignalBroker::renderStatusChanged();
}

void Simulation::beginFrame()
{
    bool changed = false;
    {
        std::unique_lock lock(renderMutex);
        renderCondition.wait(lock, [this] { return renderStatus.load() != RenderStatus::Updating; });
        changed = setRenderStatus(RenderStatus::Rendering);
    }
    if (changed)
        vtl::broker::SignalBroker::renderStatusChanged();
}

void Simulation::endFrame()
{
    bool changed = false;
    {
        std::lock_guard lock(renderMutex);
        changed = setRenderStatus(RenderStatus::Idle);
    }
    renderCondition.notify_all();
    if (changed)
        vtl::broker::SignalBroker::renderStatusChanged();
}

Simulation::MotionStatus Simulation::getRunStatus() const
{
    std::lock_guard lock(jobStatusMutex);
    return runStatus;
}

void Simulation::setRunStatus(MotionStatus status)
{
    {
        std::lock_guard lock(jobStatusMutex);
        runStatus = status;
    }
    jobCondition.notify_one();
}

void Simulation::restartClock()
{
    sleepTimer.setElapsed(0);
    sleepTimer.start();
}

void Simulation::addRunningComponent(vtl::smartcomp::SmartComponent* component)
{
    runningComponents.push_back(component);
}

void Simulation::clearRunningComponents()
{
    runningComponents.clear();
}

void Simulation::doJob()
{
    std::deque<std::function<void()>> taken;
    while (!quit.load()) {
        {
            std::unique_lock lock(jobStatusMutex);
            jobCondition.wait(lock, [this] { return quit.load() || cycles(runStatus) || !jobs.empty(); });
            // Taken whole: jobs run unlocked, so a job may post more, which
            // wait for the next pass.
            taken.swap(jobs);
        }
        guarded("a cycle", [&] { cycle(taken); });
        taken.clear();
    }
    // Dropped outside the lock: destroying a job may release its waiter.
    {
        std::lock_guard lock(jobStatusMutex);
        stopped = true;
        taken.swap(jobs);
    }
    taken.clear();
}

// A check that cannot run fails alike in every cycle: the user is told once
// a run, in a box over the window, and the log keeps it once.
void Simulation::reportCollisionFailure(const std::string& why)
{
    if (collisionFailureShown.exchange(true))
        return;
    vtl::AppLogger::inst().error(vtl::common::format("simulation: the collision check failed: {}", why));
    vtl::broker::SignalBroker::messageBox(vtl::common::format(
        "The collision check cannot run, so this run reports no collisions: {}", why));
}

void Simulation::cycle(std::deque<std::function<void()>>& taken)
{
    setRenderStatusAndAnnounce(RenderStatus::Updating, true);

    while (!taken.empty()) {
        auto job = std::move(taken.front());
        taken.pop_front();
        if (job)
            guarded("a job", job);
    }

    const bool running = cycles(getRunStatus());
    if (running) {
        for (auto* component : runningComponents) {
            if (component->isActivated())
                guarded("a smart component", [&] { component->execute(sleepTimer.getElapsedMs()); });
        }
    }

    if ((running || pathEditorRunning.load()) && simulationEnabled.load()) {
        if (auto* collisions = vtl::collision::CollisionSystem::Get()) {
            try {
                collisions->detectCollisions();
            } catch (const std::exception& e) {
                reportCollisionFailure(e.what());
            } catch (...) {
                reportCollisionFailure("an unknown exception");
            }
        }
    }

    setRenderStatusAndAnnounce(RenderStatus::Updated, false);
    vtl::broker::SignalBroker::notifyScene();

    // Only a pass that ran the components counts a period: a step or a
    // start that came while this pass ran its jobs gets a pass of its own,
    // rather than a period in which nothing moved.
    if (!running)
        return;
    if (!sleepTimer.wait())
        return;
    {
        // Checked again after the wait, under the lock pause() takes: a run
        // paused or stopped while this pass waited keeps the time it had,
        // as nothing moved in the period.
        std::lock_guard lock(jobStatusMutex);
        if (!cycles(runStatus))
            return;
        sleepTimer.advance();
        if (runStatus == MotionStatus::Stepping)
            runStatus = MotionStatus::Paused;
    }
    vtl::broker::SignalBroker::simulationTimeChanged(sleepTimer.getElapsedSec());
}

} // namespace vtl::simulation
