/*
 * Fills a task's configuration pane from the controller and motion data. The first pane opening
 * that the signal assistant reports reaches onOpenPane, which stores the controller id and lets
 * init rebuild the name, the used group's id and the group list. The list owns its entries, so
 * init and the destructor both free them.
 */
#include "plugins/controller/model/TaskModel.h"

#include "plugins/controller/Guarded.h"
#include "plugins/controller/model/PaneModelUtil.h"

#include "controller/Manager.h"
#include "controller/MotionTask.h"
#include "controller/UlvarTask.h"
#include "motion/Manager.h"
#include "motion/MechanicalUnitGroup.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/IdNameModel.h"

#include <stdexcept>

namespace plugin::controller {

TaskModel::TaskModel(QObject* parent) : QObject(parent)
{
    // The connection ends after its first delivery, so a model takes its arguments from one
    // opening and later ones leave it alone.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &TaskModel::onOpenPane,
                Qt::SingleShotConnection);
}

TaskModel::~TaskModel()
{
    qDeleteAll(groupList);
}

void TaskModel::setName(const QString& value)
{
    Assign(this, name, value, &TaskModel::nameChanged);
}
void TaskModel::setControllerId(uint value)
{
    Assign(this, controllerId, value, &TaskModel::controllerIdChanged);
}
void TaskModel::setUseMechanicalUnitGroup(int value)
{
    Assign(this, useMechanicalUnitGroup, value, &TaskModel::useMechanicalUnitGroupChanged);
}

QQmlListProperty<vtl::gui::IdNameModel> TaskModel::mechanicalUnitGroupList()
{
    return QQmlListProperty<vtl::gui::IdNameModel>(this, &groupList);
}

void TaskModel::onOpenPane(QVariantList args)
{
    Guarded("opening the task configuration pane", [&] {
        if (args.size() < 2)
            throw std::invalid_argument("the task configuration pane needs a controller id and a task id");
        controllerId = args[0].toUInt();
        // Handlers connected directly to this signal run before init, while the name and group
        // list are still the former ones.
        emit controllerIdChanged();
        init(controllerId, args[1].toUInt());
        if (auto* assistant = vtl::gui::SignalAssistant::Get())
            emit assistant->setActionDialogTitle(tr("Task Configuration"));
    });
}

void TaskModel::init(uint ctlId, uint taskId)
{
    // qDeleteAll frees the entries but leaves their pointers in the list, so clear must follow
    // before anything reads it.
    qDeleteAll(groupList);
    groupList.clear();
    name = QString::fromStdString(vtl::controller::GetUlvarTask(taskId)->getName());
    const auto* motionTask = vtl::controller::GetMotionTask(taskId);
    const vtl::motion::MechanicalUnitGroup* used = motionTask ? motionTask->getMechanicalUnitGroup() : nullptr;
    useMechanicalUnitGroup = used ? static_cast<int>(used->getId()) : 0;
    // Just the used group is listed: with groups 1, 3 and 5 and the task on 3, the list holds 3
    // alone.
    for (const auto& [id, group] : vtl::motion::GetMechanicalUnitGroups(ctlId))
        if (static_cast<int>(id) == useMechanicalUnitGroup)
            groupList.append(new vtl::gui::IdNameModel(id, group->getName()));
    emit nameChanged();
    emit mechanicalUnitGroupListChanged();
}

} // namespace plugin::controller

#include "moc_TaskModel.cpp"
