/*
 * Turns a "scenario" element into the objects a run works with, and writes such an element for a
 * new scenario. Build fills the element from the registry's smart components and controllers and
 * hands it to Create, which also serves elements already in the document. Create makes the
 * simulated objects, gives them to the scenario and registers it last, so a failure leaves nothing
 * registered. The maps own the simulated objects, and controllerOrder keeps the listing order that
 * an unordered map loses.
 */
#include "simulation/Scenario.h"

#include "simulation/OpenStation.h"

#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/SmartComponent.h"
#include "station/StationData.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vtl::simulation {

namespace {

// The registry's objects of one class or kind, by id, so that a scenario
// lists them in the same order every time.
template <typename Collect>
std::vector<std::pair<unsigned, sdf::SdfObject*>> sortedById(Collect collect)
{
    std::vector<std::pair<unsigned, sdf::SdfObject*>> objects;
    collect([&objects](unsigned id, auto* object) { objects.emplace_back(id, object); });
    std::sort(objects.begin(), objects.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return objects;
}

} // namespace

Scenario::Scenario(std::shared_ptr<sdf::Element> element_)
    : SdfObject(std::move(element_), sdf::ObjectType::None)
{
    // Only the exact text "FreeRun" selects that mode; any other text gives TimeSlice.
    timeMode = element->asString("time_mode") == "FreeRun" ? TimeMode::FreeRun : TimeMode::TimeSlice;
}

Scenario::~Scenario()
{
    for (auto& [controllerId, controller] : controllerMap)
        delete controller;
    for (auto& [componentId, component] : componentMap)
        delete component;
    // The registry may hold another object under this id: when Create fails on a taken id, the new
    // scenario is destroyed here and must not remove the one registered before it.
    if (sdf::SdfManager::Exists(id) && sdf::SdfManager::Get(id) == this)
        sdf::SdfManager::Remove(id);
}

Task* Scenario::getTask(unsigned taskId) const
{
    // The map has no fixed order, so the answer is certain only while a task id appears under one
    // controller.
    for (const auto& [controllerId, controller] : controllerMap) {
        for (Task* task : controller->tasks()) {
            if (task->getId() == taskId)
                return task;
        }
    }
    return nullptr;
}

bool Scenario::addController(Controller* controller)
{
    // The id joins the order list only when the map took the object, so both name the same
    // controllers, each once.
    if (!controllerMap.try_emplace(controller->getId(), controller).second)
        return false;
    controllerOrder.push_back(controller->getId());
    return true;
}

bool Scenario::addSmartComponent(SmartComponent* component)
{
    return componentMap.try_emplace(component->getId(), component).second;
}

void Scenario::removeController(unsigned controllerId)
{
    const auto found = controllerMap.find(controllerId);
    if (found == controllerMap.end())
        return;
    delete found->second;
    controllerMap.erase(found);
    // Keeps the order list in step with the map; a leftover id would make getController throw for
    // whoever walks the list.
    std::erase(controllerOrder, controllerId);
}

void Scenario::removeSmartComponent(unsigned componentId)
{
    const auto found = componentMap.find(componentId);
    if (found == componentMap.end())
        return;
    delete found->second;
    componentMap.erase(found);
}

void Scenario::setTimeMode(TimeMode mode)
{
    timeMode = mode;
    element->Set("time_mode", std::string(mode == TimeMode::FreeRun ? "FreeRun" : "TimeSlice"));
}

Scenario* Scenario::Build(unsigned scenarioId, const std::string& scenarioName)
{
    // Throws std::logic_error when no station is open, before anything is written.
    auto simulation = OpenStationElem()->touch("simulation");
    auto scenarioElement = simulation->appendObject("scenario", scenarioId, scenarioName);
    try {
        scenarioElement->Set("time_mode", std::string("FreeRun"));
        const auto components = sortedById([](auto add) { sdf::SdfManager::ForEach<vtl::smartcomp::SmartComponent>(add); });
        for (const auto& [componentId, object] : components) {
            // The cast holds because the collection above visits only this class.
            if (static_cast<vtl::smartcomp::SmartComponent*>(object)->isStationLogic())
                continue;
            auto entry = scenarioElement->append("smart_component");
            entry->Set("id", componentId);
            entry->Set("simulated", true);
        }
        const auto controllers = sortedById([](auto add) { sdf::SdfManager::ForEach(sdf::ObjectType::Controller, add); });
        for (const auto& [controllerId, object] : controllers) {
            auto entry = scenarioElement->append("controller");
            entry->Set("id", controllerId);
            entry->Set("simulated", true);
            entry->Set("run_mode", std::string("SingleCycle"));
            const auto& controllerElement = object->getElement();
            // A controller without an element is still listed, but without tasks.
            if (!controllerElement)
                continue;
            for (const auto& taskElement : controllerElement->children("task")) {
                auto task = entry->append("task");
                // The controller's element names the id "task_id", the scenario's entry names it
                // "id".
                task->Set("id", taskElement->asUInt("task_id"));
                task->Set("simulated", true);
                task->Set("entry", std::string("main"));
            }
        }
        // The pointer is passed as a copy, so the handler below can still take the element out if
        // Create fails.
        return Create(scenarioElement);
    } catch (...) {
        scenarioElement->removeFromParent();
        throw;
    }
}

Scenario* Scenario::Create(std::shared_ptr<sdf::Element> scenarioElement)
{
    // Held by unique_ptr until registered, so an exception on the way deletes the scenario and the
    // objects it has already taken.
    std::unique_ptr<Scenario> scenario(new Scenario(std::move(scenarioElement)));
    const auto& element = scenario->getElement();
    for (const auto& controllerElement : element->children("controller")) {
        std::unique_ptr<Controller> controller(new Controller(controllerElement));
        for (const auto& taskElement : controllerElement->children("task"))
            controller->addTask(new Task(taskElement));
        // Ownership passes only when the scenario accepts the object. With two entries for
        // controller 7, the first is kept and the second is deleted at the end of its turn.
        if (scenario->addController(controller.get()))
            controller.release();
    }
    for (const auto& componentElement : element->children("smart_component")) {
        std::unique_ptr<SmartComponent> component(new SmartComponent(componentElement));
        if (scenario->addSmartComponent(component.get()))
            component.release();
    }
    // Throws when the id is taken; the scenario still belongs to the unique_ptr then and is
    // deleted.
    sdf::SdfManager::Add(scenario.get());
    return scenario.release();
}

} // namespace vtl::simulation
