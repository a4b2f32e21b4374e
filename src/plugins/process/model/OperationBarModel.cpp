#include "plugins/process/model/OperationBarModel.h"

namespace plugin::process {

OperationBarModel::OperationBarModel(QObject* parent) : QAbstractListModel(parent) {}

void OperationBarModel::addPane(const QString& name, const QString& url, int type)
{
    const int row = int(panes.size());
    beginInsertRows(QModelIndex(), row, row);
    panes.push_back(Pane{name, url, type});
    endInsertRows();
}

int OperationBarModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(panes.size());
}

QVariant OperationBarModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= panes.size())
        return {};
    const Pane& pane = panes[index.row()];
    switch (role) {
    case NameRole:
        return pane.name;
    case UrlRole:
        return pane.url;
    case TypeRole:
        return pane.type;
    default:
        return {};
    }
}

QHash<int, QByteArray> OperationBarModel::roleNames() const
{
    return {{NameRole, "name"}, {UrlRole, "url"}, {TypeRole, "type"}};
}

}  // namespace plugin::process

#include "moc_OperationBarModel.cpp"
