// The process plug-in in the real main window, on the window fixture
// station: its tool group and panel, and operations and moves made through
// its action and invokable, undone and redone with the title bar's buttons;
// the additive previews of the process library in its 3D view.
#include "support/CameraFlight.h"
#include "support/MainWindowDriver.h"
#include "support/WindowFixtureStation.h"

#include "task/PathTestSupport.h"

#include "cadcam/ToolPath.h"
#include "camcore/GeoSet.h"
#include "esys/ActionManager.h"
#include "esys/IPlugin.h"
#include "esys/CommandManager.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "layout/Body.h"
#include "process/AdditiveThinWallMfgCreator.h"
#include "process/LayeredAdditiveMfgCreator.h"
#include "rob/Dir.h"
#include "rob/Orient.h"
#include "rob/Rotation.h"
#include "sdformat/SdfManager.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "visual/Scene.h"
#include "visual/Visual.h"
#include "visual/Visuals.h"

#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pln.hxx>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QImage>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;
using Ids = korvelle::test::WindowFixtureIds;
using Pose = vtl::rob::PoseTemplate<double>;

// Null when the plug-in is not known to the manager. The tests call its invokable methods by name
// on the returned object.
QObject* processPlugin()
{
    vtl::PluginSpec* spec = vtl::PluginManager::Spec(QStringLiteral("Process"));
    return spec ? spec->plugin() : nullptr;
}

// Three tool poses over the block's top face, tool pointing down.
std::vector<Pose> poses()
{
    // Half a turn about x reverses the z axis, which makes the tool point down.
    const vtl::rob::OrientTemplate<double> down(
        vtl::rob::RotationTemplate<double>(std::numbers::pi, vtl::rob::DirTemplate<double>(1, 0, 0)));
    return {Pose(vtl::rob::PosTemplate<double>(940, -40, 60), down),
            Pose(vtl::rob::PosTemplate<double>(1000, 0, 60), down),
            Pose(vtl::rob::PosTemplate<double>(1060, 40, 60), down)};
}

// Opens a tree row by its expand image, as a click there does.
bool expandRow(const QString& text)
{
    // Climbs from the text to the nearest ancestor that contains an expander, which is meant to be
    // the row. Going further up would reach containers of several rows. Gives false when the text
    // is not shown or no ancestor has an expander.
    for (QQuickItem* item = FindShown(text); item; item = item->parentItem()) {
        if (auto* expander = item->findChild<QQuickItem*>(QStringLiteral("expander")))
            return ClickItem(expander);
    }
    return false;
}

bool exists(unsigned id)
{
    return sdf::SdfManager::Exists(id);
}

bool shownInScene(unsigned id)
{
    // Polls with the event loop running, since the visual need not be there as soon as the object
    // is. Gives false after five seconds.
    return QTest::qWaitFor([id] { return vtl::visual::Scene::Get()->HasVisual(id); }, 5000);
}

bool goneFromScene(unsigned id)
{
    return QTest::qWaitFor([id] { return !vtl::visual::Scene::Get()->HasVisual(id); }, 5000);
}

double Area(const TopoDS_Face& face)
{
    // The mass of surface properties is the area of the face.
    GProp_GProps properties;
    BRepGProp::SurfaceProperties(face, properties);
    return properties.Mass();
}

// A planar face of the plane through origin with the given normal, over
// [u0, u1] x [v0, v1] of its own axes.
TopoDS_Face PlaneFace(const gp_Pnt& origin, const gp_Dir& normal, double u0, double u1, double v0, double v1)
{
    return BRepBuilderAPI_MakeFace(gp_Pln(origin, normal), u0, u1, v0, v1).Face();
}

// The y of a plane of constant y; far off for a face of another surface.
double PlaneY(const TopoDS_Face& face)
{
    // DownCast gives a null handle for a surface that is not a plane; the far-off value then fails
    // the caller's comparison instead of crashing it.
    const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face));
    return plane.IsNull() ? 1e9 : plane->Location().Y();
}

// The one face the scene previews, once it shows; a null face when none or
// several show.
TopoDS_Face previewedFace()
{
    auto* scene = vtl::visual::Scene::Get();
    // Waits for exactly one preview, so a leftover from an earlier preview beside the new one
    // counts as a failure.
    if (!QTest::qWaitFor([scene] { return scene->getPreviewFaces().size() == 1; }, 5000))
        return {};
    // The shape type is checked before the conversion below because TopoDS::Face raises an
    // exception for a shape of another type.
    auto* solid = dynamic_cast<vtl::visual::SolidVisual*>(scene->getPreviewFaces().front());
    if (!solid || solid->getShape().ShapeType() != TopAbs_FACE)
        return {};
    return TopoDS::Face(solid->getShape());
}

// The window is opened once for the whole suite and the station once for each test, so state that
// a test leaves in the window has to be reset between them.
class ProcessWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                                {QStringLiteral(TASKDATA_PLUGIN_FILE),
                                                 QStringLiteral(PROCESS_PLUGIN_FILE)});
        // Leaves the station file unwritten as well; SetUp then skips each test before it would
        // need it.
        if (!window)
            return;
        // The application frees it at the end, after the window has gone.
        owner = new QObject(qApp);
        korvelle::test::RegisterWindowFixtureController(owner);
        // Static, so the folder and the station file in it last until the program ends and not
        // just until this function returns.
        static QTemporaryDir folder;
        file = std::filesystem::path(folder.path().toStdString()) / "Cell.msln";
        korvelle::test::WriteWindowFixtureStation(file);
    }

    // Each test opens the fixture station as it was written and leaves the
    // window as it first showed: the next finds neither the paths and panes
    // nor the drawn scene of this one.
    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        // The comparison with a true variant also fails for the invalid result of an action that
        // did not run.
        ASSERT_TRUE(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"),
                                                             {QString::fromStdString(file.string())}) == QVariant(true));
        ASSERT_NE(processPlugin(), nullptr) << "the process plug-in is loaded";
        ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
    }

    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, where there is no window to reset.
        if (window)
            EXPECT_TRUE(korvelle::test::ResetWindow());
    }

    // Pixels that differ clearly between the two pictures.
    static int changedPixels(const QImage& before, const QImage& after)
    {
        // Looks at every second pixel in both directions, so the result counts samples: 200 of
        // them stand for roughly 800 pixels. The loop follows the size of the first picture, so
        // both must be equally large.
        int changed = 0;
        for (int y = 0; y < before.height(); y += 2)
            for (int x = 0; x < before.width(); x += 2) {
                const QColor a = before.pixelColor(x, y), b = after.pixelColor(x, y);
                // The differences of the three channels are added up and must exceed 60. A grey
                // that gets darker by 20 in each channel gives exactly 60 and does not count; 21
                // gives 63 and does.
                changed += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue())
                           > 60;
            }
        return changed;
    }

    static QImage shot(const QString& name)
    {
        korvelle::test::Settle(8);
        // The path of the picture; it hides the station file of the same name in the class.
        const QString file = korvelle::test::Screenshot(name);
        return QImage(file);
    }

    // Static because GoogleTest makes a new fixture object for each test, while the window is
    // shared.
    static inline QQuickWindow* window = nullptr;
    static inline QObject* owner = nullptr;
    static inline std::filesystem::path file;
};

} // namespace

TEST_F(ProcessWindowTest, GenericOperationWithMovesUndoesAndRedoesUnderTheSameIds)
{
    // The "Process" tool group with its tools, and the "Path Editor" panel.
    ASSERT_TRUE(ClickText(QStringLiteral("Process")));
    ASSERT_NE(FindByObjectName(QStringLiteral("processMenuBar")), nullptr);
    EXPECT_NE(FindShown(QStringLiteral("Edge Operation")), nullptr);
    EXPECT_NE(FindShown(QStringLiteral("Path Editor")), nullptr);
    EXPECT_NE(FindByObjectName(QStringLiteral("pathEditorPane")), nullptr);

    const QVariant created = vtl::ActionManager::inst()->invokeAction(
        QStringLiteral("vtl.createGenericOperation"), {Ids::task, QStringLiteral("Op"), 0});
    // An action that fails gives an invalid variant, which would otherwise turn into the id 0.
    ASSERT_TRUE(created.isValid());
    const unsigned opId = created.toUInt();
    ASSERT_NE(FindShown(QStringLiteral("Op")), nullptr) << "the tree shows the new operation";

    auto* task = sdf::SdfManager::Get<vtl::task::Task>(Ids::task);
    const unsigned speed = task->getSpeedId("v100");
    const unsigned zone = tasktest::itemNamed<vtl::task::DataItem>(*task, "z10")->getId();
    const unsigned tool = task->getTool0()->getId();
    auto* commands = vtl::CommandManager::inst();
    const int before = commands->count();
    // The argument types are matched by name at run time, so a wrong one gives false here and no
    // compile error. Plug-in and test share a thread, so the call has finished when it returns.
    ASSERT_TRUE(QMetaObject::invokeMethod(processPlugin(), "createInstructions", Q_ARG(int, 32),
                                          Q_ARG(std::vector<vtl::rob::Pose>, poses()), Q_ARG(uint, opId), Q_ARG(uint, speed),
                                          Q_ARG(uint, zone), Q_ARG(uint, Ids::wobj1), Q_ARG(uint, tool)));
    EXPECT_EQ(commands->count(), before + 1) << "the empty path and the moves are one step";
    auto* operation = sdf::SdfManager::Get<vtl::task::PathOperation>(opId);
    ASSERT_TRUE(operation->hasPath());
    const unsigned pathId = operation->getPathId();
    // A copy, kept to prove that undo and redo bring back the same ids in the same order.
    const auto moveIds = operation->getPath()->getObjChildren();
    ASSERT_EQ(moveIds.size(), 3u);
    // The operation's row lists the moves of its path.
    ASSERT_TRUE(expandRow(QStringLiteral("Op")));
    // The three poses become targets numbered from 1 in their order.
    for (const char* text : {"movel Target_1", "movel Target_2", "movel Target_3"})
        EXPECT_NE(FindShown(QString::fromUtf8(text)), nullptr) << text;
    EXPECT_TRUE(shownInScene(pathId));
    for (const unsigned id : moveIds)
        EXPECT_TRUE(shownInScene(id));
    // The camera turns onto the moves over the block.
    ASSERT_TRUE(ClickText(QStringLiteral("movel Target_2"), Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("Focus")));
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    Screenshot(QStringLiteral("process_operation_moves"));

    // One undo takes the moves and the path; the operation stays.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_FALSE(exists(pathId));
    // The operation pointer is still good here, since the undone step made only the path and its
    // moves.
    EXPECT_FALSE(operation->hasPath());
    EXPECT_TRUE(goneFromScene(pathId));
    // The row may leave the tree a little later than the object leaves the station, so this polls
    // instead of looking once.
    EXPECT_TRUE(QTest::qWaitFor([] { return korvelle::test::FindShownNow(QStringLiteral("movel Target_1")) == nullptr; }, 3000));
    Screenshot(QStringLiteral("process_moves_undone"));

    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("redoButton"))));
    ASSERT_TRUE(operation->hasPath());
    EXPECT_EQ(operation->getPathId(), pathId);
    // The ids must survive because later commands on the stack and the rows of open views refer to
    // objects by id.
    EXPECT_EQ(operation->getPath()->getObjChildren(), moveIds);
    // The ids return but the target names do not: the redone moves take the next free numbers, 4
    // to 6.
    EXPECT_NE(FindShown(QStringLiteral("movel Target_4")), nullptr) << "redone targets continue the numbering";
    EXPECT_TRUE(shownInScene(pathId));

    // Deleting the operation takes everything; undo brings it back.
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.deleteOperation"), {opId});
    EXPECT_FALSE(exists(opId));
    EXPECT_TRUE(goneFromScene(pathId));
    EXPECT_TRUE(QTest::qWaitFor([] { return korvelle::test::FindShownNow(QStringLiteral("Op")) == nullptr; }, 3000));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    ASSERT_TRUE(exists(opId));
    // Fetched by id again; the pointer from before the deletion is not used any more.
    EXPECT_EQ(sdf::SdfManager::Get<vtl::task::PathOperation>(opId)->getPath()->getObjChildren(), moveIds);
    EXPECT_NE(FindShown(QStringLiteral("Op")), nullptr);
    EXPECT_TRUE(shownInScene(pathId));
    Screenshot(QStringLiteral("process_delete_undone"));

    // Two selected moves go with the tree's "Delete", as one step.
    if (!QTest::qWaitFor([] { return korvelle::test::FindShownNow(QStringLiteral("movel Target_5")) != nullptr; }, 1000))
        ASSERT_TRUE(expandRow(QStringLiteral("Op")));
    // Undoing the deletion keeps the names 4 to 6, so Target_4 is moveIds[0] and Target_6 is
    // moveIds[2]. The click with Ctrl adds the second to the selection, and the right click on a
    // selected row opens the menu for both.
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("movel Target_4"))));
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("movel Target_6")), Qt::LeftButton, Qt::ControlModifier));
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("movel Target_6")), Qt::RightButton));
    // Uses the index and not the count. The undone deletion may still stand on the stack as a redo
    // step, and a new command replaces it, so the count could stay equal while the index rises by
    // one.
    const int beforeDelete = commands->index();
    ASSERT_TRUE(ClickText(QStringLiteral("Delete")));
    auto* path = sdf::SdfManager::Get<vtl::task::PathOperation>(opId)->getPath();
    EXPECT_TRUE(QTest::qWaitFor([&] { return path->size() == 1; }, 3000));
    // Only the unselected middle move is left.
    EXPECT_EQ(path->getObjChildren(), std::vector<unsigned>{moveIds[1]});
    EXPECT_EQ(commands->index(), beforeDelete + 1);
    EXPECT_TRUE(QTest::qWaitFor([] { return korvelle::test::FindShownNow(QStringLiteral("movel Target_4")) == nullptr; }, 3000));
    EXPECT_TRUE(goneFromScene(moveIds[0]));
    Screenshot(QStringLiteral("process_moves_deleted"));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_EQ(path->getObjChildren(), moveIds);
    EXPECT_NE(FindShown(QStringLiteral("movel Target_4")), nullptr);
    EXPECT_TRUE(shownInScene(moveIds[0]));
}

TEST_F(ProcessWindowTest, TheOptimisationPaneOfASecondOperationReplacesTheFirst)
{
    QObject* core = vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin();
    auto* editors = core->property("editors").value<QAbstractItemModel*>();
    ASSERT_NE(editors, nullptr);
    // The second call must take over the pane of the first, so the order of the two ids decides
    // what the checks below expect.
    for (const unsigned id : {Ids::genericOperation, Ids::compoundOperation})
        ASSERT_TRUE(QMetaObject::invokeMethod(processPlugin(), "openOptimizePane", Q_ARG(uint, id)));
    // The main window's editor rows: id, title, URL, icon, properties.
    constexpr int title = Qt::UserRole + 2;
    // The five roles start at UserRole + 1, which puts the title at + 2 and the properties at + 5.
    constexpr int properties = Qt::UserRole + 5;
    int found = 0;
    for (int row = 0; row < editors->rowCount(); ++row) {
        const QModelIndex index = editors->index(row, 0);
        if (index.data(title).toString() != QStringLiteral("Optimization"))
            continue;
        ++found;
        const QVariantMap values = index.data(properties).toMap();
        EXPECT_EQ(values.value(QStringLiteral("operationId")).toUInt(), Ids::compoundOperation);
        EXPECT_EQ(values.value(QStringLiteral("operationName")).toString(), QStringLiteral("Compound_1"));
    }
    // Two would mean that the second pane opened beside the first. None would mean that the checks
    // in the loop did not run at all.
    EXPECT_EQ(found, 1);
}

TEST_F(ProcessWindowTest, LayerPathsAndTheOffsetBodyShowInTheView)
{
    // The body has to be in the scene before the camera is set on the block and the first picture
    // is taken.
    ASSERT_TRUE(shownInScene(Ids::blockBody));
    // Close to the block.
    vtl::visual::Scene::Get()->setCameraPose(vtl::visual::Scene::Get()->getVisualFocusPose(Ids::block));
    // Taken after the camera is placed, so that differences to the next picture come from the
    // preview and not from a changed view.
    const QImage before = shot(QStringLiteral("additive-before"));
    vtl::process::LayeredAdditiveMfgCreator creator;
    creator.setBuildBodyId(Ids::blockBody);
    creator.setLayerThickness(10);
    creator.setWallWidth(2);
    creator.setContainmentOffset(5);
    // Without infill only the layer walls remain to be drawn.
    creator.setInfillPattern(additive::NoFill);
    creator.preview();
    ASSERT_NE(creator.getToolPath(), nullptr);
    ASSERT_FALSE(creator.getToolPath()->GetSlices().empty());
    const QImage paths = shot(QStringLiteral("additive-layer-paths"));
    EXPECT_GT(changedPixels(before, paths), 200) << "the layer walls are drawn round the block";

    creator.previewOffsetMesh();
    const QImage offset = shot(QStringLiteral("additive-offset-mesh"));
    // Compared with the picture of the paths and not with the first one, so the paths do not count
    // as a change.
    EXPECT_GT(changedPixels(paths, offset), 200) << "the offset body shows, lowered to the floor";
    const auto& box = creator.getOffsetMesh()->GetBoundingBox();
    // The mesh reaches below zero by the containment offset of 5; the lowering happens in the view
    // and does not show in the mesh's own box.
    EXPECT_NEAR(box.GetMinZ(), -5, 1);
    vtl::visual::Scene::Get()->removePolylines();
}

TEST_F(ProcessWindowTest, TheThinWallPreviewsItsMidSurfaceUnderTheBody)
{
    ASSERT_TRUE(shownInScene(Ids::blockBody));
    // The block's two largest faces that face each other across its width.
    auto* body = sdf::SdfManager::Get<vtl::layout::Body>(Ids::blockBody);
    ASSERT_NE(body, nullptr);
    TopoDS_Face front, back;
    // The indexed maps of Open CASCADE count from 1 to Extent, inclusive.
    for (int i = 1; i <= body->getFaceMap().Extent(); ++i) {
        const TopoDS_Face& face = body->getFace(i);
        BRepAdaptor_Surface surface(face);
        if (surface.GetType() != GeomAbs_Plane)
            continue;
        const gp_Dir normal = surface.Plane().Axis().Direction();
        // Keeps faces whose normal lies within about 8 degrees of the y axis, in either direction.
        // Those left are then told apart by their place, below or above y = 75, half the block's
        // width of 150.
        if (std::abs(normal.Y()) < 0.99)
            continue;
        (surface.Plane().Location().Y() < 75 ? front : back) = face;
    }
    ASSERT_FALSE(front.IsNull());
    ASSERT_FALSE(back.IsNull());
    EXPECT_NEAR(std::abs(PlaneY(back) - PlaneY(front)), 150, 1e-6);
    vtl::process::AdditiveThinWallMfgCreator creator(TopoDS_Face(), {front, back}, 1, false, Ids::blockBody);
    creator.preview();
    korvelle::test::Settle(8);
    const TopoDS_Face mid = previewedFace();
    ASSERT_FALSE(mid.IsNull());
    // The preview hangs below the body's visual, so it stands where the body stands although its
    // shape is in the body's own coordinates.
    EXPECT_EQ(vtl::visual::Scene::Get()->getPreviewFaces().front()->getParent(),
              vtl::visual::Scene::Get()->GetVisual(Ids::blockBody));
    korvelle::test::Screenshot(QStringLiteral("additive-thin-wall"));
    // The face stays usable afterwards, because a TopoDS_Face shares its geometry by reference
    // count and does not depend on the visual.
    vtl::visual::Scene::Get()->removePreviewFaces();
    EXPECT_NEAR(PlaneY(mid), (PlaneY(front) + PlaneY(back)) / 2, 1e-6) << "midway between the sides";
    EXPECT_GT(Area(mid), 0);
}

TEST_F(ProcessWindowTest, TheLargerSideFaceMovesHalfTheWallIntoIt)
{
    // A wall 4 thick between y = 0 and y = 4, both normals out of the wall;
    // the first face 100 wide, the second 80 or 120.
    const TopoDS_Face first = PlaneFace(gp_Pnt(0, 0, 0), gp_Dir(0, -1, 0), -50, 50, 0, 50);
    // Each side is the larger one once: the first at 100 against 80, the second at 120 against
    // 100.
    for (const double width : {80.0, 120.0}) {
        SCOPED_TRACE(width);
        const TopoDS_Face second = PlaneFace(gp_Pnt(0, 4, 0), gp_Dir(0, 1, 0), -width / 2, width / 2, 0, 50);
        vtl::process::AdditiveThinWallMfgCreator creator(TopoDS_Face(), {first, second}, 1, false, Ids::blockBody);
        creator.preview();
        const TopoDS_Face mid = previewedFace();
        ASSERT_FALSE(mid.IsNull());
        // The first face moves from y = 0 up to 2, or the second from y = 4 down to 2; both go
        // against their normals, into the wall.
        EXPECT_NEAR(PlaneY(mid), 2, 1e-9);
        // The area tells which face was moved: 5000 for the first, 6000 for the wide second one.
        // The smaller face would give 4000 or 5000.
        EXPECT_NEAR(Area(mid), std::max(100.0, width) * 50, 1e-6);
        vtl::visual::Scene::Get()->removePreviewFaces();
        // The old preview has to be gone before the next round, or previewedFace could return it
        // or find two faces.
        ASSERT_TRUE(QTest::qWaitFor([] { return vtl::visual::Scene::Get()->getPreviewFaces().empty(); }, 5000));
    }
}
