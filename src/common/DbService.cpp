/*
 * Loads a SQLite database from the resource archive into memory and answers read queries on it.
 * openFromResource() must succeed before getEvent() or getModel() is called, as both throw without
 * an open database, while readLibrary() just returns false. The two lookups share firstRow, which
 * prepares, checks, binds and steps one statement per call and copies the texts out before the
 * statement is finalized. db_ is the single piece of state, and it is set only once a database has
 * proved readable.
 */
#include "common/DbService.h"

#include "common/AppLogger.h"
#include "common/Format.h"
#include "common/Paths.h"
#include "common/ZipManager.h"

#include <cstring>
#include <sqlite3.h>
#include <stdexcept>

namespace vtl::common {

namespace {

// Finalizes a statement on every path out.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr) != SQLITE_OK)
            throw std::runtime_error(format("Database query failed: {} ({})", sqlite3_errmsg(db), sql));
        // SQLite accepts a text that is empty or holds only comments, reports success and leaves
        // the statement null.
        if (!statement_)
            throw std::logic_error(format("Database query is empty: \"{}\"", sql));
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

template <std::size_t N>
std::optional<std::array<std::string, N>> firstRow(sqlite3* db, const std::string& sql, const std::string& key)
{
    if (!db)
        throw std::logic_error("DbService: no database is open");
    Statement statement(db, sql);
    if (sqlite3_bind_parameter_count(statement.get()) != 1)
        throw std::logic_error(format("Database query must have exactly one parameter: {}", sql));
    // Extra columns are ignored. Too few must be refused, since reading a column index beyond the
    // result is undefined in SQLite.
    if (sqlite3_column_count(statement.get()) < static_cast<int>(N))
        throw std::logic_error(format("Database query must return {} columns: {}", N, sql));
    // The key is bound, never pasted into the text: it may come from documents.
    if (sqlite3_bind_text(statement.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        throw std::runtime_error(format("Database query failed: {} ({})", sqlite3_errmsg(db), sql));
    // Only the first step is taken: SQLITE_DONE here means that no row matched, and further rows
    // are never fetched.
    int status = sqlite3_step(statement.get());
    if (status == SQLITE_DONE)
        return std::nullopt;
    if (status != SQLITE_ROW)
        throw std::runtime_error(format("Database query failed: {} ({})", sqlite3_errmsg(db), sql));
    std::array<std::string, N> row;
    for (std::size_t i = 0; i < N; ++i) {
        int column = static_cast<int>(i);
        // The text is requested before its byte count because this call may convert the value; an
        // integer 42 becomes "42" with 2 bytes. Using the count also keeps texts with embedded
        // zero bytes whole. A NULL column leaves its string empty.
        const unsigned char* text = sqlite3_column_text(statement.get(), column);
        if (text)
            row[i].assign(reinterpret_cast<const char*>(text),
                          static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), column)));
    }
    return row;
}

} // namespace

DbService::DbService() = default;

DbService::~DbService()
{
    close();
}

void DbService::openFromResource(const std::string& name)
{
    // The old database is closed first, so a failure further down leaves the service closed and
    // not on the previous data.
    close();
    ZipBuffer bytes = ZipManager::Read(GetResourcePath(), name);
    if (bytes.empty())
        throw std::runtime_error(format("Resource {} is empty, not a database", name));

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it has to be closed;
        // closing null does nothing.
        sqlite3_close(db);
        throw std::runtime_error(format("Cannot open database {}: out of memory", name));
    }
    // SQLite takes the copy and frees it on close; loaded from memory, the
    // database needs no temporary file.
    auto size = static_cast<sqlite3_int64>(bytes.size());
    auto* image = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(size)));
    if (!image) {
        sqlite3_close(db);
        throw std::runtime_error(format("Cannot open database {}: out of memory", name));
    }
    std::memcpy(image, bytes.data(), bytes.size());
    // The size is given twice, as the length of the database and as the capacity of the buffer; a
    // read-only image needs no room to grow.
    int status = sqlite3_deserialize(db, "main", image, size, size,
                                     SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    // A damaged image is only noticed on first read: check the schema now.
    if (status == SQLITE_OK)
        status = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (status != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the close.
        std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error(format("Cannot open database {}: {}", name, message));
    }
    db_ = db;
    AppLogger::inst().trace(format("Opened database {}", name));
}

void DbService::close()
{
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

std::optional<std::array<std::string, 4>> DbService::getEvent(const std::string& sql, const std::string& key)
{
    return firstRow<4>(db_, sql, key);
}

std::optional<std::array<std::string, 6>> DbService::getModel(const std::string& sql, const std::string& key)
{
    return firstRow<6>(db_, sql, key);
}

bool DbService::readLibrary(DbRowCallback callback, void* context)
{
    if (!db_ || !callback)
        return false;
    char* message = nullptr;
    int status = sqlite3_exec(db_, "SELECT * FROM library ORDER BY rowid", callback, context, &message);
    // SQLITE_ABORT is the result when the callback returns non-zero. That is the caller's choice
    // and not worth a warning, though the function still returns false.
    if (status != SQLITE_OK && status != SQLITE_ABORT)
        AppLogger::inst().warn(format("Reading the library table failed: {}", message ? message : ""));
    sqlite3_free(message);
    return status == SQLITE_OK;
}

} // namespace vtl::common
