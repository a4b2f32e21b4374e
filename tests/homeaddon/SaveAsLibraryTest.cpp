// Saving a tool as a user library file: what the archive holds, how the
// station object is connected to it, and that a failed write, undo and redo
// never lose a file.
#include "HomeTestSupport.h"

#include "plugins/home/HomeAddon.h"
#include "plugins/home/command/SaveAsLibraryCommand.h"
#include "plugins/home/model/SaveAsLibraryModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/ZipManager.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/Tool.h"
#include "qmlgui/model/LayoutModel.h"
#include "sdformat/Element.h"
#include "sdformat/SDF.h"
#include "sdformat/SdfManager.h"
#include "station/StationData.h"
#include "station/Uri.h"

#include <QSignalSpy>

#include <fstream>
#include <iterator>
#include <utility>

namespace save_as_library_test {
namespace {

using namespace hometest;
using plugin::home::SaveAsLibraryCommand;
using vtl::common::ZipManager;

// Set during static initialization, before any SetUp runs.
const fs::path gripper = BuiltLibrary() / "tools/Gripper-2F.vtlib";

// Reads in binary mode so that line ends stay as they are. A missing file gives an empty string,
// so comparing it with real content fails instead of throwing.
std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes the folders above the file and replaces an existing file. The stream is a temporary, so it
// is flushed and closed before the function returns.
void writeBytes(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::vector<std::string> entryNames(const fs::path& archive)
{
    return ZipManager::EntryNames(archive);
}

// Compares archives by what their entries hold, not by the archive's raw bytes. The map is sorted
// by name, so the order of entries has to be checked through entryNames.
std::map<std::string, std::string> entries(const fs::path& archive)
{
    std::map<std::string, std::string> content;
    for (const std::string& name : entryNames(archive))
        content[name] = ZipManager::Read(archive, name).str();
    return content;
}

class SaveAsLibraryTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // The layout model belongs to the fixture and is put in place before the import, so the
        // tool is imported with this model as the global one.
        previousLayout = std::exchange(vtl::gui::gLayoutModel, &layout);
        toolId = vtl::ActionManager::inst()
                     ->invokeAction(QStringLiteral("vtl.importTool"),
                                    {QStringLiteral("Grip"), QString::fromStdString(gripper.string()), QVector3D(500, 0, 0),
                                     QQuaternion()})
                     .toUInt();
        ASSERT_NE(toolId, 0u);
        DrainSimulation();
        // Read after the import, so base + 1 means one step made by the test itself.
        base = vtl::CommandManager::inst()->count();
    }
    void TearDown() override
    {
        // The base class cleans up first, while the global still points at the fixture's model;
        // only then does the old model come back.
        ImportTest::TearDown();
        vtl::gui::gLayoutModel = previousLayout;
    }

    // The gripper as if it had been built in this station: its meshes in the
    // station's data folder, one colour file elsewhere, one body without.
    void makeStationTool()
    {
        const fs::path station = vtl::station::GetCurrentStationFolder();
        const auto element = tool()->getElement();
        // A tool that belongs to the station has this type and no uri; saving it is expected to
        // change the one and add the other.
        element->Set("document_type", std::string("Station"));
        element->remove(element->get("uri"));
        // A joint away from home, so that the 0 found later in the archive shows that saving reset
        // it.
        element->get("joint")->Set("value", 15.0);
        int index = 0;
        for (const auto& part : vtl::GetStationElem()->children("part")) {
            const auto body = part->get("body");
            const std::string mesh = "Mesh_" + std::to_string(index) + ".stl";
            // The text differs from mesh to mesh, so files swapped on saving or on undo would be
            // noticed.
            writeBytes(station / "data" / mesh, "solid mesh " + std::to_string(index));
            meshes.push_back(station / "data" / mesh);
            body->Set("geometry/uri", "station://data/" + mesh);
            if (index == 0) {
                writeBytes(station / "colors" / "Housing.color", "red");
                body->Set("geometry/uri", "station://data/" + mesh);
                body->Set("visual/color_uri", std::string("station://colors/Housing.color"));
            } else if (index == 1) {
                // Without the element the colour reads as an empty string, and the archive must
                // not gain an entry for it.
                body->get("visual")->remove(body->get("visual/color_uri"));
            } else {
                writeBytes(station / "data" / "Finger.color", "blue");
                body->Set("visual/color_uri", std::string("station://data/Finger.color"));
            }
            ++index;
        }
    }

    // Looked up by id on each call, so no pointer is kept across undo and redo.
    vtl::layout::Tool* tool() const { return sdf::SdfManager::Get<vtl::layout::Tool>(toolId); }

    // Gives two strings per body, first the mesh and then the colour, with an empty string for a
    // missing one. The front is therefore the first body's mesh, and comparing whole lists before
    // and after covers both kinds.
    std::vector<std::string> bodyUris() const
    {
        std::vector<std::string> uris;
        for (const auto& part : vtl::GetStationElem()->children("part"))
            for (const auto& body : part->children("body")) {
                uris.push_back(body->get("geometry/uri", ""));
                uris.push_back(body->get("visual/color_uri", ""));
            }
        return uris;
    }

    // Runs the save through the action. Where a test drops the result, it tells success or failure
    // from the undo count and the message box signal.
    QVariant save(const fs::path& file)
    {
        return vtl::ActionManager::inst()->invokeAction(
            QStringLiteral("vtl.saveAsLibrary"),
            {toolId, QStringLiteral("My Gripper"), QString::fromStdString(file.string())});
    }

    vtl::gui::LayoutModel layout;
    vtl::gui::LayoutModel* previousLayout = nullptr;
    unsigned toolId = 0;
    int base = 0;
    std::vector<fs::path> meshes;
};

} // namespace

TEST(SaveAsLibraryNames, EntriesAndLibraryFormsFollowTheFileName)
{
    // Only the path is cut off; the dots inside the file name stay.
    EXPECT_EQ(SaveAsLibraryCommand::EntryName("station://data/a.b.stl"), "a.b.stl");
    // In a library address the name starts after the colon, so the id 12 goes as well.
    EXPECT_EQ(SaveAsLibraryCommand::EntryName("vtlib://12:Body_1.stl"), "Body_1.stl");
    // The folder is dropped and the tool's id takes its place.
    EXPECT_EQ(SaveAsLibraryCommand::LibraryForm(7, "station://colors/x.color"), "vtlib://7:x.color");
    // The space, the slash and the hyphen each turn into an underscore, while a letter such as ü
    // is kept.
    EXPECT_EQ(plugin::home::SaveAsLibraryModel::SafeName(QStringLiteral("Grip 2/F-ü")), QStringLiteral("Grip_2_F_ü"));
}

TEST_F(SaveAsLibraryTest, AnArchivedMeshThatCannotBeDeletedIsShown)
{
    const fs::path gone = folder.path() / "data" / "Gone.stl";
    const fs::path held = folder.path() / "data" / "Held.stl";
    writeBytes(gone, "solid gone");
    // Writing a file below Held.stl makes Held.stl a folder with content, which a plain file
    // removal cannot delete.
    writeBytes(held / "inside", "a folder in the mesh's place");
    std::vector<std::string> shown;
    auto connection = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                       &vtl::broker::SignalBrokerPrivate::messageBox,
                                       [&shown](const std::string& text) { shown.push_back(text); });
    // The mesh that cannot be deleted comes first, so stopping at the first failure would leave
    // the other one behind.
    SaveAsLibraryCommand::RemoveArchivedMeshes({held, gone});
    // The lambda refers to the local list, so the connection has to end before the test does.
    QObject::disconnect(connection);
    EXPECT_FALSE(fs::exists(gone)) << "a failure does not stop the others";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown.front().find("remove"), std::string::npos) << shown.front();
    EXPECT_NE(shown.front().find("Held.stl"), std::string::npos) << shown.front();
}

TEST_F(SaveAsLibraryTest, AStationToolIsArchivedInOrderAndConnectedAndUndoPutsEveryFileBack)
{
    makeStationTool();
    const std::vector<std::string> before = bodyUris();
    // Read now, because saving deletes the mesh files and undo has to bring the same bytes back.
    std::vector<std::string> meshBytes;
    for (const auto& mesh : meshes)
        meshBytes.push_back(bytesOf(mesh));
    const fs::path file = folder.path() / "lib" / "My Gripper.vtlib";
    // The spy must exist before the save, as it records only what is emitted after its
    // construction.
    QSignalSpy saved(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::librarySaved);
    save(file);
    ASSERT_EQ(vtl::CommandManager::inst()->count(), base + 1);
    ASSERT_EQ(saved.count(), 1);

    // Entries: descriptor, document, meshes, then the colour files.
    EXPECT_EQ(entryNames(file), (std::vector<std::string>{"model.config", "tool.sdf", "Mesh_0.stl", "Mesh_1.stl",
                                                           "Mesh_2.stl", "Housing.color", "Finger.color"}));
    const std::string config = ZipManager::Read(file, "model.config").str();
    // Compared as exact text, so the tabs, the line ends and the order of the tags are part of
    // what is fixed here.
    EXPECT_EQ(config, "<?xml version=\"1.0\"?>\n<model>\n\t<name>My Gripper</name>\n\t<type>Tool</type>\n"
                      "\t<sdf>tool.sdf</sdf>\n</model>\n");
    EXPECT_EQ(ZipManager::Read(file, "Mesh_1.stl").str(), meshBytes[1]);

    const auto document = sdf::SDF::ReadSdfFromString(ZipManager::Read(file, "tool.sdf").str());
    const auto station = document->Root()->get("station");
    EXPECT_EQ(station->get("name", ""), "user model");
    const auto copy = station->get("tool");
    ASSERT_NE(copy, nullptr);
    // The tool was imported at x 500; the library copy does not keep its place in the station.
    EXPECT_TRUE(copy->asPose("pose").isIdentity());
    EXPECT_EQ(copy->get("document_type", ""), "UserLibrary");
    EXPECT_FALSE(copy->exists("uri"));
    EXPECT_DOUBLE_EQ(copy->get("joint")->asDouble("value"), 0) << "joints at the home pose";
    // Mesh and colour are joined by one space, so the body without a colour leaves a string that
    // ends in a space.
    std::vector<std::string> copied;
    for (const auto& part : station->children("part"))
        for (const auto& body : part->children("body"))
            copied.push_back(body->get("geometry/uri", "") + " " + body->get("visual/color_uri", ""));
    const std::string id = std::to_string(toolId);
    EXPECT_EQ(copied, (std::vector<std::string>{"vtlib://" + id + ":Mesh_0.stl vtlib://" + id + ":Housing.color",
                                                "vtlib://" + id + ":Mesh_1.stl ",
                                                "vtlib://" + id + ":Mesh_2.stl vtlib://" + id + ":Finger.color"}));

    // The station object names the file and its bodies the archive's entries;
    // the meshes live in the archive only.
    const auto element = tool()->getElement();
    EXPECT_EQ(element->get("document_type", ""), "UserLibrary");
    EXPECT_EQ(element->get("uri", ""), "file://" + file.generic_string());
    EXPECT_EQ(bodyUris().front(), "vtlib://" + id + ":Mesh_0.stl");
    for (const auto& mesh : meshes)
        EXPECT_FALSE(fs::exists(mesh)) << mesh;
    // The mesh file is gone by now, so these bytes can only come out of the archive that the
    // tool's uri names.
    EXPECT_EQ(vtl::ReadFileFromURI("vtlib://" + id + ":Mesh_2.stl")->str(), meshBytes[2]);

    // Taken before the undo, which deletes the archive.
    const auto archived = entries(file);
    vtl::CommandManager::inst()->undo();
    EXPECT_FALSE(fs::exists(file));
    for (std::size_t i = 0; i < meshes.size(); ++i)
        EXPECT_EQ(bytesOf(meshes[i]), meshBytes[i]);
    EXPECT_EQ(bodyUris(), before);
    // Read through the element fetched before the undo: the change is taken back in that same
    // element and not in a new one.
    EXPECT_EQ(element->get("document_type", ""), "Station");
    EXPECT_FALSE(element->exists("uri"));

    vtl::CommandManager::inst()->redo();
    EXPECT_EQ(entries(file), archived) << "redo writes the same entries";
    // One signal for the save and one for the redo; the undo between them adds none.
    EXPECT_EQ(saved.count(), 2);
}

TEST_F(SaveAsLibraryTest, AFailedWriteChangesNothingAndIsShownAndAReplacedFileComesBackOnUndo)
{
    makeStationTool();
    const std::vector<std::string> before = bodyUris();
    // A folder that cannot be made: its parent is a file.
    const fs::path blocker = folder.path() / "blocker";
    writeBytes(blocker, "not a folder");
    std::vector<std::string> shown;
    auto connection = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                       &vtl::broker::SignalBrokerPrivate::messageBox,
                                       [&shown](const std::string& text) { shown.push_back(text); });
    save(blocker / "lib" / "G.vtlib");
    QObject::disconnect(connection);
    // makeStationTool edits the elements directly, so the count would still be base even after
    // that setup.
    EXPECT_EQ(vtl::CommandManager::inst()->count(), base) << "nothing pushed";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown.front().find("G.vtlib"), std::string::npos) << shown.front();
    // The write comes before any change that lasts: after the failure the bodies still name the
    // station files and the files are still there.
    EXPECT_EQ(bodyUris(), before);
    EXPECT_EQ(tool()->getElement()->get("document_type", ""), "Station");
    for (const auto& mesh : meshes)
        EXPECT_TRUE(fs::exists(mesh)) << mesh;

    // An older library of the same name is replaced, and undo puts it back.
    const fs::path file = folder.path() / "Old.vtlib";
    // Not even an archive, so undo can only bring it back by keeping the old file's bytes.
    writeBytes(file, "the older library");
    save(file);
    ASSERT_EQ(vtl::CommandManager::inst()->count(), base + 1);
    EXPECT_EQ(entryNames(file).front(), "model.config");
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(bytesOf(file), "the older library");
    vtl::CommandManager::inst()->redo();
    // Seven entries: the descriptor, the document, three meshes and two colour files.
    EXPECT_EQ(entryNames(file).size(), 7u);
}

TEST_F(SaveAsLibraryTest, ALibraryConnectedGripperTakesItsMeshesAlongAndImportsAgain)
{
    const fs::path file = folder.path() / "Copy.vtlib";
    save(file);
    ASSERT_EQ(vtl::CommandManager::inst()->count(), base + 1);
    // Here the three bodies have an .xml colour file each, so there are 2 + 3 + 3 = 8 entries. The
    // sources are entries of another archive and not files in the station.
    EXPECT_EQ(entryNames(file), (std::vector<std::string>{"model.config", "tool.sdf", "Body_200.stl", "Body_201.stl",
                                                          "Body_202.stl", "Body_200.xml", "Body_201.xml",
                                                          "Body_202.xml"}));
    // Compared with the system library's own entry, since the copy must carry the real mesh and
    // not a reference to it.
    EXPECT_EQ(ZipManager::Read(file, "Body_201.stl").str(), ZipManager::Read(gripper, "Body_201.stl").str());
    EXPECT_EQ(tool()->getElement()->get("uri", ""), "file://" + file.generic_string());

    const unsigned copy = vtl::ActionManager::inst()
                              ->invokeAction(QStringLiteral("vtl.importTool"),
                                             {QStringLiteral("Again"), QString::fromStdString(file.string()),
                                              QVector3D(0, 800, 0), QQuaternion()})
                              .toUInt();
    ASSERT_NE(copy, 0u);
    DrainSimulation();
    auto* imported = sdf::SdfManager::Get<vtl::layout::Tool>(copy);
    EXPECT_EQ(imported->getName(), "Again");
    // The type comes from the saved document: importing the copy gives a user library tool
    // although the file was made from a system one.
    EXPECT_EQ(imported->getElement()->get("document_type", ""), "UserLibrary");

    // Undo leaves the gripper connected to the system library again.
    vtl::CommandManager::inst()->undo();
    // The first undo took back the second import; this one takes back the save and with it the
    // file.
    vtl::CommandManager::inst()->undo();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_NE(tool()->getElement()->get("uri", "").find("Gripper-2F"), std::string::npos);
    EXPECT_EQ(bodyUris().front(), "vtlib://" + std::to_string(toolId) + ":Body_200.stl");
}
} // namespace save_as_library_test
