#pragma once

#include <QAbstractProxyModel>
#include <QRegularExpression>
#include <QString>

#include <vector>

namespace plugin::home {

// The rows of the event log that the panel shows: those whose category,
// level and event code equal the chosen ones (an empty choice is "All")
// and whose title matches the keyword as a regular expression. A flat view
// of a flat source, which only appends rows or is reset: appended rows are
// filtered as they come, any other change filters everything again.
class EventLogFilterModel : public QAbstractProxyModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString category READ category NOTIFY filterChanged)
    Q_PROPERTY(QString level READ level NOTIFY filterChanged)
    Q_PROPERTY(QString eventCode READ eventCode NOTIFY filterChanged)
    Q_PROPERTY(QString keyword READ keyword NOTIFY filterChanged)
public:
    explicit EventLogFilterModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

    // Sets all four filters at once and filters the rows again; an empty
    // text does not filter. A keyword that is no valid regular expression
    // is looked for as plain text.
    Q_INVOKABLE void setFilters(const QString& category, const QString& level, const QString& eventCode,
                                const QString& keyword);
    // The source row of a shown row, -1 outside.
    Q_INVOKABLE int sourceRow(int row) const;

    int count() const { return rowCount(); }
    QString category() const { return m_category; }
    QString level() const { return m_level; }
    QString eventCode() const { return m_eventCode; }
    QString keyword() const { return m_keyword; }

signals:
    void countChanged();
    void filterChanged();

private:
    bool accepts(int sourceRow) const;
    void filterAll();
    void refilter();
    void onRowsInserted(const QModelIndex& parent, int first, int last);

    std::vector<int> m_rows; // accepted source rows, ascending
    int m_sourceRows = 0;
    int m_categoryRole = -1;
    int m_levelRole = -1;
    int m_eventRole = -1;
    int m_titleRole = -1;
    QString m_category;
    QString m_level;
    QString m_eventCode;
    QString m_keyword;
    QRegularExpression m_pattern;
    bool m_plainKeyword = true;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace plugin::home
