/*
 * Takes a station through creating, autosaving, saving, closing, loading and saving under a new
 * name, and checks the files on disk and the document after the steps. The open station is state
 * of the whole process, reached through free functions such as GetStationElem and GetStationFile,
 * so the fixture closes it after each test. A station Cell.x has an unpacked working folder Cell,
 * a log Cell.log and, after an autosave, Cell.x.autosave beside it. Tests change the document or
 * plant files between two steps. Closing and loading again then shows what the archive really
 * kept.
 */
#include "TestSupport.h"

#include "station/Manager.h"
#include "station/StationData.h"
#include "station/StationLogger.h"
#include "station/Uri.h"
#include "station/WorkingFolder.h"

#include "common/ZipManager.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "sdformat/ValueCheck.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace fs = std::filesystem;
using stationtest::readFile;
using stationtest::TempDir;
using stationtest::writeFile;
using stationtest::writeRawZip;

namespace {

using sdf::SdfManager;

// The station texts of a log, in order.
std::vector<std::string> stationLines(const fs::path& log)
{
    std::vector<std::string> lines;
    std::istringstream in(readFile(log));
    // Whatever precedes the tag is cut off and lines without it are dropped, so a log line ending
    // in "[trace] [station] station saved" gives just "station saved" and the tests need not know
    // the rest of the format.
    const std::string tag = "[trace] [station] ";
    for (std::string line; std::getline(in, line);) {
        const auto pos = line.find(tag);
        if (pos != std::string::npos)
            lines.push_back(line.substr(pos + tag.size()));
    }
    return lines;
}

// Starts from the station's parent, so the text covers the whole document and two states can be
// compared with one string.
std::string documentText()
{
    return vtl::GetStationElem()->parent()->toXMLString();
}

// The parameter type turns a literal at the call into a std::string before it reaches Set, the
// type the other Set calls here spell out by hand.
void setUri(const std::shared_ptr<sdf::Element>& element, std::string_view path, const std::string& uri)
{
    element->Set(path, uri);
}

std::shared_ptr<sdf::Element> addUserFile(const std::shared_ptr<sdf::Element>& owner, const std::string& uri)
{
    auto file = owner->append("user_file");
    file->Set("file_name", fs::path(uri).filename().string());
    file->Set("uri", uri);
    return file;
}

// An empty body gives a well-formed document with no station in it, a case the load tests use.
std::string stationDocument(const std::string& stationBody)
{
    return "<?xml version='1.0'?>\n<sdf version=\"1.0\">" + stationBody + "</sdf>\n";
}

// GoogleTest builds a new fixture for each test, so each has its own folder and archive names can
// repeat.
class LifecycleTest : public ::testing::Test {
protected:
    // Also runs after a failed assertion and after tests that have already closed their station,
    // so Close has to accept that none is open. It comes before the fixture's members are
    // destroyed, while dir is still there.
    void TearDown() override { vtl::station::Close(); }

    TempDir dir;
};

// One station goes through its whole life here, and later checks rest on earlier steps: the ids,
// the log lines and the saved text all add up from the start.
TEST_F(LifecycleTest, CreateSaveCloseReopenSaveAs)
{
    // Nothing here makes D, so Create has to make the missing parent folder itself.
    const fs::path D = dir / "D";
    const fs::path archive = D / "Cell.x";
    const fs::path folder = D / "Cell";
    const fs::path log = D / "Cell.log";
    const fs::path autosave = D / "Cell.x.autosave";

    vtl::station::Create(archive);

    // The new station: ids 1 to 3 and 4 next.
    EXPECT_TRUE(fs::is_regular_file(archive));
    EXPECT_TRUE(fs::is_regular_file(folder / "station.sdf"));
    EXPECT_TRUE(fs::is_empty(folder / "data"));
    EXPECT_TRUE(fs::is_empty(folder / "system"));
    EXPECT_EQ(stationLines(log), std::vector<std::string>{"station created"});
    // NextId only looks at the counter. The six GenerateNextId calls below take 4 to 9, which is
    // why 10 is expected after the save.
    EXPECT_EQ(SdfManager::NextId(), 4u);
    const auto station = vtl::GetStationElem();
    EXPECT_EQ(station->getId(), 1u);
    EXPECT_EQ(station->Get<std::string>("name"), "Cell");
    const auto logic = vtl::GetStationLogicElem();
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->getId(), 2u);
    EXPECT_EQ(logic->Get<std::string>("name"), "station_logic");
    EXPECT_EQ(logic->Get<std::string>("type"), "StationLogic");
    EXPECT_EQ(station->Get<unsigned>("simulation/active_scenario_id"), 3u);
    const auto scenario = station->get("simulation/scenario");
    ASSERT_NE(scenario, nullptr);
    EXPECT_EQ(scenario->getId(), 3u);
    EXPECT_EQ(scenario->Get<std::string>("name"), "Scenario1");
    EXPECT_EQ(scenario->Get<std::string>("time_mode"), "FreeRun");
    EXPECT_EQ(station->Get<unsigned>("next_dataid"), 4u);
    EXPECT_EQ(vtl::GetStationFile(), archive);
    EXPECT_EQ(vtl::GetDataDir(), folder / "data");
    // No element has id 12: the path follows from the number alone.
    EXPECT_EQ(vtl::GetControllerDir(12), folder / "system" / "12");
    // The marker stays in the working folder, out of the archive.
    EXPECT_TRUE(vtl::station::WorkingFolder::IsOurs(folder));
    EXPECT_FALSE(vtl::common::ZipManager::Exists(archive, std::string(vtl::station::WorkingFolder::MarkerName)));

    // Objects naming files in every way a save looks at; six new ids.
    const auto part = station->appendObject("part", SdfManager::GenerateNextId(), "Part");
    const auto body = part->appendObject("body", SdfManager::GenerateNextId(), "Body");
    setUri(body, "geometry/uri", "station://data/Body_5.xml");
    setUri(body, "visual/color_uri", "station://data/Body_5.color");
    addUserFile(body, "station://user_attachments/manual.pdf");
    addUserFile(body, "station://../../escapes.pdf"); // names no file, fails nothing
    const auto cloud = station->appendObject("pointcloud", SdfManager::GenerateNextId(), "Cloud");
    setUri(cloud, "geometry/uri", "station://data/cloud.pcd");
    addUserFile(cloud, "station://data/cloud_note.txt");
    const auto edges = station->appendObject("operation", SdfManager::GenerateNextId(), "Edges");
    setUri(edges, "process_edgeoperation/mfg/mfgedge/geometry/uri", "station://data/edge_1.brep");
    const auto task = station->appendObject("task", SdfManager::GenerateNextId(), "Task");
    const auto faces = task->appendObject("operation", SdfManager::GenerateNextId(), "Faces");
    setUri(faces, "process_facecontouring/mfg/mfgedge/geometry/uri", "station://data/face_edge.brep");
    // Only the first of the two process kinds is looked at.
    edges->Set("process_facecontouring/mfg/mfgedge/geometry/uri", std::string("station://data/second.brep"));

    // Two of these are named by no URI, data/sub/keep.txt and system/12/task_1.ubin. They must
    // survive all the same, since the cleanup leaves subfolders of data and the system folder
    // alone.
    const std::vector<std::string> kept = {"data/Body_5.xml",       "data/Body_5.color", "data/cloud.pcd",
                                           "data/cloud_note.txt",   "data/edge_1.brep",  "data/face_edge.brep",
                                           "data/sub/keep.txt",     "system/12/task_1.ubin",
                                           "user_attachments/manual.pdf"};
    // Nothing names orphan.xml or old.pdf. second.brep is named, but only under the second process
    // kind of an operation that already has the first, so it counts as unreferenced.
    const std::vector<std::string> unreferenced = {"data/orphan.xml", "data/second.brep", "user_attachments/old.pdf"};
    // Each file holds its own relative name, so its content later shows that the right file came
    // back from the archive.
    for (const auto& name : kept)
        writeFile(folder / name, name);
    for (const auto& name : unreferenced)
        writeFile(folder / name, name);

    // Autosave backs everything up and removes nothing.
    vtl::station::AutoSave();
    ASSERT_TRUE(fs::is_regular_file(autosave));
    for (const auto& name : unreferenced) {
        EXPECT_TRUE(fs::exists(folder / name)) << name;
        EXPECT_TRUE(vtl::common::ZipManager::Exists(autosave, name)) << name;
    }
    // An autosave is a side copy: the station still belongs to its own archive.
    EXPECT_EQ(vtl::GetStationFile(), archive);

    // Save removes what nothing names, stores the id counter and packs.
    vtl::station::Save();
    for (const auto& name : kept) {
        EXPECT_TRUE(fs::exists(folder / name)) << name;
        EXPECT_TRUE(vtl::common::ZipManager::Exists(archive, name)) << name;
    }
    for (const auto& name : unreferenced) {
        EXPECT_FALSE(fs::exists(folder / name)) << name;
        EXPECT_FALSE(vtl::common::ZipManager::Exists(archive, name)) << name;
    }
    EXPECT_EQ(station->Get<unsigned>("next_dataid"), 10u);
    // Cleaning up concerns files, not elements, so the visual that holds only a colour URI stays
    // in the document.
    EXPECT_NE(body->get("visual"), nullptr);
    // Taken after the save because saving changes the document: next_dataid goes from 4 to 10.
    // Text taken earlier would not match the reopened station.
    const std::string saved = documentText();

    vtl::station::Close();
    // Close removes the autosave and the working folder. The archive and the log stay.
    EXPECT_FALSE(fs::exists(autosave));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::is_regular_file(archive));
    // The autosave in between leaves no station line. The extra parentheses keep the macro from
    // splitting the braced list at its commas.
    EXPECT_EQ(stationLines(log), (std::vector<std::string>{"station created", "station saved", "station closed"}));
    EXPECT_THROW(vtl::station::Logger(), std::logic_error);
    EXPECT_THROW(vtl::station::Save(), std::logic_error);
    // URIs still resolve into the closed station's folder.
    EXPECT_EQ(vtl::UriToFilePath("station://data/Body_5.xml"), folder / "data" / "Body_5.xml");

    // Reopening gives the same document and the stored next id.
    vtl::station::Load(archive);
    // Compares the whole text, so an element lost, added or reordered by writing and reading would
    // show up here.
    EXPECT_EQ(documentText(), saved);
    EXPECT_EQ(SdfManager::NextId(), 10u);
    EXPECT_EQ(readFile(folder / "data" / "cloud.pcd"), "data/cloud.pcd");
    EXPECT_EQ(stationLines(log).back(), "station loaded");

    // Save As: the old archive stays, the station continues in the new one.
    const std::string oldArchive = readFile(archive);
    // E does not exist yet either, so SaveAs has to make it.
    const fs::path E = dir / "E";
    vtl::station::SaveAs(E / "Other.x");
    EXPECT_EQ(readFile(archive), oldArchive);
    // Moving on to the new archive closes the old station: its working folder goes and its log
    // ends with the closing line.
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(stationLines(log).back(), "station closed");
    EXPECT_TRUE(fs::is_regular_file(E / "Other.x"));
    EXPECT_TRUE(fs::is_regular_file(E / "Other" / "data" / "edge_1.brep"));
    // The new log starts afresh with a line of its own and takes over none of the old entries.
    EXPECT_EQ(stationLines(E / "Other.log"), std::vector<std::string>{"station created via 'SaveAs'"});
    EXPECT_EQ(vtl::GetStationFile(), E / "Other.x");
    EXPECT_EQ(vtl::GetControllerDir(12), E / "Other" / "system" / "12");
    EXPECT_EQ(vtl::UriToFilePath("station://data/cloud.pcd"), E / "Other" / "data" / "cloud.pcd");
    // The document does not change with the file name: the station in Other.x is still named Cell.
    EXPECT_EQ(documentText(), saved);

    vtl::station::Close();
    EXPECT_FALSE(fs::exists(E / "Other"));
    EXPECT_EQ(stationLines(E / "Other.log").back(), "station closed");

    // After Close no station is open: an autosave is refused as a save is,
    // and writes nothing.
    EXPECT_THROW(vtl::station::AutoSave(), std::logic_error);
    EXPECT_FALSE(fs::exists(fs::path((E / "Other.x").string() + ".autosave")));
}

// The next id is the larger of the stored counter and the highest used id plus one. A stored 57
// beats 1 + 1, a used 40 beats a stored 2 and gives 41, and a stored 0 gives way to 1 + 1 = 2.
// With no ids at all counting starts at 1.
TEST_F(LifecycleTest, Load_ContinuesIdsAfterStoredAndUsedIds)
{
    struct Case {
        // Also the archive's file name, so the cases do not share a working folder.
        std::string name;
        std::string station;
        unsigned nextId;
    };
    const std::vector<Case> cases = {
        {"stored", "<station id=\"1\"><name>A</name><next_dataid>57</next_dataid></station>", 57},
        {"stale counter",
         "<station id=\"1\"><name>B</name><next_dataid>2</next_dataid><part id=\"40\"><name>P</name></part></station>",
         41},
        {"zero counter", "<station id=\"1\"><name>C</name><next_dataid>0</next_dataid></station>", 2},
        {"no station", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path archive = dir / (c.name + ".x");
        writeRawZip(archive, {{"station.sdf", stationDocument(c.station)}});
        vtl::station::Load(archive);
        EXPECT_EQ(SdfManager::NextId(), c.nextId);
        const auto station = vtl::GetStationElem();
        // Holds for the document without a station too: after loading it there is still a station
        // element to work with. A failure here ends the whole test, not just this case.
        ASSERT_NE(station, nullptr);
        if (c.station.empty())
            EXPECT_EQ(station->Get<unsigned>("next_dataid"), 1u);
        // Archives without them still get the data and system folders.
        EXPECT_TRUE(fs::is_directory(vtl::GetDataDir()));
        EXPECT_TRUE(fs::is_directory(vtl::GetSystemDir()));
        vtl::station::Close();
    }
}

// The marker file is what lets Load treat the folder as its own and replace it. There is no lock
// file in it, so no other owner is claimed.
TEST_F(LifecycleTest, Load_ReplacesItsOwnLeftoverWorkingFolder)
{
    const fs::path archive = dir / "Cell.x";
    vtl::station::Create(archive);
    vtl::station::Close();
    // As left by a program that ended without closing the station.
    writeFile(dir / "Cell" / vtl::station::WorkingFolder::MarkerName, "");
    // This file is not in the archive, so it would survive if Load merely unpacked over the old
    // folder.
    writeFile(dir / "Cell" / "data" / "stale.txt", "stale");

    vtl::station::Load(archive);
    EXPECT_FALSE(fs::exists(dir / "Cell" / "data" / "stale.txt"));
    EXPECT_TRUE(fs::is_regular_file(dir / "Cell" / "station.sdf"));
}

// A save killed while packing leaves its temporary archive beside the
// station; the next open takes those of this station away and nothing else.
TEST_F(LifecycleTest, Load_RemovesTheTemporariesOfInterruptedSaves)
{
    const fs::path archive = dir / "Cell.x";
    vtl::station::Create(archive);
    vtl::station::Close();
    // The names to remove are a dot, the archive's or its autosave's name, ".tmp" and six letters
    // or digits.
    const std::vector<std::string> stale = {".Cell.x.tmpAb12Cd", ".Cell.x.autosave.tmp0zZ9yY"};
    // Each of these misses that pattern in one way: five characters instead of six, something
    // after them, another station's name, no leading dot, and a hyphen among the six.
    const std::vector<std::string> kept = {".Cell.x.tmpAb12C", ".Cell.x.tmpAb12Cd.zip", ".Other.x.tmpAb12Cd",
                                           "Cell.x.tmpAb12Cd", ".Cell.x.tmpAb-2Cd"};
    for (const auto& name : stale)
        writeFile(dir / name, "half an archive");
    for (const auto& name : kept)
        writeFile(dir / name, "someone else's");
    fs::create_directory(dir / "elsewhere");
    writeFile(dir / "elsewhere" / "target", "kept");
    // The link's name fits the pattern, as "Link00" has six letters and digits. It must stay
    // because it is not a regular file, and its target must stay as well.
    fs::create_symlink(dir / "elsewhere" / "target", dir / ".Cell.x.tmpLink00");

    vtl::station::Load(archive);
    // symlink_status looks at the entry itself, so even a dangling link left under this name would
    // count as still there.
    for (const auto& name : stale)
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / name))) << name;
    for (const auto& name : kept)
        EXPECT_EQ(readFile(dir / name), "someone else's") << name;
    EXPECT_TRUE(fs::is_symlink(dir / ".Cell.x.tmpLink00"));
    EXPECT_EQ(readFile(dir / "elsewhere" / "target"), "kept");
    EXPECT_EQ(vtl::GetStationElem()->Get<std::string>("name"), "Cell");
}

// A user who keeps the station open never reopens it: the next save, which
// holds the station's lock, takes them away as well.
TEST_F(LifecycleTest, Save_RemovesTheTemporariesOfInterruptedSaves)
{
    const fs::path archive = dir / "Cell.x";
    // The temporaries are planted only after the station is open, so it must be the save that
    // removes them, not the opening.
    vtl::station::Create(archive);
    for (const auto& name : {".Cell.x.tmpAb12Cd", ".Cell.x.autosave.tmp0zZ9yY"})
        writeFile(dir / name, "half an archive");
    writeFile(dir / ".Other.x.tmpAb12Cd", "someone else's");
    vtl::station::Save();
    EXPECT_FALSE(fs::exists(dir / ".Cell.x.tmpAb12Cd"));
    EXPECT_FALSE(fs::exists(dir / ".Cell.x.autosave.tmp0zZ9yY"));
    EXPECT_EQ(readFile(dir / ".Other.x.tmpAb12Cd"), "someone else's");
}

TEST_F(LifecycleTest, Open_NeverTouchesAFolderItDidNotMake)
{
    // A valid station archive beside a folder of the user's with the same name.
    vtl::station::Create(dir / "elsewhere" / "Documents.x");
    // Closing takes away the working folder made in elsewhere. Only the archive is copied, so the
    // Documents folder in D carries no marker.
    vtl::station::Close();
    fs::create_directories(dir / "D");
    fs::copy_file(dir / "elsewhere" / "Documents.x", dir / "D" / "Documents.x");
    writeFile(dir / "D" / "Documents" / "thesis.txt", "years of work");

    // Both ways of opening have to refuse. Load goes first, while the archive is as it was copied.
    for (const bool create : {false, true}) {
        SCOPED_TRACE(create ? "Create" : "Load");
        try {
            if (create)
                vtl::station::Create(dir / "D" / "Documents.x");
            else
                vtl::station::Load(dir / "D" / "Documents.x");
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("was not made by Korvelle"), std::string::npos) << error.what();
        }
        EXPECT_EQ(readFile(dir / "D" / "Documents" / "thesis.txt"), "years of work");
        // A refused opening leaves no log behind, so the folder is checked before a log is
        // started.
        EXPECT_FALSE(fs::exists(dir / "D" / "Documents.log"));
        EXPECT_FALSE(vtl::station::IsOpen());
    }

    // Nor one that a link puts in its place.
    fs::create_directory_symlink(dir / "D" / "Documents", dir / "D" / "Linked");
    // The working folder of Linked.x would be D/Linked, which is a link to the user's Documents
    // folder.
    fs::copy_file(dir / "D" / "Documents.x", dir / "D" / "Linked.x");
    EXPECT_THROW(vtl::station::Load(dir / "D" / "Linked.x"), std::runtime_error);
    EXPECT_EQ(readFile(dir / "D" / "Documents" / "thesis.txt"), "years of work");
}

TEST_F(LifecycleTest, Load_RefusesAnArchiveWithAnEscapingEntry)
{
    fs::create_directories(dir / "D" / "inner");
    const fs::path archive = dir / "D" / "inner" / "Bad.x";
    // Seen from the working folder D/inner/Bad, the second entry leads to D/evil.txt. Seen from
    // the archive's folder D/inner, it leads to evil.txt in dir. Both places are checked below.
    writeRawZip(archive, {{"station.sdf", stationDocument("")}, {"../../evil.txt", "gotcha"}});

    EXPECT_THROW(vtl::station::Load(archive), std::runtime_error);
    EXPECT_FALSE(fs::exists(dir / "D" / "evil.txt"));
    EXPECT_FALSE(fs::exists(dir / "evil.txt"));
    // The refusal leaves no half-unpacked working folder.
    EXPECT_FALSE(fs::exists(dir / "D" / "inner" / "Bad"));
    EXPECT_FALSE(vtl::station::IsOpen());
}

// Breaks a save at two points, the document and the target folder. After each, the station must
// still be usable, as the last save shows.
TEST_F(LifecycleTest, FailedSave_KeepsThePreviousArchiveAndReportsTheError)
{
    const fs::path archive = dir / "D" / "Cell.x";
    vtl::station::Create(archive);
    const std::string before = readFile(archive);
    const fs::path sdfFile = dir / "D" / "Cell" / "station.sdf";

    // The document cannot be written: a folder is in its place.
    fs::remove(sdfFile);
    // The file inside keeps the folder from being empty, so it cannot simply be removed or
    // replaced by a file.
    writeFile(sdfFile / "blocker", "x");
    EXPECT_ANY_THROW(vtl::station::Save());
    EXPECT_EQ(readFile(archive), before);
    fs::remove_all(sdfFile);

    // Save As to a place that cannot be written changes nothing.
    writeFile(dir / "plainfile", "x");
    // plainfile is a file, so nothing can be created below it, whatever the user's rights.
    EXPECT_ANY_THROW(vtl::station::SaveAs(dir / "plainfile" / "Other.x"));
    // The switch to the new archive happens only once it has been written, so a failure leaves the
    // old station open under its old path.
    EXPECT_EQ(vtl::GetStationFile(), archive);
    EXPECT_TRUE(vtl::station::IsOpen());

    // Once the cause is gone, saving works again.
    vtl::station::Save();
    EXPECT_NE(readFile(archive), std::string());
    EXPECT_TRUE(vtl::common::ZipManager::Exists(archive, "station.sdf"));
}

TEST_F(LifecycleTest, FailedSave_InAReadOnlyFolderKeepsThePreviousArchive)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind root, so the folder cannot be made read-only";
    const fs::path archive = dir / "D" / "Cell.x";
    vtl::station::Create(archive);
    const std::string before = readFile(archive);

    // Without a change the archive of the last save might equal the old one, and the final
    // comparison would prove nothing.
    vtl::GetStationElem()->Set("name", std::string("changed"));
    // Without write permission no entry can be created, renamed or removed in D. The working
    // folder D/Cell keeps its own permissions, so files inside it can still be written.
    fs::permissions(dir / "D", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(vtl::station::Save(), std::runtime_error);
    // Given back before the checks, because the second save and the removal of the folder need it.
    // EXPECT_THROW does not end the test, so this line is reached even when the save behaves
    // differently.
    fs::permissions(dir / "D", fs::perms::owner_all);
    EXPECT_EQ(readFile(archive), before);

    vtl::station::Save();
    EXPECT_NE(readFile(archive), before);
}

// The two refusals differ in type: a target inside the working folder is a bad argument, a folder
// that belongs to someone else is a runtime error. Neither type derives from the other, so the
// checks cannot be mixed up.
TEST_F(LifecycleTest, SaveAs_RefusesAForeignFolderBeforeWritingAnything)
{
    vtl::station::Create(dir / "Cell.x");
    // Nor into the working folder, which goes once the archive is written.
    EXPECT_THROW(vtl::station::SaveAs(dir / "Cell" / "data" / "Copy.x"), std::invalid_argument);
    EXPECT_FALSE(fs::exists(dir / "Cell" / "data" / "Copy.x"));
    writeFile(dir / "E" / "Other" / "mine.txt", "mine");
    EXPECT_THROW(vtl::station::SaveAs(dir / "E" / "Other.x"), std::runtime_error);
    EXPECT_FALSE(fs::exists(dir / "E" / "Other.x"));
    // The user's file is untouched, and the station stays open under its first archive.
    EXPECT_EQ(readFile(dir / "E" / "Other" / "mine.txt"), "mine");
    EXPECT_EQ(vtl::GetStationFile(), dir / "Cell.x");
    EXPECT_TRUE(vtl::station::IsOpen());
}

// An orphan is planted that a successful save would delete. That it is still there shows the URIs
// are resolved before the first file is removed, so a bad one cannot leave a half-done cleanup.
TEST_F(LifecycleTest, Save_FailsOnAPointCloudFileWithAnUnknownSchemeBeforeRemovingAnything)
{
    vtl::station::Create(dir / "Cell.x");
    const auto cloud = vtl::GetStationElem()->appendObject("pointcloud", SdfManager::GenerateNextId(), "Cloud");
    addUserFile(cloud, "http://example.com/cloud.pcd");
    writeFile(dir / "Cell" / "data" / "orphan.xml", "x");
    try {
        vtl::station::Save();
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        // The message names the scheme alone, the part before "://".
        EXPECT_STREQ(error.what(), "uri prefix error: http");
    }
    EXPECT_TRUE(fs::exists(dir / "Cell" / "data" / "orphan.xml"));
}

TEST_F(LifecycleTest, SaveSdf_WritesAndPacksWithoutStoringIdsOrCleaningUp)
{
    const fs::path archive = dir / "Cell.x";
    vtl::station::Create(archive);
    // Takes id 4, so the counter in memory is 5. The saved document must still say 4, as SaveSdf
    // does not store the counter.
    SdfManager::GenerateNextId();
    writeFile(dir / "Cell" / "data" / "orphan.xml", "x");
    vtl::GetStationElem()->Set("name", std::string("Renamed"));

    vtl::station::Manager::SaveSdf();
    // Read from the archive rather than the working folder, so this also shows that the new
    // document was packed.
    const std::string saved = vtl::common::ZipManager::Read(archive, "station.sdf").str();
    EXPECT_NE(saved.find("<name>Renamed</name>"), std::string::npos);
    EXPECT_NE(saved.find("<next_dataid>4</next_dataid>"), std::string::npos);
    EXPECT_TRUE(vtl::common::ZipManager::Exists(archive, "data/orphan.xml"));
}

TEST_F(LifecycleTest, Create_RefusesAFileWithoutExtension)
{
    // Its working folder would be the archive's own path.
    EXPECT_THROW(vtl::station::Create(dir / "Cell"), std::invalid_argument);
    EXPECT_FALSE(fs::exists(dir / "Cell"));
}

// Goes from an empty vendor through overwriting and duplicate vendors to a value of another type,
// all in one document, so the counts depend on the order of the calls.
TEST_F(LifecycleTest, VendorData_KeepsOneValuePerName)
{
    vtl::station::Create(dir / "Cell.x");
    const auto station = vtl::GetStationElem();
    const auto count = [&](std::string_view tag) {
        return std::ranges::distance(station->children(tag));
    };

    // An empty name creates the vendor but no entry, and reading an empty or unknown name gives an
    // empty text instead of an error.
    vtl::AddVendorData("acme", "", "");
    EXPECT_EQ(count("vendor_data"), 1);
    EXPECT_EQ(station->get("vendor_data")->get("entry"), nullptr);
    EXPECT_EQ(vtl::GetVendorData("acme", ""), "");
    EXPECT_EQ(vtl::GetVendorData("acme", "a"), "");

    vtl::AddVendorData("acme", "a", "1");
    vtl::AddVendorData("acme", "b", "2");
    // The same vendor and name again replaces "1" with "3". The name "a" under another vendor is a
    // separate value.
    vtl::AddVendorData("acme", "a", "3");
    vtl::AddVendorData("other", "a", "x");
    EXPECT_EQ(count("vendor_data"), 2);
    EXPECT_EQ(vtl::GetVendorData("acme", "a"), "3");
    EXPECT_EQ(vtl::GetVendorData("acme", "b"), "2");
    EXPECT_EQ(vtl::GetVendorData("other", "a"), "x");
    EXPECT_EQ(vtl::GetVendorData("nobody", "a"), "");

    // A second element for the same vendor, as a hand-edited document may hold.
    auto second = station->append("vendor_data");
    // Reading has to go through all elements of a vendor: "c" exists only in this second one,
    // behind the first acme.
    second->Set("vendor", std::string("acme"));
    auto entry = second->append("entry");
    entry->Set("name", std::string("c"));
    entry->Set("value", std::string("4"));
    EXPECT_EQ(vtl::GetVendorData("acme", "c"), "4");
    vtl::AddVendorData("acme", "d", "5");
    // The new "d" did not go into the second element, which still holds its one entry, "c".
    EXPECT_EQ(std::ranges::distance(second->children("entry")), 1);
    EXPECT_EQ(vtl::GetVendorData("acme", "d"), "5");

    // A value annotated with another type is not read as text.
    auto typed = station->append("vendor_data");
    typed->Set("vendor", std::string("typed"));
    auto number = typed->append("entry");
    number->Set("name", std::string("gain"));
    // Stored as a double, so asking for it as text fails with bad_cast rather than returning a
    // converted "2.5".
    number->Set("value", 2.5);
    EXPECT_THROW(vtl::GetVendorData("typed", "gain"), std::bad_cast);

    // The values survive saving and reopening.
    vtl::station::Save();
    vtl::station::Close();
    vtl::station::Load(dir / "Cell.x");
    EXPECT_EQ(vtl::GetVendorData("acme", "a"), "3");
    EXPECT_EQ(vtl::GetVendorData("acme", "c"), "4");
    EXPECT_EQ(vtl::GetVendorData("other", "a"), "x");
    // The value's type comes back from the file as well, so the number is still not text.
    EXPECT_THROW(vtl::GetVendorData("typed", "gain"), std::bad_cast);
}

// Entries from elsewhere: one given no value, one holding a number.
TEST_F(LifecycleTest, VendorData_TextOverAnotherTypeSurvivesAndAnEntryWithoutValueMatchesNothing)
{
    vtl::station::Create(dir / "Cell.x");
    auto vendor = vtl::GetStationElem()->append("vendor_data");
    vendor->Set("vendor", std::string("acme"));
    // This entry has a name and no value at all, which reads as an empty text and must not fail,
    // before or after reopening.
    vendor->append("entry")->Set("name", std::string("empty"));
    auto number = vendor->append("entry");
    number->Set("name", std::string("gain"));
    number->Set("value", 2.5);

    EXPECT_EQ(vtl::GetVendorData("acme", "empty"), "");
    // The text replaces a double. The recorded type has to change with it, since the reopened
    // document goes by that type, and "high" is not a number.
    vtl::AddVendorData("acme", "gain", "high");
    EXPECT_EQ(vtl::GetVendorData("acme", "gain"), "high");

    vtl::station::Save();
    vtl::station::Close();
    vtl::station::Load(dir / "Cell.x");
    EXPECT_EQ(vtl::GetVendorData("acme", "empty"), "");
    EXPECT_EQ(vtl::GetVendorData("acme", "gain"), "high");
    // The value is found afterwards even though an entry of the same name without a value was
    // there before it.
    vtl::AddVendorData("acme", "empty", "now");
    EXPECT_EQ(vtl::GetVendorData("acme", "empty"), "now");
}

// An extension's value is stored whatever its length: the station that holds
// it opens again.
TEST_F(LifecycleTest, VendorData_ALongValueOpensAgain)
{
    vtl::station::Create(dir / "Cell.x");
    // One character more than the text limit, the shortest value that goes beyond it.
    const std::string blob(sdf::MaxTextLength + 1, 'x');
    vtl::AddVendorData("acme", "blob", blob);
    vtl::station::Save();
    vtl::station::Close();
    vtl::station::Load(dir / "Cell.x");
    // Comparing the full text also rules out that the value was cut to the limit on the way.
    EXPECT_EQ(vtl::GetVendorData("acme", "blob"), blob);
}

} // namespace
