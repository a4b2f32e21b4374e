// Writes the model library the system ships: the library archives below the
// given folder, or with --databases the catalogue databases below it. The
// output depends on nothing but this program, so two runs give the same bytes.

#include "Fixtures.h"
#include "Models.h"

#include "common/ZipManager.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Writes beside the target and renames at the end, so a failed write throws before an existing
// file is touched.
void writeFile(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    const fs::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings buffered write errors to light before the rename. The inner scope
        // then closes the stream, so the file is complete when it takes its final name.
        if (!out.flush())
            throw std::runtime_error("cannot write " + temporary.string());
    }
    fs::rename(temporary, file);
}

// Archive entries carry the files' times: every file gets the same one.
const fs::file_time_type fixedTime = std::chrono::file_clock::from_sys(
    std::chrono::sys_seconds(std::chrono::sys_days(std::chrono::year(2026) / 1 / 1)) + std::chrono::hours(12));

// Lays out each archive as a folder of real files, packs that folder into its target and drops the
// staging area, then writes the fixtures.
void writeLibrary(const fs::path& library)
{
    const fs::path staging = library / ".staging";
    // Leftovers of an interrupted run would otherwise be packed along with the new entries.
    fs::remove_all(staging);
    for (const modellib::Archive& archive : modellib::BuildLibrary()) {
        // Only the last path component names the staging folder, so "a/x" and "b/x" would both use
        // "x": archive file names must differ across the whole library.
        const fs::path content = staging / fs::path(archive.path).filename();
        fs::create_directories(content);
        for (const auto& [name, bytes] : archive.entries) {
            writeFile(content / name, bytes);
            // Has to follow the write, which sets the current time itself.
            fs::last_write_time(content / name, fixedTime);
        }
        const fs::path target = library / archive.path;
        fs::create_directories(target.parent_path());
        vtl::common::ZipManager::Pack(content, target);
    }
    fs::remove_all(staging);
    modellib::WriteFixtures(library / "fixtures");
}

// Runs SQL that returns no needed rows and turns a failure into an exception. The message is
// allocated by SQLite, so it is copied before being freed.
void exec(sqlite3* db, const std::string& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "";
        sqlite3_free(message);
        throw std::runtime_error("database: " + text);
    }
}

// Rows go in through bound parameters, in a fixed order.
template <typename Rows, typename Bind>
void writeDatabase(const fs::path& file, const std::string& create, const std::string& insert, const Rows& rows,
                   Bind&& bind)
{
    // Builds the database under a temporary name and renames it once closed, so a failure leaves
    // the previous database in place.
    fs::create_directories(file.parent_path());
    const fs::path temporary = file.string() + ".tmp";
    // A leftover file would still hold the table, and CREATE TABLE would fail on it.
    fs::remove(temporary);
    sqlite3* db = nullptr;
    if (sqlite3_open(temporary.c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot create " + temporary.string());
    try {
        // No rollback journal is needed, since a half-written temporary file is simply removed by
        // the next run.
        exec(db, "PRAGMA journal_mode=OFF");
        exec(db, create);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, insert.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        for (const auto& row : rows) {
            // SQLite counts parameters from 1. The values from bind must come in the order of the
            // placeholders in the insert statement.
            int column = 1;
            for (const std::string& value : bind(row))
                sqlite3_bind_text(statement, column++, value.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(statement) != SQLITE_DONE) {
                sqlite3_finalize(statement);
                throw std::runtime_error(sqlite3_errmsg(db));
            }
            // A stepped statement must be reset before new values can be bound for the next row.
            sqlite3_reset(statement);
        }
        // Comes before the close, as sqlite3_close refuses a connection that still has open
        // statements.
        sqlite3_finalize(statement);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
    fs::rename(temporary, file);
}

// Each lambda lists the fields in the column order of its CREATE TABLE, because the inserts name
// no columns. The file field fills uri, which is last for robots but first for positioners; a new
// column needs a change in the table, the placeholders and the lambda.
void writeDatabases(const fs::path& folder)
{
    writeDatabase(folder / "robots.db",
                  "CREATE TABLE library (name TEXT, family TEXT, brand TEXT, reach TEXT, payload TEXT, weight TEXT, "
                  "repeatability TEXT, uri TEXT)",
                  "INSERT INTO library VALUES (?, ?, ?, ?, ?, ?, ?, ?)", modellib::RobotRows(),
                  [](const modellib::RobotRow& r) {
                      return std::vector<std::string>{r.name,   r.family, r.brand,         r.reach,
                                                      r.payload, r.weight, r.repeatability, r.file};
                  });
    writeDatabase(folder / "devices.db",
                  "CREATE TABLE positioners_spec (uri TEXT, name TEXT, family TEXT, capacity TEXT, height TEXT, "
                  "diameter TEXT, length TEXT)",
                  "INSERT INTO positioners_spec VALUES (?, ?, ?, ?, ?, ?, ?)", modellib::PositionerRows(),
                  [](const modellib::PositionerRow& r) {
                      return std::vector<std::string>{r.file, r.name, r.family, r.capacity, r.height, r.diameter,
                                                      r.length};
                  });
}

} // namespace

// Exit codes: 0 when everything was written, 1 when an exception stopped the work, 2 for arguments
// that match neither form.
int main(int argc, char** argv)
{
    try {
        if (argc == 3 && std::string(argv[1]) == "--databases") {
            writeDatabases(argv[2]);
            return 0;
        }
        if (argc == 2) {
            writeLibrary(argv[1]);
            return 0;
        }
        std::cerr << "usage: korvelle-modellib <library folder> | --databases <folder>\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "korvelle-modellib: " << error.what() << "\n";
        return 1;
    }
}
