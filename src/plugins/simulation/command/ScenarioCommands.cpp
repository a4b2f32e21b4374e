/*
 * Holds the undo commands that change scenarios and what they simulate. A constructor reads its
 * arguments and fixes the ids; redo() notes the old value and applies the new one, and undo()
 * writes the old one back, so undo() relies on an earlier redo(). Commands keep ids rather than
 * engine pointers and look the object up on each step, since a scenario may have been removed and
 * rebuilt under the same id in between. A failed lookup throws before anything is changed. The
 * setting commands then tell the control model or the scenario tree.
 */
#include "plugins/simulation/command/ScenarioCommands.h"

#include "plugins/simulation/model/ScenarioModel.h"
#include "plugins/simulation/model/SimulationControlModel.h"

#include "common/Format.h"
#include "qmlgui/model/TreeItemType.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "simulation/Manager.h"
#include "simulation/Scenario.h"
#include "simulation/SimulationObject.h"

#include <QObject>

#include <stdexcept>

namespace plugin::simulation {

namespace {

using ScenarioItemType = vtl::gui::TreeItemType;

// Throws for an unknown id, so callers can use the result without testing for an absent entry.
vtl::simulation::Scenario* scenarioOf(uint id)
{
    const auto& scenarios = vtl::simulation::GetScenarios();
    const auto found = scenarios.find(id);
    if (found == scenarios.end())
        throw std::runtime_error(vtl::common::format("The scenario {} does not exist", id));
    return found->second;
}

uint activeScenarioId()
{
    const uint id = vtl::simulation::GetActiveScenarioId();
    // Id 0 stands for "no scenario". Throwing here stops the constructors that call this, so no
    // command is made without a scenario to work on.
    if (id == 0)
        throw std::runtime_error("No scenario is active");
    return id;
}

// The scenario is looked up first, so an unknown scenario and a controller it does not simulate
// give different messages.
vtl::simulation::Controller* controllerOf(uint scenarioId, uint id)
{
    vtl::simulation::Scenario* scenario = scenarioOf(scenarioId);
    const auto found = scenario->controllers().find(id);
    if (found == scenario->controllers().end())
        throw std::runtime_error(
            vtl::common::format("The scenario {} does not simulate the controller {}", scenario->getName(), id));
    return found->second;
}

vtl::simulation::Task* taskOf(uint scenarioId, uint id)
{
    vtl::simulation::Scenario* scenario = scenarioOf(scenarioId);
    vtl::simulation::Task* task = scenario->getTask(id);
    if (!task)
        throw std::runtime_error(
            vtl::common::format("The scenario {} does not simulate the task {}", scenario->getName(), id));
    return task;
}

// The id alone does not say where to look: the row's kind picks the scenario's controllers, tasks
// or smart components. An unsupported kind is a logic_error, as it comes from the calling code,
// while an id that is not found is a runtime_error.
vtl::simulation::SimulationObject* objectOf(uint scenarioId, uint id, int type)
{
    switch (static_cast<ScenarioItemType>(type)) {
    case ScenarioItemType::ControllerSystem:
        return controllerOf(scenarioId, id);
    case ScenarioItemType::Task:
        return taskOf(scenarioId, id);
    case ScenarioItemType::SmartComponent: {
        vtl::simulation::Scenario* scenario = scenarioOf(scenarioId);
        const auto found = scenario->smartComponents().find(id);
        if (found == scenario->smartComponents().end())
            throw std::runtime_error(vtl::common::format("The scenario {} does not simulate the smart component {}",
                                                         scenario->getName(), id));
        return found->second;
    }
    default:
        throw std::logic_error(vtl::common::format("a row of kind {} is not simulated", type));
    }
}

std::string textOf(const QVariant& value)
{
    // An absent or unconvertible argument becomes an empty string instead of an error.
    return value.toString().toStdString();
}

} // namespace

// `this->` is needed because the parameter `args` hides the base class method of that name.
AddScenarioCommand::AddScenarioCommand(const QVariantList& args)
    : vtl::ActionCommand(QObject::tr("Add scenario"), args)
    , m_name(textOf(this->args(0)))
    , m_id(sdf::SdfManager::GenerateNextId())
{
}

void AddScenarioCommand::redo()
{
    // Has to be read before the new scenario becomes active. With scenario 12 active and new id
    // 15, m_previous is 12 and 15 becomes active; undo removes 15 and activates 12 again.
    m_previous = vtl::simulation::GetActiveScenarioId();
    vtl::simulation::BuildScenario(m_id, m_name);
    vtl::simulation::SetActiveScenarioId(m_id);
}

void AddScenarioCommand::undo()
{
    vtl::simulation::RemoveScenario(m_id);
    // Nothing is activated when there was no active scenario before, or when that one no longer
    // exists.
    if (m_previous != 0 && vtl::simulation::GetScenarios().contains(m_previous))
        vtl::simulation::SetActiveScenarioId(m_previous);
}

RemoveScenarioCommand::RemoveScenarioCommand(const QVariantList& args)
    : vtl::ActionCommand(QObject::tr("Remove scenario"), args), m_id(this->args(0).toUInt())
{
}

void RemoveScenarioCommand::redo()
{
    vtl::simulation::Scenario* scenario = scenarioOf(m_id);
    // The copy must be taken before the removal, while the scenario can still be asked for its
    // element. Each redo takes a new copy, so it holds the settings of that moment.
    m_copy = scenario->getElement()->clone();
    vtl::simulation::RemoveScenario(m_id);
}

void RemoveScenarioCommand::undo()
{
    // The scenario comes back with the settings it had, not those of a new
    // one: an undo that lost them would take the user's work with it.
    vtl::simulation::RestoreScenario(m_copy);
    vtl::simulation::SetActiveScenarioId(m_id);
}

RenameScenarioCommand::RenameScenarioCommand(const QVariantList& args)
    : vtl::ActionCommand(QObject::tr("Rename scenario"), args)
    , m_id(this->args(0).toUInt())
    , m_name(textOf(this->args(1)))
{
}

void RenameScenarioCommand::redo()
{
    // Read on each redo, so undo returns to the name the scenario had just before this step.
    m_oldName = scenarioOf(m_id)->getName();
    apply(m_name);
}

void RenameScenarioCommand::undo()
{
    apply(m_oldName);
}

void RenameScenarioCommand::apply(const std::string& name)
{
    // Both directions take this one path through the control model, so the list follows an undo
    // just as it follows the first change.
    SimulationControlModel::Current()->renameScenario(m_id, QString::fromStdString(name));
}

// The scenario is fixed here. A later undo or redo still changes that one, even if another has
// become active by then.
SetControllerRunModeCommand::SetControllerRunModeCommand(const QVariantList& args)
    : vtl::ActionCommand(QObject::tr("Set run mode"), args)
    , m_scenario(activeScenarioId())
    , m_id(this->args(0).toUInt())
    , m_mode(this->args(1).toBool())
{
}

void SetControllerRunModeCommand::redo()
{
    vtl::simulation::Controller* controller = controllerOf(m_scenario, m_id);
    // Must come before setContinuousMode(), or undo would put back the new mode.
    m_oldMode = controller->isContinuousMode();
    controller->setContinuousMode(m_mode);
    // Told after the engine has the new value, so a listener that reads it back gets the current
    // mode.
    SimulationControlModel::Current()->scenarioSettingsChanged();
}

void SetControllerRunModeCommand::undo()
{
    controllerOf(m_scenario, m_id)->setContinuousMode(m_oldMode);
    SimulationControlModel::Current()->scenarioSettingsChanged();
}

SetTaskEntryPointCommand::SetTaskEntryPointCommand(const QVariantList& args)
    : vtl::ActionCommand(QObject::tr("Set entry point"), args)
    , m_scenario(activeScenarioId())
    , m_id(this->args(0).toUInt())
    , m_entry(textOf(this->args(1)))
{
}

void SetTaskEntryPointCommand::redo()
{
    vtl::simulation::Task* task = taskOf(m_scenario, m_id);
    // Copied into the command's own string, so the setEntry() below cannot alter it.
    m_oldEntry = task->entry();
    task->setEntry(m_entry);
    SimulationControlModel::Current()->scenarioSettingsChanged();
}

void SetTaskEntryPointCommand::undo()
{
    taskOf(m_scenario, m_id)->setEntry(m_oldEntry);
    SimulationControlModel::Current()->scenarioSettingsChanged();
}

SetItemCheckStateCommand::SetItemCheckStateCommand(uint scenarioId, uint itemId, int type, Qt::CheckState oldState,
                                                   Qt::CheckState newState)
    : QUndoCommand(QObject::tr("Set simulated"))
    , m_scenario(scenarioId)
    , m_id(itemId)
    , m_type(type)
    , m_oldState(oldState)
    , m_newState(newState)
{
}

void SetItemCheckStateCommand::redo()
{
    // The flag comes from the object and not from m_oldState, because a check state also reflects
    // child rows and may be partial.
    m_oldSimulated = objectOf(m_scenario, m_id, m_type)->isSimulated();
    // A partial state counts as simulated and is shown as fully checked: PartiallyChecked gives
    // true and Checked, and just Unchecked gives false and Unchecked.
    const bool simulated = m_newState != Qt::Unchecked;
    apply(simulated, simulated ? Qt::Checked : Qt::Unchecked);
}

// The object's own earlier state comes back, and what the tree showed: a
// partly checked controller was simulated, and stays so.
void SetItemCheckStateCommand::undo()
{
    apply(m_oldSimulated, m_oldState);
}

void SetItemCheckStateCommand::apply(bool simulated, Qt::CheckState shown)
{
    // The engine object goes first: if its lookup throws, no row has been changed to show
    // something untrue.
    objectOf(m_scenario, m_id, m_type)->setSimulated(simulated);
    ScenarioModel::ShowCheckState(m_scenario, m_id, shown);
}

} // namespace plugin::simulation
