/*
 * Binds action names to undo commands: triggering a name builds the matching command from the
 * receiver's current arguments and pushes it on the command manager.
 */
#include "plugins/simulation/command/SimulationActions.h"

#include "plugins/simulation/command/ScenarioCommands.h"
#include "plugins/simulation/command/StateCommands.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/MethodAction.h"

#include <QObject>
#include <QString>

namespace plugin::simulation {

namespace {

template <typename Command>
void registerCommand(QObject* receiver, const char* name)
{
    // The arguments are read when the action runs, not when it is registered, so one registration
    // serves every call. A command whose constructor throws is never pushed and leaves no undo
    // step.
    vtl::ActionManager::inst()->registerSlot(QString::fromLatin1(name), receiver, [receiver] {
        vtl::CommandManager::inst()->pushInternal(new Command(vtl::MethodAction::GetArgs(receiver)));
    });
}

} // namespace

void RegisterSimulationActions(QObject* receiver)
{
    registerCommand<AddScenarioCommand>(receiver, "vtl.addScenario");
    registerCommand<RemoveScenarioCommand>(receiver, "vtl.removeScenario");
    registerCommand<RenameScenarioCommand>(receiver, "vtl.renameScenario");
    registerCommand<SetControllerRunModeCommand>(receiver, "vtl.setControllerRunMode");
    registerCommand<SetTaskEntryPointCommand>(receiver, "vtl.setTaskEntryPoint");
    registerCommand<SaveSimulationStateCommand>(receiver, "vtl.saveSimulationState");
    // A new command type needs a constructor that takes the argument list to be registered this
    // way.
    registerCommand<LoadSimulationStateCommand>(receiver, "vtl.loadSimulationState");
}

} // namespace plugin::simulation
