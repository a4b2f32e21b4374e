/*
 * Checks DbService against a real SQLite database that is read out of a zip archive. The fixture
 * builds the database, packs it and points KORVELLE_RESOURCES at the archive, after which each
 * test opens the entry by its path inside the zip. Lookups bind one key and return the first row
 * as a fixed-size array of strings, while the library listing goes row by row through a C
 * callback. Misuse by the caller is expected as logic_error, and failures of the data or the SQL
 * as runtime_error.
 */
#include "common/DbService.h"
#include "common/ZipManager.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace fs = std::filesystem;
using namespace vtl::common;
using namespace vtl::common::test;

namespace {

// The ASSERT needs a function that returns void, and a failure ends this helper but not its
// caller.
void execute(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
}

// A resource archive with events/events_en.db, a small database of events,
// models and a library listing, plus an entry that is not a database.
class DbServiceTest : public ::testing::Test {
protected:
    TempDir dir;
    // Filled in SetUp once the archive exists. It is declared after dir and so destroyed before
    // it, which ends the setting before the folder goes.
    std::optional<ScopedEnv> resources;

    void SetUp() override
    {
        fs::path content = dir / "resources";
        fs::create_directories(content / "events");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((content / "events" / "events_en.db").c_str(), &db), SQLITE_OK);
        // The data covers the edge cases: E1 has a NULL help, the doubled quote in SQL stores the
        // key O'Brien, the model has a REAL column, and the second library row has a NULL file.
        execute(db, "CREATE TABLE events(key TEXT, title TEXT, text TEXT, kind TEXT, help TEXT);"
                    "INSERT INTO events VALUES('E1', 'Start', 'Program started', 'info', NULL);"
                    "INSERT INTO events VALUES('O''Brien', 'Quote', 'a key with a quote', 'warn', 'h');"
                    "CREATE TABLE models(key TEXT, a TEXT, b TEXT, c TEXT, d TEXT, e TEXT, f REAL);"
                    "INSERT INTO models VALUES('R6', 'arm', '6', 'axes', 'x', 'y', 1.5);"
                    "CREATE TABLE library(name TEXT, file TEXT);"
                    "INSERT INTO library VALUES('first', 'a.vtlib');"
                    "INSERT INTO library VALUES('second', NULL);"
                    "INSERT INTO library VALUES('third', 'c.vtlib');");
        // Closed before packing, so that the archive is made from a database no connection still
        // holds open.
        sqlite3_close(db);
        writeFile(content / "text" / "notes.db", "these bytes are not a database at all, not even close");
        ZipManager::Pack(content, dir / "resource.zip");
        resources.emplace("KORVELLE_RESOURCES", (dir / "resource.zip").string());
    }

    // Four columns and one placeholder are the shape getEvent requires.
    static constexpr const char* eventQuery = "SELECT title, text, kind, help FROM events WHERE key = ?";
};

struct Rows {
    std::vector<std::vector<std::string>> values;
    std::vector<std::string> names;
    // Zero means that collect never asks to stop.
    std::size_t stopAfter = 0;
};

// Has the callback signature of sqlite3_exec, where a non-zero result aborts the query. The
// context must point to a Rows.
int collect(void* context, int columns, char** values, char** names)
{
    auto* rows = static_cast<Rows*>(context);
    std::vector<std::string> row;
    // The names arrive again with each row, so they are cleared first; otherwise three rows of two
    // columns would leave six names.
    rows->names.clear();
    for (int i = 0; i < columns; ++i) {
        // SQLite passes a NULL column as a null pointer, from which a std::string must not be
        // built.
        row.emplace_back(values[i] ? values[i] : "<null>");
        rows->names.emplace_back(names[i]);
    }
    // The row is stored before the stop check, so a stopAfter of 1 still keeps one row.
    rows->values.push_back(row);
    return rows->stopAfter && rows->values.size() >= rows->stopAfter ? 1 : 0;
}

} // namespace

TEST_F(DbServiceTest, ReadsFirstRowOfAQueryWithTheKeyBound)
{
    DbService service;
    service.openFromResource("events/events_en.db");
    ASSERT_TRUE(service.isOpen());

    auto event = service.getEvent(eventQuery, "E1");
    ASSERT_TRUE(event);
    // The NULL help column comes back as an empty string.
    EXPECT_EQ(*event, (std::array<std::string, 4>{"Start", "Program started", "info", ""}));
    // An unknown key gives an empty optional and is not an error.
    EXPECT_FALSE(service.getEvent(eventQuery, "E2"));

    // A key is data, never SQL: a quote finds its own row, an injection nothing.
    auto quoted = service.getEvent(eventQuery, "O'Brien");
    ASSERT_TRUE(quoted);
    EXPECT_EQ((*quoted)[0], "Quote");
    EXPECT_FALSE(service.getEvent(eventQuery, "x' OR '1'='1"));
    EXPECT_FALSE(service.getEvent(eventQuery, "E1'; DROP TABLE events; --"));
    // The row is still found, so the DROP TABLE text in the previous key was never run.
    EXPECT_TRUE(service.getEvent(eventQuery, "E1"));

    auto model = service.getModel("SELECT a, b, c, d, e, f FROM models WHERE key = ?", "R6");
    ASSERT_TRUE(model);
    EXPECT_EQ(*model, (std::array<std::string, 6>{"arm", "6", "axes", "x", "y", "1.5"}));
}

TEST_F(DbServiceTest, BadQueriesAndMissingDatabasesAreErrors)
{
    DbService service;
    EXPECT_THROW(service.getEvent(eventQuery, "E1"), std::logic_error);
    // Unlike getEvent, the listing reports a closed database by returning false. The null context
    // does no harm because collect is not called without rows.
    EXPECT_FALSE(service.readLibrary(collect, nullptr));

    EXPECT_THROW(service.openFromResource("events/missing.db"), std::runtime_error);
    EXPECT_THROW(service.openFromResource("text/notes.db"), std::runtime_error);
    // A failed open must leave the service closed, even when the entry exists but holds other
    // bytes.
    EXPECT_FALSE(service.isOpen());

    service.openFromResource("events/events_en.db");
    // Exactly one placeholder is accepted, so both none and two are refused.
    EXPECT_THROW(service.getEvent("SELECT title, text, kind, help FROM events", "E1"), std::logic_error);
    EXPECT_THROW(service.getEvent("SELECT title, text, kind, help FROM events WHERE key = ? OR key = ?", "E1"),
                 std::logic_error);
    EXPECT_THROW(service.getModel(eventQuery, "E1"), std::logic_error); // 4 columns, 6 wanted
    // The shape is not at fault here: the table does not exist, so SQLite itself rejects the
    // statement.
    EXPECT_THROW(service.getEvent("SELECT nothing FROM nowhere WHERE key = ?", "E1"), std::runtime_error);
    // Read-only: a statement that writes fails.
    EXPECT_THROW(service.getEvent("UPDATE events SET title = ? RETURNING title, text, kind, help", "x"),
                 std::runtime_error);

    service.close();
    EXPECT_FALSE(service.isOpen());
    EXPECT_THROW(service.getEvent(eventQuery, "E1"), std::logic_error);
}

TEST_F(DbServiceTest, ReadLibraryPassesEveryRowToTheCallback)
{
    DbService service;
    service.openFromResource("events/events_en.db");
    Rows rows;
    EXPECT_TRUE(service.readLibrary(collect, &rows));
    EXPECT_EQ(rows.names, (std::vector<std::string>{"name", "file"}));
    EXPECT_EQ(rows.values, (std::vector<std::vector<std::string>>{
                               {"first", "a.vtlib"}, {"second", "<null>"}, {"third", "c.vtlib"}}));

    Rows stopped;
    stopped.stopAfter = 1;
    // Stopping early from the callback turns the result into false, although the row already
    // delivered stays in stopped.
    EXPECT_FALSE(service.readLibrary(collect, &stopped));
    EXPECT_EQ(stopped.values.size(), 1u);
}
