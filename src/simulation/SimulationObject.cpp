#include "simulation/SimulationObject.h"

#include "simulation/Manager.h"
#include "simulation/Scenario.h"

#include "broker/SignalBroker.h"
#include "sdformat/Element.h"
#include "sdformat/SdfContainer.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/SmartComponent.h"

#include <unordered_set>
#include <utility>
#include <vector>

namespace vtl::simulation {

namespace {

constexpr const char* Continuous = "Continuous";
constexpr const char* SingleCycle = "SingleCycle";

} // namespace

// --- SimulationObject ---

SimulationObject::SimulationObject(std::shared_ptr<sdf::Element> element_)
    : SdfObject(std::move(element_), sdf::ObjectType::None)
{
    simulated = element->asBool("simulated");
    id = element->asUInt("id");
}

SimulationObject::~SimulationObject() = default;

void SimulationObject::setSimulated(bool on)
{
    if (on == simulated)
        return;
    simulated = on;
    element->Set("simulated", on);
}

const std::string& SimulationObject::name() const
{
    return sdf::SdfManager::Get(id)->getName();
}

// --- Task ---

Task::Task(std::shared_ptr<sdf::Element> element_)
    : SimulationObject(std::move(element_))
    , entryName(element->asString("entry"))
{
}

Task::~Task() = default;

void Task::setEntry(std::string entry)
{
    if (entry == entryName)
        return;
    entryName = std::move(entry);
    element->Set("entry", entryName);
}

// --- Controller ---

Controller::Controller(std::shared_ptr<sdf::Element> element_)
    : SimulationObject(std::move(element_))
{
    // Any other text, "continuous" included, is a single cycle.
    continuousMode = element->asString("run_mode") == Continuous;
}

Controller::~Controller()
{
    for (Task* task : taskList)
        delete task;
}

void Controller::setContinuousMode(bool on)
{
    if (on == continuousMode)
        return;
    continuousMode = on;
    element->Set("run_mode", std::string(on ? Continuous : SingleCycle));
}

void Controller::Build(unsigned controllerId, unsigned taskId)
{
    for (const auto& [scenarioId, scenario] : GetScenarios()) {
        auto controllerElement = scenario->getElement()->append("controller");
        controllerElement->Set("id", controllerId);
        controllerElement->Set("simulated", true);
        controllerElement->Set("run_mode", std::string(SingleCycle));
        auto taskElement = controllerElement->append("task");
        taskElement->Set("id", taskId);
        taskElement->Set("simulated", true);
        taskElement->Set("entry", std::string("main"));

        auto controller = std::unique_ptr<Controller>(new Controller(controllerElement));
        controller->addTask(new Task(taskElement));
        // A scenario that lists the id already keeps its entry.
        if (!scenario->addController(controller.get()))
            continue;
        Controller* added = controller.release();
        if (IsActiveScenario(scenario))
            vtl::broker::SignalBroker::addController(added);
    }
}

// --- SmartComponent ---

SmartComponent::SmartComponent(std::shared_ptr<sdf::Element> element_)
    : SimulationObject(std::move(element_))
{
}

SmartComponent::~SmartComponent() = default;

void ForEachComponentOnce(unsigned componentId, const std::function<void(unsigned)>& visit)
{
    std::vector<unsigned> pending{componentId};
    std::unordered_set<unsigned> seen;
    while (!pending.empty()) {
        const unsigned id = pending.back();
        pending.pop_back();
        if (!seen.insert(id).second)
            continue;
        visit(id);
        const std::vector<unsigned> children = UserComponentChildren(id);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

void SmartComponent::Build(unsigned componentId)
{
    ForEachComponentOnce(componentId, &SmartComponent::BuildOne);
}

void SmartComponent::BuildOne(unsigned componentId)
{
    for (const auto& [scenarioId, scenario] : GetScenarios()) {
        auto componentElement = scenario->getElement()->append("smart_component");
        componentElement->Set("id", componentId);
        componentElement->Set("simulated", true);
        auto component = std::unique_ptr<SmartComponent>(new SmartComponent(componentElement));
        if (!scenario->addSmartComponent(component.get()))
            continue;
        SmartComponent* added = component.release();
        if (IsActiveScenario(scenario))
            vtl::broker::SignalBroker::addSmartComponent(added);
    }
}

std::vector<unsigned> UserComponentChildren(unsigned componentId)
{
    std::vector<unsigned> children;
    if (!sdf::SdfManager::ExistsAs<vtl::smartcomp::SmartComponent>(componentId))
        return children;
    auto* component = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(componentId);
    if (!component->isUser())
        return children;
    for (const sdf::SdfObject* child : component->getChildren()) {
        if (child && dynamic_cast<const vtl::smartcomp::SmartComponent*>(child))
            children.push_back(child->getId());
    }
    return children;
}

} // namespace vtl::simulation
