/*
 * Serves a list of strings as a single table row, one column per string, and swaps the whole list
 * inside a model reset.
 */
#include "qmlgui/qmlmodule/TTableTitleModel.h"

namespace vtl::gui {

void TTableTitleModel::setStringList(const QStringList& list)
{
    beginResetModel();
    m_stringList = list;
    endResetModel();
    emit stringListChanged();
}

int TTableTitleModel::rowCount(const QModelIndex& parent) const
{
    // An empty list gives no row either: three titles make a table of 1 by 3, none one of 0 by 0.
    return parent.isValid() || m_stringList.isEmpty() ? 0 : 1;
}

int TTableTitleModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_stringList.size());
}

QVariant TTableTitleModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.row() != 0 || index.column() < 0
        || index.column() >= m_stringList.size())
        return {};
    return m_stringList.at(index.column());
}

} // namespace vtl::gui

#include "moc_TTableTitleModel.cpp"
