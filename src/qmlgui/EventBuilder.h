#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <string>

namespace vtl {

namespace common {
class DbService;
}

// One entry of the event log. `detail` is HTML; every other text is shown
// as plain text.
struct Event {
    QString code;
    QString level;
    QString summary;
    QString detail;
    QString category;
    QString timestamp; // local time, "%Y-%m-%d %H:%M:%S"
};

// Turns an event code and its arguments into an event-log entry, with the
// texts of the events database of the user's language ("language" setting,
// chosen once per process).
class EventBuilder : public QObject
{
    Q_OBJECT
public:
    static EventBuilder* inst();

    // The entry for `code` with param1..3 filled into "%1".."%3". A code the
    // database does not know gives code "", level "Error", summary
    // "Database Error" and category "Gui".
    Event build(const std::string& code, const std::string& param1, const std::string& param2,
                const std::string& param3);
    // An entry for a message the user wrote: code "00000", level "Info",
    // category "Customer". The detail is escaped into the HTML.
    Event buildCustomerEvent(const std::string& summary, const std::string& detail);

    // Every "%1".."%3" replaced by its parameter; an empty parameter leaves
    // its placeholder.
    static QString FillSummary(QString summary, const std::string& param1, const std::string& param2,
                               const std::string& param3);
    // The resource entry of the database for the "language" setting, which
    // is set to "en_US" when missing: English for exactly "en_US", else
    // Chinese.
    static std::string DatabaseForLanguage();

private:
    EventBuilder();
    ~EventBuilder() override;
    static QString getTimestamp();

    std::unique_ptr<common::DbService> database;
};

} // namespace vtl
