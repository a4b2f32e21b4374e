/*
 * Undo commands for saving and loading simulation states: saving builds or removes a state under
 * one fixed id, while loading swaps between the stored state and a backup.
 */
#include "plugins/simulation/command/StateCommands.h"

#include "common/Format.h"
#include "sdformat/SdfManager.h"
#include "simulation/Manager.h"

#include <QObject>

#include <stdexcept>

namespace plugin::simulation {

namespace {

bool option(const QVariant& value)
{
    // An argument left out is an invalid variant and counts as true; one that was passed as false
    // stays false.
    return value.isValid() ? value.toBool() : true;
}

} // namespace

SaveSimulationStateCommand::SaveSimulationStateCommand(const QVariantList& args)
    : vtl::ActionCommand(QObject::tr("Save state"), args)
    , m_name(this->args(0).toString().toStdString())
    , m_description(this->args(1).toString().toStdString())
    , m_option(option(this->args(2)), option(this->args(3)), option(this->args(4)), option(this->args(5)))
    , m_id(sdf::SdfManager::GenerateNextId())
{
}

void SaveSimulationStateCommand::redo()
{
    vtl::simulation::State::Build(m_id, m_name, m_description, m_option);
}

void SaveSimulationStateCommand::undo()
{
    vtl::simulation::RemoveState(m_id);
}

LoadSimulationStateCommand::LoadSimulationStateCommand(const QVariantList& args)
    : vtl::ActionCommand(QObject::tr("Load state"), args), m_id(this->args(0).toUInt())
{
    if (!vtl::simulation::GetStates().contains(m_id))
        throw std::runtime_error(vtl::common::format("There is no saved state {}", m_id));
    // Captured once, at construction, so a redo after an undo does not replace the backup.
    m_backup = vtl::simulation::State::CreateTransient();
}

LoadSimulationStateCommand::~LoadSimulationStateCommand() = default;

void LoadSimulationStateCommand::redo()
{
    // Looked up by id on each redo, so no pointer to the stored state is kept between steps.
    vtl::simulation::GetState(m_id)->load();
}

void LoadSimulationStateCommand::undo()
{
    m_backup->load();
}

} // namespace plugin::simulation
