/*
 * Turns broker reports and user events into rows of a list model and keeps the filter lists beside
 * them. The reports arrive through the event loop, are built into events and go through addEvent,
 * which drops an immediate repeat, inserts the row and then extends the filter lists. The rows and
 * the lists are reset together by clearLogs, so the filters describe the rows present.
 */
#include "plugins/home/model/LogPaneModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "qmlgui/EventBuilder.h"
#include "sdformat/SdfManager.h"
#include "task/MoveInst.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>

#include <exception>
#include <utility>

namespace plugin::home {

namespace {

// The initializer follows the member order of EventRecord, so that order must not change alone:
// the code lands in event and the summary in title.
EventRecord toRecord(vtl::Event&& event)
{
    return {std::move(event.timestamp), std::move(event.level),   std::move(event.category),
            std::move(event.code),      std::move(event.summary), std::move(event.detail)};
}

// A broker listener never lets an exception reach the event loop.
template <typename Function>
void guarded(const char* what, Function&& function)
{
    try {
        function();
    } catch (const std::exception& failure) {
        vtl::AppLogger::inst().error(std::string(what) + failure.what());
    }
}

} // namespace

LogPaneModel::LogPaneModel(QObject* parent) : QAbstractListModel(parent)
{
    // Registered ahead of the queued connections below, which have to store copies of the
    // std::string arguments until delivery.
    qRegisterMetaType<std::string>("std::string");
    // The engine is found through an application property. Without an application or an engine the
    // model is not published to QML but still collects events.
    if (QCoreApplication* app = QCoreApplication::instance())
        if (auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(app->property("qmlengine"))))
            engine->rootContext()->setContextProperty(QStringLiteral("logPaneModel"), this);
    initFilters();
    using Broker = vtl::broker::SignalBrokerPrivate;
    // Queued, so the row insertion runs in this object's thread and the reporter does not wait for
    // it.
    connect(Broker::inst(), &Broker::reportEvent, this, &LogPaneModel::onReportEvent, Qt::QueuedConnection);
    connect(Broker::inst(), &Broker::reportMotionEvent, this, &LogPaneModel::onReportMotionEvent,
            Qt::QueuedConnection);
}

void LogPaneModel::initFilters()
{
    // The translated text also goes into the seen sets, so a category that reads the same is not
    // listed twice.
    const QString all = QObject::tr("All");
    m_sources.reset(all);
    m_types.reset(all);
    m_names.reset(all);
}

void LogPaneModel::FilterList::reset(const QString& all)
{
    entries = QStringList{all};
    seen = QSet<QString>{all};
}

// True means the value is new, which is the caller's cue to emit the change signal.
bool LogPaneModel::FilterList::add(const QString& value)
{
    if (seen.contains(value))
        return false;
    seen.insert(value);
    entries.append(value);
    return true;
}

int LogPaneModel::rowCount(const QModelIndex&) const { return int(m_records.size()); }

QVariant LogPaneModel::data(const QModelIndex& index, int role) const
{
    // A view may ask with an index from before a clear; it gets an empty value.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const EventRecord& row = m_records[std::size_t(index.row())];
    switch (role) {
    case TimeRole: return row.time;
    case LevelRole: return row.level;
    case CategoryRole: return row.category;
    case EventRole: return row.event;
    case TitleRole: return row.title;
    case DetailRole: return row.detail;
    default: return {};
    }
}

QHash<int, QByteArray> LogPaneModel::roleNames() const
{
    return {{TimeRole, "time"},   {LevelRole, "level"}, {CategoryRole, "category"},
            {EventRole, "event"}, {TitleRole, "title"}, {DetailRole, "detail"}};
}

QVariant LogPaneModel::getData(const QModelIndex& index, const QString& roleName) const
{
    // These names repeat those of roleNames(); a new role has to be added here, there and in
    // data().
    static const QHash<QString, int> roles{{QStringLiteral("time"), TimeRole},   {QStringLiteral("level"), LevelRole},
                                           {QStringLiteral("category"), CategoryRole}, {QStringLiteral("event"), EventRole},
                                           {QStringLiteral("title"), TitleRole}, {QStringLiteral("detail"), DetailRole}};
    const auto role = roles.constFind(roleName);
    return role == roles.constEnd() ? QVariant() : data(index, *role);
}

void LogPaneModel::clearLogs()
{
    // The rows vanish between the begin and end calls, as a view's own state depends on that
    // bracket; the other signals follow once the model is consistent again.
    beginResetModel();
    m_records.clear();
    initFilters();
    endResetModel();
    // The panel's list boxes are bound to the lists: stale entries would
    // offer filters that match nothing.
    emit eventSourcesChanged(m_sources.entries);
    emit eventTypesChanged(m_types.entries);
    emit eventNamesChanged(m_names.entries);
    emit rowCountChanged();
}

void LogPaneModel::setAutoScroll(bool scroll)
{
    m_autoScroll = scroll;
    emit autoScrollChanged(scroll);
}

void LogPaneModel::addEvent(vtl::Event event)
{
    EventRecord record = toRecord(std::move(event));
    // Compared with the last row alone: A, A, B, A leaves the rows A, B, A. The time is one of the
    // compared fields, so the same event at another time is kept.
    if (!m_records.empty() && m_records.back() == record)
        return;
    // Taken before the append: with 3 rows present the new one is row 3.
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_records.push_back(std::move(record));
    endInsertRows();
    emit rowCountChanged();
    // The local record has been moved from, so the values are read from the stored row.
    const EventRecord& added = m_records.back();
    if (m_sources.add(added.category))
        emit eventSourcesChanged(m_sources.entries);
    if (m_types.add(added.level))
        emit eventTypesChanged(m_types.entries);
    if (m_names.add(added.event))
        emit eventNamesChanged(m_names.entries);
    // Comes last, when the new row already exists for the view to scroll to.
    if (m_autoScroll)
        emit scrollToEnd();
}

void LogPaneModel::addCustomerEvent(const std::string& title, const std::string& detail)
{
    addEvent(vtl::EventBuilder::inst()->buildCustomerEvent(title, detail));
}

std::string LogPaneModel::MotionTargetName(unsigned instructionId)
{
    static const std::string unknown = "Unknown Target";
    // The check answers the ordinary misses without an exception; the catch below is for what
    // changes after it.
    if (instructionId == 0 || !sdf::SdfManager::ExistsAs<vtl::task::MoveInst>(instructionId))
        return unknown;
    try {
        return sdf::SdfManager::Get<vtl::task::MoveInst>(instructionId)->getTargetName();
    } catch (const std::exception&) {
        // Removed between the check and the lookup, or its target is gone.
        return unknown;
    }
}

void LogPaneModel::onReportEvent(std::string id, std::string first, std::string second, std::string third)
{
    // Building the event is covered as well as adding it: when either throws a standard exception,
    // the error goes to the application log.
    guarded("An event could not be logged: ", [&] {
        addEvent(vtl::EventBuilder::inst()->build(id, first, second, third));
    });
}

void LogPaneModel::onReportMotionEvent(std::string id, uint instructionId, std::string text)
{
    guarded("A motion event could not be logged: ", [&] {
        // The text is also the second argument, so for a hand-written move with a 50xxx code it
        // appears as both first and second.
        addEvent(vtl::EventBuilder::inst()->build(id, MotionSubject(id, instructionId, text), text, {}));
    });
}

std::string LogPaneModel::MotionSubject(const std::string& code, unsigned instructionId, const std::string& text)
{
    // A move of a program written by hand has no instruction; its place in
    // the program says more than "Unknown Target".
    if (instructionId == 0 && !text.empty() && code.rfind("50", 0) == 0)
        return text;
    return MotionTargetName(instructionId);
}

} // namespace plugin::home

#include "moc_LogPaneModel.cpp"
