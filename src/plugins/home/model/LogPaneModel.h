#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace vtl {
struct Event;
}

namespace plugin::home {

// One row of the event log.
struct EventRecord {
    QString time;
    QString level;
    QString category;
    QString event; // the event code
    QString title;
    QString detail;

    bool operator==(const EventRecord&) const = default;
};

// The event log: every event the broker reports and every user event the
// SDK adds, one row each, with the categories, levels and codes seen so far
// for the panel's filter lists (each starting with "All").
class LogPaneModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY rowCountChanged)
    Q_PROPERTY(QStringList eventSources READ eventSources NOTIFY eventSourcesChanged)
    Q_PROPERTY(QStringList eventTypes READ eventTypes NOTIFY eventTypesChanged)
    Q_PROPERTY(QStringList eventNames READ eventNames NOTIFY eventNamesChanged)
    Q_PROPERTY(bool autoScroll READ autoScroll WRITE setAutoScroll NOTIFY autoScrollChanged)
public:
    enum EventLogRoles {
        TimeRole = Qt::UserRole + 1,
        LevelRole,
        CategoryRole,
        EventRole,
        TitleRole,
        DetailRole,
    };
    Q_ENUM(EventLogRoles)

    // Publishes itself as "logPaneModel" and listens to the broker's
    // reportEvent and reportMotionEvent through queued connections, so any
    // thread may report.
    explicit LogPaneModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QVariant getData(const QModelIndex& index, const QString& roleName) const;
    // Removes every row; each filter list is "All" alone again.
    Q_INVOKABLE void clearLogs();

    int count() const { return rowCount(); }
    QStringList eventSources() const { return m_sources.entries; }
    QStringList eventTypes() const { return m_types.entries; }
    QStringList eventNames() const { return m_names.entries; }
    bool autoScroll() const { return m_autoScroll; }
    void setAutoScroll(bool scroll);

    // Appends the event unless the last row equals it in all six fields.
    void addEvent(vtl::Event event);
    // A user event: code "00000", level "Info", category "Customer".
    void addCustomerEvent(const std::string& title, const std::string& detail);

    // The target name a motion event shows for its instruction: "Unknown
    // Target" for 0 and for an id that names no move instruction (any
    // more: the event arrives queued, after the instruction may be gone).
    static std::string MotionTargetName(unsigned instructionId);
    // The first argument of a motion event: for the motion errors (codes
    // 50xxx) the move and its target, or where a program's move stands.
    static std::string MotionSubject(const std::string& code, unsigned instructionId, const std::string& text);

signals:
    void eventSourcesChanged(QStringList sources);
    void eventTypesChanged(QStringList types);
    void eventNamesChanged(QStringList names);
    void autoScrollChanged(bool scroll);
    void scrollToEnd();
    void rowCountChanged();

private:
    void onReportEvent(std::string id, std::string first, std::string second, std::string third);
    void onReportMotionEvent(std::string id, uint instructionId, std::string text);
    // Each filter list becomes "All" alone.
    void initFilters();

    std::vector<EventRecord> m_records;
    // A filter list in the order seen, with a set that answers "seen?"
    // without walking the list for every event.
    struct FilterList {
        QStringList entries;
        QSet<QString> seen;
        void reset(const QString& all);
        bool add(const QString& value);
    };

    FilterList m_sources;
    FilterList m_types;
    FilterList m_names;
    bool m_autoScroll = true;
};

} // namespace plugin::home
