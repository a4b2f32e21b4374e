#pragma once

#include "simulation/Simulation.h"

#include "smartcomp/SmartTestSupport.h"

#include "broker/SignalBrokerPrivate.h"
#include "collision/CollisionSystem.h"

#include <QObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace simtest {

using vtl::simulation::Simulation;

// Counts the checks the engine asks for; each throws `failure` when it is set.
class CountingCollisions : public vtl::collision::CollisionSystem {
public:
    explicit CountingCollisions(std::string failure = {}) : failure(std::move(failure)) { SetInstance(this); }
    ~CountingCollisions() override { SetInstance(nullptr); }
    void load() override {}
    void addCollisionSet(const vtl::collision::CollisionSet&) override {}
    vtl::collision::CollisionSet getCollisionSet(std::uint32_t) override { return {}; }
    void removeCollisionSet(std::uint32_t) override {}
    void setCollisionSetActive(std::uint32_t, bool) override {}
    void setCollisionSetName(std::uint32_t, const std::string&) override {}
    std::vector<vtl::collision::CollisionPair> detectCollisions() override
    {
        ++checks;
        if (!failure.empty())
            throw std::out_of_range(failure);
        return {};
    }
    std::vector<vtl::collision::CollisionPair> detectCollisionsWithPoses(vtl::collision::IPoseProvider&) override
    {
        return {};
    }
    std::atomic<int> checks{0};

private:
    const std::string failure;
};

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
// "notifyScene", "time:<ms>", plus any note a test adds. The record lives as
// long as a connection may still be running on the simulation thread.
class EngineEvents {
public:
    EngineEvents() : record(std::make_shared<Record>())
    {
        using B = vtl::broker::SignalBrokerPrivate;
        auto* broker = B::inst();
        auto shared = record;
        connections.push_back(QObject::connect(
            broker, &B::renderStatusChanged, broker,
            [shared] {
                static const char* names[] = {"Idle", "Rendering", "Updating", "Updated"};
                shared->add(names[static_cast<int>(Simulation::inst()->getRenderStatus())]);
            },
            Qt::DirectConnection));
        connections.push_back(QObject::connect(
            broker, &B::notifyScene, broker, [shared] { shared->add("notifyScene"); }, Qt::DirectConnection));
        connections.push_back(QObject::connect(
            broker, &B::simulationTimeChanged, broker,
            [shared](double seconds) {
                shared->add("time:" + std::to_string(static_cast<long long>(seconds * 1000 + 0.5)));
            },
            Qt::DirectConnection));
    }
    ~EngineEvents()
    {
        for (const auto& connection : connections)
            QObject::disconnect(connection);
    }
    EngineEvents(const EngineEvents&) = delete;
    EngineEvents& operator=(const EngineEvents&) = delete;

    void add(const std::string& event) { record->add(event); }
    std::vector<std::string> events() const
    {
        std::lock_guard lock(record->mutex);
        return record->log;
    }
    int count(const std::string& event) const
    {
        std::lock_guard lock(record->mutex);
        int n = 0;
        for (const auto& e : record->log)
            n += e == event;
        return n;
    }
    bool waitCount(const std::string& event, int n) const
    {
        return waitUntil([&] { return count(event) >= n; });
    }
    void clear()
    {
        std::lock_guard lock(record->mutex);
        record->log.clear();
    }

private:
    struct Record {
        void add(const std::string& event)
        {
            std::lock_guard lock(mutex);
            log.push_back(event);
        }
        std::mutex mutex;
        std::vector<std::string> log;
    };

    std::shared_ptr<Record> record;
    std::vector<QMetaObject::Connection> connections;
};

// Returns once every job posted before it has run and the pass that ran
// them has ended.
inline void settle()
{
    EngineEvents events;
    Simulation::inst()->addJob([&events] { events.add("drained"); });
    waitUntil([&] {
        const auto log = events.events();
        const auto drained = std::find(log.begin(), log.end(), "drained");
        return std::find(drained, log.end(), "notifyScene") != log.end();
    });
}

// Registers a test component type once per process; built components get
// the test defaults.
template <typename Component>
void registerComponentType(const char* type, const char* description)
{
    vtl::smartcomp::Manager::inst()->registerType(
        type, [](smarttest::ElementPtr e) { return new Component(std::move(e)); },
        [](smarttest::ElementPtr e) {
            smarttest::addTestDefaults(e);
            return new Component(std::move(e));
        },
        [description] { return QString(description); });
}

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
    settle();
}

} // namespace simtest
