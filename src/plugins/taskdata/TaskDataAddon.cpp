#include "plugins/taskdata/TaskDataAddon.h"

#include "plugins/taskdata/Lookup.h"
#include "plugins/taskdata/command/DataItemCommands.h"
#include "plugins/taskdata/command/WObjCommands.h"
#include "plugins/taskdata/model/CreateWobjModel.h"
#include "plugins/taskdata/model/WobjsModel.h"

#include "common/AppLogger.h"
#include "controller/ControllerInterface.h"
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

void refuse(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// The poses of the task's joint targets come from its controller. A task
// whose controller is not there keeps them unset: the station still opens.
void setJointTargetPoses(vtl::task::Task& task)
{
    vtl::ControllerInterface* controller = nullptr;
    try {
        controller = task.getController();
    } catch (const std::out_of_range&) {
    }
    for (vtl::task::DataItem* item : task.getDataItems()) {
        auto* target = dynamic_cast<vtl::task::JointTargetDataItem*>(item);
        if (!target)
            continue;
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
    if (vtl::PluginSpec* core = vtl::PluginManager::Spec(QStringLiteral("Core")))
        m_core = core->plugin();
    qRegisterMetaType<vtl::rob::WObjData>("vtl::rob::WObjData");
    RegisterQmlTypes();
}

TaskDataAddon::~TaskDataAddon() = default;

void TaskDataAddon::RegisterQmlTypes()
{
    const char* uri = "plugin.taskdata";
    qmlRegisterType<CreateWobjModel>(uri, 1, 0, "CreateWobjModel");
    qmlRegisterType<WobjsModel>(uri, 1, 0, "WobjsModel");
}

bool TaskDataAddon::initialize()
{
    vtl::task::Init();
    if (m_core) {
        QMetaObject::invokeMethod(m_core, "addActivityControl", Q_ARG(QString, QStringLiteral("TaskData")),
                                  Q_ARG(QString, tr("TaskData")),
                                  Q_ARG(QString, QStringLiteral("qrc:/taskdata/taskdata_pane.svg")),
                                  Q_ARG(QString, QStringLiteral("qrc:/taskdata/TaskDataPane.qml")));
    }
    return true;
}

void TaskDataAddon::extensionsInitialized()
{
    registerDeleteHandlers();
    auto* actions = vtl::ActionManager::inst();
    actions->registerSlot(QStringLiteral("vtl.loadTasks"), this, [this] { loadTasks(); });
    actions->registerSlot(QStringLiteral("vtl.createWobjdata"), this, [this] { createWobjdata(); });
}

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
    actions->registerObjectDeleteCommand(int(sdf::ObjectType::WObjDataItem), [commands](unsigned id) {
        auto* item = Require<vtl::task::WObjDataItem>(id, "work object");
        if (item->isBuiltin() || item->isWObj0())
            refuse(tr("Cannot delete the built-in workobject %1.").arg(QString::fromStdString(item->getName())));
        if (item->getTask()->isWobjdataInUse(id))
            refuse(WObjInUseMessage());
        commands->pushInternal(new DeleteWObjCommand(id));
    });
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
    vtl::task::Load();
    for (const auto& [id, object] : sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Task)) {
        if (auto* task = dynamic_cast<vtl::task::Task*>(object))
            setJointTargetPoses(*task);
    }
    vtl::gui::NameManager* names = Names();
    for (const auto& element : vtl::task::StationElement()->children("task"))
        names->updateMaxTargetId(element->getId());
}

void TaskDataAddon::createWobjdata()
{
    const uint taskId = vtl::MethodAction::GetArgs(this, 0).toUInt();
    const uint anchorId = vtl::MethodAction::GetArgs(this, 1).toUInt();
    const QString name = vtl::MethodAction::GetArgs(this, 2).toString();
    const QVariant value = vtl::MethodAction::GetArgs(this, 3);
    if (!value.canConvert<vtl::rob::WObjData>())
        throw std::invalid_argument("vtl.createWobjdata: the fourth argument is no work-object value");
    const vtl::rob::WObjData wobj = NormalisedWObj(value.value<vtl::rob::WObjData>());
    CheckWObjInput(taskId, name, wobj);
    auto* command = new AddWObjCommand(taskId, name, wobj, anchorId);
    const uint id = command->wobjId();
    vtl::CommandManager::inst()->pushInternal(command);
    vtl::MethodAction::InjectReturn(this, id);
}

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

void CheckWObjInput(uint taskId, const QString& name, const vtl::rob::WObjData& value, const QString& ownName)
{
    vtl::task::Task* task = Require<vtl::task::Task>(taskId, "task");
    if (ownName.isNull() || name != ownName) {
        using Error = vtl::gui::NameManager::ErrorType;
        switch (Names()->isTaskDataNameValidAndInUse(name, taskId)) {
        case Error::None:
            break;
        case Error::Empty:
            throw std::invalid_argument("a work object needs a name");
        case Error::Keyword:
            throw std::invalid_argument(name.toStdString() + " is a keyword of the robot language");
        case Error::NameExists:
            throw std::invalid_argument(name.toStdString() + " is in use in the task");
        case Error::IllegalIdentifier:
            throw std::invalid_argument(name.toStdString() + " is no identifier of the robot language");
        }
    }
    if (value.ufprog)
        return;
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
