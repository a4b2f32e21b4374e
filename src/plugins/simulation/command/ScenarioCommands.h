#pragma once

#include "esys/ActionCommand.h"

#include <QUndoCommand>

#include <memory>
#include <string>

namespace sdf {
class Element;
}

namespace plugin::simulation {

// Adds a scenario and makes it the active one. The id is taken once, so a
// redo after an undo builds it again under the same id; undo makes the
// scenario active before it active again. Argument 0: the name.
class AddScenarioCommand : public vtl::ActionCommand {
public:
    explicit AddScenarioCommand(const QVariantList& args);
    void redo() override;
    void undo() override;
    uint scenarioId() const { return m_id; }

private:
    std::string m_name;
    uint m_id;
    uint m_previous = 0;
};

// Removes a scenario. Undo puts back the scenario as it was (what it
// simulated, run modes, entries) from a copy of its element, and the
// scenario that was active then. Argument 0: the scenario id.
class RemoveScenarioCommand : public vtl::ActionCommand {
public:
    explicit RemoveScenarioCommand(const QVariantList& args);
    void redo() override;
    void undo() override;

private:
    uint m_id;
    std::shared_ptr<sdf::Element> m_copy;
};

// Renames a scenario in the engine and in the list. Arguments: id, name.
class RenameScenarioCommand : public vtl::ActionCommand {
public:
    explicit RenameScenarioCommand(const QVariantList& args);
    void redo() override;
    void undo() override;

private:
    void apply(const std::string& name);

    uint m_id;
    std::string m_name;
    std::string m_oldName;
};

// The run mode of a simulated controller of the scenario that was active
// when the command was made. Arguments: controller id, true for continuous.
class SetControllerRunModeCommand : public vtl::ActionCommand {
public:
    explicit SetControllerRunModeCommand(const QVariantList& args);
    void redo() override;
    void undo() override;

private:
    uint m_scenario;
    uint m_id;
    bool m_mode;
    bool m_oldMode = false;
};

// The entry routine of a simulated task of the scenario that was active
// when the command was made. Arguments: task id, routine name.
class SetTaskEntryPointCommand : public vtl::ActionCommand {
public:
    explicit SetTaskEntryPointCommand(const QVariantList& args);
    void redo() override;
    void undo() override;

private:
    uint m_scenario;
    uint m_id;
    std::string m_entry;
    std::string m_oldEntry;
};

// Whether one controller, task or smart component of a scenario takes part
// in a run, and the check state its row shows. Undo gives the object back
// the flag it had and the row the state it showed (partly checked
// included).
class SetItemCheckStateCommand : public QUndoCommand {
public:
    // `type` is a TreeItemType: ControllerSystem, Task or SmartComponent.
    SetItemCheckStateCommand(uint scenarioId, uint itemId, int type, Qt::CheckState oldState,
                             Qt::CheckState newState);
    void redo() override;
    void undo() override;

private:
    void apply(bool simulated, Qt::CheckState shown);

    uint m_scenario;
    uint m_id;
    int m_type;
    Qt::CheckState m_oldState;
    Qt::CheckState m_newState;
    bool m_oldSimulated = false;
};

} // namespace plugin::simulation
