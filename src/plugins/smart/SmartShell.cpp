/*
 * Connects the smart-component plug-in's classes to the application's registries.
 * RegisterComponentTypes makes the component types known to the smart-component manager, some with
 * a function that builds their visual. RegisterSmartActions ties object kinds to delete handlers
 * and action names to commands, so callers need only a name and arguments. Most actions go through
 * registerCommand, which builds a command and pushes it to the command manager; loading the
 * components and opening the station logic's editor call their functions directly.
 */
#include "plugins/smart/SmartShell.h"

#include "plugins/smart/command/CloneCommands.h"
#include "plugins/smart/command/ImportSmartComponentCommand.h"
#include "plugins/smart/command/PropertySignalCommands.h"
#include "plugins/smart/command/RuntimeStateCommands.h"
#include "plugins/smart/command/SmartComponentCommands.h"
#include "plugins/smart/command/StructureCommands.h"
#include "plugins/smart/command/WireCommands.h"
#include "plugins/smart/component/Attacher.h"
#include "plugins/smart/component/Declare.h"
#include "plugins/smart/component/Counter.h"
#include "plugins/smart/component/Detacher.h"
#include "plugins/smart/component/SetParent.h"
#include "plugins/smart/component/LineSensor.h"
#include "plugins/smart/component/LinearMover.h"
#include "plugins/smart/component/LogicGate.h"
#include "plugins/smart/component/PlaneSensor.h"
#include "plugins/smart/component/Queue.h"
#include "plugins/smart/component/Source.h"
#include "plugins/smart/component/SensorVisual.h"
#include "plugins/smart/component/PoseMover.h"
#include "plugins/smart/component/PulseGenerator.h"
#include "plugins/smart/component/Spray.h"
#include "plugins/smart/component/SprayVisual.h"
#include "plugins/smart/component/UserComponent.h"
#include "plugins/smart/component/UserComponentVisual.h"
#include "plugins/smart/model/EditSmartComponentModel.h"

#include "common/AppLogger.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/MethodAction.h"
#include "sdformat/ObjectType.h"
#include "smartcomp/SmartComponentApi.h"
#include "smartcomp/StationLogic.h"

#include <QCoreApplication>

#include <mutex>
#include <stdexcept>
#include <string>

namespace plugin::smart {

void RegisterComponentTypes()
{
    // The flag is shared by all calls in the process, so a second call returns without registering
    // again. Should the registration throw, the flag stays unset and the next call runs it from
    // the start.
    static std::once_flag once;
    std::call_once(once, [] {
        auto* types = vtl::smartcomp::Manager::inst();
        RegisterComponentType<UserComponent>();
        // A visual builder is tied to its type by the name made from ClassName. A component
        // registered without such a line, such as LogicGate or Counter, gets no builder here.
        types->registerVisualType(TypeNameOf(UserComponent::ClassName), &BuildUserComponentVisual);
        RegisterComponentType<LinearMover>();
        RegisterComponentType<RangedLinearMover>();
        RegisterComponentType<LogicGate>();
        RegisterComponentType<PulseGenerator>();
        RegisterComponentType<PlaneSensor>();
        types->registerVisualType(TypeNameOf(PlaneSensor::ClassName), &BuildSensorVisual);
        RegisterComponentType<LineSensor>();
        // Line and plane sensors share one builder, so a change to BuildSensorVisual has to suit
        // both.
        types->registerVisualType(TypeNameOf(LineSensor::ClassName), &BuildSensorVisual);
        RegisterComponentType<Spray>();
        types->registerVisualType(TypeNameOf(Spray::ClassName), &BuildSprayVisual);
        RegisterComponentType<Queue>();
        RegisterComponentType<Source>();
        RegisterComponentType<Counter>();
        RegisterComponentType<Attacher>();
        RegisterComponentType<Detacher>();
        RegisterComponentType<PoseMover>();
        RegisterComponentType<SetParent>();
    });
}

// The id is not needed, as the refusal reads the same for any object. The translation context is
// spelled out because a free function has no tr() of its own; it must stay equal to the one in the
// translation files, or the text appears untranslated.
void RefuseStationLogicDelete(unsigned)
{
    // Thrown as a failed delete: the window tells it, and a selection's
    // delete that included it is rolled back.
    throw std::runtime_error(QCoreApplication::translate("plugin::smart::SmartAddon",
                                                         "The station logic cannot be deleted: every smart "
                                                         "component of the station belongs to it.")
                                 .toStdString());
}

namespace {

// A named action that builds the command from its arguments and pushes it.
template <typename Command>
void registerCommand(QObject* receiver, const QString& name)
{
    // The arguments are read when the action runs, not when it is registered, so each run gets a
    // command of its own. Command needs a constructor that takes the argument list. If that
    // constructor throws, for example on a missing id, nothing is pushed.
    vtl::ActionManager::inst()->registerSlot(name, receiver, [receiver] {
        vtl::CommandManager::inst()->pushInternal(new Command(vtl::MethodAction::GetArgs(receiver)));
    });
}

} // namespace

void RegisterSmartActions(QObject* receiver)
{
    auto* actions = vtl::ActionManager::inst();
    auto* commands = vtl::CommandManager::inst();
    // The loop goes by the numeric values of the enum, both ends included. A kind placed between
    // SmartComponent and Spray gets the delete command without a change here, while one placed
    // outside that range has to be registered on its own.
    for (int type = int(sdf::ObjectType::SmartComponent); type <= int(sdf::ObjectType::Spray); ++type) {
        // The station logic shares the smart-component kinds, but deleting it
        // would take every component of the station with it.
        if (type == int(sdf::ObjectType::StationLogic))
            actions->registerObjectDeleteCommand(type, &RefuseStationLogicDelete);
        else
            actions->registerObjectDeleteCommand(
                type, [commands](unsigned id) { commands->pushInternal(new DeleteSmartComponentCommand(id)); });
    }
    // The plug-in's constructor asks for this model only when there is a QML engine; this call
    // asks for it in either case.
    EditSmartComponentModel::inst();
    // Loading is a plain call and pushes no command, so it adds no undo step of its own.
    actions->registerSlot(QStringLiteral("vtl.loadSmartComponents"), receiver, [] { vtl::smartcomp::Load(); });
    // Callers find these actions by their text, so a renamed one is no longer reached by the old
    // callers. The names do not follow the class names throughout: connections are created by
    // "vtl.createConnection" but changed by "vtl.modifySignalConnection".
    registerCommand<CreateSmartComponentCommand>(receiver, QStringLiteral("vtl.createSmartComponent"));
    registerCommand<ImportSmartComponentCommand>(receiver, QStringLiteral("vtl.importSmartComponent"));
    registerCommand<AddPropertyCommand>(receiver, QStringLiteral("vtl.addComponentProperty"));
    registerCommand<ModifyPropertyCommand>(receiver, QStringLiteral("vtl.modifyComponentProperty"));
    registerCommand<DeletePropertyCommand>(receiver, QStringLiteral("vtl.deleteComponentProperty"));
    registerCommand<CreateBindingCommand>(receiver, QStringLiteral("vtl.createPropertyBinding"));
    registerCommand<ModifyBindingCommand>(receiver, QStringLiteral("vtl.modifyPropertyBinding"));
    registerCommand<DeleteBindingCommand>(receiver, QStringLiteral("vtl.deletePropertyBinding"));
    registerCommand<AddSignalCommand>(receiver, QStringLiteral("vtl.addComponentSignal"));
    registerCommand<ModifySignalCommand>(receiver, QStringLiteral("vtl.modifyComponentSignal"));
    registerCommand<DeleteSignalCommand>(receiver, QStringLiteral("vtl.deleteComponentSignal"));
    registerCommand<CreateConnectionCommand>(receiver, QStringLiteral("vtl.createConnection"));
    registerCommand<ModifyConnectionCommand>(receiver, QStringLiteral("vtl.modifySignalConnection"));
    registerCommand<DeleteConnectionCommand>(receiver, QStringLiteral("vtl.deleteSignalConnection"));
    registerCommand<MoveSignalConnectionForwardCommand>(receiver, QStringLiteral("vtl.moveSignalConnectionForward"));
    registerCommand<MoveChildComponentCommand>(receiver, QStringLiteral("vtl.moveChildComponent"));
    registerCommand<MoveControllerSystemCommand>(receiver, QStringLiteral("vtl.moveControllerSystem"));
    // The two clone actions take different arguments: a part needs its id and the parent's id, an
    // assembly only its own id, since its copy goes under the source's parent.
    registerCommand<ClonePartCommand>(receiver, QStringLiteral("vtl.clonePart"));
    registerCommand<CloneAssemblyCommand>(receiver, QStringLiteral("vtl.cloneAssembly"));
    registerCommand<RemoveStateCommand>(receiver, QStringLiteral("vtl.removeState"));
    registerCommand<SetUserComponentRoleCommand>(receiver, QStringLiteral("vtl.setUserComponentRole"));
    // The station logic's editor: where the top-level components are wired
    // and the saved states listed.
    actions->registerSlot(QStringLiteral("vtl.editStationLogic"), receiver, [] {
        // The lookup of the station logic and the opening are both inside the try.
        // std::logic_error also covers std::out_of_range and std::invalid_argument, which end as a
        // warning in the log; a std::runtime_error passes on to whoever ran the action.
        try {
            EditSmartComponentModel::inst()->openEditor(vtl::smartcomp::StationLogic::inst()->getId());
        } catch (const std::logic_error& error) {
            vtl::AppLogger::inst().warn(std::string("The station logic is not opened: ") + error.what());
        }
    });
}

} // namespace plugin::smart
