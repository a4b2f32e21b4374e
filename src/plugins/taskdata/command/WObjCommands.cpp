/*
 * Builds, removes and edits work objects as undoable steps. Add and delete mirror each other: redo
 * of one and undo of the other both go through BuildWObj, and the opposite pair through
 * RemoveWObj. Modify runs one apply with either the new or the old state. The commands keep ids
 * and copied values rather than item pointers, because each rebuild makes a new item under the old
 * id. The scene and the GUI models may be absent, in which case their updates are skipped.
 */
#include "plugins/taskdata/command/WObjCommands.h"

#include "plugins/taskdata/Lookup.h"

#include "broker/SignalBroker.h"
#include "controller/ControllerInterface.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfManager.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"
#include "visual/Scene.h"

#include <stdexcept>
#include <string>

namespace plugin::taskdata {

namespace {

vtl::task::WObjDataItem* requireWObj(uint id)
{
    return Require<vtl::task::WObjDataItem>(id, "work object");
}

}  // namespace

// A user frame that is not programmed (ufprog false) follows its unit, so anchorId and robhold are
// ignored there. Otherwise a nonzero anchor wins over robhold: anchor 12 with robhold set gives
// 12, anchor 0 with robhold set gives the wrist.
uint WObjVisualParent(uint taskId, const vtl::rob::WObjData& value, uint anchorId)
{
    auto* task = Require<vtl::task::Task>(taskId, "task");
    if (!value.ufprog) {
        vtl::ControllerInterface* controller = task->getController();
        if (!controller)
            throw std::runtime_error("the task " + std::to_string(taskId) + " has no controller");
        return controller->getMountingFrameId(taskId, value.ufmec);
    }
    if (anchorId != 0)
        return anchorId;
    return value.robhold ? task->getWristId() : task->getControllerId();
}

void BuildWObj(uint taskId, uint wobjId, const vtl::rob::WObjData& value, const std::string& name, uint anchorId)
{
    auto* task = Require<vtl::task::Task>(taskId, "task");
    vtl::task::WObjDataItem* item = vtl::task::WObjDataItem::Build(task, wobjId, value, name, anchorId);
    if (auto* scene = vtl::visual::Scene::Get())
        scene->addWObj(item);
    if (!item->isType(sdf::ObjectType::WObjDataItem))
        throw std::logic_error("the object " + std::to_string(wobjId) + " is no work object");
    if (auto* model = vtl::gui::StationDataModel::Get())
        model->addWObj(item);
    // Sent last, so listeners find the item already in the scene and the station model.
    vtl::broker::SignalBroker::wobjAdded(wobjId, taskId);
}

void RemoveWObj(uint wobjId)
{
    // Read before the removal, since the signal needs the task id once the item is gone.
    const uint taskId = requireWObj(wobjId)->getTaskId();
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removeVisual(wobjId);
    vtl::task::DataItem::Remove(wobjId);
    vtl::broker::SignalBroker::wobjRemoved(wobjId, taskId);
}

// Nothing is built here; QUndoStack calls redo when the command is pushed. The id can already be
// read through wobjId() before that.
AddWObjCommand::AddWObjCommand(uint taskId, QString name, vtl::rob::WObjData value, uint anchorId)
    : m_taskId(taskId),
      m_wobjId(sdf::SdfManager::GenerateNextId()),
      m_anchorId(anchorId),
      m_name(name.toStdString()),
      m_value(std::move(value))
{
}

AddWObjCommand::~AddWObjCommand() = default;

void AddWObjCommand::redo()
{
    BuildWObj(m_taskId, m_wobjId, m_value, m_name, m_anchorId);
}

void AddWObjCommand::undo()
{
    RemoveWObj(m_wobjId);
}

// The work object must exist now: this snapshot is all that undo has to rebuild from.
DeleteWObjCommand::DeleteWObjCommand(uint wobjId) : m_wobjId(wobjId)
{
    const vtl::task::WObjDataItem* item = requireWObj(wobjId);
    m_value = item->getWobjDataAsIs();
    m_taskId = item->getTaskId();
    m_name = item->getName();
    m_anchorId = item->getParentPartId();
}

DeleteWObjCommand::~DeleteWObjCommand() = default;

void DeleteWObjCommand::redo()
{
    RemoveWObj(m_wobjId);
}

void DeleteWObjCommand::undo()
{
    BuildWObj(m_taskId, m_wobjId, m_value, m_name, m_anchorId);
}

// The old state is read before the first redo overwrites it.
ModifyWObjCommand::ModifyWObjCommand(uint id, QString name, vtl::rob::WObjData value, uint anchorId)
    : m_wobjId(id), m_new{name.toStdString(), std::move(value), anchorId}
{
    const vtl::task::WObjDataItem* item = requireWObj(id);
    m_old = {item->getName(), item->getWobjDataAsIs(), item->getParentPartId()};
}

ModifyWObjCommand::~ModifyWObjCommand() = default;

void ModifyWObjCommand::redo()
{
    apply(m_new);
}

void ModifyWObjCommand::undo()
{
    apply(m_old);
}

void ModifyWObjCommand::apply(const State& state)
{
    vtl::task::WObjDataItem* item = requireWObj(m_wobjId);
    // The parent is found first: a unit that does not exist leaves the item
    // as it was.
    const uint parent = WObjVisualParent(item->getTaskId(), state.value, state.anchorId);
    item->setName(state.name);
    // The anchor is stored as given, 0 included, while the visual parent takes the resolved id.
    item->setParentPartId(state.anchorId);
    item->setVisualParent(parent);
    if (auto* selection = vtl::gui::TreeSelectionModel::Get())
        selection->updateCurrentDisplay(m_wobjId, QString::fromStdString(state.name));
    item->updateData(state.value);
}

}  // namespace plugin::taskdata
