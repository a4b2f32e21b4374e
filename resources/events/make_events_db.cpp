// Build step: turns the event table (events.tsv) and the category names
// (categories.tsv) into the two events databases of the resource archive.
//   make_events_db <table> <categories> <english database> <chinese database>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One event as read from the table; the members stand in the order of the tab-separated columns,
// which the brace initialisation in readTable relies on.
struct Row {
    std::string id, level, category, summaryEn, detailEn, summaryZh, detailZh;
};

// Empty fields between tabs are kept, but a tab at the very end adds no field: "a\t\tb" gives
// three fields, "a\tb\t" only two. The count check in readLines sees these numbers.
std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t'))
        fields.push_back(field);
    return fields;
}

// Calls `take` with the fields and the place ("file:line") of every line of
// the table that is neither empty nor a comment, after checking its count.
template <typename Take>
void readLines(const std::string& path, std::size_t fields, Take take)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::string line;
    // The number also counts skipped blank and comment lines, so the place in a message matches
    // the line in an editor: a first entry below one comment line is reported as ":2".
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto f = split(line);
        const std::string where = path + ":" + std::to_string(number);
        if (f.size() != fields)
            throw std::runtime_error(where + ": expected " + std::to_string(fields) + " tab-separated fields");
        take(f, where);
    }
}

std::vector<Row> readTable(const std::string& path)
{
    std::vector<Row> rows;
    std::set<std::string> ids;
    readLines(path, 7, [&](const std::vector<std::string>& f, const std::string& where) {
        // The code stays text, so leading zeros survive: "00123" passes, while "123" and "12a45"
        // are refused.
        if (f[0].size() != 5 || f[0].find_first_not_of("0123456789") != std::string::npos)
            throw std::runtime_error(where + ": the code is not five digits");
        // The set's insert reports a repeated code here, with its line, before it could break the
        // primary key of the database.
        if (!ids.insert(f[0]).second)
            throw std::runtime_error(where + ": code " + f[0] + " listed twice");
        rows.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
    });
    return rows;
}

// English name -> Chinese name.
using Categories = std::map<std::string, std::string>;

// A repeated English name is an error even if both lines give the same Chinese name, because
// emplace refuses an existing key.
Categories readCategories(const std::string& path)
{
    Categories names;
    readLines(path, 2, [&](const std::vector<std::string>& f, const std::string& where) {
        if (f[0].empty() || f[1].empty())
            throw std::runtime_error(where + ": a category needs both names");
        if (!names.emplace(f[0], f[1]).second)
            throw std::runtime_error(where + ": category " + f[0] + " listed twice");
    });
    return names;
}

// Accepts SQLITE_DONE as well, since that is what a finished INSERT step returns. A null db stands
// for a failed open, where SQLite could not allocate even the handle.
void check(int result, sqlite3* db, const std::string& what)
{
    if (result != SQLITE_OK && result != SQLITE_DONE)
        throw std::runtime_error(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// Written beside the target and renamed over it, so a failed build never
// leaves a half-written database behind.
void writeDatabase(const std::vector<Row>& rows, const Categories& categories, const std::string& target,
                   bool english)
{
    const std::string temporary = target + ".tmp";
    // A leftover temporary file would already hold the events table and make CREATE TABLE fail.
    // Removing a file that does not exist is no error.
    std::filesystem::remove(temporary);
    sqlite3* db = nullptr;
    check(sqlite3_open(temporary.c_str(), &db), db, temporary);
    try {
        // BEGIN puts all the inserts into one transaction, which avoids a separate commit to disk
        // for each row.
        check(sqlite3_exec(db,
                           "CREATE TABLE events(id TEXT PRIMARY KEY, summary TEXT, detail TEXT, category TEXT, "
                           "level TEXT); BEGIN;",
                           nullptr, nullptr, nullptr),
              db, "create table");
        sqlite3_stmt* insert = nullptr;
        check(sqlite3_prepare_v2(db, "INSERT INTO events VALUES(?, ?, ?, ?, ?)", -1, &insert, nullptr), db,
              "prepare");
        for (const Row& row : rows) {
            // The English name is itself the key of the map, so only the Chinese database needs a
            // lookup. main has checked that each category is present, so at() finds it.
            const std::string* category = english ? &row.category : &categories.at(row.category);
            // The order must follow the columns of the events table: id, summary, detail,
            // category, level.
            const std::string* values[] = {&row.id, english ? &row.summaryEn : &row.summaryZh,
                                           english ? &row.detailEn : &row.detailZh, category, &row.level};
            // SQLite numbers parameters from 1, so values[0] goes to parameter 1.
            for (int i = 0; i < 5; ++i)
                sqlite3_bind_text(insert, i + 1, values[i]->c_str(), int(values[i]->size()), SQLITE_TRANSIENT);
            // The result is kept while the statement is reset for the next row, and checked
            // afterwards.
            const int stepped = sqlite3_step(insert);
            sqlite3_reset(insert);
            check(stepped, db, "insert " + row.id);
        }
        sqlite3_finalize(insert);
        check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db, "commit");
    } catch (...) {
        sqlite3_close(db);
        std::filesystem::remove(temporary);
        throw;
    }
    check(sqlite3_close(db), nullptr, "close");
    // The database is closed before this, so its content is complete in the file when the rename
    // replaces the target.
    std::filesystem::rename(temporary, target);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: make_events_db <table> <categories> <english database> <chinese database>\n";
        return 2;
    }
    try {
        const auto rows = readTable(argv[1]);
        const auto categories = readCategories(argv[2]);
        // Runs before either database is written, so a missing translation leaves both targets as
        // they were.
        for (const Row& row : rows)
            if (!categories.count(row.category))
                throw std::runtime_error(std::string(argv[2]) + ": no Chinese name for category " + row.category +
                                         " of event " + row.id);
        writeDatabase(rows, categories, argv[3], true);
        writeDatabase(rows, categories, argv[4], false);
    } catch (const std::exception& e) {
        std::cerr << "make_events_db: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
