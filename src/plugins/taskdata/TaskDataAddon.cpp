/*
 * Connects the task-data plug-in to the application: it registers QML and meta types, the pane,
 * named actions and delete handlers, and turns calls into commands on the shared CommandManager.
 * The constructor finds the Core plug-in and registers the types, initialize() prepares the task
 * library and the pane, and extensionsInitialized() registers actions and delete handlers. Actions
 * read their arguments from MethodAction and give a new object's id back through it. Bad input is
 * refused with an exception before a command is pushed, except in the invokable setters, which log
 * and show the error through pushOrReport.
 */
#include "plugins/taskdata/TaskDataAddon.h"

#include "plugins/taskdata/Lookup.h"
#include "plugins/taskdata/command/ActionInstCommands.h"
#include "plugins/taskdata/command/DataItemCommands.h"
#include "plugins/taskdata/command/InstructionCommands.h"
#include "plugins/taskdata/command/ModifyInstsTypeCommand.h"
#include "plugins/taskdata/command/WObjCommands.h"
#include "plugins/taskdata/model/ActionInstructionModel.h"
#include "plugins/taskdata/model/ConfDataConfigurationModel.h"
#include "plugins/taskdata/model/CreateWobjModel.h"
#include "plugins/taskdata/model/EditInstructionPaneModel.h"
#include "plugins/taskdata/model/OperationTreeModel.h"
#include "plugins/taskdata/model/CalcTargetConfModel.h"
#include "plugins/taskdata/model/OptimizeAutoConfiguration.h"
#include "plugins/taskdata/model/OptimizeModel.h"
#include "plugins/taskdata/model/PositionerConfigurationModel.h"
#include "plugins/taskdata/model/TrackConfigurationModel.h"
#include "plugins/taskdata/model/WobjsModel.h"
#include "plugins/taskdata/model/EditConfigurationModel.h"
#include "plugins/taskdata/model/ModifyExtJointModel.h"
#include "plugins/taskdata/model/ModifyJointTargetModel.h"
#include "plugins/taskdata/model/TeachInstructionModel.h"
#include "plugins/taskdata/model/GridRenderer.h"
#include "plugins/taskdata/model/RobExtJointEditorModel.h"

#include "common/AppLogger.h"
#include "controller/ControllerInterface.h"
#include "esys/UiLanguage.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/MethodAction.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "qmlgui/model/NameManager.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/Manager.h"
#include "task/StationElement.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QQmlEngine>

#include <stdexcept>
#include <string>

namespace plugin::taskdata {

namespace {

// Does not return, so the handlers below need no return after it. The translated text travels as
// the exception's message.
void refuse(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// The poses of the task's joint targets come from its controller. A task
// whose controller is not there keeps them unset: the station still opens.
void setJointTargetPoses(vtl::task::Task& task)
{
    // Stays null both when getController throws out_of_range and when it returns null; the loop
    // treats the two alike.
    vtl::ControllerInterface* controller = nullptr;
    try {
        controller = task.getController();
    } catch (const std::out_of_range&) {
    }
    for (vtl::task::DataItem* item : task.getDataItems()) {
        auto* target = dynamic_cast<vtl::task::JointTargetDataItem*>(item);
        if (!target)
            continue;
        // Tested inside the loop, so a task without joint targets gives no warning, and one with
        // several gives a single warning before the return.
        if (!controller) {
            vtl::AppLogger::inst().warn("Task " + task.getName() + ": no controller " +
                                        std::to_string(task.getControllerId()) +
                                        ", its joint targets keep no pose");
            return;
        }
        target->setPose(controller->getJointTargetPose(task.getId(), target->getJointTargetA()));
    }
}

}  // namespace

TaskDataAddon::TaskDataAddon() : vtl::IPlugin(nullptr)
{
    installPluginTranslator(QStringLiteral("taskdataaddon"));
    // Without a Core plug-in m_core stays null: the pane is not added and error messages go to the
    // log alone. As a QPointer it also turns null if that plug-in is destroyed.
    if (vtl::PluginSpec* core = vtl::PluginManager::Spec(QStringLiteral("Core")))
        m_core = core->plugin();
    qRegisterMetaType<vtl::rob::WObjData>("vtl::rob::WObjData");
    qRegisterMetaType<vtl::rob::ConfData>("vtl::rob::ConfData");
    // These names repeat the parameter types as spelled in the Q_INVOKABLE signatures of the
    // header; Qt resolves argument types by name when such a call is queued, so the spelling has
    // to match.
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<std::vector<uint>>("std::vector<uint>");
    qRegisterMetaType<std::vector<vtl::rob::Pose>>("std::vector<vtl::rob::Pose>");
    RegisterQmlTypes();
}

TaskDataAddon::~TaskDataAddon() = default;

// Static, so the types can be registered without a plug-in object. It has to run before QML that
// imports the module is loaded.
void TaskDataAddon::RegisterQmlTypes()
{
    const char* uri = "plugin.taskdata";
    qmlRegisterType<CalcTargetConfModel>(uri, 1, 0, "CalcTargetConfModel");
    qmlRegisterType<OperationTreeModel>(uri, 1, 0, "OperationTreeModel");
    qmlRegisterType<EditConfigurationModel>(uri, 1, 0, "EditConfigurationModel");
    qmlRegisterType<EditInstructionPaneModel>(uri, 1, 0, "EditInstructionPaneModel");
    qmlRegisterType<TeachInstructionModel>(uri, 1, 0, "TeachInstructionModel");
    qmlRegisterType<ModifyExtJointModel>(uri, 1, 0, "ModifyExtJointModel");
    qmlRegisterType<ModifyJointTargetModel>(uri, 1, 0, "ModifyJointTargetModel");
    qmlRegisterType<RobExtJointEditorModel>(uri, 1, 0, "RobExtJointEditorModel");
    qmlRegisterType<CreateWobjModel>(uri, 1, 0, "CreateWobjModel");
    qmlRegisterType<WobjsModel>(uri, 1, 0, "WobjsModel");
    RegisterOptimizeTypes(uri);
    qmlRegisterType<ActionInstructionModel>(uri, 1, 0, "ActionInstructionModel");
    qmlRegisterType<TrackConfigurationModel>(uri, 1, 0, "TrackConfigurationModel");
    qmlRegisterType<PositionerConfigurationModel>(uri, 1, 0, "PositionerConfigurationModel");
    // After the fifteen, for the panes' typed properties only: the section
    // model that the calculation model owns and the configuration list entry.
    qmlRegisterUncreatableType<ConfDataConfigurationModel>(uri, 1, 0, "ConfDataConfigurationModel",
                                                           QStringLiteral("owned by CalcTargetConfModel"));
    qmlRegisterUncreatableType<ConfigString>(uri, 1, 0, "ConfigString", QStringLiteral("listed by the model"));
}

// The Core plug-in is reached by method name, so this code needs none of its headers. The title
// goes through tr() inside the callback, which is what makes a repeated call pick up the new
// language.
bool TaskDataAddon::initialize()
{
    vtl::task::Init();
    if (m_core) {
        // Given again after a change of language, so the pane's title is not
        // left in the language the window started with.
        vtl::UiLanguage::inst()->follow(this, [this] {
            QMetaObject::invokeMethod(m_core, "addActivityControl", Q_ARG(QString, QStringLiteral("TaskData")),
                                      Q_ARG(QString, tr("TaskData")),
                                      Q_ARG(QString, QStringLiteral("qrc:/taskdata/taskdata_pane.svg")),
                                      Q_ARG(QString, QStringLiteral("qrc:/taskdata/TaskDataPane.qml")));
        });
    }
    return true;
}

void TaskDataAddon::extensionsInitialized()
{
    // Delete handlers are keyed by object kind, actions by name. Both only store callbacks here;
    // no task is loaded until "vtl.loadTasks" is triggered.
    registerDeleteHandlers();
    auto* actions = vtl::ActionManager::inst();
    actions->registerSlot(QStringLiteral("vtl.loadTasks"), this, [this] { loadTasks(); });
    actions->registerSlot(QStringLiteral("vtl.createWobjdata"), this, [this] { createWobjdata(); });
    registerInstructionActions();
}

// The commands built here receive the plug-in object itself, the same object under which
// MethodAction keeps the arguments of a call.
void TaskDataAddon::registerInstructionActions()
{
    auto* actions = vtl::ActionManager::inst();
    auto* commands = vtl::CommandManager::inst();
    actions->registerSlot(QStringLiteral("vtl.modifyInstType"), this, [this] { modifyInstType(); });
    actions->registerSlot(QStringLiteral("vtl.jumpToInstruction"), this,
                          [this, commands] { commands->pushInternal(new JumpToInstructionCommand(this)); });
    actions->registerSlot(QStringLiteral("vtl.setRobTargetConf"), this,
                          [this, commands] { commands->pushInternal(new SetRobTargetConfCommand(this)); });
    actions->registerSlot(QStringLiteral("vtl.createActionInstruction"), this, [this, commands] {
        auto* command = new CreateActionInstCommand(this);
        // The id is read before the push, since the command then belongs to the manager and is not
        // touched again here. It is returned last, so a push that throws returns no id.
        const uint id = command->instructionId();
        commands->pushInternal(command);
        vtl::MethodAction::InjectReturn(this, id);
    });
    actions->registerSlot(QStringLiteral("vtl.modifyActionInstruction"), this,
                          [this, commands] { commands->pushInternal(new ModifyActionInstCommand(this)); });
    actions->registerSlot(QStringLiteral("vtl.deleteActionInstruction"), this,
                          [this, commands] { commands->pushInternal(new DeleteActionInstCommand(this)); });
}

// Both conversions report through the same flag, so each is tested before the next one overwrites
// it. An argument that is not a number is refused and not taken as 0.
void TaskDataAddon::modifyInstType()
{
    bool ok = false;
    const uint id = vtl::MethodAction::GetArgs(this, 0).toUInt(&ok);
    if (!ok)
        throw std::invalid_argument("vtl.modifyInstType: the first argument is no instruction id");
    // The kind comes as its number (QML and the path table pass it so).
    const auto type = sdf::ObjectType(vtl::MethodAction::GetArgs(this, 1).toUInt(&ok));
    if (!ok)
        throw std::invalid_argument("vtl.modifyInstType: the second argument is no instruction kind");
    // The command takes a list of instructions; this action passes a list of one.
    vtl::CommandManager::inst()->pushInternal(new ModifyInstsTypeCommand({id}, type));
}

template <typename Make>
void TaskDataAddon::pushOrReport(const char* what, Make make)
{
    // The factory runs inside the try block, so an error in the command's constructor is handled
    // like one from the push. Callers that invoke the setters by name therefore see no
    // std::exception; the log entry is written even when there is no Core plug-in to show the
    // message.
    try {
        vtl::CommandManager::inst()->pushInternal(make());
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string(what) + " failed: " + error.what());
        if (m_core)
            QMetaObject::invokeMethod(m_core, "showMessage",
                                      Q_ARG(QString, QString::fromStdString(std::string(what) + ": " + error.what())));
    }
}

void TaskDataAddon::setInstructionArgumentValue(uint instrId, std::string argName, QString argValue)
{
    // Capturing by reference and moving out of the parameters works because pushOrReport calls the
    // factory once, before this method returns.
    pushOrReport("setInstructionArgumentValue", [&] {
        return new SetInstructionArgumentValueCommand(instrId, std::move(argName), std::move(argValue));
    });
}

void TaskDataAddon::setInstructionComment(uint instructionId, std::string comment)
{
    pushOrReport("setInstructionComment",
                 [&] { return new SetInstructionComment(instructionId, std::move(comment)); });
}

void TaskDataAddon::setOperationComment(uint operationId, std::string comment)
{
    pushOrReport("setOperationComment", [&] { return new SetOperationComment(operationId, std::move(comment)); });
}

void TaskDataAddon::setTargetsPose(std::vector<uint> targetIds, std::vector<vtl::rob::Pose> poses)
{
    // One command carries the whole list, so moving many targets is still a single undo step.
    pushOrReport("setTargetsPose",
                 [&] { return new SetTargetsPoseCommand(std::move(targetIds), std::move(poses)); });
}

// This and the two messages below are static, so that delete handlers, which hold no plug-in
// object, can use them. The text is translated at each call and follows the current language.
QString TaskDataAddon::WObjInUseMessage()
{
    return tr("Cannot delete workobject that is in use.");
}

QString TaskDataAddon::ToolInUseMessage()
{
    return tr("Cannot delete tooldata that is in use.");
}

QString TaskDataAddon::SpeedInUseMessage()
{
    return tr("Cannot delete speeddata that is in use.");
}

// The handlers are reached by ids from the trees and from other plug-ins:
// they refuse what the menus would not offer (built-in items and items that
// moves use) before a command is built.
void TaskDataAddon::registerDeleteHandlers()
{
    auto* actions = vtl::ActionManager::inst();
    auto* commands = vtl::CommandManager::inst();
    // Require turns a dangling id into an error before the item is used. The built-in test comes
    // ahead of the use test, so a built-in work object that moves also use is reported as
    // built-in.
    actions->registerObjectDeleteCommand(int(sdf::ObjectType::WObjDataItem), [commands](unsigned id) {
        auto* item = Require<vtl::task::WObjDataItem>(id, "work object");
        if (item->isBuiltin() || item->isWObj0())
            refuse(tr("Cannot delete the built-in workobject %1.").arg(QString::fromStdString(item->getName())));
        if (item->getTask()->isWobjdataInUse(id))
            refuse(WObjInUseMessage());
        commands->pushInternal(new DeleteWObjCommand(id));
    });
    // Same order of tests as for work objects, with tool0 refused like the built-in items.
    actions->registerObjectDeleteCommand(int(sdf::ObjectType::ToolDataItem), [commands](unsigned id) {
        auto* item = Require<vtl::task::ToolDataItem>(id, "tool data");
        if (item->isBuiltin() || item->isTool0())
            refuse(tr("Cannot delete the built-in tooldata %1.").arg(QString::fromStdString(item->getName())));
        if (item->getTask()->isTooldataInUse(id))
            refuse(ToolInUseMessage());
        commands->pushInternal(new DeleteTooldataCommand(id));
    });
    actions->registerObjectDeleteCommand(int(sdf::ObjectType::SpeedDataItem), [commands](unsigned id) {
        // The task's default speeds may go, as the speed-data menu offers.
        auto* item = Require<vtl::task::SpeedDataItem>(id, "speed data");
        if (item->getTask()->isSpeeddataInUse(id))
            refuse(SpeedInUseMessage());
        commands->pushInternal(new DeleteSpeeddataCommand(id));
    });
}

void TaskDataAddon::loadTasks()
{
    // Loading comes first, because the loop below goes over the Task objects registered in the
    // SdfManager.
    vtl::task::Load();
    for (const auto& [id, object] : sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Task)) {
        if (auto* task = dynamic_cast<vtl::task::Task*>(object))
            setJointTargetPoses(*task);
    }
    // The name manager is told about each task of the station once loading is done, so that
    // numbering of new targets takes the loaded ones into account. Names() supplies a manager even
    // without the GUI.
    vtl::gui::NameManager* names = Names();
    for (const auto& element : vtl::task::StationElement()->children("task"))
        names->updateMaxTargetId(element->getId());
}

// Everything that can be refused here is tested before the command is built, so a bad value leaves
// the undo stack as it was. A task id that does not convert becomes 0 and is left to the lookup in
// CheckWObjUnit.
void TaskDataAddon::createWobjdata()
{
    const uint taskId = vtl::MethodAction::GetArgs(this, 0).toUInt();
    const uint anchorId = vtl::MethodAction::GetArgs(this, 1).toUInt();
    const QString name = vtl::MethodAction::GetArgs(this, 2).toString();
    const QVariant value = vtl::MethodAction::GetArgs(this, 3);
    // Tested first because value<>() would quietly give a default work object for a variant of
    // another type.
    if (!value.canConvert<vtl::rob::WObjData>())
        throw std::invalid_argument("vtl.createWobjdata: the fourth argument is no work-object value");
    // Normalising precedes the check: it refuses an empty unit name for a moved frame, so the
    // check that follows looks up a real name.
    const vtl::rob::WObjData wobj = NormalisedWObj(value.value<vtl::rob::WObjData>());
    CheckWObjUnit(taskId, wobj);
    auto* command = new AddWObjCommand(taskId, name, wobj, anchorId);
    const uint id = command->wobjId();
    vtl::CommandManager::inst()->pushInternal(command);
    vtl::MethodAction::InjectReturn(this, id);
}

// Works on its own copy, so the caller's value is unchanged. Example: with ufprog set and ufmec
// "A", the result has an empty ufmec and keeps robhold and uframe. With ufprog unset and the same
// ufmec, the name stays while robhold becomes false and uframe a default pose.
vtl::rob::WObjData NormalisedWObj(vtl::rob::WObjData value)
{
    if (value.ufprog) {
        value.ufmec.clear();
        return value;
    }
    value.robhold = false;
    value.uframe = vtl::rob::PoseTemplate<double>();
    if (value.ufmec.empty())
        throw std::logic_error("ufmec cannot be empty when ufprog is false");
    return value;
}

// A unit without a mounting frame would fail the command's redo after the
// push; the name is the pane's to check.
void CheckWObjUnit(uint taskId, const vtl::rob::WObjData& value)
{
    // Looked up before the early return, so an unknown task is refused for a fixed user frame too,
    // although that needs no unit.
    vtl::task::Task* task = Require<vtl::task::Task>(taskId, "task");
    if (value.ufprog)
        return;
    // Zero means that no mounting frame was found. A missing controller, an exception from the
    // lookup and a unit unknown to the controller all end at this value and so give the one error
    // below.
    unsigned frame = 0;
    try {
        if (vtl::ControllerInterface* controller = task->getController())
            frame = controller->getMountingFrameId(taskId, value.ufmec);
    } catch (const std::exception&) {
        frame = 0;
    }
    if (frame == 0)
        throw std::invalid_argument("\"" + value.ufmec + "\" names no mechanical unit of the task's group");
}

}  // namespace plugin::taskdata
