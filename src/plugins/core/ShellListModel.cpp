/*
 * Serves a flat vector of entries to views and reports each change to them. The vector is altered
 * only between the matching begin and end calls, because views must be able to follow their row
 * numbers; replacing an entry keeps the rows and needs just dataChanged. countChanged follows once
 * the change is complete.
 */
#include "plugins/core/ShellListModel.h"

namespace plugin::core {

int ShellListModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent has none to report.
    return parent.isValid() ? 0 : count();
}

QVariant ShellListModel::data(const QModelIndex& index, int role) const
{
    // at() throws for a row outside the vector, so such an index is answered here with an empty
    // value.
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const Entry& entry = at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return entry.title;
    case IdRole:
        return entry.id;
    case UrlRole:
        return entry.url;
    case IconUrlRole:
        return entry.iconUrl;
    case PropertiesRole:
        return entry.properties;
    default:
        return {};
    }
}

QHash<int, QByteArray> ShellListModel::roleNames() const
{
    return {{IdRole, "id"},
            {TitleRole, "title"},
            {UrlRole, "url"},
            {IconUrlRole, "iconUrl"},
            {PropertiesRole, "properties"}};
}

void ShellListModel::append(Entry entry)
{
    // The range is inclusive: one new row at the old count is both first and last.
    beginInsertRows({}, count(), count());
    m_entries.push_back(std::move(entry));
    endInsertRows();
    emit countChanged();
}

void ShellListModel::insert(int row, Entry entry)
{
    // With three rows, -1 becomes 0 and 9 becomes 3, which appends.
    row = std::clamp(row, 0, count());
    beginInsertRows({}, row, row);
    m_entries.insert(m_entries.begin() + row, std::move(entry));
    endInsertRows();
    emit countChanged();
}

void ShellListModel::replace(int row, Entry entry)
{
    if (row < 0 || row >= count())
        return;
    m_entries[static_cast<size_t>(row)] = std::move(entry);
    // Without a list of roles, views take all of them as changed.
    emit dataChanged(index(row), index(row));
}

bool ShellListModel::removeAt(int row)
{
    if (row < 0 || row >= count())
        return false;
    beginRemoveRows({}, row, row);
    m_entries.erase(m_entries.begin() + row);
    endRemoveRows();
    emit countChanged();
    return true;
}

void ShellListModel::clear()
{
    // An empty model is left alone, so views are not reset for nothing.
    if (m_entries.empty())
        return;
    beginResetModel();
    m_entries.clear();
    endResetModel();
    emit countChanged();
}

int ShellListModel::indexOf(QString Entry::*field, const QString& value) const
{
    // Comparison is exact and case-sensitive, and of duplicates the lowest row wins.
    for (int row = 0; row < count(); ++row)
        if (at(row).*field == value)
            return row;
    return -1;
}

int ShellListModel::indexOfId(const QString& id) const
{
    return indexOf(&Entry::id, id);
}

int ShellListModel::indexOfTitle(const QString& title) const
{
    return indexOf(&Entry::title, title);
}

int ShellListModel::indexOfUrl(const QString& url) const
{
    return indexOf(&Entry::url, url);
}

}  // namespace plugin::core

#include "moc_ShellListModel.cpp"
