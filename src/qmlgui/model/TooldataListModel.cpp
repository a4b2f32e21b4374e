#include "qmlgui/model/TooldataListModel.h"

#include "broker/SignalBrokerPrivate.h"

#include <algorithm>

namespace vtl::gui {

TooldataListModel::TooldataListModel(QObject* parent) : TaskDataListModel(parent)
{
    using Broker = broker::SignalBrokerPrivate;
    connect(Broker::inst(), &Broker::tooldataRemoved, this, &TooldataListModel::onToolDataRemoved);
    connect(Broker::inst(), &Broker::tooldataAdded, this, &TooldataListModel::onToolDataAdded);
}

void TooldataListModel::setTaskId(unsigned int id)
{
    if (id == taskId)
        return;
    taskId = id;
    emit taskIdChanged();
    resetTo<task::ToolDataItem>("TooldataListModel");
}

void TooldataListModel::onToolDataRemoved(unsigned int tooldataId, unsigned int itemTaskId)
{
    if (itemTaskId != taskId)
        return;
    const int row = indexOf(tooldataId);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    ids.removeAt(row);
    endRemoveRows();
}

void TooldataListModel::onToolDataAdded(unsigned int tooldataId)
{
    // The notice names no task: an item already gone, or of another task, is
    // not listed.
    const auto* item = LookupObject<task::ToolDataItem>(tooldataId);
    if (!item || taskId == 0 || item->getTaskId() != taskId || ids.contains(tooldataId))
        return;
    const auto at = std::find_if(ids.begin(), ids.end(), [tooldataId](unsigned id) { return id > tooldataId; });
    const int row = int(at - ids.begin());
    beginInsertRows(QModelIndex(), row, row);
    ids.insert(row, tooldataId);
    endInsertRows();
}

} // namespace vtl::gui

#include "moc_TooldataListModel.cpp"
