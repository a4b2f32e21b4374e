#include "plugins/taskdata/command/DataItemCommands.h"

#include "broker/SignalBroker.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/Task.h"

#include <stdexcept>
#include <string>

namespace plugin::taskdata {

DeleteDataItemCommand::DeleteDataItemCommand(Kind kind, uint id) : m_kind(kind), m_id(id)
{
    const bool tool = kind == Kind::Tooldata;
    const auto kindType = tool ? sdf::ObjectType::ToolDataItem : sdf::ObjectType::SpeedDataItem;
    if (!sdf::SdfManager::IsA(id, kindType))
        throw std::runtime_error(std::to_string(id) + (tool ? " names no tool data" : " names no speed data"));
    const auto* item = sdf::SdfManager::Get<vtl::task::DataItem>(id);
    m_taskId = item->getTask()->getId();
    m_element = item->getElement();
}

DeleteDataItemCommand::~DeleteDataItemCommand() = default;

void DeleteDataItemCommand::redo()
{
    vtl::task::DataItem::Remove(m_id);
    if (m_kind == Kind::Tooldata)
        vtl::broker::SignalBroker::tooldataRemoved(m_id, m_taskId);
    else
        vtl::broker::SignalBroker::speeddataRemoved(m_id, m_taskId);
}

void DeleteDataItemCommand::undo()
{
    auto* task = sdf::SdfManager::Get<vtl::task::Task>(m_taskId);
    if (!task)
        throw std::runtime_error(std::to_string(m_taskId) + " names no task");
    vtl::task::DataItem::Create(m_element, task);
    if (m_kind == Kind::Tooldata)
        vtl::broker::SignalBroker::tooldataAdded(m_id);
    else
        vtl::broker::SignalBroker::speeddataAdded(m_id, m_taskId);
}

}  // namespace plugin::taskdata
