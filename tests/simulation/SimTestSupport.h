#pragma once

#include "simulation/Simulation.h"

#include "broker/SignalBrokerPrivate.h"

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace simtest {

using vtl::simulation::Simulation;

// Waits for a condition that other threads make true; false after a
// generous bound, so a hang fails the test instead of the run.
inline bool waitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Returns once every job posted before it has run.
inline void drain()
{
    std::promise<void> done;
    auto future = done.get_future();
    Simulation::inst()->addJob([&done] { done.set_value(); });
    future.wait();
}

// The engine's broker events in order, recorded on whatever thread emits
// them: "Updating"/"Updated" (the render status at renderStatusChanged),
// "notifyScene", "time:<ms>", plus any note a test adds.
class EngineEvents {
public:
    EngineEvents()
    {
        using B = vtl::broker::SignalBrokerPrivate;
        auto* broker = B::inst();
        connections.push_back(QObject::connect(
            broker, &B::renderStatusChanged, broker,
            [this] {
                static const char* names[] = {"Idle", "Rendering", "Updating", "Updated"};
                add(names[static_cast<int>(Simulation::inst()->getRenderStatus())]);
            },
            Qt::DirectConnection));
        connections.push_back(QObject::connect(
            broker, &B::notifyScene, broker, [this] { add("notifyScene"); }, Qt::DirectConnection));
        connections.push_back(QObject::connect(
            broker, &B::simulationTimeChanged, broker,
            [this](double seconds) { add("time:" + std::to_string(static_cast<long long>(seconds * 1000 + 0.5))); },
            Qt::DirectConnection));
    }
    ~EngineEvents()
    {
        for (const auto& connection : connections)
            QObject::disconnect(connection);
    }
    EngineEvents(const EngineEvents&) = delete;
    EngineEvents& operator=(const EngineEvents&) = delete;

    void add(const std::string& event)
    {
        std::lock_guard lock(mutex);
        log.push_back(event);
    }
    std::vector<std::string> events() const
    {
        std::lock_guard lock(mutex);
        return log;
    }
    int count(const std::string& event) const
    {
        std::lock_guard lock(mutex);
        int n = 0;
        for (const auto& e : log)
            n += e == event;
        return n;
    }
    bool waitCount(const std::string& event, int n) const
    {
        return waitUntil([&] { return count(event) >= n; });
    }
    void clear()
    {
        std::lock_guard lock(mutex);
        log.clear();
    }

private:
    mutable std::mutex mutex;
    std::vector<std::string> log;
    std::vector<QMetaObject::Connection> connections;
};

// Leaves the engine stopped, without components, with its switches at their
// defaults and every pass that was under way finished.
inline void resetEngine()
{
    auto* engine = Simulation::inst();
    engine->setRunStatus(Simulation::MotionStatus::Stopped);
    engine->pathEditorRunning.store(false);
    engine->setSimulationEnabled(true);
    engine->setPathEditorSpeedFactor(1.0);
    engine->addJob([engine] { engine->clearRunningComponents(); });
    EngineEvents events;
    drain();
    // The pass that ran the drain job ends with notifyScene.
    events.waitCount("notifyScene", 1);
}

} // namespace simtest
