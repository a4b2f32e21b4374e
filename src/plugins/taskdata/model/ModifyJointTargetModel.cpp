/*
 * Fills two axis editors from the joint target of one move and turns the edited lists into one
 * undoable command. Opening the pane passes a task id and an instruction id to initData, which
 * stores them with the target's name and id. modifyJointTarget relies on that stored state, so it
 * does nothing until initData has succeeded.
 */
#include "plugins/taskdata/model/ModifyJointTargetModel.h"

#include "plugins/taskdata/command/TargetCommands.h"
#include "plugins/taskdata/model/RobExtJointEditorModel.h"

#include "common/AppLogger.h"
#include "esys/CommandManager.h"
#include "qmlgui/SignalAssistant.h"
#include "rob/JointTargetA.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Task.h"

#include <cassert>

namespace plugin::taskdata {

ModifyJointTargetModel::ModifyJointTargetModel(QObject* parent)
    : QObject(parent), m_extEditor(new RobExtJointEditorModel(this)), m_robEditor(new RobExtJointEditorModel(this))
{
    // Single shot: after the first paneOpened the model no longer listens, and later panes leave
    // it alone.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &ModifyJointTargetModel::onOpenPane,
                Qt::SingleShotConnection);
}

ModifyJointTargetModel::~ModifyJointTargetModel() = default;

void ModifyJointTargetModel::onOpenPane(QVariantList args)
{
    assert(args.size() == 2);
    // Still guards the two index accesses in release builds, where the assert is gone.
    if (args.size() != 2)
        return;
    const uint instId = args[1].toUInt();
    initData(args[0].toUInt(), instId);
    auto* assistant = vtl::gui::SignalAssistant::Get();
    if (assistant && sdf::SdfManager::ExistsAs<vtl::task::MoveInst>(instId))
        emit assistant->setActionDialogTitle(
            tr("Modify JointTarget - ") +
            QString::fromStdString(sdf::SdfManager::Get<vtl::task::MoveInst>(instId)->getDisplayString()));
}

void ModifyJointTargetModel::initData(uint taskId, uint instId)
{
    // Everything is checked before the first member changes, so a failed call leaves the previous
    // data whole.
    if (!sdf::SdfManager::ExistsAs<vtl::task::MoveInst>(instId) || !sdf::SdfManager::ExistsAs<vtl::task::Task>(taskId))
        return;
    vtl::task::DataItem* item = sdf::SdfManager::Get<vtl::task::MoveInst>(instId)->getTargetItem();
    if (!item)
        return;
    m_targetName = QString::fromStdString(item->getName());
    setTask(taskId);
    m_instId = instId;
    m_targetId = item->getId();
    m_taskId = taskId;
    // Both editors get the same target; the flag selects the external axes with true and the robot
    // axes with false.
    m_extEditor->setupAxes(m_taskId, m_targetId, true);
    m_robEditor->setupAxes(m_taskId, m_targetId, false);
    // setTask has already sent this signal, but before the target and task ids were set; listeners
    // that read them now find matching values.
    emit manipIdChanged();
    emit jointTargetNameChanged();
    emit targetIdChanged();
    emit taskIdChanged();
}

void ModifyJointTargetModel::setTask(uint taskId)
{
    if (!sdf::SdfManager::ExistsAs<vtl::task::Task>(taskId))
        return;
    m_manipId = sdf::SdfManager::Get<vtl::task::Task>(taskId)->getManipulatorId();
    emit manipIdChanged();
}

void ModifyJointTargetModel::modifyJointTarget(QList<double> robJoint, QList<double> extJoint)
{
    if (m_instId == 0)
        return;
    vtl::rob::JointTargetA value;
    // Joint k takes list entry k - 1. Two external values set joints 1 and 2 and leave 3 to 6 at
    // their defaults; entries after the sixth are ignored.
    for (unsigned k = 1; k <= 6; ++k) {
        if (int(k) <= robJoint.size())
            value.robJointA.setJointValue(k, robJoint[int(k) - 1]);
        if (int(k) <= extJoint.size())
            value.extJoint.setJointValue(k, extJoint[int(k) - 1]);
    }
    try {
        // The command is addressed by the instruction, not the target, and carries the name as
        // last edited through the property.
        vtl::CommandManager::inst()->pushInternal(new ModifyJointTargetCommand(m_instId, m_targetName, value));
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("Modifying the joint target failed: ") + error.what());
    }
}

}  // namespace plugin::taskdata

#include "moc_ModifyJointTargetModel.cpp"
