// Opening, replacing and recovering stations safely: one owner per working
// folder, nothing destroyed or left behind by a failure, unsaved work kept.
#include "TestSupport.h"

#include "station/Manager.h"
#include "station/StationData.h"
#include "station/StationLogger.h"
#include "station/WorkingFolder.h"

#include "common/Paths.h"
#include "common/ZipManager.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using stationtest::readFile;
using stationtest::TempDir;
using stationtest::writeFile;
using stationtest::writeRawZip;
using vtl::station::WorkingFolder;

namespace {

std::string hostName()
{
    char buffer[256] = {};
    ::gethostname(buffer, sizeof buffer - 1);
    return buffer;
}

// The text of the error fn throws, empty when it throws none.
template <typename Fn>
std::string errorOf(Fn&& fn)
{
    try {
        fn();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

bool hasPart(const std::string& name)
{
    for (const auto& part : vtl::GetStationElem()->children("part")) {
        if (part->Get<std::string>("name") == name)
            return true;
    }
    return false;
}

class OwnershipTest : public ::testing::Test {
protected:
    void TearDown() override { vtl::station::Close(); }

    TempDir dir;
};

TEST_F(OwnershipTest, AStationOpenInAnotherLivingProcessIsRefusedAndLeftAlone)
{
    const fs::path archive = dir / "Cell.x";
    vtl::station::Create(archive);
    // The open station's lock names this process.
    const auto own = WorkingFolder::LockOwner(dir / "Cell");
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->pid, ::getpid());
    EXPECT_EQ(own->host, hostName());
    vtl::station::Save();
    EXPECT_FALSE(vtl::common::ZipManager::Exists(archive, std::string(WorkingFolder::LockName)));
    vtl::station::Close();
    EXPECT_FALSE(fs::exists(dir / "Cell"));

    // Another program has it open: its folder, its lock, its work.
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        ::execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    writeFile(dir / "Cell" / WorkingFolder::MarkerName, "");
    writeFile(dir / "Cell" / WorkingFolder::LockName, "host=" + hostName() + "\npid=" + std::to_string(other) + "\n");
    writeFile(dir / "Cell" / "data" / "work.xml", "theirs");
    // Its save being written: not a stale temporary while its lock holds.
    writeFile(dir / ".Cell.x.tmpAb12Cd", "their save");

    const std::string loadError = errorOf([&] { vtl::station::Load(archive); });
    EXPECT_NE(loadError.find("already open in another Korvelle (process " + std::to_string(other)),
              std::string::npos)
        << loadError;
    EXPECT_FALSE(errorOf([&] { vtl::station::Create(archive); }).empty());
    vtl::station::Create(dir / "Mine.x");
    EXPECT_FALSE(errorOf([&] { vtl::station::SaveAs(archive); }).empty());
    EXPECT_EQ(vtl::GetStationFile(), dir / "Mine.x");
    vtl::station::Close();
    EXPECT_EQ(readFile(dir / "Cell" / "data" / "work.xml"), "theirs");
    EXPECT_EQ(readFile(dir / ".Cell.x.tmpAb12Cd"), "their save");

    // Once that process is gone its lock is taken over, and what its save
    // left is stale.
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    vtl::station::Load(archive);
    EXPECT_EQ(WorkingFolder::LockOwner(dir / "Cell")->pid, ::getpid());
    EXPECT_FALSE(fs::exists(dir / "Cell" / "data" / "work.xml"));
    EXPECT_FALSE(fs::exists(dir / ".Cell.x.tmpAb12Cd"));
}

TEST_F(OwnershipTest, CreatingOverAStationKeepsItsLogAndDropsItsAutosave)
{
    const fs::path archive = dir / "Cell.x";
    vtl::station::Create(archive);
    vtl::GetStationElem()->appendObject("part", sdf::SdfManager::GenerateNextId(), "Old");
    vtl::station::Save();
    vtl::station::Close();
    writeFile(dir / "Cell.x.autosave", "stale");

    vtl::station::Create(archive);
    EXPECT_FALSE(hasPart("Old"));
    EXPECT_NE(readFile(dir / "Cell.log.1").find("station saved"), std::string::npos);
    EXPECT_EQ(readFile(dir / "Cell.log").find("station saved"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "Cell.x.autosave"));
}

TEST_F(OwnershipTest, AnAutosaveNewerThanItsArchiveIsOfferedAndKeptUntilTheNextSave)
{
    const fs::path archive = dir / "Cell.x";
    vtl::station::Create(archive);
    EXPECT_FALSE(vtl::station::IsModified());
    vtl::GetStationElem()->appendObject("part", sdf::SdfManager::GenerateNextId(), "Unsaved");
    EXPECT_TRUE(vtl::station::IsModified());
    vtl::station::AutoSave();
    // What a crash leaves: the archive and a newer autosave.
    fs::create_directories(dir / "crash");
    const fs::path crashed = dir / "crash" / "Cell.x";
    const fs::path autosave = dir / "crash" / "Cell.x.autosave";
    fs::copy_file(archive, crashed);
    fs::copy_file(dir / "Cell.x.autosave", autosave);
    fs::last_write_time(autosave, fs::last_write_time(crashed) + std::chrono::seconds(5));
    vtl::station::Close();
    EXPECT_FALSE(fs::exists(dir / "Cell.x.autosave"));
    EXPECT_FALSE(vtl::station::HasNewerAutosave(archive));
    ASSERT_TRUE(vtl::station::HasNewerAutosave(crashed));

    // Declined: the saved station opens unmodified, and the autosave stays.
    vtl::station::Load(crashed);
    EXPECT_FALSE(hasPart("Unsaved"));
    EXPECT_FALSE(vtl::station::IsModified());
    vtl::station::Close();
    EXPECT_TRUE(fs::exists(autosave));

    // Recovered: its content opens as a modified station, still backed by the
    // autosave until it is saved.
    vtl::station::Recover(crashed);
    EXPECT_TRUE(hasPart("Unsaved"));
    EXPECT_TRUE(vtl::station::IsModified());
    EXPECT_EQ(vtl::GetStationFile(), crashed);
    vtl::station::Close();
    EXPECT_TRUE(fs::exists(autosave));

    vtl::station::Recover(crashed);
    vtl::station::Save();
    EXPECT_FALSE(vtl::station::IsModified());
    EXPECT_FALSE(fs::exists(autosave));
    vtl::station::Close();
    vtl::station::Load(crashed);
    EXPECT_TRUE(hasPart("Unsaved"));

    EXPECT_THROW(vtl::station::Recover(archive), std::runtime_error);
}

TEST_F(OwnershipTest, AFailedOpenLeavesNothingThatBlocksTheNextOne)
{
    const fs::path archive = dir / "Cell.x";
    // Unpacking fails part-way: "x" is written as a file, then "x/y" needs it as a folder.
    writeRawZip(archive, {{"station.sdf", "<sdf version='1.0'/>"}, {"x", "file"}, {"x/y", "inner"}});
    EXPECT_THROW(vtl::station::Load(archive), std::runtime_error);
    EXPECT_FALSE(fs::exists(dir / "Cell"));
    EXPECT_FALSE(fs::exists(dir / "Cell.log"));
    EXPECT_FALSE(vtl::station::IsOpen());

    writeRawZip(archive, {{"station.sdf", "<sdf version='1.0'/>"}});
    vtl::station::Load(archive);
    EXPECT_TRUE(vtl::station::IsOpen());
}

TEST_F(OwnershipTest, NamesThatMakeTheWorkingFolderTheArchiveFolderAreRefused)
{
    // A marked folder where such a name would put the working folder.
    const fs::path folder = dir / "D";
    writeFile(folder / WorkingFolder::MarkerName, "");
    writeFile(folder / "keep.txt", "keep");
    for (const char* name : {"..x", "...x"}) {
        SCOPED_TRACE(name);
        writeRawZip(folder / name, {{"station.sdf", "<sdf version='1.0'/>"}});
        EXPECT_THROW(vtl::station::Load(folder / name), std::invalid_argument);
        EXPECT_THROW(vtl::station::Create(folder / name), std::invalid_argument);
        EXPECT_EQ(readFile(folder / "keep.txt"), "keep");
        EXPECT_TRUE(fs::exists(folder / name));
    }
}

TEST_F(OwnershipTest, ALogThatCannotBeWrittenBesideTheArchiveGoesToTheUserLogFolder)
{
    const fs::path archive = dir / "Cell.x";
    vtl::station::Create(archive);
    vtl::station::Close();
    // Something the log cannot be opened as, whoever runs the test.
    fs::remove(dir / "Cell.log");
    fs::create_directory(dir / "Cell.log");

    vtl::station::Load(archive);
    EXPECT_EQ(vtl::station::Logger()->file(), vtl::common::GetLogDir() / "Cell.log");
    EXPECT_NE(readFile(vtl::common::GetLogDir() / "Cell.log").find("station loaded"), std::string::npos);
}

TEST_F(OwnershipTest, OpenErrorsNameTheFileAndTheReason)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> entries; // empty: a plain text file, or none for "missing.x"
        std::string expected;
        bool readerError; // the document reader's failure: a logic error
    };
    const std::vector<Case> cases = {
        {"missing.x", {}, "Cannot open archive {}: no such file", false},
        {"text.x", {}, "Cannot open archive {}: not a zip archive", false},
        {"empty.x", {{"data/a.txt", "a"}}, "read sdf file failed: {}: station.sdf missing", true},
        {"broken.x", {{"station.sdf", "<sdf version='1.0'>\n<station>\n<name>x</nam>\n</station>\n</sdf>"}},
         "line 3: ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / c.name;
        const bool missing = std::string_view(c.name) == "missing.x";
        if (!missing && c.entries.empty())
            writeFile(file, "not an archive");
        else if (!missing)
            writeRawZip(file, c.entries);
        std::string expected = c.expected;
        if (const auto at = expected.find("{}"); at != std::string::npos)
            expected.replace(at, 2, file.string());
        std::string error;
        bool logic = false;
        try {
            vtl::station::Load(file);
        } catch (const std::logic_error& e) {
            error = e.what();
            logic = true;
        } catch (const std::exception& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        if (c.readerError)
            EXPECT_TRUE(logic) << error;
        // A file that is not a station gets no log beside it.
        EXPECT_FALSE(fs::exists(fs::path(file).replace_extension(".log")));
    }
}

} // namespace
