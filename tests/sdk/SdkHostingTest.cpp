// The SDK's hosting, query, point-cloud, decoration and mode functions in the
// running application: the real core and task-data plug-ins on the window
// fixture station, a counting stand-in for the 3D view's plug-in, and the
// sample extension adding its tool group and panel to the main window.
#include "SdkTestSupport.h"
#include "sample/SampleExtension.h"
#include "support/MainWindowDriver.h"
#include "support/WindowFixtureStation.h"

#include "sdk/vtlsdk.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/MethodAction.h"
#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "layout/Assembly.h"
#include "layout/AttachmentManager.h"
#include "layout/PointCloud.h"
#include "qmlgui/model/InstTypesModel.h"
#include "qmlgui/model/SpeeddataModel.h"
#include "rob/ExtJoint.h"
#include "rob/Pose.h"
#include "rob/RobJointA.h"
#include "sdformat/SdfManager.h"
#include "sdformat/Element.h"
#include "sdformat/SdfNode.h"
#include "station/StationData.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace sdk_hosting_test {
namespace {

using sdktest::messageOf;
using sdktest::undoIndex;

using Ids = korvelle::test::WindowFixtureIds;



// Drives the SDK's free functions against one open station window and checks what comes of them:
// return values, exception types and texts, the undo index, the objects in the SdfManager, and the
// strings that the plug-in registered as Graphics records in its "calls" property. The window and
// the sample library are opened once for the suite, so the tests share the station, the undo stack
// and the selection. Before each test the recorded calls are dropped, so that a comparison with
// the whole list sees only that test's own calls. A test that changes the station measures undo
// steps against an index it has just read, not against a fixed number.
QObject* graphicsFake() { return vtl::PluginManager::Spec(QStringLiteral("Graphics"))->plugin(); }

// The 3D view's calls since the last look, then forgotten.
QStringList takeCalls()
{
    // The list is reached as a property by name, so the test needs no header of the plug-in. It
    // needs the plug-in to be loaded: without its Spec there is nothing to ask.
    QObject* fake = graphicsFake();
    const QStringList calls = fake->property("calls").toStringList();
    fake->setProperty("calls", QStringList());
    return calls;
}

// The two C functions of the sample library, found by their exported names. Both stay null until
// open() has run, so a test may call them only after open() answered true.
struct SampleHost {
    const char* (*host)(const char*, const char*) = nullptr;
    const char* (*cloud)(unsigned) = nullptr;

    bool open()
    {
        // RTLD_NOW resolves the library's undefined functions here, so a missing one fails the
        // opening and not a later call; RTLD_LOCAL keeps its symbols out of the lookup of
        // libraries loaded afterwards. The handle is not kept and never closed, which leaves both
        // function pointers valid until the process ends.
        void* library = dlopen(SAMPLE_EXTENSION_FILE, RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return false;
        host = reinterpret_cast<const char* (*)(const char*, const char*)>(dlsym(library, "sample_host"));
        cloud = reinterpret_cast<const char* (*)(unsigned)>(dlsym(library, "sample_cloud"));
        // One name not found is enough to fail, even though the other pointer is then already set.
        return host && cloud;
    }
};

// Opens the window and the sample library once and keeps the outcome in static members, because
// the suite's set-up is itself static and runs before any test object exists.
class SdkHostingTest : public sdktest::StationWindowTest {
protected:
    static void SetUpTestSuite()
    {
        OpenStationWindow({QStringLiteral(TASKDATA_PLUGIN_FILE), QStringLiteral(GRAPHICS_FAKE_PLUGIN_FILE)});
        // The result is only stored here; SetUp() asserts it, so that each test reports the
        // failure itself.
        sampleOpened = sample.open();
    }

    void SetUp() override
    {
        StationWindowTest::SetUp();
        // A skip in the base class only returns from the base's own SetUp(). Without this check
        // the code would go on here and ask for a plug-in that may not be loaded.
        if (IsSkipped())
            return;
        ASSERT_TRUE(sampleOpened) << dlerror();
        // Forgets what opening the station and earlier tests made the plug-in record.
        takeCalls();
    }

    static inline bool sampleOpened = false;
    static inline SampleHost sample;
};

} // namespace

// An unknown id is an invalid_argument for reading and for writing. An object without a pose is a
// runtime_error when read, but an invalid_argument when written, with the same text.
TEST_F(SdkHostingTest, WorldPosesAreReadOnlyOfObjectsThatHaveOne)
{
    EXPECT_EQ(messageOf<std::invalid_argument>([] { vtl::GetWorldPose(4711); }), "Object 4711 does not exist");
    EXPECT_EQ(messageOf<std::runtime_error>([] { vtl::GetWorldPose(Ids::task); }), "Object 1000 is not movable");
    const int steps = undoIndex();
    EXPECT_EQ(messageOf<std::invalid_argument>([] { vtl::SetWorldPose(Ids::task, vtl::Pose()); }),
              "Object 1000 is not movable");
    EXPECT_EQ(messageOf<std::invalid_argument>([] { vtl::SetWorldPose(4711, vtl::Pose()); }),
              "Object 4711 does not exist");
    // Both refused writes must fail before a command reaches the undo stack; otherwise the user
    // would get an undo step that does nothing.
    EXPECT_EQ(undoIndex(), steps);
    EXPECT_NEAR(vtl::GetWorldPose(Ids::block).pos.x, 900, 1e-9);
}

// Here an unknown id is an out_of_range, unlike the world poses, while an existing object of the
// wrong kind is an invalid_argument naming the kind that was wanted.
TEST_F(SdkHostingTest, MotionTypeNamesAndTaskLists)
{
    // The name is read back through a static function of the model, so it belongs to the whole
    // process and stays changed after this test.
    vtl::SetMotionTypeName(vtl::MotionType::MoveC, QStringLiteral("Circular"));
    EXPECT_EQ(vtl::gui::InstTypesModel::GetTypeName(sdf::ObjectType::MoveC), QStringLiteral("Circular"));
    // The cast makes a value that is no motion type; it must be refused and not used as an index
    // or key.
    EXPECT_EQ(messageOf<std::logic_error>([] { vtl::SetMotionTypeName(static_cast<vtl::MotionType>(4), "x"); }),
              "Invalid motion type");

    // Looks for the task by id and leaves the rest of the list open, so a further task in the
    // station does not break the test.
    bool listed = false;
    for (const vtl::IdName& task : vtl::GetTaskList())
        listed = listed || task.id == Ids::task;
    EXPECT_TRUE(listed);
    bool wobj = false;
    // Id and name must match in the same entry; either of them alone could come from two different
    // items.
    for (const vtl::IdName& item : vtl::GetWobjdataList(Ids::task))
        wobj = wobj || (item.id == Ids::wobj1 && item.name == "Workobject_1");
    EXPECT_TRUE(wobj);
    // The object is fetched by its id alone, and must answer both the id and the name that the
    // list gave.
    vtl::Wobjdata byId = vtl::GetWobjdata(Ids::wobj1);
    EXPECT_EQ(byId.getId(), Ids::wobj1);
    EXPECT_EQ(byId.getName(), "Workobject_1");
    EXPECT_THROW(vtl::GetWobjdata(4711), std::out_of_range);
    EXPECT_EQ(messageOf<std::invalid_argument>([] { vtl::GetWobjdata(Ids::task); }), "Object 1000 is not a work object");
    EXPECT_THROW(vtl::GetTooldataList(4711), std::out_of_range);
    EXPECT_EQ(messageOf<std::invalid_argument>([] { vtl::GetTooldataList(Ids::block); }), "Object 400 is not a task");
    EXPECT_EQ(messageOf<std::invalid_argument>([] { vtl::GetMountingFrameList(Ids::task); }),
              "Object 1000 is not a device");
    EXPECT_TRUE(vtl::GetSelectedIdList().empty());
}

// A handle stands for one decoration. Moving passes that duty on and leaves the source empty, so
// each decoration is removed exactly once however often its handle is moved.
TEST_F(SdkHostingTest, EachDecorationIsRemovedOnceByTheLastHandleHoldingIt)
{
    // A default-made edge holds no shape, which the recorded calls show as "null".
    const TopoDS_Edge edge;
    {
        std::unique_ptr<vtl::DecoratedEdgeHandle> first = vtl::DecorateEdge(Ids::blockBody, edge);
        auto second = std::make_unique<vtl::DecoratedEdgeHandle>(std::move(*first));
        EXPECT_EQ(takeCalls(), QStringList{"decorateEdge 401 null"});
        // Destroys the moved-from handle while the second one still lives. A removal here would
        // take the decoration away from under its new holder, and the end of the scope would then
        // remove it a second time.
        first.reset();
        EXPECT_TRUE(takeCalls().isEmpty()) << "the moved-from handle is empty";
    }
    EXPECT_EQ(takeCalls(), QStringList{"removeDecoratedEdge 401 null"});

    // Face 1 belongs to kept and face 2 to other. The assignment removes face 1 and takes over
    // face 2; assigning kept to itself must then neither remove face 2 nor lose it.
    std::unique_ptr<vtl::DecoratedFaceHandle> kept = vtl::DecorateFace(Ids::blockBody, 1);
    std::unique_ptr<vtl::DecoratedFaceHandle> other = vtl::DecorateFace(Ids::blockBody, 2);
    // Drops the two records of decorating, so that the next look shows only what the assignment
    // sends.
    takeCalls();
    *kept = std::move(*other);
    EXPECT_EQ(takeCalls(), QStringList{"removeDecoratedFace 401 1"}) << "the old decoration goes first";
    *kept = std::move(*kept);
    other.reset();
    EXPECT_TRUE(takeCalls().isEmpty());
    kept.reset();
    // Face 2 still being removed here proves that the self-assignment kept it; an emptied handle
    // would send nothing.
    EXPECT_EQ(takeCalls(), QStringList{"removeDecoratedFace 401 2"});
}

// At the program's end the plug-ins go before the extensions' handles:
// those then remove nothing, and nothing fails.
TEST_F(SdkHostingTest, AHandleDroppedAfterTheGraphicsPlugInIsGoneRemovesNothing)
{
    // All handles are made while the plug-in is still there; afterwards DecorateFace throws, as
    // the end of the test shows.
    std::unique_ptr<vtl::DecoratedEdgeHandle> edgeMark = vtl::DecorateEdge(Ids::blockBody, TopoDS_Edge());
    std::unique_ptr<vtl::DecoratedFaceHandle> faceMark = vtl::DecorateFace(Ids::blockBody, 3);
    std::unique_ptr<vtl::DecoratedFaceHandle> otherMark = vtl::DecorateFace(Ids::blockBody, 4);
    // The log is kept on the application object because the plug-in's own "calls" property goes
    // with the plug-in. For the same reason takeCalls() cannot be used after the shutdown: the
    // Spec it asks for is null.
    qApp->setProperty("graphicsFakeLog", QStringList());
    vtl::PluginManager::inst()->shutdown();
    ASSERT_EQ(vtl::PluginManager::Spec(QStringLiteral("Graphics")), nullptr);
    *faceMark = std::move(*otherMark);
    // The assignment before this had to give up face 3, so it tries the removal in the assignment
    // operator, and the resets try it in the destructor. otherMark is already empty here, the
    // other two still hold something.
    otherMark.reset();
    faceMark.reset();
    edgeMark.reset();
    EXPECT_TRUE(qApp->property("graphicsFakeLog").toStringList().isEmpty())
        << qApp->property("graphicsFakeLog").toStringList().join(", ").toStdString();
    // Only dropping a handle is silent without the plug-in. Asking for a new decoration is an
    // error, since the caller would otherwise believe it is shown.
    EXPECT_EQ(messageOf<std::runtime_error>([] { vtl::DecorateFace(Ids::blockBody, 5); }),
              "plug-in Graphics is not loaded");
}

// The plug-in gets the mode as text, so the names compared here are part of the agreement between
// the SDK and the plug-in: a renamed one would no longer be understood on the other side.
TEST_F(SdkHostingTest, ModesAreSentByName)
{
    vtl::SetGeometrySnapMode(vtl::GeometrySnapMode::MidPoint);
    vtl::SetGeometrySnapMode(vtl::GeometrySnapMode::Object);
    vtl::SetGeometrySelectionMode(vtl::GeometrySelectMode::Point);
    // The whole list is compared, so the order counts too and a doubled call would show.
    EXPECT_EQ(takeCalls(), (QStringList{"snap MidPoint", "snap Object", "select Point"}));
    // One value above the range and, for the selection mode, one below it: a check of only one
    // bound would let the other through.
    EXPECT_EQ(messageOf<std::invalid_argument>(
                  [] { vtl::SetGeometrySnapMode(static_cast<vtl::GeometrySnapMode>(9)); }),
              "Invalid geometry snap mode");
    EXPECT_EQ(messageOf<std::invalid_argument>(
                  [] { vtl::SetGeometrySelectionMode(static_cast<vtl::GeometrySelectMode>(-1)); }),
              "Invalid geometry select mode");
}

// Runs one cloud through its life: made, read, selected, thinned out, deleted and undone. The
// steps build on each other, so each deletion is undone before the next part starts.
TEST_F(SdkHostingTest, PointCloudsKeepSinglePrecisionAndCheckTheSelection)
{
    // 0.1, 0.2 and 0.3 have no exact binary form, so their single and double values differ; 1, 2
    // and 3 are exact in both and could not show the loss.
    const std::vector<vtl::Pos> points{{0.1, 0.2, 0.3}, {1, 2, 3}};
    const unsigned id = vtl::CreatePointCloud(points, vtl::Pose());
    ASSERT_TRUE(sdf::SdfManager::ExistsAs<vtl::layout::PointCloud>(id));
    // This overload takes no name, and the cloud is left with an empty one and not with a made-up
    // one.
    EXPECT_EQ(sdf::SdfManager::Get(id)->getName(), "");
    const std::vector<vtl::Pos> read = vtl::GetCloudPoints(id);
    ASSERT_EQ(read.size(), 2u);
    // 0.1 is stored as a float and widened on reading, which gives about 0.1000000015. A caller
    // must therefore not compare the points read with the doubles it passed in.
    EXPECT_EQ(read[0].x, static_cast<double>(0.1f));
    EXPECT_NE(read[0].x, 0.1);
    EXPECT_EQ(read[0].z, static_cast<double>(0.3f));
    EXPECT_THROW(vtl::GetCloudPoints(4711), std::out_of_range);
    EXPECT_THROW(vtl::GetCloudPoints(Ids::task), std::invalid_argument);

    // Selection flags: replace, add, remove; others change nothing.
    vtl::SelectPointCloud(id, {1}, vtl::SelectionFlag::ClearAndSelect);
    // Point 1 was selected first and point 0 is added after it, yet the indexes come back as 0, 1:
    // in rising order, not in the order of selecting.
    vtl::SelectPointCloud(id, {0}, vtl::SelectionFlag::Select);
    EXPECT_EQ(vtl::GetSelectedCloudPointIndexes(id), (std::vector<unsigned>{0, 1}));
    vtl::SelectPointCloud(id, {1}, vtl::SelectionFlag::Deselect);
    // After the deselection only 0 is left. Had the unknown flag worked as a selection, 1 would be
    // back in the list; had it cleared, 0 would be gone.
    vtl::SelectPointCloud(id, {1}, static_cast<vtl::SelectionFlag>(3));
    EXPECT_EQ(vtl::GetSelectedCloudPointIndexes(id), (std::vector<unsigned>{0}));
    ASSERT_EQ(vtl::GetSelectedCloudPoints(id).size(), 1u);
    EXPECT_EQ(vtl::GetSelectedCloudPoints(id)[0].y, static_cast<double>(0.2f));

    // A selection older than the points it names.
    vtl::SelectPointCloud(id, {5}, vtl::SelectionFlag::Select);
    EXPECT_THROW(vtl::GetSelectedCloudPoints(id), std::out_of_range);
    // An empty list with ClearAndSelect is the way to clear the selection. It is needed here, or
    // the stale index 5 would stay selected for the deletions that follow.
    vtl::SelectPointCloud(id, {}, vtl::SelectionFlag::ClearAndSelect);
    EXPECT_TRUE(vtl::GetSelectedCloudPointIndexes(id).empty());

    // Deleting points and clouds, one undo step each; the cloud keeps its id.
    int steps = undoIndex();
    EXPECT_EQ(vtl::GetCountOfCloudPoints(id), 2u);
    // Index 0 exists and 9 does not: the valid one is deleted, the other passed over, and the
    // answer is true because something was deleted.
    EXPECT_TRUE(vtl::DeleteCloudPoints(id, {0, 9}));
    EXPECT_EQ(undoIndex(), steps + 1);
    ASSERT_EQ(vtl::GetCloudPoints(id).size(), 1u);
    EXPECT_EQ(vtl::GetCloudPoints(id)[0].x, 1.0);
    // The answer is false when none of the indexes exists. The undo that follows brings back point
    // 0, which shows that this call put no step of its own on the stack.
    EXPECT_FALSE(vtl::DeleteCloudPoints(id, {9})) << "no such point";
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(vtl::GetCountOfCloudPoints(id), 2u);

    vtl::SelectPointCloud(id, {1}, vtl::SelectionFlag::ClearAndSelect);
    vtl::DeleteSelectedCloudPoints({id});
    EXPECT_EQ(vtl::GetCloudPoints(id).size(), 1u);
    // The indexes must go with the points: kept, index 1 would now lie past the end of a cloud of
    // one point.
    EXPECT_TRUE(vtl::GetSelectedCloudPointIndexes(id).empty()) << "the deleted points are no longer selected";
    vtl::CommandManager::inst()->undo();

    steps = undoIndex();
    // Works on selected clouds, not on selected points, and must not push an empty step when there
    // are none.
    vtl::DeleteSelectedPointClouds();
    EXPECT_EQ(undoIndex(), steps) << "nothing selected, nothing deleted";
    EXPECT_TRUE(sdf::SdfManager::ExistsAs<vtl::layout::PointCloud>(id));
    vtl::DeletePointClouds({id});
    EXPECT_FALSE(sdf::SdfManager::Exists(id));
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(vtl::GetCloudPoints(id).size(), 2u);
    // Every deletion made so far has been undone, so the next step down is the creation of the
    // cloud itself.
    vtl::CommandManager::inst()->undo();
    EXPECT_FALSE(sdf::SdfManager::Exists(id)) << "the creation undone";
    // The failure happens inside the action, and the SDK wraps it: the action's name comes first,
    // then its reason.
    EXPECT_EQ(messageOf<std::runtime_error>([] { vtl::CreatePointCloud({}, vtl::Pose()); }),
              "action vtl.createPointCloud failed: a point cloud needs at least one point");
}

// A cloud under an assembly, attached to a robot link and with a file
// attached: deleting it and its points keeps all that through undo.
TEST_F(SdkHostingTest, ADeletedPointCloudComesBackWithItsIdParentAndAttachments)
{
    const std::vector<vtl::Pos> points{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    const unsigned id = vtl::CreatePointCloud(QStringLiteral("Scan"), points, vtl::Pose());
    const unsigned assemblyId = sdf::SdfManager::GenerateNextId();
    // The assembly is put into the scene first, then the two are linked from both sides: the cloud
    // names its parent and the assembly lists its child. Undo has to restore both, or the tree
    // would contradict itself.
    auto* assembly = vtl::layout::Assembly::Build(assemblyId, "Holder");
    vtl::visual::Scene::Get()->addAssembly(assembly);
    sdf::SdfManager::Get<sdf::SdfNode>(id)->setVisAndObjParentWithSdf(assemblyId);
    assembly->addObjChildWithSdf(id);
    constexpr unsigned link = Ids::robot + 3;
    auto* attachments = vtl::layout::AttachmentManager::inst();
    // Attaching gives the cloud a second parent: the link, id 103, moves it in the scene, while
    // the assembly stays its parent in the object tree. The helper below checks the two apart.
    attachments->attach(id, link, vtl::rob::PoseTemplate<double>(vtl::rob::PosTemplate<double>(0, 0, 50), {}));
    QTemporaryDir folder;
    const std::filesystem::path notes = std::filesystem::path(folder.path().toStdString()) / "scan.txt";
    // The file is never written; what is kept is the name and the path.
    vtl::AddAttachment(id, QStringLiteral("notes"), notes);

    // Checks everything that has to survive. A failed ASSERT leaves only this lambda and the test
    // goes on, so the trace text is what tells at which stage it happened.
    const auto keptWhole = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(sdf::SdfManager::ExistsAs<vtl::layout::PointCloud>(id));
        // The cloud is looked up by id on each call, since deletion and undo may put another
        // object in its place; a pointer held outside could dangle. The assembly is never deleted,
        // so its pointer can be kept.
        const auto* cloud = sdf::SdfManager::Get<vtl::layout::PointCloud>(id);
        EXPECT_EQ(cloud->getName(), "Scan");
        EXPECT_EQ(cloud->getObjParentId(), assemblyId);
        const std::vector<unsigned>& children = assembly->getObjChildren();
        EXPECT_NE(std::find(children.begin(), children.end(), id), children.end());
        ASSERT_TRUE(attachments->isAttached(id));
        EXPECT_EQ(attachments->getAttachmentTarget(id), link);
        EXPECT_EQ(cloud->getVisParentId(), link);
        ASSERT_EQ(vtl::GetAttachments(id).size(), 1u);
        EXPECT_EQ(vtl::GetAttachments(id)[0].second, notes);
    };

    // Points go in place: the cloud keeps everything else.
    EXPECT_TRUE(vtl::DeleteCloudPoints(id, {1}));
    keptWhole("points deleted");
    EXPECT_EQ(vtl::GetCloudPoints(id).size(), 2u);
    vtl::CommandManager::inst()->undo();
    keptWhole("points back");
    EXPECT_EQ(vtl::GetCloudPoints(id)[1].y, 5.0);

    vtl::DeletePointClouds({id});
    EXPECT_FALSE(sdf::SdfManager::Exists(id));
    EXPECT_FALSE(attachments->isAttached(id)) << "no attachment is left without its source";
    EXPECT_TRUE(assembly->getObjChildren().empty());
    vtl::CommandManager::inst()->undo();
    keptWhole("deletion undone");
    ASSERT_EQ(vtl::GetCloudPoints(id).size(), 3u);
    EXPECT_EQ(vtl::GetCloudPoints(id)[2].z, 9.0);
    // A second round of redo and undo shows that the first undo did not use up what the command
    // keeps for restoring.
    vtl::CommandManager::inst()->redo();
    EXPECT_FALSE(sdf::SdfManager::Exists(id));
    vtl::CommandManager::inst()->undo();
    keptWhole("deletion undone again");
    // Deleting all its points deletes the cloud, which comes back the same.
    EXPECT_TRUE(vtl::DeleteCloudPoints(id, {0, 1, 2}));
    EXPECT_FALSE(sdf::SdfManager::Exists(id));
    vtl::CommandManager::inst()->undo();
    keptWhole("emptied cloud back");
}

// A station may name a cloud file outside its folder: deleting the cloud
// leaves that file where it is, and undo reads it again.
TEST_F(SdkHostingTest, DeletingACloudWhoseFileLiesElsewhereLeavesTheFile)
{
    QTemporaryDir folder;
    const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) / "survey.pcd";
    // The unnamed stream is closed at the end of this statement, so the text is on the disk before
    // the cloud reads it.
    std::ofstream(file) << "# .PCD v0.7\nVERSION 0.7\nFIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nCOUNT 1 1 1\n"
                           "WIDTH 2\nHEIGHT 1\nVIEWPOINT 0 0 0 1 0 0 0\nPOINTS 2\nDATA ascii\n1 2 3\n4 5 6\n";
    const unsigned id = sdf::SdfManager::GenerateNextId();
    // The cloud is described by a station element, as in a station file, because CreatePointCloud
    // takes points and no file. Type and address must be set before Create, which gets nothing but
    // the element.
    const auto element = vtl::GetStationElem()->appendObject("pointcloud", id, "Survey");
    element->Set("geometry/file_type", std::string("pcd"));
    element->Set("geometry/uri", "file://" + file.string());
    vtl::layout::PointCloud::Create(element);
    ASSERT_EQ(vtl::GetCloudPoints(id).size(), 2u);

    vtl::DeletePointClouds({id});
    EXPECT_FALSE(sdf::SdfManager::Exists(id));
    EXPECT_TRUE(std::filesystem::exists(file)) << "not the station's file";
    vtl::CommandManager::inst()->undo();
    ASSERT_EQ(vtl::GetCloudPoints(id).size(), 2u);
    EXPECT_EQ(vtl::GetCloudPoints(id)[1].x, 4.0);
}

TEST_F(SdkHostingTest, SettingsReachTheirHolders)
{
    EXPECT_NE(vtl::GetRootContext(), nullptr);
    QStringList names;
    for (int i = 0; i < 25; ++i)
        names << QStringLiteral("S%1").arg(i);
    // Leaves out S0, so 24 names remain and the list is ignored. If it were taken, v10 would show
    // S2, the name at index 1 of the shortened list.
    vtl::SetSpeedDisplays(names.mid(1));
    EXPECT_EQ(vtl::gui::SpeeddataModel::GetSpeedDisplay("v10"), QStringLiteral("v10")) << "24 names change nothing";
    vtl::SetSpeedDisplays(names);
    // With the full 25 names, the display is found by position: v10 is at index 1 and shows S1.
    EXPECT_EQ(vtl::gui::SpeeddataModel::GetSpeedDisplay("v10"), QStringLiteral("S1"));
    vtl::AddVendorDefinedData("Sdk", "key", "value");
    EXPECT_EQ(vtl::GetVendorDefinedData("Sdk", "key"), "value");
    // An unknown key answers an empty text and does not throw, so a caller cannot tell it from an
    // empty value.
    EXPECT_EQ(vtl::GetVendorDefinedData("Sdk", "other"), "");
}

TEST_F(SdkHostingTest, JointMovesSendTheTaskAndTheJointValues)
{
    // Stand-ins for the controller plug-in's actions, keeping what they get.
    QObject receiver;
    QVariantList rob, ext;
    auto* actions = vtl::ActionManager::inst();
    // The slot has no parameters; it asks for the arguments through the receiver while it runs and
    // copies them out.
    actions->registerSlot(QStringLiteral("vtl.moveRobJoint"), &receiver,
                          [&] { rob = vtl::MethodAction::GetArgs(&receiver); });
    actions->registerSlot(QStringLiteral("vtl.moveExtJoint"), &receiver,
                          [&] { ext = vtl::MethodAction::GetArgs(&receiver); });
    vtl::MoveRobJoint(Ids::task, vtl::RobJoint(10, 20, 30, 40, 50, 60));
    vtl::ExtJoint axes;
    axes.values[0] = 250;
    vtl::MoveExtJoint(Ids::task, axes);
    ASSERT_EQ(rob.size(), 2);
    EXPECT_EQ(rob[0].toUInt(), Ids::task);
    // The SDK's own joint type is converted on the way, so the value is taken out as RobJointA.
    // The first and the last joint show that the order is kept.
    const auto joints = rob[1].value<vtl::rob::RobJointA>();
    EXPECT_EQ(joints.j1, 10);
    EXPECT_EQ(joints.j6, 60);
    ASSERT_EQ(ext.size(), 2);
    // Index 0 of the SDK's values arrives as eax_a; a shift by one would leave it without the 250.
    EXPECT_EQ(ext[1].value<vtl::rob::ExtJoint>().eax_a, 250);
}

// Attachments here are files noted at an object. Adding and removing are one undo step each, while
// asking for them leaves the station as it is.
TEST_F(SdkHostingTest, AnObjectWithoutAttachmentsListsNone)
{
    EXPECT_TRUE(vtl::GetAttachments(Ids::block).empty());
    EXPECT_FALSE(vtl::HasAttachment(Ids::block, QStringLiteral("notes.txt")));
    EXPECT_THROW(vtl::GetAttachments(4711), std::out_of_range);

    QTemporaryDir folder;
    const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) / "notes.txt";
    const int steps = undoIndex();
    // The file does not exist, and need not: only its path is noted.
    vtl::AddAttachment(Ids::block, QStringLiteral("notes"), file);
    EXPECT_EQ(undoIndex(), steps + 1);
    ASSERT_EQ(vtl::GetAttachments(Ids::block).size(), 1u);
    EXPECT_EQ(vtl::GetAttachments(Ids::block)[0].first, QStringLiteral("notes"));
    EXPECT_EQ(vtl::GetAttachments(Ids::block)[0].second, file) << "the file where it lies";
    vtl::RemoveAttachment(Ids::block, QStringLiteral("notes"));
    EXPECT_FALSE(vtl::HasAttachment(Ids::block, QStringLiteral("notes")));
    // The first undo takes back the removal, the second the adding, which leaves the block as it
    // was found.
    vtl::CommandManager::inst()->undo();
    EXPECT_TRUE(vtl::HasAttachment(Ids::block, QStringLiteral("notes")));
    vtl::CommandManager::inst()->undo();
    EXPECT_TRUE(vtl::GetAttachments(Ids::block).empty());
    // Removing what is not there is an error, where HasAttachment simply answers false.
    EXPECT_THROW(vtl::RemoveAttachment(Ids::block, QStringLiteral("notes")), std::runtime_error);
}

TEST_F(SdkHostingTest, SampleExtensionAddsAToolGroupAndAPanelToTheMainWindow)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Writes a QML file and answers its address as a file URL. The file is closed when the lambda
    // returns, so its content is complete before the QML engine loads it.
    const auto write = [&](const QString& name, const QByteArray& qml) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(qml) == qml.size());
        return QUrl::fromLocalFile(file.fileName()).toString().toStdString();
    };
    // The button counts its clicks in its own text, so a click that arrived can be seen in the
    // window as "Sdk tool 1".
    const std::string tools = write(QStringLiteral("SdkTools.qml"), R"(import QtQuick
import QtQuick.Controls
Item {
    implicitWidth: 200; implicitHeight: 40
    Button { objectName: "sdkToolButton"; text: "Sdk tool " + clicks; property int clicks: 0; onClicked: clicks++ }
})");
    const std::string panel = write(QStringLiteral("SdkPanel.qml"), R"(import QtQuick
Rectangle { color: "#d0e8ff"; implicitWidth: 240; implicitHeight: 200
    Text { anchors.centerIn: parent; text: "Sdk panel content" } })");

    QObject* core = vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin();
    const std::string first = write(QStringLiteral("SdkFirst.qml"), "import QtQuick\nText { text: \"first group\" }\n");
    // A group is added before the sample's, so the later check on the current group is made with
    // another added group already in the bar.
    vtl::AddToolGroup(QStringLiteral("sdk.first"), QStringLiteral("SdkFirst"), QString::fromStdString(first));
    const int current = core->property("currentToolGroup").toInt();
    // The returned text is copied into a string at once, so the test does not depend on how long
    // the library keeps its buffer.
    const std::string listed = sample.host(tools.c_str(), panel.c_str());
    EXPECT_EQ(core->property("currentToolGroup").toInt(), current) << "a new group does not take over";
    EXPECT_NE(listed.find("task 1000"), std::string::npos) << listed;
    EXPECT_NE(listed.find("Workobject_1"), std::string::npos) << listed;
    EXPECT_NE(listed.find("selected 0"), std::string::npos) << listed;

    // The tab's object name is a fixed start followed by the id of the group, so it is found
    // whatever its caption says.
    QQuickItem* tab = korvelle::test::FindByObjectName(QStringLiteral("toolGroupTab_sdk.tools"));
    ASSERT_NE(tab, nullptr);
    // The new tab settles in the bar before a click finds it.
    QTest::qWait(300);
    ASSERT_TRUE(korvelle::test::ClickItem(tab));
    // The wait lets the event loop deliver the click and ends as soon as the group changes, after
    // 2 seconds at the latest.
    EXPECT_TRUE(QTest::qWaitFor([&] { return core->property("currentToolGroup").toInt() != current; }, 2000));
    QQuickItem* button = korvelle::test::FindShown(QStringLiteral("Sdk tool 0"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(korvelle::test::ClickItem(button));
    EXPECT_NE(korvelle::test::FindShown(QStringLiteral("Sdk tool 1")), nullptr);

    QQuickItem* panelTab = korvelle::test::FindShown(QStringLiteral("SdkPanel"));
    ASSERT_NE(panelTab, nullptr);
    ASSERT_TRUE(korvelle::test::ClickItem(panelTab));
    EXPECT_NE(korvelle::test::FindShown(QStringLiteral("Sdk panel content")), nullptr);
    const std::string cloud = sample.cloud(40);
    EXPECT_NE(cloud.find(" 40 900"), std::string::npos) << cloud;
    korvelle::test::Screenshot(QStringLiteral("sdk-hosting"));
}
} // namespace sdk_hosting_test
