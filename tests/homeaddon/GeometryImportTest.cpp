// Geometry import: the file list, STL files made into parts at once, STEP and
// IGES files read on the worker, all of one run as one undo step, and the
// delete command that brings parts and assemblies back with their files.
#include "HomeTestSupport.h"

#include "plugins/home/HomeAddon.h"
#include "plugins/home/command/ImportGeometryCommands.h"
#include "plugins/home/model/GeometryDataListModel.h"
#include "plugins/home/model/ImportGeometryModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/Assembly.h"
#include "layout/Part.h"
#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/NameManager.h"
#include "sdformat/Element.h"
#include "sdformat/SdfContainer.h"
#include "sdformat/SdfManager.h"
#include "station/Uri.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace {

using namespace hometest;
using plugin::home::GeometryDataListModel;
using plugin::home::ImportGeometryModel;

const fs::path& Fixtures()
{
    // Built on the first call and kept for the whole run, which is why a reference to it can be
    // returned.
    static const fs::path folder = fs::path(KORVELLE_TEST_DATA_DIR) / "geometry";
    return folder;
}

std::string bytesOf(const fs::path& file)
{
    // Binary mode keeps line ends as they are, so two files compare byte for byte. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every part and assembly of the station by name, with its parent's id.
std::map<std::string, unsigned> objectsByName()
{
    // The value stored for a name is the object's own id. Comparing two of these maps therefore
    // shows that undo and redo brought back the same names under the same ids. Of two objects with
    // one name, the one met last stays in the map.
    std::map<std::string, unsigned> found;
    for (auto kind : {sdf::ObjectType::Part, sdf::ObjectType::Assembly}) {
        for (const auto& [id, object] : sdf::SdfManager::inst()->getObjects(kind))
            found[object->getName()] = id;
    }
    return found;
}

// Each test works on copies in its own source folder, so it can delete, add or overwrite files
// there without touching the shared fixtures. The layout model and the name manager are fresh for
// each test too, which lets the numbering in names such as "wedge_1" start at 1.
class GeometryImportTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // The two globals point at this fixture's members during a test. The former values are
        // kept, because TearDown has to put them back before the members are destroyed.
        previousLayout = std::exchange(vtl::gui::gLayoutModel, &layout);
        previousNames = std::exchange(vtl::gui::gNameManager, &names);
        sources = folder.path() / "sources";
        fs::create_directories(sources);
        for (const char* name : {"block.step", "cell_assembly.step", "broken.igs", "wedge.stl"})
            fs::copy_file(Fixtures() / name, sources / name);
        // Both names are cut at the first dot to "a", so the two imports compete for one base name
        // and have to be told apart as "a_1" and "a_2".
        fs::copy_file(Fixtures() / "wedge.stl", sources / "a.b.stl");
        fs::copy_file(Fixtures() / "wedge.stl", sources / "a.c.stl");
    }
    void TearDown() override
    {
        // The base class cleans up first, while the globals still point at living objects of this
        // fixture; only then do they go back.
        ImportTest::TearDown();
        vtl::gui::gLayoutModel = previousLayout;
        vtl::gui::gNameManager = previousNames;
    }

    // The file does not have to exist: "gone.stl" gives a proper URL to nothing, which is how the
    // tests name a missing file.
    QUrl source(const char* name) const { return QUrl::fromLocalFile(QString::fromStdString((sources / name).string())); }

    // Runs the import to its end: true when it ended within the time.
    static bool run(ImportGeometryModel& model)
    {
        // The spy has to be in place before the import starts. A run of STL files alone can end
        // inside import(), and waiting for a signal that has already come would use up the whole
        // minute, so the count is looked at first.
        QSignalSpy done(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::geometryImported);
        model.import();
        return done.count() > 0 || done.wait(60000);
    }

    vtl::gui::LayoutModel layout;
    vtl::gui::NameManager names;
    vtl::gui::LayoutModel* previousLayout = nullptr;
    vtl::gui::NameManager* previousNames = nullptr;
    fs::path sources;
};

} // namespace

TEST(GeometryList, HoldsEachFileOnceWithItsOwnPose)
{
    GeometryDataListModel list;
    QSignalSpy counted(&list, &GeometryDataListModel::countChanged);
    const QUrl a = QUrl::fromLocalFile(QStringLiteral("/data/a.step"));
    const QUrl b = QUrl::fromLocalFile(QStringLiteral("/data/b.stl"));
    // Of the four URLs, the repeated one and the empty one are left out, and two rows remain.
    list.addUrls({a, b, a, QUrl()});
    EXPECT_EQ(list.count(), 2u);
    // The signal comes once for each row added, not once for the call.
    EXPECT_EQ(counted.count(), 2);
    EXPECT_EQ(list.data(list.index(1), GeometryDataListModel::UrlRole).toUrl(), b);
    EXPECT_EQ(list.data(list.index(0), GeometryDataListModel::PosRole).value<QVector3D>(), QVector3D(0, 0, 0));
    EXPECT_EQ(list.data(list.index(0), GeometryDataListModel::RotRole).value<QQuaternion>(), QQuaternion());
    EXPECT_FALSE(list.data(list.index(0), Qt::DisplayRole).isValid());
    // The model is a flat list, so a valid row used as a parent has no children.
    EXPECT_EQ(list.rowCount(list.index(0)), 0);

    list.setPosAt(1, {1, 2, 3});
    // Row 5 does not exist; the call must be ignored and must not create or change a row.
    list.setPosAt(5, {9, 9, 9});
    EXPECT_EQ(list.items()[1].pos, QVector3D(1, 2, 3));
    // The uniform pose replaces row 1's own position as well. The quaternion takes its scalar
    // first, so 0, 0, 0, 1 is a half turn about the z axis.
    list.setUniformPose({4, 5, 6}, QQuaternion(0, 0, 0, 1));
    for (const auto& item : list.items()) {
        EXPECT_EQ(item.pos, QVector3D(4, 5, 6));
        EXPECT_EQ(item.rot, QQuaternion(0, 0, 0, 1));
    }
    // With two rows, 2 is just past the end and -1 just before the start. Neither removes
    // anything, so the count signal stays at two.
    list.removeAt(2);
    list.removeAt(-1);
    EXPECT_EQ(counted.count(), 2);
    list.removeAt(0);
    EXPECT_EQ(list.items().front().url, b);
    list.clear();
    list.clear();
    EXPECT_EQ(list.count(), 0u);
    // Two signals from adding, one from removing row 0 and one from the first clear make four. The
    // second clear finds the list empty and sends none.
    EXPECT_EQ(counted.count(), 4);
}

TEST_F(GeometryImportTest, StlFilesBecomePartsAtOnceAndAFileThatFailsIsReportedWhileTheOthersGoOn)
{
    BrokerLog log;
    ImportGeometryModel model;
    QSignalSpy failed(&model, &ImportGeometryModel::loadFailed);
    // The missing file stands between two good ones, so "a_2" can only appear if the import went
    // on after the failure.
    model.geometryList()->addUrls({source("a.b.stl"), source("gone.stl"), source("a.c.stl")});
    const int before = vtl::CommandManager::inst()->count();
    ASSERT_TRUE(run(model));
    EXPECT_FALSE(model.isRunning()) << "no worker for STL files";

    const auto objects = objectsByName();
    ASSERT_TRUE(objects.contains("a_1"));
    // The file that failed uses up no number: the third file gets 2 and not 3.
    ASSERT_TRUE(objects.contains("a_2"));
    ASSERT_EQ(failed.count(), 1);
    // The signal carries the row in the list, and the missing file is in row 1.
    EXPECT_EQ(failed.front().front().toInt(), 1);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events.front()[0], "10009");
    EXPECT_NE(log.events.front()[1].find("gone.stl"), std::string::npos) << log.events.front()[1];
    // The command's own refusal of a missing file is the file's path, nothing more.
    const QString gone = source("gone.stl").toLocalFile();
    try {
        // The constructor itself opens the file and throws, so the next line is reached only if
        // the missing file was accepted.
        plugin::home::ImportSTLCommand(nullptr, gone, {}, {});
        ADD_FAILURE() << "a missing file was taken";
    } catch (const std::runtime_error& refusal) {
        EXPECT_EQ(refusal.what(), gone.toStdString());
    }
    EXPECT_EQ(log.events.front()[1], gone.toStdString()) << "the path once";
    EXPECT_EQ(vtl::CommandManager::inst()->count(), before + 1) << "one undo step, closed";

    // The part's mesh is a copy of its file, kept in the station.
    auto* part = sdf::SdfManager::Get<vtl::layout::Part>(objects.at("a_1"));
    const auto body = part->getElement()->get("body");
    EXPECT_EQ(body->get("geometry/file_type", ""), "stl");
    EXPECT_EQ(body->get("visual/material/name", ""), "MeshBody");
    const fs::path mesh = vtl::UriToFilePath(body->get("geometry/uri", ""));
    EXPECT_EQ(bytesOf(mesh), bytesOf(Fixtures() / "wedge.stl"));
    const auto files = hometest::StationDataFiles();
    EXPECT_EQ(files.size(), 4u) << "two meshes and two colour files";

    // Undo takes both parts and their files; redo needs no source any more.
    vtl::CommandManager::inst()->undo();
    // The check goes by id, so a part that merely changed its name would not pass as gone.
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(objects.at("a_1")));
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(objects.at("a_2")));
    EXPECT_TRUE(hometest::StationDataFiles().empty());
    // With the source deleted, redo can bring the part back only from what the command kept for
    // itself.
    fs::remove(sources / "a.b.stl");
    vtl::CommandManager::inst()->redo();
    // Ids have to match as well as names, because later steps in the undo history find their
    // objects by id.
    EXPECT_EQ(objectsByName(), objects);
    EXPECT_EQ(hometest::StationDataFiles(), files);
    EXPECT_EQ(bytesOf(mesh), bytesOf(Fixtures() / "wedge.stl"));
}

// The 3D view would read such a file only later, where its failure reaches
// the log alone: the import refuses it, names the file and says why in words.
TEST_F(GeometryImportTest, AnStlFileThe3DViewCannotDrawIsRefusedWithItsReasonAndAddsNothing)
{
    // A binary STL file is a header of 80 bytes followed by a triangle count of 4 bytes. With the
    // count at zero this file is 84 bytes long and well formed, and is still refused because there
    // is nothing to draw.
    std::string noTriangles(80, ' ');
    noTriangles += std::string(4, '\0');
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty.stl", "", "empty"},
        {"header.stl", noTriangles, "no triangles"},
        {"words.stl", "solid part\nendsolid part\n", "no readable STL"},
        {"twocorners.stl",
         "solid p\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nendloop\nendfacet\nendsolid p\n",
         "no readable STL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is a temporary and closes at the end of this statement, so the bytes are on
        // disk before the import reads them. Binary mode keeps them exactly as given.
        std::ofstream(sources / c.name, std::ios::binary) << c.bytes;
        // Log, model and spies are made anew for each case, so every count below starts at zero.
        // The station must stay empty from one case to the next as well.
        BrokerLog log;
        ImportGeometryModel model;
        QSignalSpy failed(&model, &ImportGeometryModel::loadFailed);
        QSignalSpy succeeded(&model, &ImportGeometryModel::loadSucceeded);
        model.geometryList()->addUrls({source(c.name)});
        ASSERT_TRUE(run(model));
        EXPECT_EQ(failed.count(), 1);
        EXPECT_EQ(succeeded.count(), 0) << "no green check";
        EXPECT_TRUE(objectsByName().empty());
        EXPECT_TRUE(hometest::StationDataFiles().empty()) << "no mesh or colour file";
        ASSERT_EQ(log.events.size(), 1u);
        const std::string& text = log.events.front()[1];
        // The text must name the file and also give the reason in words; the technical text of the
        // reader must not be in it.
        EXPECT_NE(text.find(c.name), std::string::npos) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(text.find("Bad STL File"), std::string::npos) << "the log keeps the technical text: " << text;
    }
}

TEST_F(GeometryImportTest, StepIgesAndStlOfOneRunAreOneUndoStepAndAFailingIgesIsReported)
{
    BrokerLog log;
    ImportGeometryModel model;
    QSignalSpy failed(&model, &ImportGeometryModel::loadFailed);
    QSignalSpy succeeded(&model, &ImportGeometryModel::loadSucceeded);
    // The rows fix the numbers used below: 0 is the STEP file, 1 the IGES file that fails and 2
    // the STL file.
    model.geometryList()->addUrls({source("block.step"), source("broken.igs"), source("wedge.stl")});
    model.geometryList()->setPosAt(0, {0, 0, 300});
    const int before = vtl::CommandManager::inst()->count();
    // The STEP and IGES files are read on the worker, so the run ends later, when its signal
    // arrives through the event loop.
    ASSERT_TRUE(run(model));
    EXPECT_FALSE(model.isRunning());
    EXPECT_EQ(vtl::CommandManager::inst()->count(), before + 1);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.front().front().toInt(), 1);
    EXPECT_EQ(succeeded.count(), 2);
    // Only the presence of the event is checked and not the length of the log, so other events of
    // the run do no harm.
    bool reported = false;
    for (const auto& event : log.events)
        reported = reported || event[0] == "10009";
    EXPECT_TRUE(reported);

    const auto objects = objectsByName();
    EXPECT_TRUE(objects.contains("wedge_1"));
    const auto added = objects.size();
    // A lower bound, since a STEP file may add an assembly besides its parts.
    ASSERT_GE(added, 2u);
    const auto files = hometest::StationDataFiles();
    bool shape = false;
    for (const auto& file : files)
        shape = shape || file.ends_with(".brep");
    EXPECT_TRUE(shape) << "the STEP body's shape file";

    vtl::CommandManager::inst()->undo();
    EXPECT_TRUE(objectsByName().empty());
    EXPECT_TRUE(hometest::StationDataFiles().empty());
    vtl::CommandManager::inst()->redo();
    EXPECT_EQ(objectsByName(), objects);
    EXPECT_EQ(hometest::StationDataFiles(), files);
}

TEST_F(GeometryImportTest, DeletingAnStlPartRestoresItsFilesOnUndoAndAStepPartKeepsItsShape)
{
    ImportGeometryModel model;
    model.geometryList()->addUrls({source("wedge.stl"), source("block.step")});
    ASSERT_TRUE(run(model));
    const auto objects = objectsByName();
    const auto before = hometest::StationDataFiles();
    // The file list compares names only. The contents are kept as well, to show that undo restores
    // the bytes and not just files of the same name.
    std::map<std::string, std::string> bytes;
    for (const auto& file : before)
        bytes[file] = bytesOf(vtl::UriToFilePath("station://data/" + file));

    auto* actions = vtl::ActionManager::inst();
    const unsigned wedge = objects.at("wedge_1");
    ASSERT_TRUE(actions->invokeDeleteObjectCommand(int(sdf::ObjectType::Part), wedge));
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(wedge));
    // The other files belong to the STEP body and have to outlive the wedge.
    EXPECT_EQ(hometest::StationDataFiles().size(), before.size() - 2) << "its mesh and colour go";
    vtl::CommandManager::inst()->undo();
    // The old id must be valid again; a new part with an equal shape would not do.
    ASSERT_TRUE(sdf::SdfManager::ExistsAs(wedge));
    EXPECT_EQ(hometest::StationDataFiles(), before);
    for (const auto& [file, content] : bytes)
        EXPECT_EQ(bytesOf(vtl::UriToFilePath("station://data/" + file)), content) << file;

    // The STEP part is found as the object that is not the wedge, so the test does not depend on
    // the name its file gives it.
    unsigned block = 0;
    for (const auto& [name, id] : objects)
        if (id != wedge)
            block = id;
    ASSERT_NE(block, 0u);
    ASSERT_TRUE(actions->invokeDeleteObjectCommand(int(sdf::ObjectType::Part), block));
    // Unlike an STL part, a deleted STEP part leaves its files in the station, so the list is the
    // same as before the delete.
    EXPECT_EQ(hometest::StationDataFiles(), before) << "a STEP body's files stay";
}

TEST_F(GeometryImportTest, ANestedAssemblyComesBackUnderItsIdsAfterItsDeleteIsUndone)
{
    // This goes to the addon directly, without the list model or its run. The import is complete
    // when the call returns, so the objects can be read on the next line.
    addon->importStep(QString::fromStdString((sources / "cell_assembly.step").string()), 0, 0, vtl::rob::Pose(),
                      false);
    const auto objects = objectsByName();
    unsigned root = 0;
    // The parent of each object by id, taken before the delete. An object whose parent id is 0 has
    // no parent and is the root.
    std::map<unsigned, unsigned> parents;
    for (const auto& [name, id] : objects) {
        auto* object = sdf::SdfManager::Get(id);
        parents[id] = object->getObjParentId();
        if (object->getObjParentId() == 0)
            root = id;
    }
    ASSERT_NE(root, 0u);
    // Makes sure that the fixture still has what the test is about: with two assemblies and one
    // root, at least one assembly lies inside another.
    ASSERT_GE(sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Assembly).size(), 2u) << "a nested assembly";
    ASSERT_GE(sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Part).size(), 3u);

    // Deleting the root has to take everything below it as well, which the empty map on the next
    // line shows.
    ASSERT_TRUE(vtl::ActionManager::inst()->invokeDeleteObjectCommand(int(sdf::ObjectType::Assembly), root));
    EXPECT_TRUE(objectsByName().empty());
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(objectsByName(), objects);
    // Equal names and ids do not prove the tree, so the link of each object to its parent is
    // compared too.
    for (const auto& [id, parent] : parents)
        EXPECT_EQ(sdf::SdfManager::Get(id)->getObjParentId(), parent) << id;
    vtl::CommandManager::inst()->redo();
    EXPECT_TRUE(objectsByName().empty());
}

TEST_F(GeometryImportTest, AStepFileThatCannotBeReadIsReportedAndChangesNothing)
{
    BrokerLog log;
    const int before = vtl::CommandManager::inst()->count();
    // The content of the broken IGES file under a STEP ending: the name suits the import, but the
    // content cannot be read as STEP.
    fs::copy_file(Fixtures() / "broken.igs", sources / "broken.step");
    addon->importStep(QString::fromStdString((sources / "broken.step").string()), 0, 0, vtl::rob::Pose(), false);
    // A failed import must leave no empty step in the undo history.
    EXPECT_EQ(vtl::CommandManager::inst()->count(), before);
    ASSERT_FALSE(log.events.empty());
    // The last event is the one checked, as others may come before it.
    EXPECT_EQ(log.events.back()[0], "10009");
}
