/*
 * Builds the surroundings the home plug-in's tests run in and takes them down again. Environment
 * variables and temporary folders are restored or removed by destructors, so their declaration
 * order decides the order of clean-up. Archives are made by writing plain files or SQLite
 * databases into a staging folder, which is then packed as a zip. The station fixtures work on
 * process-wide singletons, so they empty the undo stack, close the station and reset the layout
 * between tests.
 */
#include "HomeTestSupport.h"

#include "plugins/home/HomeAddon.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AtomicFile.h"
#include "common/ZipManager.h"
#include "esys/CommandManager.h"
#include "layout/Layout.h"
#include "station/Manager.h"
#include "station/Uri.h"
#include "support/SimulationJobs.h"

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace hometest {

const fs::path& BuiltLibrary()
{
    static const fs::path library = fs::path(KORVELLE_BIN_DIR) / "library";
    return library;
}

// Keeps the name's pointer, not a copy, so the string must outlive the object; a literal does.
EnvOverride::EnvOverride(const char* name, const std::string& value) : m_name(name)
{
    // qgetenv gives an empty array for an unset variable too, so this check is what lets the
    // destructor tell "set to empty" from "unset".
    if (qEnvironmentVariableIsSet(name))
        m_old = qgetenv(name);
    qputenv(name, QByteArray::fromStdString(value));
}

EnvOverride::~EnvOverride()
{
    if (m_old)
        qputenv(m_name, *m_old);
    else
        qunsetenv(m_name);
}

TempFolder::TempFolder()
{
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable buffer,
    // which afterwards holds the real path.
    std::string pattern = (vtl::common::GetPrivateTempDir() / "home-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("no temporary folder");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code error;
    fs::remove_all(m_path, error);
}

namespace {

void exec(sqlite3* db, const std::string& sql)
{
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

void writeDatabase(const fs::path& file, const std::string& create, const std::string& table, const Rows& rows)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    exec(db, create);
    for (const auto& row : rows) {
        std::string sql = "INSERT INTO " + table + " VALUES (";
        // A row {a, b} becomes VALUES ('a', 'b'). No column names are given, so a row must have
        // one value per column, in the order of the CREATE TABLE text; a wrong count makes exec
        // throw.
        for (std::size_t i = 0; i < row.size(); ++i)
            sql += (i ? ", '" : "'") + row[i] + "'";
        exec(db, sql + ")");
    }
    sqlite3_close(db);
}

void writeFile(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace

void WriteResources(const fs::path& archive, const Rows& robots, const Rows& devices)
{
    TempFolder staging;
    fs::create_directories(staging.path() / "mechanisms");
    writeDatabase(staging.path() / "mechanisms/robots.db",
                  "CREATE TABLE library (name TEXT, family TEXT, brand TEXT, reach TEXT, payload TEXT, weight TEXT, "
                  "repeatability TEXT, uri TEXT)",
                  "library", robots);
    // Here the uri comes first, whereas in the robots table it comes last.
    writeDatabase(staging.path() / "mechanisms/devices.db",
                  "CREATE TABLE positioners_spec (uri TEXT, name TEXT, family TEXT, capacity TEXT, height TEXT, "
                  "diameter TEXT, length TEXT)",
                  "positioners_spec", devices);
    vtl::common::ZipManager::Pack(staging.path(), archive);
}

void WriteArchive(const fs::path& archive, const std::map<std::string, std::string>& entries)
{
    TempFolder staging;
    for (const auto& [name, bytes] : entries)
        writeFile(staging.path() / name, bytes);
    fs::create_directories(archive.parent_path());
    vtl::common::ZipManager::Pack(staging.path(), archive);
}

std::string ModelConfig(const std::string& type, const std::string& name)
{
    return "<?xml version=\"1.0\"?>\n<model><type>" + type + "</type><name>" + name + "</name></model>\n";
}

BrokerLog::BrokerLog()
{
    using B = vtl::broker::SignalBrokerPrivate;
    auto* broker = B::inst();
    // The lambdas capture this without a context object, so Qt would not end the connections with
    // the log; they are kept for the destructor to disconnect.
    m_connections = {
        QObject::connect(broker, &B::layoutObjectAdded,
                         [this](uint id, uint parent) { added.push_back(std::to_string(id) + ":" + std::to_string(parent)); }),
        QObject::connect(broker, &B::layoutObjectRemoved,
                         [this](uint id, uint parent) { removed.push_back(std::to_string(id) + ":" + std::to_string(parent)); }),
        QObject::connect(broker, &B::reportEvent,
                         [this](std::string id, std::string a, std::string b, std::string c) {
                             events.push_back({id, a, b, c});
                         }),
    };
}

BrokerLog::~BrokerLog()
{
    for (const auto& connection : m_connections)
        QObject::disconnect(connection);
}

void StationTest::SetUp()
{
    vtl::CommandManager::inst()->clear();
    vtl::station::Create(folder.path() / "Cell.msln");
}

void StationTest::DrainSimulation()
{
    EXPECT_TRUE(korvelle::test::WaitForSimulationJobs()) << "the simulation thread is stuck";
}

void StationTest::TearDown()
{
    DrainSimulation();
    auto* commands = vtl::CommandManager::inst();
    // Undoing takes objects out of the station, and queued simulation jobs may still hold their
    // pointers, hence the wait before the first step and after each one. The stack is cleared
    // before the station closes, since undone commands remain available for redo.
    while (commands->canUndo()) {
        commands->undo();
        DrainSimulation();
    }
    commands->clear();
    vtl::station::Close();
    vtl::layout::ResetLayout();
}

void ImportTest::SetUp()
{
    StationTest::SetUp();
    addon = std::make_unique<plugin::home::HomeAddon>();
    addon->extensionsInitialized();
}

void ImportTest::TearDown()
{
    // The plug-in outlives the undoing of commands that its actions pushed.
    StationTest::TearDown();
    addon.reset();
}

LibraryTest::LibraryTest()
    : resources(folder.path() / "resource.zip"), library(folder.path() / "library"),
      resourceEnv("KORVELLE_RESOURCES", resources.string()), libraryEnv("KORVELLE_LIBRARY", library.string())
{
}

std::set<std::string> StationDataFiles()
{
    std::set<std::string> files;
    const fs::path data = vtl::UriToFilePath("station://data");
    // directory_iterator throws on a missing folder, so a station without one yields an empty set.
    if (fs::exists(data)) {
        for (const auto& entry : fs::directory_iterator(data))
            files.insert(entry.path().filename().string());
    }
    return files;
}

} // namespace hometest
