/*
 * Looks up an event code in the events database and assembles the row into a log entry. The single
 * instance opens the database in its constructor and keeps it open until it is destroyed; build
 * queries it on each call, while buildCustomerEvent needs no database. A failed open or query is
 * logged and ends in the fixed "Database Error" entry, so callers get an entry either way.
 */
#include "qmlgui/EventBuilder.h"

#include "qmlgui/VantrelSettings.h"

#include "common/AppLogger.h"
#include "common/DbService.h"

#include <array>
#include <ctime>
#include <exception>
#include <optional>
#include <string>

namespace vtl {

namespace {

// build unpacks the row by position, so the column order must stay summary, detail, category,
// level.
constexpr const char* EventQuery = "SELECT summary, detail, category, level FROM events WHERE id = ?";

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

QString detailHtml(const QString& level, const QString& code, const QString& detail)
{
    // The three-argument arg fills all markers in one pass, so a "%1" inside the detail stays as
    // it is. The detail goes in as HTML; plain text has to be escaped by the caller, as
    // buildCustomerEvent does.
    return QStringLiteral("<p>%1: %2</p><p>%3</p>").arg(level, code, detail);
}

} // namespace

EventBuilder* EventBuilder::inst()
{
    static EventBuilder builder;
    return &builder;
}

std::string EventBuilder::DatabaseForLanguage()
{
    const QString language = gui::ReadSettingWithDefault(QStringLiteral("language"), QStringLiteral("en_US"));
    return language == QLatin1String("en_US") ? "events/events_en.db" : "events/events_zh.db";
}

EventBuilder::EventBuilder() : database(std::make_unique<common::DbService>())
{
    const std::string name = DatabaseForLanguage();
    try {
        database->openFromResource(name);
    } catch (const std::exception& e) {
        // Every entry then falls back to the database error.
        AppLogger::inst().error("events database " + name + " not opened: " + e.what());
    }
}

// Defined here because the header only forward-declares DbService, which unique_ptr needs complete
// to delete.
EventBuilder::~EventBuilder() { database->close(); }

QString EventBuilder::FillSummary(QString summary, const std::string& param1, const std::string& param2,
                                  const std::string& param3)
{
    // One pass: a parameter that itself holds "%2" is not filled again.
    const std::string* params[] = {&param1, &param2, &param3};
    QString filled;
    filled.reserve(summary.size());
    for (qsizetype i = 0; i < summary.size(); ++i) {
        // Past the last character this is a null QChar, outside '1' to '3', so a trailing "%" is
        // copied as it is.
        const QChar digit = i + 1 < summary.size() ? summary[i + 1] : QChar();
        // "%1 at %2" with param1 "R1" and an empty param2 gives "R1 at %2". Only one digit is
        // read, so "%12" becomes param1 followed by "2".
        if (summary[i] == u'%' && digit >= u'1' && digit <= u'3' && !params[digit.unicode() - u'1']->empty()) {
            filled += text(*params[digit.unicode() - u'1']);
            ++i;
        } else {
            filled += summary[i];
        }
    }
    return filled;
}

Event EventBuilder::build(const std::string& code, const std::string& param1, const std::string& param2,
                          const std::string& param3)
{
    const QString timestamp = getTimestamp();
    // Stays empty when the database is closed, the query throws or no row is found; all three
    // cases share one return below.
    std::optional<std::array<std::string, 4>> row;
    try {
        if (database->isOpen())
            row = database->getEvent(EventQuery, code);
    } catch (const std::exception& e) {
        AppLogger::inst().error("events database query failed: " + std::string(e.what()));
    }
    if (!row)
        return {QString(), QStringLiteral("Error"), QStringLiteral("Database Error"), QString(), QStringLiteral("Gui"),
                timestamp};
    const auto& [summary, detail, category, level] = *row;
    return {text(code),
            text(level),
            FillSummary(text(summary), param1, param2, param3),
            detailHtml(text(level), text(code), text(detail)),
            text(category),
            timestamp};
}

Event EventBuilder::buildCustomerEvent(const std::string& summary, const std::string& detail)
{
    const QString code = QStringLiteral("00000");
    const QString level = QStringLiteral("Info");
    // The user's text must show as typed, never as markup.
    return {code, level, text(summary), detailHtml(level, code, text(detail).toHtmlEscaped()),
            QStringLiteral("Customer"), getTimestamp()};
}

QString EventBuilder::getTimestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return QString::fromLatin1(buffer, qsizetype(length));
}

} // namespace vtl

#include "moc_EventBuilder.cpp"
