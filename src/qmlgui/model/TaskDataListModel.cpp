/*
 * Answers the row count, cell data and role names for QML from a stored list of ids, looking an
 * item up only when its name is asked for.
 */
#include "qmlgui/model/TaskDataListModel.h"

namespace vtl::gui {

int TaskDataListModel::rowCount(const QModelIndex&) const
{
    return int(ids.size());
}

QVariant TaskDataListModel::data(const QModelIndex& index, int role) const
{
    // While taskId is 0 a cell is empty, even if ids still holds rows.
    if (!index.isValid() || taskId == 0 || index.row() >= ids.size())
        return {};
    const unsigned id = ids.at(index.row());
    switch (role) {
    case Qt::DisplayRole: {
        const task::DataItem* item = LookupObject<task::DataItem>(id);
        return item ? QVariant(displayName(item->getName())) : QVariant();
    }
    case IdRole:
        return id;
    default:
        return {};
    }
}

QHash<int, QByteArray> TaskDataListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IdRole, "id");
    return names;
}

} // namespace vtl::gui
