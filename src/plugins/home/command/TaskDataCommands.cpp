/*
 * Undoable commands that add tool and speed data items to a task or change them. The create
 * commands draw an id once, build or remove the item under it and then announce the change through
 * the broker; the modify commands send either the new or the old name and value through one apply.
 * Commands keep ids and look the objects up on each run, because undoing and redoing a creation
 * builds the item anew under the same id.
 */
#include "plugins/home/command/TaskDataCommands.h"

#include "broker/SignalBroker.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeController.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/Task.h"

#include <stdexcept>

namespace plugin::home {

namespace {

// Existence and type are tested before the typed lookup, and a miss throws before the caller has
// changed anything. Id 7 with kind "task" gives the text "object 7 is no task".
template <typename T>
T* requireItem(unsigned id, const char* kind)
{
    T* item = sdf::SdfManager::ExistsAs<T>(id) ? sdf::SdfManager::Get<T>(id) : nullptr;
    if (!item)
        throw std::logic_error("object " + std::to_string(id) + " is no " + kind);
    return item;
}

vtl::task::Task* requireTask(unsigned taskId)
{
    return requireItem<vtl::task::Task>(taskId, "task");
}

} // namespace

void RenameStationDataRow(unsigned id, const QString& name)
{
    if (auto* model = vtl::gui::StationDataModel::Get())
        model->controller().setItemName(*model, id, name);
}

// --- tool data ---

CreateTooldataCommand::CreateTooldataCommand(unsigned taskId, const QString& name, const vtl::rob::ToolData& data)
    : m_taskId(taskId), m_tooldataId(sdf::SdfManager::GenerateNextId()), m_name(name.toStdString()), m_data(data)
{
}

void CreateTooldataCommand::redo()
{
    // The signal follows the build, so a listener can look the new id up.
    vtl::task::ToolDataItem::Build(requireTask(m_taskId), m_tooldataId, m_data, m_name);
    vtl::broker::SignalBroker::tooldataAdded(m_tooldataId);
}

void CreateTooldataCommand::undo()
{
    vtl::task::DataItem::Remove(m_tooldataId);
    // The item is already removed here, so the signal carries the task id that the command kept.
    vtl::broker::SignalBroker::tooldataRemoved(m_tooldataId, m_taskId);
}

// The old name and data come from the caller and are not compared with the item: undo restores the
// earlier state only if they match it.
ModifyTooldataCommand::ModifyTooldataCommand(unsigned tooldataId, const QString& oldName, const QString& newName,
                                             const vtl::rob::ToolData& oldData, const vtl::rob::ToolData& newData)
    : m_tooldataId(tooldataId), m_oldName(oldName.toStdString()), m_newName(newName.toStdString()),
      m_oldData(oldData), m_newData(newData)
{
}

void ModifyTooldataCommand::redo()
{
    apply(m_newName, m_newData);
}

void ModifyTooldataCommand::undo()
{
    apply(m_oldName, m_oldData);
}

void ModifyTooldataCommand::apply(const std::string& name, const vtl::rob::ToolData& data)
{
    auto* item = requireItem<vtl::task::ToolDataItem>(m_tooldataId, "tool data item");
    item->setName(name);
    item->modifyToolData(data);
    RenameStationDataRow(m_tooldataId, QString::fromStdString(name));
}

// --- speed data ---

CreateSpeeddataCommand::CreateSpeeddataCommand(unsigned taskId, const QString& name, double v_tcp, double v_ori,
                                               double v_leax, double v_reax)
    : m_taskId(taskId), m_speeddataId(sdf::SdfManager::GenerateNextId()), m_name(name.toStdString()),
      m_data(v_tcp, v_ori, v_leax, v_reax)
{
}

void CreateSpeeddataCommand::redo()
{
    vtl::task::SpeedDataItem::Build(requireTask(m_taskId), m_speeddataId, m_data, m_name);
    vtl::broker::SignalBroker::speeddataAdded(m_speeddataId, m_taskId);
}

void CreateSpeeddataCommand::undo()
{
    vtl::task::DataItem::Remove(m_speeddataId);
    vtl::broker::SignalBroker::speeddataRemoved(m_speeddataId, m_taskId);
}

ModifySpeeddataCommand::ModifySpeeddataCommand(unsigned speeddataId, const QString& name,
                                               const vtl::rob::SpeedData& newData)
    : m_speeddataId(speeddataId), m_newName(name.toStdString()), m_newData(newData)
{
    // The old values must be read before the first redo overwrites them; a wrong id throws here,
    // so no command comes to exist.
    const auto* item = requireItem<vtl::task::SpeedDataItem>(speeddataId, "speed data item");
    m_oldName = item->getName();
    m_oldData = item->getValue<vtl::rob::SpeedData>();
}

void ModifySpeeddataCommand::redo()
{
    apply(m_newName, m_newData);
}

void ModifySpeeddataCommand::undo()
{
    apply(m_oldName, m_oldData);
}

void ModifySpeeddataCommand::apply(const std::string& name, const vtl::rob::SpeedData& data)
{
    // The lookup comes first, so a missing item throws with the tree row untouched.
    auto* item = requireItem<vtl::task::SpeedDataItem>(m_speeddataId, "speed data item");
    item->setName(name);
    item->modify(data);
    RenameStationDataRow(m_speeddataId, QString::fromStdString(name));
}

} // namespace plugin::home
