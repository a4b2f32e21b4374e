#pragma once

class QObject;

namespace plugin::simulation {

// The named actions that change scenarios and saved states, each pushing
// its undo command: "vtl.addScenario", "vtl.removeScenario",
// "vtl.renameScenario", "vtl.setControllerRunMode", "vtl.setTaskEntryPoint",
// "vtl.saveSimulationState" and "vtl.loadSimulationState". Removed with
// `receiver`.
void RegisterSimulationActions(QObject* receiver);

} // namespace plugin::simulation
