#pragma once

#include <array>
#include <optional>
#include <string>

struct sqlite3;

namespace vtl::common {

// The row callback of readLibrary, as sqlite3_exec calls it: context, column
// count, column texts (null for NULL), column names. Non-zero stops the read.
using DbRowCallback = int (*)(void* context, int columns, char** values, char** names);

// Read access to one SQLite database stored in the resource archive. The
// database is loaded into memory (read-only), so no temporary file is made.
// Not for concurrent use from several threads.
class DbService {
public:
    DbService();
    ~DbService();
    DbService(const DbService&) = delete;
    DbService& operator=(const DbService&) = delete;

    // Opens the database stored under `name` in the resource archive
    // ("events/events_en.db"), closing any open one first. Throws
    // std::runtime_error when the entry is missing or is not a database.
    void openFromResource(const std::string& name);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // The first row of `sql`, a query with exactly one "?" parameter to which
    // `key` is bound (never pasted into the text), as 4 (getEvent) or 6
    // (getModel) texts; NULL columns read as empty texts. Nothing when no row
    // matches. Throws std::logic_error when no database is open, the query
    // does not have one parameter or returns too few columns, and
    // std::runtime_error when SQLite rejects it.
    std::optional<std::array<std::string, 4>> getEvent(const std::string& sql, const std::string& key);
    std::optional<std::array<std::string, 6>> getModel(const std::string& sql, const std::string& key);

    // Passes every row of the table "library" (in rowid order) to the
    // callback. False when no database is open, the table is missing, or the
    // callback stopped the read.
    bool readLibrary(DbRowCallback callback, void* context);

private:
    sqlite3* db_ = nullptr;
};

} // namespace vtl::common
