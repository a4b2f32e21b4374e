#pragma once

#include "esys/ActionCommand.h"
#include "simulation/State.h"

#include <memory>
#include <string>

namespace plugin::simulation {

// Saves the station's current values as a named state. The id is taken
// once, so a redo after an undo saves again under the same id. Arguments:
// name, description, then pose and attachment, joint values, property
// values and signal values (each true when left out).
class SaveSimulationStateCommand : public vtl::ActionCommand {
public:
    explicit SaveSimulationStateCommand(const QVariantList& args);
    void redo() override;
    void undo() override;
    uint stateId() const { return m_id; }

private:
    std::string m_name;
    std::string m_description;
    vtl::simulation::StateOption m_option;
    uint m_id;
};

// Puts the station back into a saved state; undo puts back the values it
// had when the command was made. Argument 0: the state id, which must be
// one the engine holds (std::runtime_error otherwise, before anything is
// captured).
class LoadSimulationStateCommand : public vtl::ActionCommand {
public:
    explicit LoadSimulationStateCommand(const QVariantList& args);
    ~LoadSimulationStateCommand() override;
    void redo() override;
    void undo() override;

private:
    uint m_id;
    std::unique_ptr<vtl::simulation::State> m_backup;
};

} // namespace plugin::simulation
