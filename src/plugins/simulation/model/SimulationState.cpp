/*
 * Copies a saved state's id and texts into QString members and turns its count of seconds since
 * the epoch into a QDateTime, keeping no reference to the engine's object.
 */
#include "plugins/simulation/model/SimulationState.h"

#include "simulation/State.h"

namespace plugin::simulation {

SimulationState::SimulationState(const vtl::simulation::State& state, QObject* parent)
    : QObject(parent)
    , m_id(state.getId())
    , m_name(QString::fromStdString(state.getName()))
    , m_desc(QString::fromStdString(state.getDescription()))
    // The engine stamps whole seconds.
    , m_timestamp(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(state.timestamp)))
{
}

SimulationState::~SimulationState() = default;

} // namespace plugin::simulation

#include "moc_SimulationState.cpp"
