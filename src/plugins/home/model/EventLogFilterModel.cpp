/*
 * Filters a flat log by keeping a sorted list of the source row numbers that pass, so a proxy row
 * is simply a position in that list. Setting a source or new filters rebuilds the list inside a
 * model reset. Rows appended to the source are tested alone and added at the end, which keeps
 * views from being reset for every new log entry. Mapping to the source is a lookup by position,
 * and mapping back is a binary search that relies on the ascending order.
 */
#include "plugins/home/model/EventLogFilterModel.h"

#include <algorithm>

namespace plugin::home {

EventLogFilterModel::EventLogFilterModel(QObject* parent) : QAbstractProxyModel(parent) {}

void EventLogFilterModel::setSourceModel(QAbstractItemModel* source)
{
    if (source == sourceModel())
        return;
    beginResetModel();
    // Dropping just the stored connections leaves those made by the base class to the base class.
    for (const auto& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    QAbstractProxyModel::setSourceModel(source);
    // Roles are looked up by name, so the source may number them freely; a name it does not offer
    // leaves the role at -1.
    m_categoryRole = m_levelRole = m_eventRole = m_titleRole = -1;
    if (source) {
        const QHash<int, QByteArray> roles = source->roleNames();
        m_categoryRole = roles.key("category", -1);
        m_levelRole = roles.key("level", -1);
        m_eventRole = roles.key("event", -1);
        m_titleRole = roles.key("title", -1);
        using M = QAbstractItemModel;
        m_connections = {
            connect(source, &M::rowsInserted, this, &EventLogFilterModel::onRowsInserted),
            connect(source, &M::rowsRemoved, this, &EventLogFilterModel::refilter),
            connect(source, &M::rowsMoved, this, &EventLogFilterModel::refilter),
            connect(source, &M::modelReset, this, &EventLogFilterModel::refilter),
            connect(source, &M::layoutChanged, this, &EventLogFilterModel::refilter),
            connect(source, &M::dataChanged, this, &EventLogFilterModel::refilter),
        };
    }
    // Runs after the roles are set, since accepts() reads them, and before the reset ends, so
    // views never see rows of the old source.
    filterAll();
    endResetModel();
    emit countChanged();
}

QModelIndex EventLogFilterModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex EventLogFilterModel::parent(const QModelIndex&) const { return {}; }

int EventLogFilterModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int EventLogFilterModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QModelIndex EventLogFilterModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel() || proxyIndex.row() >= rowCount())
        return {};
    return sourceModel()->index(m_rows[std::size_t(proxyIndex.row())], proxyIndex.column());
}

QModelIndex EventLogFilterModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel())
        return {};
    // The search needs m_rows ascending. With rows {2, 5, 9}, source row 5 maps to proxy row 1,
    // while source row 6 lands on 9, differs from it and gives an invalid index because it is
    // filtered out.
    const auto found = std::lower_bound(m_rows.begin(), m_rows.end(), sourceIndex.row());
    if (found == m_rows.end() || *found != sourceIndex.row())
        return {};
    return createIndex(int(found - m_rows.begin()), sourceIndex.column());
}

int EventLogFilterModel::sourceRow(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[std::size_t(row)] : -1;
}

void EventLogFilterModel::setFilters(const QString& category, const QString& level, const QString& eventCode,
                                     const QString& keyword)
{
    m_category = category;
    m_level = level;
    m_eventCode = eventCode;
    m_keyword = keyword;
    // Text without special characters is a plain search, the common case
    // and much cheaper than running the expression on every title.
    m_pattern = QRegularExpression(keyword);
    // Escaping leaves "error" unchanged, so it is searched as plain text; "a.b" becomes "a\.b" and
    // runs as an expression; "(" does not compile and falls back to plain text.
    m_plainKeyword = QRegularExpression::escape(keyword) == keyword || !m_pattern.isValid();
    if (!m_plainKeyword)
        m_pattern.optimize();
    refilter();
    emit filterChanged();
}

bool EventLogFilterModel::accepts(int sourceRow) const
{
    const QAbstractItemModel* source = sourceModel();
    const QModelIndex row = source->index(sourceRow, 0);
    auto equals = [&](const QString& wanted, int role) {
        // An empty choice returns before the source is asked for data.
        return wanted.isEmpty() || source->data(row, role).toString() == wanted;
    };
    if (!equals(m_category, m_categoryRole) || !equals(m_level, m_levelRole) || !equals(m_eventCode, m_eventRole))
        return false;
    // The title is fetched last, after the cheaper comparisons, and not at all without a keyword.
    if (m_keyword.isEmpty())
        return true;
    const QString title = source->data(row, m_titleRole).toString();
    return m_plainKeyword ? title.contains(m_keyword) : m_pattern.match(title).hasMatch();
}

void EventLogFilterModel::filterAll()
{
    m_rows.clear();
    // The source size is remembered so that onRowsInserted() can tell an append from an insertion
    // further up.
    m_sourceRows = sourceModel() ? sourceModel()->rowCount() : 0;
    for (int row = 0; row < m_sourceRows; ++row)
        if (accepts(row))
            m_rows.push_back(row);
}

void EventLogFilterModel::refilter()
{
    beginResetModel();
    filterAll();
    endResetModel();
    emit countChanged();
}

void EventLogFilterModel::onRowsInserted(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    // An insertion before the end shifts the source rows behind it, which would make the stored
    // numbers wrong, so everything is filtered again.
    if (first != m_sourceRows) {
        refilter();
        return;
    }
    // Updated even when no new row is accepted; otherwise the next append would look like an
    // insertion in the middle. With 10 known rows, inserting 10 to 12 makes it 13.
    m_sourceRows += last - first + 1;
    std::vector<int> added;
    for (int row = first; row <= last; ++row)
        if (accepts(row))
            added.push_back(row);
    if (added.empty())
        return;
    // beginInsertRows() needs the final range before the list changes, hence the separate
    // collection. With 4 rows shown and 2 accepted, the range is 4 to 5.
    const int at = rowCount();
    beginInsertRows({}, at, at + int(added.size()) - 1);
    m_rows.insert(m_rows.end(), added.begin(), added.end());
    endInsertRows();
    emit countChanged();
}

} // namespace plugin::home

#include "moc_EventLogFilterModel.cpp"
