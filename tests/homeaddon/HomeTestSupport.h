#pragma once

// What the home plug-in's tests share: environment overrides, test-made
// resource archives and library files, and a station to import into.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QMetaObject>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace plugin::home {
class HomeAddon;
}

namespace hometest {

namespace fs = std::filesystem;

// The model library the build generates.
const fs::path& BuiltLibrary();

// Sets an environment variable for its lifetime, then puts the old value back.
class EnvOverride {
public:
    EnvOverride(const char* name, const std::string& value);
    ~EnvOverride();
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* m_name;
    std::optional<QByteArray> m_old;
};

// A fresh private folder, removed with its content at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Rows of the two catalogue databases.
using Rows = std::vector<std::vector<std::string>>;

// A resource archive holding "mechanisms/robots.db" (table library, eight
// columns) and "mechanisms/devices.db" (table positioners_spec, seven).
void WriteResources(const fs::path& archive, const Rows& robots, const Rows& devices);

// A library archive of the given entries (name -> bytes).
void WriteArchive(const fs::path& archive, const std::map<std::string, std::string>& entries);
// A "model.config" text of that kind and name.
std::string ModelConfig(const std::string& type, const std::string& name);

// Records the broker's layoutObjectAdded/Removed and reportEvent calls.
class BrokerLog {
public:
    BrokerLog();
    ~BrokerLog();
    BrokerLog(const BrokerLog&) = delete;
    BrokerLog& operator=(const BrokerLog&) = delete;
    std::vector<std::string> added;   // "id:parent"
    std::vector<std::string> removed; // "id:parent"
    std::vector<std::vector<std::string>> events;

private:
    std::vector<QMetaObject::Connection> m_connections;
};

// An open station in a private folder; everything pushed meanwhile is undone
// and the undo stack emptied at the end. Waits for the simulation thread's
// jobs, which hold mechanism pointers, before anything is taken out.
class StationTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs the simulation thread's queued jobs to their end.
    static void DrainSimulation();

    TempFolder folder;
};

// A station with the home plug-in's actions registered.
class ImportTest : public StationTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<plugin::home::HomeAddon> addon;
};

// A model library and a resource archive of the test's own, in a private
// folder that the library path and the resource path name meanwhile.
class LibraryTest : public ::testing::Test {
protected:
    LibraryTest();

    TempFolder folder;
    fs::path resources;
    fs::path library;
    EnvOverride resourceEnv;
    EnvOverride libraryEnv;
};

// The names of the files in the open station's data folder.
std::set<std::string> StationDataFiles();

} // namespace hometest
