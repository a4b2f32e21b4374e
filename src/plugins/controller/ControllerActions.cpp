/*
 * Registers the named "vtl." actions through which other code drives the controllers, along with
 * the QML types and the motion settings. A slot takes no parameters of its own: it reads its
 * arguments from the receiver object while the call is running. Edits that belong on the undo
 * stack are wrapped in a command and pushed, while the other slots call their function directly.
 * Loading goes from the robots' mechanisms to the controllers and then to the collision service,
 * and stopping clears these again. Bad arguments are reported by exceptions, thrown before a
 * command is pushed or a move begins.
 */
#include "plugins/controller/ControllerAddon.h"

#include "plugins/controller/ControllerLifecycle.h"
#include "plugins/controller/command/JointCommands.h"
#include "plugins/controller/command/ModifyTaskFrameCommand.h"
#include "plugins/controller/command/Mounting.h"
#include "plugins/controller/command/SignalCommands.h"
#include "plugins/controller/command/UlvarFileCommands.h"
#include "plugins/controller/command/UnitCommands.h"
#include "plugins/controller/model/MechanicalUnitModel.h"
#include "plugins/controller/model/ControllerModel.h"
#include "plugins/controller/model/OpenedDocsModel.h"
#include "plugins/controller/model/GroupModels.h"
#include "plugins/controller/model/JogJointModel.h"
#include "plugins/controller/model/JogLinearModel.h"
#include "plugins/controller/model/SignalModels.h"
#include "plugins/controller/model/SynchronizationModel.h"
#include "plugins/controller/model/TaskModel.h"

#include "collision/CollisionSystem.h"
#include "controller/Controller.h"
#include "controller/Manager.h"
#include "controller/MotionTask.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/MethodAction.h"
#include "layout/Device.h"
#include "layout/Layout.h"
#include "layout/Manipulator.h"
#include "layout/Tool.h"
#include "physics/World.h"
#include "simulation/Simulation.h"
#include "motion/Settings.h"
#include "rob/ExtJoint.h"
#include "rob/JointTargetA.h"
#include "rob/RobJointA.h"

#include <QPointer>
#include <QSettings>
#include <QtQml>
#include <QVariantMap>

#include <stdexcept>
#include <string>

// The plug-in's actions and settings, apart from the plug-in object so that
// tests reach them.
namespace plugin::controller {

namespace {

// Reads a number and writes the fallback into the store when the key is missing, so that after the
// first run the key is there to be edited. With no "prefetch_time" stored, 0.5 is both saved and
// returned. A stored text such as "abc" also gives 0.5, but stays in the store as it is.
double setting(QSettings& store, const QString& key, double fallback)
{
    if (!store.contains(key)) {
        store.setValue(key, fallback);
        return fallback;
    }
    bool ok = false;
    const double value = store.value(key).toDouble(&ok);
    return ok ? value : fallback;
}

// An argument the caller left out arrives as an invalid variant and becomes 0, so the move actions
// can be called with or without their third argument.
unsigned optionalId(QObject* receiver, int n)
{
    const QVariant value = vtl::MethodAction::GetArgs(receiver, n);
    return value.isValid() ? value.toUInt() : 0u;
}

// Turns a missing task into an exception, so callers can use the result without a null check. The
// task stays owned elsewhere; the pointer is only for the call at hand.
vtl::controller::MotionTask* motionTaskOf(unsigned taskId)
{
    auto* task = vtl::controller::GetMotionTask(taskId);
    if (!task)
        throw std::runtime_error("task " + std::to_string(taskId) + " is no motion task");
    return task;
}

// The collision service the simulation checks each cycle follows the open station.
void loadCollisions()
{
    // The system is made at the first load only; later stations reuse it and just load again.
    if (!vtl::collision::CollisionSystem::Get())
        vtl::collision::CollisionSystem::Init();
    vtl::collision::CollisionSystem::Get()->load();
}

// The controllers bind to the station's robots, and their motion moves the
// kinematic models of the robots and the external axes: all must exist
// before the controllers load. The tools' models place their bodies for the
// collision checks and the tool frames.
void prepareRobots()
{
    // Has to come first, because the loops below walk the layout's lists of manipulators, tools
    // and devices.
    vtl::layout::LoadLayouts();
    auto* engine = vtl::simulation::Simulation::inst();
    // Remembers whether at least one mechanism was handed to the simulation. If all were known
    // already, there is nothing to wait for and the function returns early.
    bool posted = false;
    // Skips a mechanism whose id the physics world already holds, so running the load action again
    // adds no duplicates. With three robots of which two are known, one is added, and that one is
    // enough to make the function wait at its end.
    auto add = [&](vtl::layout::Mechanism* mechanism) {
        if (!vtl::physics::World::HasMechanism(mechanism->getId())) {
            engine->addMechanism(mechanism);
            posted = true;
        }
    };
    for (vtl::layout::Manipulator* robot : vtl::layout::Layout::inst()->manipulators())
        add(robot);
    for (vtl::layout::Tool* tool : vtl::layout::Layout::inst()->tools())
        add(tool);
    // External axes that units drive, and that robots ride on.
    for (vtl::layout::Device* device : vtl::layout::Layout::inst()->devices())
        add(device);
    if (!posted)
        return;
    // The simulation thread makes them in order: wait for a job behind them.
    engine->runJob([] {});
}

// Every command made by the slots below goes through here. They pass a fresh object and neither
// keep nor delete it afterwards.
void pushActionCommand(QUndoCommand* command)
{
    vtl::CommandManager::inst()->pushInternal(command);
}

// Does not create the system as loading does: when no station was ever loaded there is nothing to
// clear, and the call does nothing.
void clearCollisions()
{
    if (auto* collisions = vtl::collision::CollisionSystem::Get())
        collisions->clear();
}

} // namespace

// The title also serves as the key for closing the editor: when a controller is deleted, the
// plug-in object builds it again from the name and passes it to "removeEditor". Both sides must
// therefore use this function. A controller "C1" gives "C1 signals".
QString SignalEditorTitle(const QString& controllerName)
{
    return controllerName + QStringLiteral(" signals");
}

// Must run before any QML that imports "plugin.controller" is loaded, which is why the plug-in's
// constructor calls it early.
void ControllerAddon::RegisterQmlTypes()
{
    // QML may name this type but not create one: there is a single shared instance, and the text
    // is the error shown when QML tries.
    qmlRegisterUncreatableType<ControllerModel>("plugin.controller", 1, 0, "ControllerModel",
                                                QStringLiteral("the controller model is published as controllerModel"));
    qmlRegisterType<ControllerSignalsTableModel>("plugin.controller", 1, 0, "ControllerSignalsTableModel");
    qmlRegisterType<AddMechanicalUnitModel>("plugin.controller", 1, 0, "AddMechanicalUnitModel");
    qmlRegisterType<SetAsExternalAxisUnitModel>("plugin.controller", 1, 0, "SetAsExternalAxisUnitModel");
    qmlRegisterType<ControllerSignalModel>("plugin.controller", 1, 0, "ControllerSignalModel");
    qmlRegisterType<MechanicalUnitModel>("plugin.controller", 1, 0, "MechanicalUnitModel");
    qmlRegisterType<MechanicalUnitGroupModel>("plugin.controller", 1, 0, "MechanicalUnitGroupModel");
    qmlRegisterType<TaskModel>("plugin.controller", 1, 0, "TaskModel");
    qmlRegisterType<SynchronizationModel>("plugin.controller", 1, 0, "SynchronizationModel");
    qmlRegisterType<JogJointModel>("plugin.controller", 1, 0, "JogJointModel");
    qmlRegisterType<JogLinearModel>("plugin.controller", 1, 0, "JogLinearModel");
    qmlRegisterType<JogJointSliderModel>("plugin.controller", 1, 0, "JogJointSliderModel");
}

// Reading has a side effect: each value goes through setting(), so an empty store holds all four
// defaults afterwards.
vtl::motion::Settings ControllerAddon::ReadMotionSettings(QSettings& store)
{
    vtl::motion::Settings settings;
    settings.finePointTolerance = setting(store, QStringLiteral("fine_point_tolerance"), 0.5);
    settings.singularityAngleDegreeTolerance = setting(store, QStringLiteral("singularity_angle_degree_tolerance"), 5.0);
    settings.singularityDistanceTolerance = setting(store, QStringLiteral("singularity_distance_tolerance"), 1.0);
    settings.controllerPrefetchTime = setting(store, QStringLiteral("prefetch_time"), 0.5);
    return settings;
}

void ControllerAddon::ApplySettings(QSettings& store)
{
    vtl::motion::InitSettings(ReadMotionSettings(store));
}

// The slots keep receiver and docs as plain pointers, so both must live as long as the actions can
// be triggered. docs must not be null, as its hasDocs() is already used here to bind the state of
// "vtl.saveFile"; core may be null.
void ControllerAddon::RegisterActions(QObject* receiver, QObject* core, OpenedDocsModel* docs)
{
    auto* actions = vtl::ActionManager::inst();
    // Copied into the slots, this looks up argument n, counted from 0, at the moment of the call.
    // Nothing is read while registering.
    auto arg = [receiver](int n) { return vtl::MethodAction::GetArgs(receiver, n); };
    // Becomes null by itself when the core object is destroyed, so the slot that opens the signal
    // pane can test it instead of using a dangling pointer.
    QPointer<QObject> host(core);

    actions->registerSlot(QStringLiteral("vtl.loadControllers"), receiver, [] {
        prepareRobots();
        vtl::controller::Load();
        loadCollisions();
    });
    actions->registerSlot(QStringLiteral("vtl.stopAllControllers"), receiver, [] {
        // Debugging ends while the controllers are still there; only then are they stopped, and
        // their subtrees and the kept ones dropped.
        ControllerModel::inst()->endDebugging();
        vtl::controller::StopAll();
        // The closing station's subtrees go with it.
        ControllerModel::inst()->clearControllers();
        // True because the whole station is closing. The action run before a save passes false,
        // which spares what may still be needed.
        ControllerLifecycle::inst().dropKept(true);
        clearCollisions();
    });
    // Before a save: what was kept for manipulators that are gone for good.
    actions->registerSlot(QStringLiteral("vtl.dropKeptControllers"), receiver,
                          [] { ControllerLifecycle::inst().dropKept(false); });
    actions->registerSlot(QStringLiteral("vtl.openSignalPane"), receiver, [arg, host] {
        const uint id = arg(0).toUInt();
        const QString title = SignalEditorTitle(ControllerModel::inst()->getControllerName(id));
        QVariantMap properties;
        properties.insert(QStringLiteral("controllerId"), id);
        // Without a host no editor opens. The method is found by name and argument types at run
        // time, so a change to the signature of "addEditor" is not caught when compiling.
        if (host)
            QMetaObject::invokeMethod(host, "addEditor", Q_ARG(QString, title),
                                      Q_ARG(QString, QStringLiteral("qrc:/controller/ControllerSignalPane.qml")),
                                      Q_ARG(QVariantMap, properties));
    });
    // A name another signal of the controller holds is refused before any
    // command exists, as creating refuses it.
    actions->registerSlot(QStringLiteral("vtl.modifyControllerSignal"), receiver, [arg, receiver] {
        // Argument 1 is the signal being edited and is left out of the search, so saving a signal
        // under its unchanged name is accepted.
        if (ControllerModel::inst()->isSignalNameInUse(arg(0).toUInt(), arg(2).toString(), arg(1).toUInt()))
            throw std::invalid_argument("the signal name " + arg(2).toString().toStdString() + " is in use");
        pushActionCommand(new ModifyControllerSignalCommand(receiver));
    });
    actions->registerSlot(QStringLiteral("vtl.createMechanicalUnit"), receiver, [arg] {
        // The arguments are converted to plain values here, so the command does not need the
        // receiver later. A missing one converts to 0, false or an empty text.
        pushActionCommand(new CreateMechanicalUnitCommand(arg(0).toUInt(), arg(1).toBool(), arg(2).toUInt(), arg(3).toString(),
                                             JointConfigsFromList(arg(4)), arg(5).toUInt()));
    });
    actions->registerSlot(QStringLiteral("vtl.modifyMechanicalUnit"), receiver, [arg] {
        pushActionCommand(new ModifyMechanicalUnitCommand(arg(0).toUInt(), arg(1).toBool(), arg(2).toUInt(), arg(3).toString(),
                                             JointConfigsFromList(arg(4))));
    });
    actions->registerSlot(QStringLiteral("vtl.deleteMechanicalUnit"), receiver,
                          [receiver] { pushActionCommand(new DeleteMechanicalUnitCommand(receiver)); });
    actions->registerSlot(QStringLiteral("vtl.addMechanicalUnitToGroup"), receiver,
                          [receiver] { pushActionCommand(new AddMechanicalUnitToGroupCommand(receiver)); });
    actions->registerSlot(QStringLiteral("vtl.setAsExternalAxisUnit"), receiver, [arg] {
        SetAsExternalAxisUnit(arg(0).toUInt(), arg(1).toUInt(), arg(2).toUInt(), arg(3).toUInt(), arg(4).toString());
    });
    actions->registerSlot(QStringLiteral("vtl.attachManipulatorToExternalAxis"), receiver,
                          [arg] { AttachManipulatorToExternalAxis(arg(0).toUInt(), arg(1).toUInt(), arg(2).toBool()); });
    actions->registerSlot(QStringLiteral("vtl.detachManipulator"), receiver,
                          [arg] { DetachManipulator(arg(0).toUInt(), arg(1).toBool()); });
    actions->registerSlot(QStringLiteral("vtl.modifyTaskFrame"), receiver,
                          [receiver] { pushActionCommand(new ModifyTaskFrameCommand(receiver)); });
    actions->registerSlot(QStringLiteral("vtl.setRobJoint"), receiver,
                          [receiver] { pushActionCommand(new SetRobJointCommand(receiver)); });
    actions->registerSlot(QStringLiteral("vtl.setJointValues"), receiver,
                          [receiver] { pushActionCommand(new SetJointValuesCommand(receiver)); });
    // Only a program file of that task's modules opens.
    actions->registerSlot(QStringLiteral("vtl.openDoc"), receiver, [arg, docs] {
        // The result is not used: a path is refused by an exception, which leaves openDoc()
        // uncalled.
        CheckedModulePath(arg(0).toUInt(), arg(1).toUInt(), arg(3).toString().toStdString(), true);
        docs->openDoc(arg(0).toUInt(), arg(1).toUInt(), arg(2).toString(), arg(3).toString());
    });
    // The tool group's "Save File": the module of the current tab.
    actions->registerSlot(
        QStringLiteral("vtl.saveFile"), receiver,
        [receiver, docs] { vtl::MethodAction::InjectReturn(receiver, docs->saveCurrent()); },
        Qt::makePropertyBinding(docs->hasDocs()));
    actions->registerSlot(QStringLiteral("vtl.deleteUlvarFile"), receiver,
                          [receiver] { pushActionCommand(new DeleteUlvarFileCommand(receiver)); });
    // The module's file commands and its own are one undo step.
    actions->registerSlot(QStringLiteral("vtl.deleteUlvarModule"), receiver, [arg, receiver] {
        // Checked before the macro is opened, so a refused path leaves no empty step on the undo
        // stack.
        CheckedModulePath(arg(0).toUInt(), arg(1).toUInt(), arg(2).toString().toStdString(), false);
        auto* commands = vtl::CommandManager::inst();
        commands->beginMacro(QObject::tr("Delete Module"));
        try {
            pushActionCommand(new DeleteUlvarModuleCommand(receiver));
        } catch (...) {
            // The macro must be closed on failure too; left open, it would swallow later,
            // unrelated commands into this undo step. The exception then goes on to the caller.
            commands->endMacro();
            throw;
        }
        commands->endMacro();
    });
    actions->registerSlot(QStringLiteral("vtl.moveExtJoint"), receiver, [arg, receiver] {
        // A variant holding some unrelated type is cast to a default-made ExtJoint without any
        // error, so the caller has to pass the exact type.
        motionTaskOf(arg(0).toUInt())->moveExtJoint(qvariant_cast<vtl::rob::ExtJoint>(arg(1)), optionalId(receiver, 2));
    });
    actions->registerSlot(QStringLiteral("vtl.moveRobJoint"), receiver, [arg, receiver] {
        const unsigned taskId = arg(0).toUInt();
        auto joints = qvariant_cast<vtl::rob::RobJointA>(arg(1));
        // Changes the joints in place, so it has to come before the move, which gets the converted
        // values.
        ConvertNominalToStandard(taskId, joints);
        motionTaskOf(taskId)->moveRobJoint(joints, optionalId(receiver, 2));
    });
    actions->registerSlot(QStringLiteral("vtl.moveJointTarget"), receiver, [arg, receiver] {
        const unsigned taskId = arg(0).toUInt();
        auto target = qvariant_cast<vtl::rob::JointTargetA>(arg(1));
        // Only the robot's joints are converted; the rest of the target is passed on as it was
        // given.
        ConvertNominalToStandard(taskId, target.robJointA);
        motionTaskOf(taskId)->moveJointTarget(target, optionalId(receiver, 2));
    });
}

} // namespace plugin::controller
