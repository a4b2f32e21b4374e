#include "simulation/StationRelease.h"

#include "simulation/Manager.h"
#include "simulation/Simulation.h"

#include "common/AppLogger.h"
#include "common/Format.h"
#include "layout/Layout.h"
#include "layout/Mechanism.h"
#include "physics/World.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfObject.h"
#include "sdformat/WristInterface.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/SmartComponentApi.h"
#include "task/Manager.h"
#include "task/Operation.h"
#include "task/Task.h"

#include <exception>
#include <future>
#include <list>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vtl::simulation {

namespace {

template <typename Release>
void step(const char* what, const Release& release)
{
    try {
        release();
    } catch (const std::exception& error) {
        AppLogger::inst().error(common::format("Closing the station: releasing {} failed: {}", what, error.what()));
    }
}

// Station-level operations belong to no task: the registry is all that holds
// them. A task takes its own operations, paths and data items with it.
void releaseTasks()
{
    std::set<const task::Operation*> owned;
    for (const task::Task* task : task::GetAllTasks())
        owned.insert(task->getOperations().begin(), task->getOperations().end());
    std::vector<task::Operation*> loose;
    sdf::SdfManager::ForEach<task::Operation>([&](unsigned id, task::Operation* operation) {
        if (owned.contains(operation))
            return;
        sdf::SdfManager::Remove(id);
        loose.push_back(operation);
    });
    for (task::Operation* operation : loose)
        delete operation;

    const std::list<task::Task*> tasks = task::GetAllTasks();
    for (task::Task* task : tasks) {
        const unsigned id = task->getId();
        if (sdf::SdfManager::ExistsAs<task::Task>(id) && sdf::SdfManager::Get<task::Task>(id) == task)
            sdf::SdfManager::Remove(id);
        const unsigned wristId = task->getWristId();
        if (sdf::SdfManager::ExistsAs(wristId)) {
            if (auto* wrist = dynamic_cast<sdf::WristInterface*>(sdf::SdfManager::Get(wristId));
                wrist && wrist->getTask() == task)
                wrist->setTask(nullptr);
        }
        delete task;
    }
}

} // namespace

void StopStationWork()
{
    auto* engine = Simulation::inst();
    // A run going on ends as the user would end it (its tasks and components
    // stop); any other status becomes Stopped.
    step("the run", [engine] { engine->stopByUser(); });
    engine->setRunStatus(Simulation::MotionStatus::Stopped);
    engine->pathEditorRunning.store(false);
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> stopped = done->get_future();
    // Runs after every job queued before it.
    engine->addJob([engine, done] {
        struct Signal {
            std::promise<void>& promise;
            ~Signal() { promise.set_value(); }
        } signal{*done};
        // The thread steps none of them any more.
        engine->clearRunningComponents();
        std::vector<unsigned> modelled;
        sdf::SdfManager::ForEach<layout::Mechanism>([&modelled](unsigned id, layout::Mechanism*) {
            if (physics::World::HasMechanism(id))
                modelled.push_back(id);
        });
        for (const unsigned id : modelled)
            step("a physics model", [id] { physics::RemoveMechanism(id); });
    });
    stopped.wait();
}

void ReleaseStationObjects()
{
    step("the tasks", releaseTasks);
    step("the smart components", [] { smartcomp::ResetSmartComponents(); });
    step("the scenarios", [] { Clear(); });
    step("the layout", [] { layout::ResetLayout(); });
    // Persistent ids are those issued so far; transient ones count down from
    // the top and stay.
    const unsigned next = sdf::SdfManager::NextId();
    std::vector<std::pair<unsigned, std::string>> left;
    sdf::SdfManager::ForEach([&](unsigned id, sdf::SdfObject* object) {
        if (id < next)
            left.emplace_back(id, object ? object->getName() : std::string());
    });
    for (const auto& [id, name] : left) {
        sdf::SdfManager::Remove(id);
        AppLogger::inst().warn(
            common::format("Closing the station: object {} (\"{}\") was still registered; it is let go", id, name));
    }
}

} // namespace vtl::simulation
