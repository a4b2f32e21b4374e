// The operation pages in the real main window, on the window fixture
// station: each opened alone in the action dialog, picks made as the 3D
// view reports them, settings chosen in the page's own lists.
#include "plugins/process/command/CreateCurveOperationCommand.h"
#include "support/CameraFlight.h"
#include "support/MainWindowDriver.h"
#include "support/MenuUnderDialog.h"
#include "support/QuickItems.h"
#include "support/StationXml.h"
#include "support/ViewClick.h"
#include "support/WindowFixtureStation.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "task/EdgeMfgShape.h"
#include "task/FeatureOperation.h"
#include "task/FeatureShape.h"
#include "task/Operation.h"
#include "task/DataItem.h"
#include "task/Path.h"
#include "task/MoveInst.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "layout/Body.h"
#include "layout/Layout.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "station/Manager.h"
#include "plugins/process/model/FaceContouringMfgModel.h"
#include "plugins/process/model/MfgModel.h"
#include "plugins/process/model/OperationPanePresetModel.h"
#include "plugins/process/model/PathListModel.h"
#include "geometry/MfgVectors.h"
#include "task/MfgShape.h"
#include "task/ProcessParams.h"
#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/EdgeArrowModel.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/SlotGuard.h"
#include "task/Task.h"
#include "visual/CurveVisuals.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <fstream>
#include <optional>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BinTools.hxx>
#include <TopoDS_Edge.hxx>
#include <BRepGProp.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <TopExp_Explorer.hxx>
#include <GProp_GProps.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

namespace {

using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::FindShownNow;
using korvelle::test::Screenshot;
using Ids = korvelle::test::WindowFixtureIds;

// The number of the block's rounded top edge that faces the camera: of the
// cylindrical faces of radius 8, the one lying furthest towards -y.
unsigned frontFillet()
{
    // Face numbers count from 1, the way the face map indexes them, which leaves 0 free to mean
    // that the body or such a face was not found. The shape is loaded before the map is asked for
    // its faces.
    auto* body = vtl::gui::LookupObject<vtl::layout::Body>(Ids::blockBody);
    if (!body)
        return 0;
    body->ensureShapeLoaded();
    const auto& faces = body->getFaceMap();
    unsigned found = 0;
    double lowest = 1e9;
    for (int i = 1; i <= faces.Extent(); ++i) {
        const BRepAdaptor_Surface surface(TopoDS::Face(faces(i)));
        // A radius is a computed double, so it is compared within 1e-6. More than one cylinder can
        // pass, so the centre of mass decides: the smallest y wins, and on a tie the lower face
        // number stays because the comparison is strict.
        if (surface.GetType() != GeomAbs_Cylinder || std::abs(surface.Cylinder().Radius() - 8) > 1e-6)
            continue;
        GProp_GProps props;
        BRepGProp::SurfaceProperties(faces(i), props);
        if (props.CentreOfMass().Y() < lowest) {
            lowest = props.CentreOfMass().Y();
            found = unsigned(i);
        }
    }
    return found;
}

// A part "Seam" whose only body is a curve: a straight edge just above the
// block's top, along x.
constexpr unsigned SeamPart = 600;
// Written into the station text by addSeamCurve and used again by the curve tests, which select
// this body in the tree by its id. Both numbers have to stay clear of the ids the fixture station
// already uses.
constexpr unsigned SeamCurve = 601;

// Adds the curve to a station file on disk: load it, write the shape into the data folder, append
// a part whose uri names that shape file, then save. The station is closed and the layout reset
// afterwards, so the first test starts with nothing open. The file given must already hold a
// written station.
void addSeamCurve(const std::filesystem::path& file)
{
    vtl::station::Load(file);
    {
        // The inner block ends the stream's life, so the shape is flushed and closed before the
        // station text that refers to it is added and saved.
        std::ofstream out(vtl::GetDataDir() / "seam.brep", std::ios::binary);
        const TopoDS_Shape seam = BRepBuilderAPI_MakeEdge(gp_Pnt(920, -50, 62), gp_Pnt(1080, -50, 62)).Edge();
        BinTools::Write(seam, out);
    }
    korvelle::test::AppendToStation(
        "<part id=\"" + std::to_string(SeamPart) + "\"><name>Seam</name><parent>0</parent><body id=\"" +
        std::to_string(SeamCurve) +
        "\"><name>Seam_curve</name><geometry><file_type>brep</file_type><uri>station://data/seam.brep</uri>"
        "</geometry></body></part>");
    vtl::station::Save();
    vtl::station::Close();
    vtl::layout::ResetLayout();
}

QQuickWindow* actionDialog()
{
    return korvelle::test::ActionDialog();
}

// Opens the page alone in the action dialog; its model, or null.
QObject* openPage(const QString& qml, const QString& objectName)
{
    // The page loads after the signal returns, so it is looked for by object name for up to 5
    // seconds. The result is the page's paneModel as a plain QObject, which the tests read by
    // property name; it is null if the page does not come up or has no such object, and callers
    // assert on that.
    emit vtl::gui::SignalAssistant::Get()->openActionDialog1(qml, {});
    QQuickItem* page = nullptr;
    if (!QTest::qWaitFor([&] { return (page = FindByObjectName(objectName)) != nullptr; }, 5000))
        return nullptr;
    return page ? qvariant_cast<QObject*>(page->property("paneModel")) : nullptr;
}

// Picks an entry of a list box of the page as a user does.
bool choose(const QString& listName, const QString& entry)
{
    // Under load the list may still be opening when its entry is clicked:
    // try again until the list shows the entry.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The list is looked up anew on each try. A list that is not there, or cannot be clicked,
        // ends the search at once with false, while an entry that does not take costs up to 2
        // seconds and leads to the next try.
        QQuickItem* list = FindByObjectName(listName);
        if (!list || !ClickItem(list))
            return false;
        if (ClickText(entry) &&
            QTest::qWaitFor([&] { return list->property("currentText").toString() == entry; }, 2000))
            return true;
    }
    return false;
}

// Turns the 3D view onto the block, as the tree's "Focus" does.
void focusBlock()
{
    // The engine is published as a property on the application, and the station model is a context
    // property of its root context. If either cannot be found, no focus is asked for and the
    // camera wait is the one check left.
    auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")));
    auto* stations = engine ? qvariant_cast<QObject*>(engine->rootContext()->contextProperty("stationDataModel")) : nullptr;
    if (stations)
        QMetaObject::invokeMethod(stations, "focusObject", Q_ARG(uint, Ids::block));
    // The camera travels to its new place. Picks by pixel and screenshots taken while it moves
    // would not match the final view, so the helper returns after it has come to rest; a timeout
    // is reported but does not end the test.
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
}

// Shares one main window among the tests of a suite: SetUpTestSuite opens it and writes the
// station file, SetUp opens that file for each test, and TearDown puts the window back. The static
// members connect these steps; without a window they stay unset and SetUp skips. Tests may change
// the open station freely as long as they do not save over the file, which is the starting point
// for the next one.
class OperationPanesWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                                {QStringLiteral(TASKDATA_PLUGIN_FILE),
                                                 QStringLiteral(PROCESS_PLUGIN_FILE)});
        if (!window)
            return;
        // The application frees it at the end, after the window has gone.
        owner = new QObject(qApp);
        korvelle::test::RegisterWindowFixtureController(owner);
        // A static folder outlives the fixture objects, which gtest makes and destroys once per
        // test, so `file` stays valid for the whole run. The plain station has to be written
        // before addSeamCurve, which loads that file and saves it again with the extra part.
        static QTemporaryDir folder;
        file = std::filesystem::path(folder.path().toStdString()) / "Panes.msln";
        korvelle::test::WriteWindowFixtureStation(file);
        addSeamCurve(file);
    }

    // Each test opens the fixture station as it was written: the operations,
    // names and undo steps of the last test's station are gone with it.
    void SetUp() override
    {
        // A skip in SetUp leaves out the test body, but gtest still calls TearDown, which is why
        // that one checks the window again.
        if (!window)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"),
                                                             {QString::fromStdString(file.string())}) == QVariant(true));
        ASSERT_NE(vtl::PluginManager::Spec(QStringLiteral("Process")), nullptr);
    }

    // The next test finds the window as it first showed: no dialog, the side
    // pane closed, no station open.
    void TearDown() override
    {
        if (window)
            EXPECT_TRUE(korvelle::test::ResetWindow());
    }

    static inline QQuickWindow* window = nullptr;
    static inline QObject* owner = nullptr;
    static inline std::filesystem::path file;
};

} // namespace

// Walks the single face page from empty to a preview: a picked face turns generateEnabled on, then
// direction, stepover and pattern are changed one after another, and the page has to stay ready to
// generate. Nothing is generated here, so the station's operations do not change.
TEST_F(OperationPanesWindowTest, SingleFacePagePreviewsRowsOnAPickedRoundedEdge)
{
    QObject* model = openPage(QStringLiteral("qrc:/process/SingleSurfaceIsoCurveMfgPane.qml"),
                              QStringLiteral("singleSurfaceIsoCurveMfgPane"));
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->property("generateEnabled").toBool());
    const unsigned fillet = frontFillet();
    ASSERT_NE(fillet, 0u);

    focusBlock();
    // A left click on the rounded edge, as the 3D view reports it.
    emit vtl::gui::MouseHandler::Get()->faceClicked(Ids::blockBody, fillet, Qt::LeftButton, 0);
    // The name is checked straight after the emit, with no wait, because the page's model has to
    // handle the signal before the emit returns. The field on the page is looked up separately, so
    // model and display are both covered.
    EXPECT_EQ(model->property("faceName").toString(), QStringLiteral("Block - Face(%1)").arg(fillet));
    EXPECT_NE(FindShown(QStringLiteral("Block - Face(%1)").arg(fillet)), nullptr) << "the face field names it";
    EXPECT_TRUE(model->property("generateEnabled").toBool());
    // A right click picks nothing.
    emit vtl::gui::MouseHandler::Get()->faceClicked(Ids::blockBody, fillet + 1, Qt::RightButton, 0);
    EXPECT_EQ(model->property("faceName").toString(), QStringLiteral("Block - Face(%1)").arg(fillet));

    // The rows run along the edge, stacked round it.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("direction+V"))));
    auto* iso = qvariant_cast<QObject*>(model->property("isoDirectionOrderModel"));
    ASSERT_NE(iso, nullptr);
    EXPECT_EQ(iso->property("direction").toInt(), 0) << "PositiveV";

    ASSERT_TRUE(choose(QStringLiteral("stepoverList"), QStringLiteral("Number")));
    auto* drive = qvariant_cast<QObject*>(model->property("driveSettingsModel"));
    ASSERT_NE(drive, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return drive->property("stepoverType").toInt() == 1; }, 3000));
    QQuickItem* stepover = FindByObjectName(QStringLiteral("stepover"));
    ASSERT_NE(stepover, nullptr);
    stepover->setProperty("value", 5);
    EXPECT_EQ(drive->property("stepover").toDouble(), 5.0);
    EXPECT_TRUE(model->property("generateEnabled").toBool());
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            // The render thread works on the same scene, so its mutex is held while the list is
            // read. The lock ends with each probe, which lets the render thread go on and fill the
            // list between two polls.
            auto* scene = vtl::visual::Scene::Get();
            const std::lock_guard lock(scene->mutex());
            return !scene->getPreviewCurves().empty();
        },
        5000));
    Screenshot(QStringLiteral("process_single_face_rows"));
    Screenshot(QStringLiteral("process_single_face_pane"), actionDialog());

    ASSERT_TRUE(choose(QStringLiteral("patternlist"), QStringLiteral("Zig Zag")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->property("isZigZag").toBool(); }, 3000));
    EXPECT_TRUE(model->property("generateEnabled").toBool());
    Screenshot(QStringLiteral("process_single_face_zigzag"));
}

// Runs three pages one after another in the same dialog; a later openPage takes the place of the
// page before. On the curve page two conditions have to meet before generating is possible: a
// listed curve and a usable reference plane. The test adds them one by one, then takes the plane
// away again by asking for a picked face.
TEST_F(OperationPanesWindowTest, CurvePageTurnsGenerateOnForAListedCurveAndPlane)
{
    QObject* pathGen = openPage(QStringLiteral("qrc:/process/PathGenerationPane.qml"),
                                QStringLiteral("pathGenerationPane"));
    ASSERT_NE(pathGen, nullptr);
    ASSERT_TRUE(choose(QStringLiteral("approximationType"), QStringLiteral("Circular")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pathGen->property("approximationType").toInt() == 1; }, 3000));
    EXPECT_NE(FindShown(QStringLiteral("Max Radius (mm)")), nullptr);
    Screenshot(QStringLiteral("process_path_generation_pane"), actionDialog());

    QObject* curve = openPage(QStringLiteral("qrc:/process/CreateCurveMfgPane.qml"),
                              QStringLiteral("createCurveMfgPane"));
    ASSERT_NE(curve, nullptr);
    EXPECT_FALSE(curve->property("generateEnabled").toBool()) << "no curve listed";
    // The curve field picks; the curve is then selected in the tree.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("curveSelection"))));
    auto* list = qvariant_cast<QObject*>(curve->property("curveListModel"));
    ASSERT_NE(list, nullptr);
    // The list takes tree selections while it is active, so the selection below has to wait for
    // that; made too early it would pass by and the count would stay 0.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("active").toBool(); }, 3000));
    vtl::gui::TreeSelectionModel::Get()->selectById(SeamCurve, vtl::gui::TreeItemType::Body);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("curveCount").toUInt() == 1; }, 3000));
    ASSERT_TRUE(choose(QStringLiteral("referencePlaneList"), QStringLiteral("XY Plane")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return curve->property("generateEnabled").toBool(); }, 3000));
    EXPECT_NE(FindShown(QStringLiteral("1 Curves")), nullptr);
    Screenshot(QStringLiteral("process_curve_listed"), actionDialog());
    Screenshot(QStringLiteral("process_curve_listed_view"));
    ASSERT_TRUE(choose(QStringLiteral("referencePlaneList"), QStringLiteral("Select Plane")));
    // Value 3 asks for a picked plane face. Since none is picked yet, the page has to drop back to
    // not ready even though the curve is still listed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return curve->property("referencePlane").toInt() == 3; }, 3000));
    QQuickItem* planeInput = FindByObjectName(QStringLiteral("selectPlane"));
    ASSERT_NE(planeInput, nullptr);
    EXPECT_FALSE(curve->property("generateEnabled").toBool()) << "no plane face picked yet";
    // One picker at a time: choosing the plane turns its picker on and the
    // curves' off; the curves stay listed. The curves' picker back on turns
    // the plane's off.
    EXPECT_TRUE(QTest::qWaitFor([&] { return planeInput->property("checked").toBool(); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list->property("active").toBool(); }, 3000))
        << "the plane picker turned curve picking off";
    EXPECT_EQ(list->property("curveCount").toUInt(), 1u);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("curveSelection"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("active").toBool(); }, 3000));
    EXPECT_FALSE(planeInput->property("checked").toBool()) << "the curve picker turned the plane picker off";
    Screenshot(QStringLiteral("process_curve_pane"), actionDialog());

    QObject* seams = openPage(QStringLiteral("qrc:/process/CreateArcSeamMfgPane.qml"),
                              QStringLiteral("createArcSeamMfgPane"));
    ASSERT_NE(seams, nullptr);
    QQuickItem* create = FindByObjectName(QStringLiteral("createButton"));
    ASSERT_NE(create, nullptr);
    EXPECT_FALSE(create->isEnabled()) << "both sets are empty";
    Screenshot(QStringLiteral("process_arc_seam_pane"), actionDialog());
}

// Checks both pages from two sides: a choice on the page has to reach the model, and a value set
// in the model has to show on the page. The second half follows one chain: entryEnabled goes on,
// the master follows, and the master turns exitEnabled on; clicking the master off takes both ends
// down again.
TEST_F(OperationPanesWindowTest, ApproachAndEntryPagesShowTheirValuesAndAnEndThatIsOnTurnsTheMasterOn)
{
    QObject* approach = openPage(QStringLiteral("qrc:/process/AddApproachRetractInst.qml"),
                                 QStringLiteral("approachRetractPane"));
    ASSERT_NE(approach, nullptr);
    EXPECT_NE(FindShown(QStringLiteral("Only Apply to the Root Operation")), nullptr);
    ASSERT_TRUE(choose(QStringLiteral("axis"), QStringLiteral("-Y")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return approach->property("axis").toUInt() == 3; }, 3000));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("feedEnabled"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !approach->property("feedEnabled").toBool(); }, 3000));
    // Opening the page and changing other fields must leave this distance at its 100. A page whose
    // fields wrote their own start values back to the model would show up here.
    EXPECT_EQ(approach->property("clearanceDistance").toDouble(), 100.0) << "showing writes nothing";
    Screenshot(QStringLiteral("process_approach_retract_pane"), actionDialog());
    // A rule runs from the "Clearance" box to the right edge: its row differs
    // from the plain background just above it.
    QQuickItem* clearance = FindByObjectName(QStringLiteral("clearanceEnabled"));
    ASSERT_NE(clearance, nullptr);
    const QImage frame = actionDialog()->grabWindow();
    const QRectF box = clearance->mapRectToScene(QRectF(0, 0, clearance->width(), clearance->height()));
    const int y = int(box.center().y());
    // Each column from 10 pixels right of the box to 20 before the frame's edge is compared with
    // the pixel 6 rows above the centre. Three rows are tried because rounding may put a thin rule
    // one row off, yet a column counts once however many of them differ. A rule across 300 columns
    // thus gives about 300, while a few stray marks stay below the limit of 100.
    int ruled = 0;
    for (int x = int(box.right()) + 10; x < frame.width() - 20; ++x) {
        int lit = 0;
        for (int dy = -1; dy <= 1; ++dy)
            lit += frame.pixel(x, y + dy) != frame.pixel(x, y - 6) ? 1 : 0;
        ruled += lit > 0 ? 1 : 0;
    }
    EXPECT_GT(ruled, 100) << "pixels of a rule beside the box";

    QObject* entryExit = openPage(QStringLiteral("qrc:/process/AddEntryAndExitPane.qml"),
                                  QStringLiteral("entryExitPane"));
    ASSERT_NE(entryExit, nullptr);
    // A stored state of master off and one end on: the shown end turns the
    // master on, and the master both ends.
    entryExit->setProperty("entryEnabled", true);
    // The property was set on the model and not clicked, so the wait covers the way through the
    // page and back. After "enabled" has come on, the exit end and both check boxes are read
    // directly.
    EXPECT_TRUE(QTest::qWaitFor([&] { return entryExit->property("enabled").toBool(); }, 3000));
    EXPECT_TRUE(entryExit->property("exitEnabled").toBool());
    EXPECT_TRUE(FindByObjectName(QStringLiteral("enabled"))->property("checked").toBool());
    EXPECT_TRUE(FindByObjectName(QStringLiteral("exitEnabled"))->property("checked").toBool());
    ASSERT_TRUE(choose(QStringLiteral("entryLinkingMethod"), QStringLiteral("Arc")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return entryExit->property("entryLinkingMethod").toInt() == 2; }, 3000));
    EXPECT_NE(FindShown(QStringLiteral("Arc Radius")), nullptr);
    EXPECT_EQ(entryExit->property("entryLineLength").toDouble(), 10.0);
    Screenshot(QStringLiteral("process_entry_exit_pane"), actionDialog());
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("enabled"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !entryExit->property("entryEnabled").toBool(); }, 3000));
    EXPECT_FALSE(entryExit->property("exitEnabled").toBool());
}

// The first half drives the edit pane as a user does, from the tree's menu to OK, and then checks
// the command by undo and redo. The last undo leaves the operation without a parent again before
// the second half opens the common settings page on its own and checks the values it proposes for
// a new operation.
TEST_F(OperationPanesWindowTest, EditParentMovesTheOperationInOneStepAndCommonSettingsShowTheDefaults)
{
    // The operation's menu in the object tree opens the pane.
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
    const QString name = QString::fromStdString(sdf::SdfManager::Get<vtl::task::Operation>(Ids::genericOperation)->getName());
    ASSERT_TRUE(ClickText(name, Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("Edit Parent")));
    QQuickItem* ok = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (ok = FindByObjectName(QStringLiteral("okButton"))) != nullptr; }, 5000));
    EXPECT_NE(FindShown(QStringLiteral("no parent")), nullptr);
    EXPECT_FALSE(ok->isEnabled());
    // The new parent is picked in the object tree.
    ASSERT_TRUE(ClickText(QStringLiteral("Compound_1")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ok->isEnabled(); }, 3000));
    EXPECT_NE(FindShown(QStringLiteral("Compound_1"), QStringLiteral("parentOperation")), nullptr);
    Screenshot(QStringLiteral("process_edit_parent_pane"), actionDialog());
    ASSERT_TRUE(ClickItem(ok));
    // The same pointer is read after the move, the undo and the redo, so those steps have to
    // change the operation in place and not replace it with a new object. A parentId of 0 stands
    // for no parent.
    auto* operation = sdf::SdfManager::Get<vtl::task::Operation>(Ids::genericOperation);
    EXPECT_TRUE(QTest::qWaitFor([&] { return operation->parentId() == Ids::compoundOperation; }, 3000));
    Screenshot(QStringLiteral("process_edit_parent_moved"));
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(operation->parentId(), 0u) << "one undo step";
    vtl::CommandManager::inst()->redo();
    EXPECT_EQ(operation->parentId(), Ids::compoundOperation);
    vtl::CommandManager::inst()->undo();

    QObject* common = openPage(QStringLiteral("qrc:/process/OperationCommonSettings.qml"),
                               QStringLiteral("operationCommonSettings"));
    ASSERT_NE(common, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return common->property("taskId").toUInt() != 0; }, 3000));
    EXPECT_TRUE(common->property("opName").toString().startsWith(QStringLiteral("ProcessOperation_")));
    // Ids differ between stations, so the defaults are compared by the name the user sees. An id
    // of 0 is turned into an empty text before the lookup, so a value that was not set fails the
    // comparison and does not end in a null pointer.
    const auto nameOf = [](const QVariant& id) {
        return id.toUInt() ? QString::fromStdString(sdf::SdfManager::Get<sdf::SdfObject>(id.toUInt())->getDisplayString())
                           : QString();
    };
    EXPECT_EQ(nameOf(common->property("speedId")), "v100");
    EXPECT_EQ(nameOf(common->property("zoneId")), "z0");
    EXPECT_EQ(nameOf(common->property("wobjId")), "wobj0");
    EXPECT_EQ(nameOf(common->property("tooldataId")), "tool0");
    EXPECT_NE(FindShown(QStringLiteral("v100")), nullptr);
    Screenshot(QStringLiteral("process_common_settings_pane"), actionDialog());
}

namespace {

// The open operation pane's model, or null.
QObject* operationPane()
{
    QQuickItem* pane = nullptr;
    if (!QTest::qWaitFor([&] { return (pane = FindByObjectName(QStringLiteral("operationPane"))) != nullptr; }, 5000))
        return nullptr;
    return pane ? qvariant_cast<QObject*>(pane->property("paneModel")) : nullptr;
}

// The operation's path ids: its own and those of its sub-operations.
// Clicks the page's "Generate" and waits for its operation, made as one undo step.
void generateInOneStep(QQuickItem* generate, unsigned reserved)
{
    // `reserved` is the id the pane announced before the operation existed, so the id coming to
    // exist is the sign that generating has finished. The command index is read before the click
    // and compared after that wait, because the work may take seconds. The assertions are fatal,
    // so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop with it.
    auto* commands = vtl::CommandManager::inst();
    const int before = commands->index();
    ASSERT_TRUE(ClickItem(generate));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sdf::SdfManager::Exists(reserved); }, 10000));
    EXPECT_EQ(commands->index(), before + 1) << "one undo step";
}

std::vector<unsigned> pathsOf(unsigned operationId)
{
    // The operation's own path comes first, then those of its children in their order; a child
    // that is not a path operation, or has no path, is passed over. The fixed order lets a test
    // compare two results directly, for example before a change and after its undo. The id has to
    // name an existing path operation.
    std::vector<unsigned> paths;
    auto* operation = sdf::SdfManager::Get<vtl::task::PathOperation>(operationId);
    if (operation->hasPath())
        paths.push_back(operation->getPathId());
    for (const unsigned child : operation->getObjChildren()) {
        auto* sub = vtl::gui::LookupObject<vtl::task::PathOperation>(child);
        if (sub && sub->hasPath())
            paths.push_back(sub->getPathId());
    }
    return paths;
}

} // namespace

// Follows one operation through its life: created from the ribbon, generated, edited, modified,
// then undone twice. The id reserved by the pane ties these steps together, since it has to
// survive the modify and its undo. Between the steps the test waits for the paths to be drawn; the
// first undo brings the old operation back and the second one removes it.
TEST_F(OperationPanesWindowTest, SingleFaceOperationIsGeneratedAndModifiedInOneStepEach)
{
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
    ASSERT_TRUE(ClickText(QStringLiteral("Process")));
    QQuickItem* tool = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (tool = FindByObjectName(QStringLiteral("faceAreaOperation"))) != nullptr; },
                                5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tool->isEnabled(); }, 3000));
    // The group's tools show together: with this one, an "Alpha" tool would show too.
    korvelle::test::Settle(2);
    // FindShownNow does not wait, which suits a check for something that must not be there; a
    // waiting search would spend its whole time-out. The short pause before it gives such a tool
    // the time to appear.
    EXPECT_EQ(FindShownNow(QStringLiteral("Alpha")), nullptr) << "a development tool";
    ASSERT_TRUE(ClickItem(tool));
    Screenshot(QStringLiteral("process_face_area_menu"));
    ASSERT_TRUE(ClickText(QStringLiteral("Single Face Isocurve")));
    QObject* pane = operationPane();
    ASSERT_NE(pane, nullptr);
    QQuickWindow* dialog = actionDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString() == "Create Single Face Isocurve Operation"; }, 3000))
        << dialog->property("title").toString().toStdString();
    const unsigned reserved = pane->property("operationId").toUInt();
    ASSERT_NE(reserved, 0u);
    QQuickItem* generate = FindByObjectName(QStringLiteral("generateButton"));
    ASSERT_NE(generate, nullptr);
    EXPECT_FALSE(generate->isEnabled()) << "no face picked";
    EXPECT_NE(FindShown(QStringLiteral("Generate")), nullptr);
    // "Generate" sits in the pane's foot, which keeps the theme's bottom margin free under it.
    {
        QQuickItem* foot = testsupport::EnclosingOfType(generate, "BottomArea");
        ASSERT_NE(foot, nullptr);
        QQuickItem* frame = foot->parentItem();
        QObject* ui = qvariant_cast<QObject*>(qmlContext(foot)->contextProperty(QStringLiteral("ui")));
        ASSERT_TRUE(frame && ui);
        // The gap under the foot is the frame's height less the foot's lower edge: a foot at y 540
        // and 50 high in a frame of 600 leaves 10, and that has to equal the theme's value.
        EXPECT_EQ(frame->height() - (foot->y() + foot->height()), ui->property("paneBottomMargin").toReal());
        // The button's x is counted from its parent, so the parent's own offset inside the foot is
        // subtracted as well. What remains is the free space to the right of the button, measured
        // in the foot.
        EXPECT_EQ(foot->width() - (generate->x() + generate->width()) -
                      generate->parentItem()->mapToItem(foot, QPointF(0, 0)).x(),
                  ui->property("paneRightMargin").toReal());
    }

    // The "Mfg" tab, then a face picked as the 3D view reports a click.
    ASSERT_TRUE(ClickText(QStringLiteral("Mfg")));
    focusBlock();
    const unsigned fillet = frontFillet();
    ASSERT_NE(fillet, 0u);
    emit vtl::gui::MouseHandler::Get()->faceClicked(Ids::blockBody, fillet, Qt::LeftButton, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return generate->isEnabled(); }, 3000));
    Screenshot(QStringLiteral("process_operation_pane_mfg"), dialog);
    ASSERT_TRUE(ClickText(QStringLiteral("Path Generation")));
    Screenshot(QStringLiteral("process_operation_pane_pathgen"), dialog);

    ASSERT_NO_FATAL_FAILURE(generateInOneStep(generate, reserved));
    auto* commands = vtl::CommandManager::inst();
    auto* operation = sdf::SdfManager::Get<vtl::task::Operation>(reserved);
    EXPECT_EQ(operation->getName(), "ProcessOperation_1");
    for (const char* child : {"path_gen", "approach_retract", "entry_exit", "process_singleiso"})
        EXPECT_TRUE(operation->getElement()->exists(child)) << child;
    const auto paths = pathsOf(reserved);
    ASSERT_FALSE(paths.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return vtl::visual::Scene::Get()->HasVisual(paths.front()); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000)) << "the pane closes";
    EXPECT_NE(FindShown(QStringLiteral("ProcessOperation_1")), nullptr) << "the tree lists it";
    Screenshot(QStringLiteral("process_operation_generated"));

    korvelle::test::Settle(8);
    // "Edit Operation" reopens it.
    ASSERT_TRUE(ClickText(QStringLiteral("ProcessOperation_1"), Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("Edit Operation")));
    // The pane is fetched again because the dialog was closed and opens anew for the edit. The
    // model from the first round, and the Generate button found with it, belong to the earlier
    // opening and are not used again.
    pane = operationPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString() == "Edit Single Face Isocurve Operation"; }, 3000))
        << dialog->property("title").toString().toStdString();
    EXPECT_TRUE(pane->property("editMode").toBool());
    EXPECT_EQ(pane->property("operationId").toUInt(), reserved);
    QQuickItem* modify = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (modify = FindShown(QStringLiteral("Modify"))) != nullptr; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return modify->isEnabled(); }, 3000)) << "the face came back with the operation";
    QObject* common = qvariant_cast<QObject*>(pane->property("commonSettings"));
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->property("opName").toString(), "ProcessOperation_1");
    Screenshot(QStringLiteral("process_operation_edit"), dialog);
    common->setProperty("opName", QStringLiteral("Fillet"));
    const int beforeModify = commands->index();
    ASSERT_TRUE(ClickItem(modify));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
    EXPECT_EQ(commands->index(), beforeModify + 1) << "one undo step";
    ASSERT_TRUE(sdf::SdfManager::Exists(reserved));
    EXPECT_EQ(sdf::SdfManager::Get<vtl::task::Operation>(reserved)->getName(), "Fillet");
    EXPECT_NE(FindShown(QStringLiteral("Fillet")), nullptr);

    // The scene reads the paths on its render thread: let it draw the new
    // ones before the next change takes them away.
    for (const unsigned path : pathsOf(reserved))
        EXPECT_TRUE(QTest::qWaitFor([path] { return vtl::visual::Scene::Get()->HasVisual(path); }, 5000));
    korvelle::test::Settle(8);
    vtl::CommandManager::inst()->undo();
    ASSERT_TRUE(sdf::SdfManager::Exists(reserved)) << "the old operation under the same id";
    EXPECT_EQ(sdf::SdfManager::Get<vtl::task::Operation>(reserved)->getName(), "ProcessOperation_1");
    // Equal ids mean that undo brought back the former paths themselves and not new ones made from
    // the same settings.
    EXPECT_EQ(pathsOf(reserved), paths);
    EXPECT_NE(FindShown(QStringLiteral("ProcessOperation_1")), nullptr);
    Screenshot(QStringLiteral("process_operation_modify_undone"));
    for (const unsigned path : paths)
        EXPECT_TRUE(QTest::qWaitFor([path] { return vtl::visual::Scene::Get()->HasVisual(path); }, 5000));
    korvelle::test::Settle(8);
    vtl::CommandManager::inst()->undo();
    EXPECT_FALSE(sdf::SdfManager::Exists(reserved));
}

namespace {

// The names of the operation's targets, path by path, move by move.
std::vector<std::string> targetNames(unsigned operationId)
{
    // Names are listed in path order and then in move order, so two lists compare position by
    // position. They are copies, which keeps them usable after Modify or undo has replaced the
    // moves they came from.
    std::vector<std::string> names;
    for (const unsigned id : pathsOf(operationId))
        for (vtl::task::MoveInst* move : sdf::SdfManager::Get<vtl::task::Path>(id)->getMoveInstructions())
            names.push_back(move->getTargetItem()->getName());
    return names;
}

} // namespace

// "Modify" replaces the operation's moves in one undo step and asks nothing,
// also after a move was changed by hand; the targets made again take the
// task's next names.
TEST_F(OperationPanesWindowTest, ModifyReplacesTheMovesInOneStepWithNewTargetNames)
{
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
    ASSERT_TRUE(ClickText(QStringLiteral("Process")));
    QQuickItem* tool = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (tool = FindByObjectName(QStringLiteral("faceAreaOperation"))) != nullptr; },
                                5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool->isEnabled(); }, 3000));
    ASSERT_TRUE(ClickItem(tool));
    ASSERT_TRUE(ClickText(QStringLiteral("Single Face Isocurve")));
    QObject* pane = operationPane();
    ASSERT_NE(pane, nullptr);
    QQuickWindow* dialog = actionDialog();
    const unsigned reserved = pane->property("operationId").toUInt();
    QQuickItem* generate = FindByObjectName(QStringLiteral("generateButton"));
    ASSERT_NE(generate, nullptr);
    ASSERT_TRUE(ClickText(QStringLiteral("Mfg")));
    focusBlock();
    emit vtl::gui::MouseHandler::Get()->faceClicked(Ids::blockBody, frontFillet(), Qt::LeftButton, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return generate->isEnabled(); }, 3000));
    ASSERT_TRUE(ClickItem(generate));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sdf::SdfManager::Exists(reserved); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000));
    const std::vector<std::string> names = targetNames(reserved);
    // More than two targets are needed so that the one moved by hand, at index 1, lies between
    // others.
    ASSERT_GT(names.size(), 2u);
    auto* commands = vtl::CommandManager::inst();
    korvelle::test::Settle(8);

    // Returns a bool because gtest's fatal assertions cannot be used in a function with a result;
    // the caller asserts on it instead. The steps are chained so that the first one that fails
    // ends the way to the Modify button.
    const auto modify = [&] {
        if (!ClickText(QStringLiteral("ProcessOperation_1"), Qt::RightButton) || !ClickText(QStringLiteral("Edit Operation")))
            return false;
        QQuickItem* button = nullptr;
        return QTest::qWaitFor([&] { return (button = FindShown(QStringLiteral("Modify"))) != nullptr; }, 3000) &&
               QTest::qWaitFor([&] { return button->isEnabled(); }, 3000) && ClickItem(button);
    };

    // One target moved by hand: Modify replaces the moves at once.
    auto* path = sdf::SdfManager::Get<vtl::task::Path>(pathsOf(reserved).front());
    auto* target = path->getMoveInstructions()[1]->getTargetItem();
    auto moved = target->getPose();
    // The target is changed on the object itself, 5 further up in z, and the command index is read
    // after that. The difference of one below therefore belongs to Modify alone.
    moved.pos.z += 5;
    target->setPose(moved);
    const int before = commands->index();
    ASSERT_TRUE(modify());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000)) << "no question before replacing";
    EXPECT_EQ(commands->index(), before + 1);
    const std::vector<std::string> after = targetNames(reserved);
    // The settings are the same, so the same number of targets has to come out. The names have to
    // be new all the same: the loop counts each new name among the old ones and expects to find it
    // there zero times.
    ASSERT_EQ(after.size(), names.size());
    for (const std::string& name : after)
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name << " is drawn anew";
    for (const unsigned id : pathsOf(reserved))
        EXPECT_TRUE(QTest::qWaitFor([id] { return vtl::visual::Scene::Get()->HasVisual(id); }, 5000));
    korvelle::test::Settle(8);
    commands->undo();
    EXPECT_EQ(targetNames(reserved), names) << "undo brings the old moves back";
}

// Goes through the whole life of a preset in the pane: propose a name, refuse a taken one, add,
// read the file, delete, read it again. The pane's list and the file have to agree at both ends,
// and a second model that reads the file stands for the next start of the program.
TEST_F(OperationPanesWindowTest, PresetsAreAddedAndDeletedFromThePresetRow)
{
    const QString file = plugin::process::OperationPanePresetModel::presetFilePath();
    QFile::remove(file);
    emit vtl::gui::SignalAssistant::Get()->openActionDialog1(QStringLiteral("qrc:/process/OperationPane.qml"),
                                                             {3, 0});
    ASSERT_NE(operationPane(), nullptr);
    QQuickItem* list = FindByObjectName(QStringLiteral("presetList"));
    ASSERT_NE(list, nullptr);
    // Row 0: "Default", or "Last Used Settings" after a generation in this run.
    // The plug-in's own instance, as the pane reaches it.
    auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")));
    ASSERT_NE(engine, nullptr);
    auto* presets = qobject_cast<QAbstractItemModel*>(
        qvariant_cast<QObject*>(engine->rootContext()->contextProperty("operationPanePresetModel")));
    ASSERT_NE(presets, nullptr);
    const QString first = presets->index(0, 0).data(plugin::process::OperationPanePresetModel::NameRole).toString();
    EXPECT_TRUE(first == "Default" || first == "Last Used Settings") << first.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("currentText").toString() == first; }, 3000));
    EXPECT_FALSE(FindByObjectName(QStringLiteral("deletePreset"))->isEnabled()) << "row 0 is not the user's";

    // "Add": the window proposes the next free name; a taken one is refused.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("addPreset"))));
    QQuickItem* name = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (name = FindShown(QStringLiteral("Settings_1"), QStringLiteral("presetName"))) != nullptr; }, 3000));
    QQuickItem* ok = FindByObjectName(QStringLiteral("okAddPreset"));
    ASSERT_NE(ok, nullptr);
    // The name is checked as it changes: a taken one shows the message and turns OK off, a free
    // one turns it on again. "Default" is a built-in row, so it counts as taken without being in
    // the file.
    name->setProperty("text", QStringLiteral("Default"));
    EXPECT_NE(FindShown(QStringLiteral("The input already exists.")), nullptr);
    EXPECT_FALSE(ok->isEnabled());
    name->setProperty("text", QStringLiteral("Fillets"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ok->isEnabled(); }, 3000));
    Screenshot(QStringLiteral("process_add_preset"), ok->window());
    ASSERT_TRUE(ClickItem(ok));
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("currentText").toString() == "Fillets"; }, 3000));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    // Closed at once so that the same QFile can be opened again after the delete and read the new
    // content from the start; a QFile that is still open refuses a second open.
    written.close();
    EXPECT_TRUE(text.startsWith("[\n    {")) << "an indented array";
    EXPECT_TRUE(text.contains("\"Fillets\""));
    {
        // As after a restart: the file lists it again, "Default" first.
        plugin::process::OperationPanePresetModel fresh;
        // The plug-in's own model keeps its rows in memory, so it could not prove that the file
        // holds them. A separate model knows what it reads from there, and without a generation of
        // its own it has "Default" in row 0.
        fresh.initPresets();
        ASSERT_GE(fresh.rowCount(), 2);
        EXPECT_EQ(fresh.preset(0).name, "Default");
        bool listed = false;
        for (int row = 0; row < fresh.rowCount(); ++row)
            listed = listed || fresh.preset(row).name == "Fillets";
        EXPECT_TRUE(listed);
    }
    Screenshot(QStringLiteral("process_preset_added"), actionDialog());

    // "Delete" asks, then rewrites the file and goes back to row 0.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("deletePreset"))));
    ASSERT_NE(FindShown(QStringLiteral("Do you want to delete Fillets?")), nullptr);
    ASSERT_TRUE(ClickText(QStringLiteral("Yes")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("currentText").toString() == first; }, 3000));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_FALSE(written.readAll().contains("Fillets"));
}

// The list page works on a model that the test owns, outside an operation. This shows two things
// apart: the page's moves reach the model, and its undo is kept by the list, so the station's
// command count stays where it was.
TEST_F(OperationPanesWindowTest, PathListShowsItsPathsAsBandsAndUndoesItsOwnEdits)
{
    // Three edge paths along the block's front, as an edge page fills the list.
    plugin::process::PathListModel paths;
    std::vector<vtl::task::EdgeMfgShape> shapes;
    for (int i = 0; i < 3; ++i) {
        const double y = -50 + 20 * i;
        const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Pnt(920, y, 62), gp_Pnt(1080, y, 62)).Edge();
        vtl::geometry::MfgVectors chain;
        chain.generate(edge, vtl::rob::DirTemplate<double>(0, 0, 1), 6);
        shapes.emplace_back(chain, 0);
    }
    paths.setMfgShapes(shapes);
    for (const unsigned id : paths.getVisualIds())
        EXPECT_TRUE(QTest::qWaitFor([id] { return vtl::visual::Scene::Get()->HasVisual(id); }, 5000));

    emit vtl::gui::SignalAssistant::Get()->openActionDialog1(QStringLiteral("qrc:/process/PathList.qml"), {});
    QQuickItem* list = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (list = FindByObjectName(QStringLiteral("pathList"))) != nullptr; }, 5000));
    // The page has no operation to take its list from, so the test sets the model itself. The page
    // keeps a pointer to the local object from here until the dialog is closed.
    list->setProperty("model", QVariant::fromValue(&paths));
    // Room for its menus, as the edge pages give it.
    actionDialog()->setHeight(560);
    EXPECT_NE(FindShown(QStringLiteral("Path Number: 3")), nullptr);
    const int stationSteps = vtl::CommandManager::inst()->count();

    // A right click selects the row and offers its moves; the menu does not
    // stay open while the user goes to the main window and back to the pane.
    EXPECT_TRUE(korvelle::test::MenuClosesWhenAnActionPaneComesForward(
        [] { return ClickText(QStringLiteral("Path 2"), Qt::RightButton); }, QStringLiteral("Move Up")));
    // The helper above is done with its own menu, so it is opened again here for real. The same
    // right click also makes row 2 current, which "Move Up" then acts on.
    ASSERT_TRUE(ClickText(QStringLiteral("Path 2"), Qt::RightButton));
    EXPECT_EQ(paths.getSelectedIndex(), 2);
    Screenshot(QStringLiteral("process_path_list_menu"), actionDialog());
    ASSERT_TRUE(ClickText(QStringLiteral("Move Up")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return paths.index(1).data().toString() == "Path 2"; }, 3000));
    // The selection goes with the path and not with the row: Path 2 moved from row 2 to row 1, and
    // the selected index moved along.
    EXPECT_EQ(paths.getSelectedIndex(), 1);
    focusBlock();
    Screenshot(QStringLiteral("process_path_list_view"));
    Screenshot(QStringLiteral("process_path_list_pane"), actionDialog());
    QQuickItem* undo = FindByObjectName(QStringLiteral("undoPathOperation"));
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->isEnabled());
    ASSERT_TRUE(ClickItem(undo));
    EXPECT_TRUE(QTest::qWaitFor([&] { return paths.index(2).data().toString() == "Path 2"; }, 3000));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), stationSteps) << "the station's history is untouched";
    // Closing comes before the end of the test because `paths` is a local object that the page
    // still shows; the dialog has to let go of it before it is destroyed.
    emit vtl::gui::SignalAssistant::Get()->closeActionDialog();
    EXPECT_TRUE(QTest::qWaitFor([] { return !actionDialog()->isVisible(); }, 3000));
}

namespace {

// Straight paths along x above the block at the given y, with upright
// vectors, shown in the path list alone in the action dialog.
void openPathList(plugin::process::PathListModel& paths, std::initializer_list<double> ys, QQuickItem*& list)
{
    // `list` is handed back by reference because the fatal assertion below requires a function
    // without a result. The caller's `paths` is given to the page and has to outlive it, so
    // callers close the dialog before they return.
    std::vector<vtl::task::EdgeMfgShape> shapes;
    for (const double y : ys) {
        const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Pnt(920, y, 62), gp_Pnt(1080, y, 62)).Edge();
        vtl::geometry::MfgVectors chain;
        chain.generate(edge, vtl::rob::DirTemplate<double>(0, 0, 1), 6);
        shapes.emplace_back(chain, 0);
    }
    paths.setMfgShapes(shapes);
    emit vtl::gui::SignalAssistant::Get()->openActionDialog1(QStringLiteral("qrc:/process/PathList.qml"), {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return (list = FindByObjectName(QStringLiteral("pathList"))) != nullptr; }, 5000));
    list->setProperty("model", QVariant::fromValue(&paths));
    actionDialog()->setHeight(560);
}

} // namespace

// Sets up three rows that are out of order by distance and lets the page's menu sort them from the
// clicked path. Besides the new order it checks that the sort is one entry in the list's own undo,
// so a single click on the button restores the former order.
TEST_F(OperationPanesWindowTest, PathListSortsByDistanceFromTheClickedPathInOneStep)
{
    // Rows A (y -50), C (y -10) and B (y -30), all running along x.
    plugin::process::PathListModel paths;
    QQuickItem* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(openPathList(paths, {-50.0, -10.0, -30.0}, list));

    // Neither a row's menu with its sub-menu open nor another row's menu
    // stays open while the user goes to the main window and back.
    EXPECT_TRUE(korvelle::test::MenuClosesWhenAnActionPaneComesForward(
        [] { return ClickText(QStringLiteral("Path 0"), Qt::RightButton) && ClickText(QStringLiteral("Sort")); },
        QStringLiteral("Sort by distance")));
    EXPECT_TRUE(korvelle::test::MenuClosesWhenAnActionPaneComesForward(
        [] { return ClickText(QStringLiteral("Path 1"), Qt::RightButton); },
        QStringLiteral("Move Selected Path After This One")));
    ASSERT_TRUE(ClickText(QStringLiteral("Path 0")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return paths.getSelectedIndex() == 0; }, 3000));

    // From A's end the nearest start is B's.
    ASSERT_TRUE(ClickText(QStringLiteral("Path 0"), Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("Sort")));
    Screenshot(QStringLiteral("process_path_list_sort_menu"), actionDialog());
    ASSERT_TRUE(ClickText(QStringLiteral("Sort by distance")));
    // Path 0 ends at x 1080, y -50. The start of Path 2 at (920, -30) is about 161.2 away and that
    // of Path 1 at (920, -10) about 164.9, so Path 2 follows and Path 1 comes last. The numbers
    // read {0, 2, 1} because a path keeps its number when it changes its row.
    EXPECT_TRUE(QTest::qWaitFor([&] { return paths.index(1).data().toString() == "Path 2"; }, 3000));
    EXPECT_EQ(paths.getPathNumbers(), (std::vector<int>{0, 2, 1}));
    Screenshot(QStringLiteral("process_path_list_sorted"), actionDialog());
    QQuickItem* undo = FindByObjectName(QStringLiteral("undoPathOperation"));
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(ClickItem(undo));
    EXPECT_TRUE(QTest::qWaitFor([&] { return paths.index(1).data().toString() == "Path 1"; }, 3000))
        << "one step undoes the sort";
    emit vtl::gui::SignalAssistant::Get()->closeActionDialog();
    EXPECT_TRUE(QTest::qWaitFor([] { return !actionDialog()->isVisible(); }, 3000));
}

// Here the view is the input and the list follows. Clicks on a band are sent as the mouse
// handler's signals with the band's visual id, so the model must translate that id back into a
// row. The test goes from one vector to a range and back to one, then splits the path there.
TEST_F(OperationPanesWindowTest, BandsPickedInTheViewSelectRowsAndRangesAndOfferTheEditMenu)
{
    plugin::process::PathListModel paths;
    QQuickItem* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(openPathList(paths, {-50.0, -30.0, -10.0}, list));
    focusBlock();

    // The vectors of the middle band, as the view reports clicks on them.
    auto* mouse = vtl::gui::MouseHandler::Get();
    const unsigned band = paths.getVisualIds()[1];
    emit mouse->mfgVectorClicked(band, 0, 64.0, Qt::LeftButton, 0);
    EXPECT_EQ(paths.getSelectedIndex(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("selectedRow").toInt() == 1; }, 3000))
        << "the row shows current";
    // With Shift held the click does not start anew: from 64, picked before, to 128 on the same
    // band it makes a range.
    emit mouse->mfgVectorClicked(band, 0, 128.0, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(paths.isVectorRangeSelected());
    Screenshot(QStringLiteral("process_band_range"));

    // A plain click puts a single vector in place of the range, so the menu opened by the right
    // click belongs to one place, where the path can be cut in two.
    emit mouse->mfgVectorClicked(band, 0, 64.0, Qt::LeftButton, 0);
    emit mouse->mfgVectorClicked(band, 0, 64.0, Qt::RightButton, 0);
    QQuickItem* split = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (split = FindShown(QStringLiteral("Split Path"))) != nullptr; }, 3000));
    EXPECT_NE(FindShown(QStringLiteral("Vector")), nullptr);
    EXPECT_NE(FindShown(QStringLiteral("Tilt")), nullptr);
    Screenshot(QStringLiteral("process_band_menu"));
    ASSERT_TRUE(ClickText(QStringLiteral("Split Path")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return paths.rowCount() == 4; }, 3000)) << "the halves go to the end";
    // Splitting Path 1 takes it out and adds its halves at the end under the new numbers 3 and 4,
    // so three rows become four: 0, 2, 3, 4. The number 1 is not given to either half.
    EXPECT_EQ(paths.getPathNumbers(), (std::vector<int>{0, 2, 3, 4}));
    emit vtl::gui::SignalAssistant::Get()->closeActionDialog();
    EXPECT_TRUE(QTest::qWaitFor([] { return !actionDialog()->isVisible(); }, 3000));
}

namespace {

// A manufacturing page that only says whether it makes feature operations.
class FeatureSwitch : public plugin::process::MfgModel
{
public:
    std::vector<std::shared_ptr<vtl::task::MfgShape>> createMfgShapes() override { return {}; }
    std::unique_ptr<vtl::task::ProcessParams> createProcessParams() override { return nullptr; }
    void setGenerateFeatureOperation(bool on) override
    {
        // The flag is stored before the signal goes out, so that listeners read the new value when
        // they hear it.
        featureOperation = on;
        emit generateFeatureOperationChanged();
    }
};

} // namespace

// Puts the pane into four combinations of page kind and task and compares the five tabs with a
// table. The first two tabs are on in each row of it; the other three need a task, and the last
// two of them are off as well while a feature operation is to be made.
TEST_F(OperationPanesWindowTest, TabsAreEnabledByTaskAndFeatureFlag)
{
    emit vtl::gui::SignalAssistant::Get()->openActionDialog1(QStringLiteral("qrc:/process/OperationPane.qml"),
                                                             {3, 0});
    QObject* pane = operationPane();
    ASSERT_NE(pane, nullptr);
    // Kept so that the pane can get its own page back, in the first two cases and at the very end.
    // `feature` is a local object, and the pane must not be left pointing at it when the test
    // returns.
    QVariant page = pane->property("mfgModel");
    FeatureSwitch feature;
    feature.setGenerateFeatureOperation(true);
    struct Case
    {
        bool feature;
        bool task;
        // Indexed by the tab's type number, which is also the end of its object name, so the order
        // of this list has to match the order of the types.
        std::vector<bool> enabled; // CommonSettings, MfgGen, PathGen, ApproachRetract, EntryExit
    };
    const Case cases[] = {
        {false, true, {true, true, true, true, true}},
        {false, false, {true, true, false, false, false}},
        {true, true, {true, true, true, false, false}},
        {true, false, {true, true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.feature ? "feature" : "curves") + (c.task ? ", task" : ", no task"));
        // FeatureSwitch declares no meta-object of its own, so its pointer is wrapped as
        // MfgModel*, its base type. The other branch gives back the variant read at the start.
        pane->setProperty("mfgModel", c.feature ? QVariant::fromValue<plugin::process::MfgModel*>(&feature) : page);
        pane->setProperty("hasTask", c.task);
        QTest::qWait(50);
        for (int type = 0; type < 5; ++type) {
            QQuickItem* tab = FindByObjectName(QStringLiteral("operationTab_%1").arg(type));
            ASSERT_NE(tab, nullptr) << type;
            EXPECT_EQ(tab->isEnabled(), c.enabled[type]) << type;
        }
        if (c.feature && c.task) {
            Screenshot(QStringLiteral("process_operation_tabs_feature"), actionDialog());
        }
    }
    pane->setProperty("mfgModel", page);
}

namespace {

// The number of the block's planar face whose normal lies along the axis
// (1 x, 2 y, 3 z) and whose centre lies furthest that way (or the other way).
unsigned planarFace(int axis, bool furthest)
{
    // `axis` counts from 1, as the geometry library's Coord does, so 0 or 4 is out of range. As in
    // frontFillet, faces are numbered from 1 and 0 means none.
    auto* body = vtl::gui::LookupObject<vtl::layout::Body>(Ids::blockBody);
    if (!body)
        return 0;
    body->ensureShapeLoaded();
    const auto& faces = body->getFaceMap();
    unsigned found = 0;
    double best = 0;
    for (int i = 1; i <= faces.Extent(); ++i) {
        const BRepAdaptor_Surface surface(TopoDS::Face(faces(i)));
        // The normal's sign is ignored, so opposite sides both pass; 0.99 lets it lean by about 8
        // degrees. Which of them wins is settled by the centre of mass further down.
        if (surface.GetType() != GeomAbs_Plane || std::abs(surface.Plane().Axis().Direction().Coord(axis)) < 0.99)
            continue;
        GProp_GProps props;
        BRepGProp::SurfaceProperties(faces(i), props);
        // Turning the sign round lets one comparison find either end. With centres at z 60 and z
        // 0, `furthest` gives 60 and 0, so the upper face wins; without it they become -60 and 0,
        // and the lower one wins. The test for `found == 0` takes the first candidate even if its
        // value is below the starting 0.
        const double at = (furthest ? 1 : -1) * props.CentreOfMass().Coord(axis);
        if (found == 0 || at > best) {
            best = at;
            found = unsigned(i);
        }
    }
    return found;
}

// The block's planar face at its top, whose boundary holds the hole.
unsigned holedTop() { return planarFace(3, true); }

// Turns the mouse wheel over the dialog's page until the item lies inside
// the dialog, as a user scrolls down to a button: by default over the
// labels of the settings, which take no wheel of their own, at `over`'s x
// when it is given.
bool scrollTo(QQuickWindow* dialog, QQuickItem* item, std::optional<qreal> overX = std::nullopt)
{
    // The item's centre decides, in window coordinates. The lowest 50 pixels are left out, so in a
    // dialog 600 high a centre at y 560 does not count as reached even though it lies inside the
    // window.
    auto inside = [&] {
        const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        // Above the dialog's Generate bar.
        return at.y() > 0 && at.y() < dialog->height() - 50;
    };
    // The wheel turns one way, towards the end of the page, and the helper gives up with false
    // after 20 turns. An item above the visible part is therefore out of its reach.
    for (int turn = 0; turn < 20; ++turn) {
        if (inside()) {
            // A flick may still be carrying the page: click only once it rests.
            for (int wait = 0; wait < 20; ++wait) {
                // The page rests when two readings 150 ms apart give the same y. The item is then
                // checked once more, because the movement may have carried it out again; if so,
                // the outer loop goes on turning.
                const qreal y = item->mapToScene(QPointF()).y();
                QTest::qWait(150);
                if (item->mapToScene(QPointF()).y() == y)
                    break;
            }
            if (inside())
                return true;
        }
        // The pointer's place decides which item takes the wheel. Over a list or a spin box it
        // could change a value instead of scrolling, so callers give an x in the page's margin
        // where such items lie in the way.
        const QPointF over(overX ? *overX : dialog->width() * 0.35, dialog->height() - 120.0);
        QWheelEvent wheel(over, dialog->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // A view takes no turn without time since the last one, as a real
        // wheel's events carry.
        static quint64 stamp = 0;
        // The stamp is static and grows by 100 with every turn, across calls as well, so an event
        // sent from here is later than the one sent before it.
        stamp += 100;
        wheel.setTimestamp(stamp);
        QGuiApplication::sendEvent(dialog, &wheel);
        QTest::qWait(100);
    }
    return false;
}

// Clicks a tool of the ribbon's "Process" tab once it is enabled.
bool clickProcessTool(const QString& objectName)
{
    if (!korvelle::test::ShowActivity(QStringLiteral("TaskData")) || !ClickText(QStringLiteral("Process")))
        return false;
    QQuickItem* tool = nullptr;
    if (!QTest::qWaitFor([&] { return (tool = FindByObjectName(objectName)) != nullptr; }, 5000))
        return false;
    return QTest::qWaitFor([&] { return tool->isEnabled(); }, 3000) && ClickItem(tool);
}

// Opens the action dialog of a one-kind tool with the given title, keeps
// the reserved operation id and turns to the "Mfg" page; Generate starts off.
void openToolDialog(const QString& tool, const QString& title, unsigned& reserved)
{
    // For tools that open their pane directly, without a menu of kinds. The title proves that the
    // right page was loaded, and `reserved` is filled here, while the id is not yet in use, for
    // the checks after generating. As the assertions are fatal, a caller wraps the call and may
    // then rely on the dialog being open on the "Mfg" page.
    ASSERT_TRUE(clickProcessTool(tool));
    QObject* pane = operationPane();
    ASSERT_NE(pane, nullptr);
    QQuickWindow* dialog = actionDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString() == title; }, 3000))
        << dialog->property("title").toString().toStdString();
    reserved = pane->property("operationId").toUInt();
    QQuickItem* generate = FindByObjectName(QStringLiteral("generateButton"));
    ASSERT_NE(generate, nullptr);
    EXPECT_FALSE(generate->isEnabled());
    ASSERT_TRUE(ClickText(QStringLiteral("Mfg")));
}

// An edge of the hole's rim on that face.
TopoDS_Edge holeRim(unsigned face)
{
    // The first circular edge met on the face is taken. A null edge means that the face has none,
    // and the caller tests for that with IsNull.
    const TopoDS_Face& top = vtl::layout::Body::GetBodyFace(Ids::blockBody, face);
    for (TopExp_Explorer it(top, TopAbs_EDGE); it.More(); it.Next())
        if (BRepAdaptor_Curve(TopoDS::Edge(it.Current())).GetType() == GeomAbs_Circle)
            return TopoDS::Edge(it.Current());
    return {};
}

} // namespace

// A new operation's pane takes the settings an earlier Generate left as
// "Last Used" for the process (the paths merged, say): the face contouring
// page's own defaults show only where nothing was generated yet.
namespace {
// Being a type of its own makes it a separate suite for gtest, which runs the inherited
// SetUpTestSuite for it too and lets a name filter start it by itself, in a process where nothing
// has been generated before.
class OperationPanesFirstGenerationWindowTest : public OperationPanesWindowTest
{
};

// Clicks the holed top on the open face contouring page; the page's model.
void pickHoledTopToContour(QObject*& model)
{
    focusBlock();
    const unsigned top = holedTop();
    ASSERT_NE(top, 0u);
    emit vtl::gui::MouseHandler::Get()->faceClicked(Ids::blockBody, top, Qt::LeftButton, 0);
    QObject* page = FindByObjectName(QStringLiteral("faceContouringMfgPane"));
    ASSERT_NE(page, nullptr);
    model = qvariant_cast<QObject*>(page->property("paneModel"));
    ASSERT_NE(model, nullptr);
}
} // namespace

// Takes the page from a picked face to stored paths in two stages. Picking the face finds its two
// boundary wires but lists nothing; "Add Face Contours" turns them into list rows, and those are
// what enable Generate. At the end the window's own undo button is used, which also has to take
// the operation's row out of the tree.
TEST_F(OperationPanesFirstGenerationWindowTest, FaceContouringOperationIsGeneratedFromTheHoledTopInOneUndoStep)
{
    unsigned reserved = 0;
    ASSERT_NO_FATAL_FAILURE(openToolDialog(QStringLiteral("faceContouringOperation"),
                                           QStringLiteral("Create Face Contouring Operation"), reserved));
    QQuickWindow* dialog = actionDialog();
    QQuickItem* generate = FindByObjectName(QStringLiteral("generateButton"));
    QObject* model = nullptr;
    ASSERT_NO_FATAL_FAILURE(pickHoledTopToContour(model));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->property("validWireCount").toUInt() == 2; }, 3000))
        << "the outer boundary and the hole";
    QQuickItem* add = FindShown(QStringLiteral("Add Face Contours"));
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(generate->isEnabled()) << "nothing listed yet";
    ASSERT_TRUE(scrollTo(dialog, add));
    Screenshot(QStringLiteral("process_face_contouring_wires"), dialog);
    ASSERT_TRUE(ClickItem(add));
    auto* listed = qvariant_cast<plugin::process::PathListModel*>(model->property("pathListModel"));
    ASSERT_NE(listed, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed->pathCount() == 2; }, 3000)) << listed->pathCount();
    EXPECT_TRUE(QTest::qWaitFor([&] { return generate->isEnabled(); }, 3000));
    Screenshot(QStringLiteral("process_face_contouring_paths"), dialog);

    ASSERT_NO_FATAL_FAILURE(generateInOneStep(generate, reserved));
    auto* operation = sdf::SdfManager::Get<vtl::task::Operation>(reserved);
    // Copied now, because the name is still needed after the undo, when the operation it came from
    // no longer exists.
    const std::string name = operation->getName();
    EXPECT_TRUE(operation->getElement()->exists("process_facecontouring"));
    const auto paths = pathsOf(reserved);
    // One path per listed wire: the outline and the hole's rim stay two paths. This holds with the
    // page's own defaults, which is why the test has a fixture of its own.
    EXPECT_EQ(paths.size(), 2u);
    ASSERT_FALSE(paths.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return vtl::visual::Scene::Get()->HasVisual(paths.front()); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000));
    EXPECT_NE(FindShown(QString::fromStdString(name)), nullptr) << "the tree lists it";
    Screenshot(QStringLiteral("process_face_contouring_generated"));

    korvelle::test::Settle(8);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sdf::SdfManager::Exists(reserved); }, 5000)) << "undo removes it";
    EXPECT_TRUE(QTest::qWaitFor([&] { return FindShownNow(QString::fromStdString(name)) == nullptr; }, 3000));
}

// The click on the rim goes through the tangent search that is on by default, and a full circle is
// the case where that search has nothing to add. The test then checks three things about the
// listed path: it has one edge, that edge is the one clicked, and it is not marked as closed.
TEST_F(OperationPanesWindowTest, EdgeOperationListsTheWholeRimForOneClickAsAnOpenPath)
{
    ASSERT_TRUE(clickProcessTool(QStringLiteral("edgeOperation")));
    ASSERT_TRUE(ClickText(QStringLiteral("Edge")));
    QObject* pane = operationPane();
    ASSERT_NE(pane, nullptr);
    QQuickWindow* dialog = actionDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString() == "Create Edge Operation"; }, 3000))
        << dialog->property("title").toString().toStdString();
    const unsigned reserved = pane->property("operationId").toUInt();
    QQuickItem* generate = FindByObjectName(QStringLiteral("generateButton"));
    ASSERT_NE(generate, nullptr);

    ASSERT_TRUE(ClickText(QStringLiteral("Mfg")));
    focusBlock();
    QObject* page = FindByObjectName(QStringLiteral("edgeMfgPathPane"));
    ASSERT_NE(page, nullptr);
    QObject* model = qvariant_cast<QObject*>(page->property("paneModel"));
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->property("autoSelectTangentEdge").toBool());
    const unsigned top = holedTop();
    const TopoDS_Edge rim = holeRim(top);
    ASSERT_FALSE(rim.IsNull());
    BRepAdaptor_Curve curve(rim);
    // The signal carries the place on the edge as a curve parameter. Halfway between first and
    // last is a point inside the edge; on a full circle from 0 to 2 pi that is pi, opposite the
    // point where the edge begins and ends.
    emit vtl::gui::MouseHandler::Get()->faceEdgeClicked(Ids::blockBody, top, rim,
                                                         (curve.FirstParameter() + curve.LastParameter()) / 2,
                                                         Qt::LeftButton, 0);
    auto* paths = qvariant_cast<plugin::process::PathListModel*>(model->property("pathListModel"));
    ASSERT_NE(paths, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return paths->pathCount() == 1; }, 3000));
    // One closed edge continues by nothing: the path is the whole rim, its
    // ends meeting, and stays open.
    const auto& listed = paths->getMfgShapes()[0];
    ASSERT_EQ(listed.getMfgVectors().size(), 1u);
    // IsSame compares the underlying edge and its place but not its orientation, so the path may
    // run either way round and still pass.
    EXPECT_TRUE(listed.getMfgVectors()[0].getEdge().IsSame(rim));
    EXPECT_FALSE(listed.isClosed());
    EXPECT_TRUE(generate->isEnabled());
    Screenshot(QStringLiteral("process_edge_rim"), dialog);

    ASSERT_NO_FATAL_FAILURE(generateInOneStep(generate, reserved));
    EXPECT_TRUE(sdf::SdfManager::Get<vtl::task::Operation>(reserved)->getElement()->exists("process_edgeoperation"));
    EXPECT_FALSE(pathsOf(reserved).empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000));
    Screenshot(QStringLiteral("process_edge_generated"));
}

namespace {

// The block's planar side facing the camera.
unsigned frontSide() { return planarFace(2, false); }

// The x of the operation page's left margin, where lists and spin boxes
// that take the wheel never lie.
qreal pageMargin()
{
    QQuickItem* pages = FindByObjectName(QStringLiteral("operationTabs"));
    return pages ? pages->mapToScene(QPointF(pages->width() + 10, 0)).x() : 150;
}

// "U" or "V": the iso direction that runs up the front side.
QString upTheFront(unsigned face)
{
    // Which parameter runs upwards depends on how the face was built, so it is measured: the
    // surface's two first derivatives are taken in the middle of its range and the one with the
    // larger z part wins. With du (1, 0, 0) and dv (0, 0, 1) that is "V", and a tie gives "V" as
    // well.
    const BRepAdaptor_Surface surface(vtl::layout::Body::GetBodyFace(Ids::blockBody, face));
    gp_Pnt at;
    gp_Vec du, dv;
    surface.D1((surface.FirstUParameter() + surface.LastUParameter()) / 2,
               (surface.FirstVParameter() + surface.LastVParameter()) / 2, at, du, dv);
    return std::abs(du.Z()) > std::abs(dv.Z()) ? QStringLiteral("U") : QStringLiteral("V");
}

// Opens a kind of a "Process" tool's menu on its Mfg page.
QObject* openKindPage(const QString& tool, const QString& entry, const QString& title, const QString& page,
                      unsigned& reserved)
{
    // The same way in as openToolDialog, plus the click on the menu entry, but a failed step is
    // answered with null in place of a fatal failure. `reserved` is set once the title matches;
    // before that it keeps the caller's value, so it is to be used together with a model returned.
    if (!clickProcessTool(tool))
        return nullptr;
    if (!ClickText(entry))
        return nullptr;
    QObject* pane = operationPane();
    QQuickWindow* dialog = actionDialog();
    if (!pane || !dialog ||
        !QTest::qWaitFor([&] { return dialog->property("title").toString() == title; }, 3000))
        return nullptr;
    reserved = pane->property("operationId").toUInt();
    if (!ClickText(QStringLiteral("Mfg")))
        return nullptr;
    QObject* item = FindByObjectName(page);
    return item ? qvariant_cast<QObject*>(item->property("paneModel")) : nullptr;
}

// Opens a kind of the ribbon's "Face Area Operation" menu on its Mfg page.
QObject* openFaceAreaPage(const QString& entry, const QString& title, const QString& page, unsigned& reserved)
{
    return openKindPage(QStringLiteral("faceAreaOperation"), entry, title, page, reserved);
}

// How many curve previews the 3D view holds (one per previewed edge).
std::size_t previewCurveCount()
{
    auto* scene = vtl::visual::Scene::Get();
    const std::lock_guard lock(scene->mutex());
    return scene->getPreviewCurves().size();
}

// The preview curves that carry a direction arrow.
std::size_t previewArrowCount()
{
    auto* scene = vtl::visual::Scene::Get();
    const std::lock_guard lock(scene->mutex());
    std::size_t arrows = 0;
    // A preview visual of another kind, or an edge without an arrow, is left out, so the result
    // can be lower than previewCurveCount. The lock covers the whole walk, as the pointers belong
    // to the scene.
    for (vtl::visual::Visual* visual : scene->getPreviewCurves())
        if (auto* edge = dynamic_cast<vtl::visual::EdgeVisual*>(visual); edge && edge->getArrow())
            ++arrows;
    return arrows;
}

bool previewShown()
{
    return QTest::qWaitFor(
        [] {
            auto* scene = vtl::visual::Scene::Get();
            const std::lock_guard lock(scene->mutex());
            return !scene->getPreviewCurves().empty();
        },
        5000);
}

void setSpinBox(const QString& name, double value)
{
    QQuickItem* box = FindByObjectName(name);
    ASSERT_NE(box, nullptr) << name.toStdString();
    box->setProperty("value", value);
}

} // namespace

// Three touching faces are picked from the front up over the rounding to the top, and the rows
// have to run across them as one surface. Settings are changed on the page itself, which can be
// longer than the dialog, so the lists further down are scrolled into sight before they are used.
TEST_F(OperationPanesWindowTest, MultipleFacesIsocurveRowsRunUpTheFrontOverTheRoundingAndAcrossTheTop)
{
    unsigned reserved = 0;
    QObject* model = openFaceAreaPage(QStringLiteral("Multiple Faces Isocurve"),
                                      QStringLiteral("Create Multiple Faces Isocurve Operation"),
                                      QStringLiteral("continuousSurfaceIsoCurveMfgPane"), reserved);
    ASSERT_NE(model, nullptr);
    QQuickWindow* dialog = actionDialog();
    QQuickItem* generate = FindByObjectName(QStringLiteral("generateButton"));
    ASSERT_NE(generate, nullptr);
    EXPECT_FALSE(generate->isEnabled());
    focusBlock();

    const unsigned front = frontSide(), fillet = frontFillet(), top = holedTop();
    ASSERT_TRUE(front && fillet && top);
    auto* handler = vtl::gui::MouseHandler::Get();
    emit handler->faceClicked(Ids::blockBody, front, Qt::LeftButton, 0);
    EXPECT_NE(FindShown(QStringLiteral("Pick at least two adjoining faces.")), nullptr);
    emit handler->faceClicked(Ids::blockBody, fillet, Qt::LeftButton, 0);
    emit handler->faceClicked(Ids::blockBody, top, Qt::LeftButton, 0);
    auto* faces = qvariant_cast<QObject*>(model->property("facesModel"));
    ASSERT_NE(faces, nullptr);
    EXPECT_EQ(faces->property("faceCount").toUInt(), 3u);

    // Asking for the upward direction by measurement keeps the test independent of how the front's
    // parameters happen to lie; the other one would give rows along the block instead of over the
    // rounding.
    ASSERT_TRUE(choose(QStringLiteral("isoDirectionList"), upTheFront(front)));
    ASSERT_TRUE(scrollTo(dialog, FindByObjectName(QStringLiteral("stepoverList")), pageMargin()));
    ASSERT_TRUE(choose(QStringLiteral("stepoverList"), QStringLiteral("Number")));
    ASSERT_NO_FATAL_FAILURE(setSpinBox(QStringLiteral("stepover"), 5));
    // Clear of the blended corners.
    ASSERT_NO_FATAL_FAILURE(setSpinBox(QStringLiteral("startStepOffset"), 30));
    ASSERT_NO_FATAL_FAILURE(setSpinBox(QStringLiteral("endStepOffset"), 30));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->property("generateEnabled").toBool(); }, 3000));
    EXPECT_TRUE(generate->isEnabled());
    EXPECT_TRUE(previewShown());
    Screenshot(QStringLiteral("process_multiple_faces_rows"));
    Screenshot(QStringLiteral("process_multiple_faces_pane"), dialog);

    ASSERT_TRUE(scrollTo(dialog, FindByObjectName(QStringLiteral("patternlist")), pageMargin()));
    ASSERT_TRUE(choose(QStringLiteral("patternlist"), QStringLiteral("Zig Zag")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->property("isZigZag").toBool(); }, 3000));
    QQuickItem* reverse = FindByObjectName(QStringLiteral("reverseDirection"));
    ASSERT_NE(reverse, nullptr);
    ASSERT_TRUE(scrollTo(dialog, reverse, pageMargin()));
    ASSERT_TRUE(ClickItem(reverse));
    Screenshot(QStringLiteral("process_multiple_faces_zigzag"));

    ASSERT_NO_FATAL_FAILURE(generateInOneStep(generate, reserved));
    auto* operation = sdf::SdfManager::Get<vtl::task::Operation>(reserved);
    EXPECT_TRUE(operation->getElement()->exists("process_multipleiso"));
    EXPECT_FALSE(pathsOf(reserved).empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000));
    Screenshot(QStringLiteral("process_multiple_faces_generated"));
    korvelle::test::Settle(8);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sdf::SdfManager::Exists(reserved); }, 5000)) << "undo removes it";
}

// The same three faces first give a result the page has to refuse and explain, then, without the
// top, one it can show. The message is checked in the model and on the page, both when it appears
// and when it goes, and the operation is generated from the two faces left.
TEST_F(OperationPanesWindowTest, SectioningCurvesExplainAHoleAndPreviewTheFrontAndRounding)
{
    unsigned reserved = 0;
    QObject* model = openFaceAreaPage(QStringLiteral("Sectioning Curves"),
                                      QStringLiteral("Create Sectioning Curves Operation"),
                                      QStringLiteral("multipleFacesSectionCurveMfgPane"), reserved);
    ASSERT_NE(model, nullptr);
    QQuickWindow* dialog = actionDialog();
    QQuickItem* generate = FindByObjectName(QStringLiteral("generateButton"));
    QQuickItem* preview = FindByObjectName(QStringLiteral("previewSections"));
    ASSERT_TRUE(generate && preview);
    EXPECT_FALSE(preview->isEnabled()) << "no face yet";
    focusBlock();

    const unsigned front = frontSide(), fillet = frontFillet(), top = holedTop();
    auto* handler = vtl::gui::MouseHandler::Get();
    // The faces keep the order of the clicks: front 0, rounding 1, top 2. The removal further down
    // relies on that when it names index 2.
    for (const unsigned face : {front, fillet, top})
        emit handler->faceClicked(Ids::blockBody, face, Qt::LeftButton, 0);
    EXPECT_TRUE(generate->isEnabled());
    // Clear of the blended corners at the ends.
    ASSERT_NO_FATAL_FAILURE(setSpinBox(QStringLiteral("startStepOffset"), 20));
    ASSERT_NO_FATAL_FAILURE(setSpinBox(QStringLiteral("endStepOffset"), 20));
    ASSERT_TRUE(scrollTo(dialog, preview, pageMargin()));
    ASSERT_TRUE(ClickItem(preview));
    // Planes through the hole cut the top in two.
    const QString apart = QStringLiteral("The section edges of one plane cannot be joined into one wire.");
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->property("warningText").toString() == apart; }, 5000));
    EXPECT_NE(FindShown(apart), nullptr);
    Screenshot(QStringLiteral("process_sections_hole"), dialog);

    // Without the top every plane gives one curve.
    auto* faces = qvariant_cast<QObject*>(model->property("facesModel"));
    ASSERT_NE(faces, nullptr);
    QMetaObject::invokeMethod(faces, "removeFace", Q_ARG(uint, 2));
    EXPECT_EQ(faces->property("faceCount").toUInt(), 2u);
    ASSERT_TRUE(scrollTo(dialog, preview, pageMargin()));
    ASSERT_TRUE(ClickItem(preview));
    EXPECT_TRUE(QTest::qWaitFor([] { return previewCurveCount() > 10; }, 5000)) << previewCurveCount();
    EXPECT_TRUE(model->property("warningText").toString().isEmpty());
    korvelle::test::Settle(2);
    EXPECT_EQ(FindShownNow(apart), nullptr);
    EXPECT_TRUE(previewShown());
    Screenshot(QStringLiteral("process_sections_preview"));
    Screenshot(QStringLiteral("process_sections_pane"), dialog);

    ASSERT_NO_FATAL_FAILURE(generateInOneStep(generate, reserved));
    EXPECT_TRUE(sdf::SdfManager::Get<vtl::task::Operation>(reserved)->getElement()->exists("process_multifacessection"));
    EXPECT_FALSE(pathsOf(reserved).empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000));
    Screenshot(QStringLiteral("process_sections_generated"));
    korvelle::test::Settle(8);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sdf::SdfManager::Exists(reserved); }, 5000)) << "undo removes it";
}

namespace {

// The operation of that name, or null.
vtl::task::Operation* operationNamed(const QString& name)
{
    // The visitor returns true to go on and false to stop, so the walk ends at the first match.
    // With two operations of the same name, that is whichever the manager visits first.
    vtl::task::Operation* found = nullptr;
    sdf::SdfManager::ForEach<vtl::task::Operation>([&](unsigned, vtl::task::Operation* operation) {
        if (operation->getName() == name.toStdString())
            found = operation;
        return found == nullptr;
    });
    return found;
}

// Opens an entry of a "Process" tool's menu; the page's model, or null.
QObject* openToolPage(const QString& tool, const QString& entry, const QString& objectName)
{
    if (!clickProcessTool(tool))
        return nullptr;
    if (!ClickText(entry))
        return nullptr;
    QQuickItem* page = nullptr;
    if (!QTest::qWaitFor([&] { return (page = FindByObjectName(objectName)) != nullptr; }, 5000))
        return nullptr;
    return qvariant_cast<QObject*>(page->property("paneModel"));
}

} // namespace

// Runs the same steps for both entries of the menu from a table: open, take the proposed name,
// create, find the operation by that name, undo, redo. No id is known in advance here, so the name
// is what links the page to the operation made from it.
TEST_F(OperationPanesWindowTest, ManualOperationMenuCreatesGenericAndCompoundOperationsInOneStepEach)
{
    auto* commands = vtl::CommandManager::inst();
    QQuickWindow* dialog = actionDialog();
    ASSERT_NE(dialog, nullptr);
    struct Case {
        const char* entry;
        const char* page;
        const char* title;
        const char* base;
        sdf::ObjectType type;
    } const cases[] = {
        {"Generic Operation", "genericOperationPane", "Create a Generic Operation", "GenericOperation_",
         sdf::ObjectType::GenericOperation},
        {"Compound Operation", "createCompoundOperationPane", "Create a Compound Operation", "Compound_",
         sdf::ObjectType::CompoundOperation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        QObject* model = openToolPage(QStringLiteral("createManualOperation"), QString::fromLatin1(c.entry),
                                      QString::fromLatin1(c.page));
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString() == c.title; }, 3000))
            << dialog->property("title").toString().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->property("opName").toString().startsWith(c.base); }, 3000))
            << model->property("opName").toString().toStdString();
        const QString name = model->property("opName").toString();
        QQuickItem* create = FindByObjectName(QStringLiteral("createButton"));
        ASSERT_NE(create, nullptr);
        EXPECT_TRUE(create->isEnabled());
        Screenshot(QStringLiteral("process_manual_%1").arg(QString::fromLatin1(c.page)), dialog);
        const int before = commands->index();
        ASSERT_TRUE(ClickItem(create));
        vtl::task::Operation* made = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (made = operationNamed(name)) != nullptr; }, 3000));
        EXPECT_EQ(commands->index(), before + 1) << "one undo step";
        EXPECT_TRUE(made->isType(c.type));
        // Not each kind of operation holds a path of its own. The cast sorts that out at run time:
        // where it succeeds, a path has to be there from the start, with nothing in it.
        if (auto* owner = dynamic_cast<vtl::task::PathOperation*>(made)) {
            ASSERT_TRUE(owner->hasPath());
            EXPECT_EQ(owner->getPath()->size(), 0u);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000));
        Screenshot(QStringLiteral("process_manual_%1_created").arg(QString::fromLatin1(c.page)));
        // The id is copied before the undo because `made` may not be used once its operation is
        // gone. Redo has to bring the operation back under the same id.
        const unsigned id = made->getId();
        commands->undo();
        EXPECT_FALSE(sdf::SdfManager::Exists(id));
        commands->redo();
        EXPECT_TRUE(sdf::SdfManager::Exists(id));
    }
}

TEST_F(OperationPanesWindowTest, SmoothDataMenuOpensTheInterpolationPagesWaitingForARange)
{
    QQuickWindow* dialog = actionDialog();
    ASSERT_NE(dialog, nullptr);
    struct Case {
        const char* entry;
        const char* page;
    } const cases[] = {
        {"Interpolate Target Orientation", "interpolateTargetOrientationPane"},
        {"Interpolate External Axis", "interpolateExternalAxisPane"},
    };
    // Both pages lay out the same range chooser, room for middle targets
    // beside each input included.
    std::vector<qreal> inputWidths;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        QObject* model =
            openToolPage(QStringLiteral("smoothData"), QString::fromLatin1(c.entry), QString::fromLatin1(c.page));
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString() == c.entry; }, 3000))
            << dialog->property("title").toString().toStdString();
        QQuickItem* apply = FindByObjectName(QStringLiteral("applyButton"));
        ASSERT_NE(apply, nullptr);
        EXPECT_FALSE(apply->isEnabled()) << "no range picked yet";
        QQuickItem* from = FindByObjectName(QStringLiteral("fromInput"));
        ASSERT_NE(from, nullptr);
        inputWidths.push_back(from->width());
        Screenshot(QStringLiteral("process_smooth_%1").arg(QString::fromLatin1(c.page)), dialog);
        emit vtl::gui::SignalAssistant::Get()->closeActionDialog();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000));
    }
    ASSERT_EQ(inputWidths.size(), 2u);
    EXPECT_EQ(inputWidths[0], inputWidths[1]);
}

namespace {

// A circle feature operation of the hole under a process operation of that
// name whose paths use Workobject_1, as the edge page's feature mode makes it.
vtl::task::FeatureOperation* makeFeatureOperation(const std::string& processName, int moves = 1)
{
    // Builds the operation by pushing a command, so a test gets a feature in the station without
    // clicking through the page. `moves` sets the number of targets: one is enough for the edit
    // and clone tests, while five give the smoothing test a range with targets in between.
    auto* task = sdf::SdfManager::Get<vtl::task::Task>(Ids::task);
    const vtl::rob::PoseTemplate<double> centre(vtl::rob::PosTemplate<double>(1000, -75, 60), {});
    auto circle = std::make_shared<vtl::task::Circle>(16.0);
    circle->setCommonInfo(centre, centre.pos + vtl::rob::PosTemplate<double>(8, 0, 0),
                          vtl::rob::DirTemplate<double>(0, 1, 0), true);
    auto shape = std::make_shared<vtl::task::EdgeMfgShape>();
    shape->setFeatureShape(circle);
    vtl::process::PathGenParams pathGen;
    pathGen.speed = task->getSpeedId("v100");
    pathGen.tooldata = task->getTool0()->getId();
    pathGen.workobject = Ids::wobj1;
    // Takes the first zone that belongs to the task. The visitor goes on while pathGen.zone is 0
    // and stops once an id is stored; zones of other tasks are passed over.
    sdf::SdfManager::ForEach<vtl::task::ZoneDataItem>([&](unsigned id, vtl::task::ZoneDataItem* zone) {
        if (zone->getTaskId() == Ids::task)
            pathGen.zone = id;
        return pathGen.zone == 0;
    });
    std::vector<vtl::process::TargetPose> poses;
    // Target i lies 4 * i further in y and is turned by 0.2 * i radians about z. Five targets thus
    // run from 0 to 16 in y and from 0 to 0.8 in angle, in equal steps, which the smoothing test
    // relies on.
    for (int i = 0; i < moves; ++i)
        poses.emplace_back(0, vtl::rob::PoseTemplate<double>(centre.pos + vtl::rob::PosTemplate<double>(0, 4 * i, 0),
                                                             vtl::rob::OrientTemplate<double>(vtl::rob::RotationTemplate<double>(
                                                                 0.2 * i, vtl::rob::DirTemplate<double>(0, 0, 1)))));
    auto* create = new plugin::process::CreateCurveOperationCommand(0, Ids::task, {shape}, nullptr, {poses}, pathGen,
                                                                    {}, {}, processName, 0, 0, true);
    vtl::CommandManager::inst()->pushInternal(create);
    return sdf::SdfManager::Get<vtl::task::FeatureOperation>(
        sdf::SdfManager::Get<vtl::task::Operation>(create->operationId())->getObjChildren().at(0));
}

} // namespace

// A feature is edited in place: its pane changes the shape's size, Modify makes the path again
// from it, and the feature object itself stays. The test follows the diameter from 16 to 20 and
// back by undo, and compares the path's child ids to see the moves replaced and restored.
TEST_F(OperationPanesWindowTest, EditFeatureRegeneratesTheHolesPathInOneStep)
{
    auto* feature = makeFeatureOperation("Holes");
    ASSERT_NE(feature, nullptr);
    const QString name = QString::fromStdString(feature->getName());

    // Unfold the process operation in the tree and open its feature's menu.
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
    QQuickItem* holes = FindShown(QStringLiteral("Holes"));
    ASSERT_NE(holes, nullptr);
    if (!FindShownNow(name))
        ASSERT_TRUE(korvelle::test::ExpandTreeRow(QStringLiteral("Holes")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShownNow(name) != nullptr; }, 3000));
    ASSERT_TRUE(ClickText(name, Qt::RightButton));
    const QStringList entries = korvelle::test::ShownMenuEntries(QStringLiteral("Property"));
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.front(), QStringLiteral("Edit Feature")) << entries.join(", ").toStdString();
    ASSERT_TRUE(ClickText(QStringLiteral("Edit Feature")));
    QQuickItem* modify = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (modify = FindByObjectName(QStringLiteral("modifyButton"))) != nullptr; }, 5000));
    QQuickWindow* dialog = actionDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString() == "Edit Feature - " + name; }, 3000))
        << dialog->property("title").toString().toStdString();
    auto* model = qvariant_cast<QObject*>(FindByObjectName(QStringLiteral("featureOperationPane"))->property("paneModel"));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->property("shapeType").toString(), "circle");
    EXPECT_DOUBLE_EQ(model->property("diameter").toDouble(), 16.0);
    // The user steps the diameter up with the spin box's arrow.
    QQuickItem* diameter = FindByObjectName(QStringLiteral("diameter"));
    ASSERT_NE(diameter, nullptr);
    const QPointF up = diameter->mapToScene(QPointF(diameter->width() - 8, diameter->height() * 0.3));
    // Four clicks take the diameter from 16 to 20, one unit each. The pause gives each step time
    // to be taken before the next click.
    for (int step = 0; step < 4; ++step) {
        QTest::mouseClick(dialog, Qt::LeftButton, {}, up.toPoint());
        QTest::qWait(100);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(model->property("diameter").toDouble() - 20.0) < 1e-9; }, 3000))
        << model->property("diameter").toDouble();
    Screenshot(QStringLiteral("process_edit_feature_pane"), dialog);

    const auto before = feature->getPath()->getObjChildren();
    auto* commands = vtl::CommandManager::inst();
    const int index = commands->index();
    ASSERT_TRUE(ClickItem(modify));
    // The new moves have new ids, so a changed list is the sign that Modify has finished; the
    // dialog cannot serve for that, because this pane stays open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return feature->getPath()->getObjChildren() != before; }, 3000));
    EXPECT_EQ(commands->index(), index + 1) << "one undo step";
    EXPECT_DOUBLE_EQ(dynamic_cast<const vtl::task::Circle&>(*feature->getFeatureShape()).diameter(), 20.0);
    EXPECT_FALSE(feature->getPath()->getObjChildren().empty());
    EXPECT_TRUE(dialog->isVisible()) << "the pane stays open";
    Screenshot(QStringLiteral("process_edit_feature_modified"));
    commands->undo();
    EXPECT_EQ(feature->getPath()->getObjChildren(), before);
    EXPECT_DOUBLE_EQ(dynamic_cast<const vtl::task::Circle&>(*feature->getFeatureShape()).diameter(), 16.0);

    // An open pane leaves "Edit Feature" on.
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_TRUE(ClickText(name, Qt::RightButton));
    QQuickItem* edit = FindShown(QStringLiteral("Edit Feature"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isEnabled());
}

// Works on an operation with one feature under it. Property is opened on the process operation to
// see the kind it names and to see the selection come back; Clone is then called on the feature,
// and the copy is checked twice, in the children of the parent and by its place in the tree.
TEST_F(OperationPanesWindowTest, CloneFollowsItsSourceAndPropertyNamesTheKind)
{
    auto* feature = makeFeatureOperation("Drills");
    ASSERT_NE(feature, nullptr);
    auto* process = sdf::SdfManager::Get<vtl::task::Operation>(feature->parentId());
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
    ASSERT_TRUE(ClickText(QStringLiteral("Drills"), Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("Property")));
    QQuickItem* type = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (type = FindByObjectName(QStringLiteral("operationTypeField"))) != nullptr; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return FindShownNow(QStringLiteral("ProcessOperation")) != nullptr; }, 3000));
    Screenshot(QStringLiteral("process_property_pane"), actionDialog());
    emit vtl::gui::SignalAssistant::Get()->closeActionDialog();
    auto* selection = vtl::gui::TreeSelectionModel::Get();
    EXPECT_TRUE(QTest::qWaitFor([&] { return selection->getSelectedId() == process->getId(); }, 3000))
        << "the operation is selected again";

    // The feature operation, shown under its process operation.
    const QString name = QString::fromStdString(feature->getName());
    if (!FindShownNow(name))
        ASSERT_TRUE(korvelle::test::ExpandTreeRow(QStringLiteral("Drills")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShownNow(name) != nullptr; }, 3000));
    auto* commands = vtl::CommandManager::inst();
    const int before = commands->index();
    ASSERT_TRUE(ClickText(name, Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("Clone")));
    vtl::task::Operation* clone = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (clone = operationNamed(name + "_clone")) != nullptr; }, 3000));
    EXPECT_EQ(commands->index(), before + 1) << "one undo step";
    EXPECT_EQ(process->getObjChildren(), (std::vector<unsigned>{feature->getId(), clone->getId()}));
    // Right after its source in the tree; the rows are looked up at once,
    // since the tree makes its rows anew as it changes.
    ASSERT_NE(FindShown(name + "_clone"), nullptr);
    // A fixed pause and then two lookups without waiting, so both rows come from the same state of
    // the tree and their positions can be compared.
    QTest::qWait(300);
    QQuickItem* source = FindShownNow(name);
    QQuickItem* copy = FindShownNow(name + "_clone");
    ASSERT_NE(source, nullptr);
    ASSERT_NE(copy, nullptr);
    const double gap = copy->mapToScene(QPointF()).y() - source->mapToScene(QPointF()).y();
    EXPECT_GT(gap, 0);
    // The gap has to be positive and less than two row heights plus 10: for rows 24 high that is
    // less than 58, so a row directly below passes at 24 and one three rows below, at 72, does
    // not.
    EXPECT_LT(gap, 2 * source->height() + 10);
    Screenshot(QStringLiteral("process_clone_in_tree"));
    commands->undo();
    EXPECT_EQ(operationNamed(name + "_clone"), nullptr);
}

// Follows the page from an empty range to applied poses. Five targets turned in equal steps make
// the result predictable: the three between the ends are shown as preview points, and the middle
// one should come out with the orientation it had.
TEST_F(OperationPanesWindowTest, SmoothDataPreviewsTheInterpolatedTargetsAndAppliesInOneStep)
{
    auto* feature = makeFeatureOperation("Smoothed", 5);
    ASSERT_NE(feature, nullptr);
    const auto moves = feature->getPath()->getMoveInstructions();
    ASSERT_EQ(moves.size(), 5u);
    QObject* model = openToolPage(QStringLiteral("smoothData"), QStringLiteral("Interpolate Target Orientation"),
                                  QStringLiteral("interpolateTargetOrientationPane"));
    ASSERT_NE(model, nullptr);
    auto* range = qvariant_cast<QObject*>(model->property("targetRangeSelectionModel"));
    ASSERT_NE(range, nullptr);
    // Each end is armed by a click and filled by the next move picked in the tree.
    auto* selection = vtl::gui::TreeSelectionModel::Get();
    // Describes one end of the range by the names the page uses for it: the input item, the
    // property that says it is armed, the property that shows the chosen target, and the move to
    // pick. Both ends then run through the same steps.
    struct End { const char* input; const char* armed; const char* name; vtl::task::MoveInst* move; };
    for (const End& end : {End{"fromInput", "fromActive", "fromTargetName", moves.front()},
                           End{"toInput", "toActive", "toTargetName", moves.back()}}) {
        auto* move = end.move;
        QQuickItem* field = FindByObjectName(QString::fromLatin1(end.input));
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(ClickItem(field));
        // Under load the click is taken a while later: the pick waits for it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return range->property(end.armed).toBool(); }, 3000)) << end.input;
        // A row scrolled away is picked as the tree would pick it; asking
        // for it now, once the click has been drawn, spares waiting for it.
        const QString row = QString::fromStdString(move->getDisplayString());
        korvelle::test::Settle(2);
        if (!FindShownNow(row) || !ClickText(row))
            selection->selectById(move->getId(), vtl::gui::TreeItemType::MoveL);
        // The chosen name has to arrive before the next end is armed; otherwise the following pick
        // could land in the wrong end.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !range->property(end.name).toString().isEmpty(); }, 3000))
            << end.input;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return range->property("targetCount").toInt() == 5; }, 3000))
        << range->property("targetCount").toInt();
    QQuickItem* preview = FindByObjectName(QStringLiteral("previewButton"));
    QQuickItem* apply = FindByObjectName(QStringLiteral("applyButton"));
    ASSERT_TRUE(preview && apply);
    EXPECT_TRUE(preview->isEnabled());
    ASSERT_TRUE(ClickItem(preview));
    auto* scene = vtl::visual::Scene::Get();
    // Five targets less the two ends leave three to be interpolated, and those are the ones
    // marked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene->getPreviewPoints().size() == 3; }, 3000))
        << scene->getPreviewPoints().size();
    Screenshot(QStringLiteral("process_smooth_preview"));

    auto* commands = vtl::CommandManager::inst();
    const int before = commands->index();
    auto* middle = moves[2]->getTargetItem();
    const auto was = middle->getPose().orient;
    ASSERT_TRUE(ClickItem(apply));
    EXPECT_TRUE(QTest::qWaitFor([&] { return commands->index() == before + 1; }, 3000)) << "one undo step";
    // The page closed: no markers stay.
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene->getPreviewPoints().empty(); }, 3000));
    const auto now = middle->getPose().orient;
    // The sum is the dot product of two unit quaternions, and its absolute value is 1 when they
    // describe the same turn; q and -q are the same orientation, so the sign is dropped. Between 0
    // and 0.8 radians the middle of five targets lies at 0.4, which is the 0.2 * 2 it started
    // with.
    EXPECT_NEAR(std::abs(now.q1 * was.q1 + now.q2 * was.q2 + now.q3 * was.q3 + now.q4 * was.q4), 1.0, 1e-9)
        << "the middle of a uniform turn keeps its orientation";
    commands->undo();
}

// Generate and the preview button depend on a picked face and on a stepover above 0, and the test
// moves the page through these states in turn. It then previews, generates with three offsets,
// checks that paths came out, and undoes the step.
TEST_F(OperationPanesWindowTest, ContourOffsetPreviewsPolylinesOnTheTopAndGeneratesThem)
{
    unsigned reserved = 0;
    ASSERT_NO_FATAL_FAILURE(openToolDialog(QStringLiteral("contourOffsetOperation"),
                                           QStringLiteral("Create Contour Offset Operation"), reserved));
    QQuickWindow* dialog = actionDialog();
    QQuickItem* generate = FindByObjectName(QStringLiteral("generateButton"));
    QObject* page = FindByObjectName(QStringLiteral("contourOffsetMfgPane"));
    ASSERT_NE(page, nullptr);
    QObject* model = qvariant_cast<QObject*>(page->property("paneModel"));
    ASSERT_NE(model, nullptr);
    QQuickItem* preview = FindByObjectName(QStringLiteral("previewOffsetCurves"));
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->isEnabled()) << "no face yet";
    EXPECT_NE(FindShown(QStringLiteral("Select Drive Curves")), nullptr);

    focusBlock();
    const unsigned top = holedTop();
    ASSERT_NE(top, 0u);
    emit vtl::gui::MouseHandler::Get()->faceClicked(Ids::blockBody, top, Qt::LeftButton, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return generate->isEnabled() && preview->isEnabled(); }, 3000));

    // A stepover of 0 turns both off again.
    ASSERT_NO_FATAL_FAILURE(setSpinBox(QStringLiteral("stepover"), 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !generate->isEnabled() && !preview->isEnabled(); }, 3000));
    ASSERT_NO_FATAL_FAILURE(setSpinBox(QStringLiteral("stepover"), 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return generate->isEnabled(); }, 3000));
    // Three rings in from the outline; a number of offsets once made the
    // calculation fail, and Generate then made nothing.
    ASSERT_NO_FATAL_FAILURE(setSpinBox(QStringLiteral("numOffsets"), 3));
    EXPECT_EQ(model->property("numOffsets").toUInt(), 3u);

    ASSERT_TRUE(scrollTo(dialog, preview, pageMargin()));
    ASSERT_TRUE(ClickItem(preview));
    Screenshot(QStringLiteral("process_contour_offset_preview"));
    Screenshot(QStringLiteral("process_contour_offset_pane"), dialog);

    ASSERT_NO_FATAL_FAILURE(generateInOneStep(generate, reserved));
    auto* operation = sdf::SdfManager::Get<vtl::task::Operation>(reserved);
    EXPECT_TRUE(operation->getElement()->exists("process_contouroffset"));
    EXPECT_FALSE(pathsOf(reserved).empty()) << "the top gives offset paths";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000));
    Screenshot(QStringLiteral("process_contour_offset_generated"));
    korvelle::test::Settle(8);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sdf::SdfManager::Exists(reserved); }, 5000)) << "undo removes it";
}

// While the contour-offset page picks drive curves, the edge under the
// pointer shows its direction and the face normals at its ends; turning the
// picking off takes the markers away.
TEST_F(OperationPanesWindowTest, ContourOffsetDriveCurvesShowTheHoveredEdgesArrows)
{
    // The test needs a real pointer over a real pixel, since the hover goes through the view's own
    // picking and not through a signal sent by hand. It finds the pixel, moves the pointer there
    // and then looks for the markers in two places: in the arrow model and among the scene's
    // temporary visuals.
    unsigned reserved = 0;
    ASSERT_NO_FATAL_FAILURE(openToolDialog(QStringLiteral("contourOffsetOperation"),
                                           QStringLiteral("Create Contour Offset Operation"), reserved));
    QQuickWindow* dialog = actionDialog();
    QQuickItem* driveCurves = FindByObjectName(QStringLiteral("driveCurves"));
    ASSERT_NE(driveCurves, nullptr);
    auto* arrows = qobject_cast<vtl::gui::EdgeArrowModel*>(qvariant_cast<QObject*>(driveCurves->property("arrowModel")));
    ASSERT_NE(arrows, nullptr);
    focusBlock();
    QQuickItem* input = FindByObjectName(QStringLiteral("edgeSelection"));
    ASSERT_NE(input, nullptr);
    // Clear of the page's scroll bar along its lower edge.
    ASSERT_TRUE(scrollTo(dialog, input, pageMargin()));
    ASSERT_TRUE(scrollTo(dialog, FindByObjectName(QStringLiteral("previewOffsetCurves")), pageMargin()));
    ASSERT_TRUE(ClickItem(input));
    ASSERT_TRUE(QTest::qWaitFor([&] { return input->property("checked").toBool(); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return arrows->isEnabled(); }, 3000));

    // The pointer comes to rest near an edge of the block's top.
    const unsigned top = holedTop();
    ASSERT_NE(top, 0u);
    QQuickItem* view = korvelle::test::StationViewArea();
    // Searches the view for a pixel whose pick is the block's top face with an edge close enough
    // to be reported along with it. A negative x means that no pixel fits.
    const QPointF near = korvelle::test::ViewPixel(view, [top](const vtl::gui::ViewPick& pick) {
        return pick.hit() && pick.id() == Ids::blockBody && pick.faceIndex == top && pick.result.getFaceEdge();
    });
    ASSERT_GE(near.x(), 0) << "no view pixel near an edge of the top";
    const QPoint pixel = view->mapToScene(near).toPoint();
    // The view takes the first move as the pointer's arrival: a second one hovers.
    QTest::mouseMove(view->window(), pixel + QPoint(1, 1));
    korvelle::test::Settle(2);
    QTest::mouseMove(view->window(), pixel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !arrows->edgeArrow().empty(); }, 3000)) << "no marker on the edge";
    auto* scene = vtl::visual::Scene::Get();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const std::lock_guard lock(scene->mutex());
            return scene->getTempVisual(arrows->edgeArrow().id()) != nullptr &&
                   scene->getTempVisual(arrows->normalArrows()[0].id()) != nullptr &&
                   scene->getTempVisual(arrows->normalArrows()[1].id()) != nullptr;
        },
        3000))
        << "the view draws the edge's arrow and both normals";
    Screenshot(QStringLiteral("process_contour_offset_drive_curve_arrows"));

    ASSERT_TRUE(ClickItem(input));
    // Clearing has two parts: the model is switched off, and it drops the arrow it holds. Both
    // have to happen, or a marker could stay in the view after picking has ended.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !arrows->isEnabled() && arrows->edgeArrow().empty(); }, 3000))
        << "picking off takes the markers away";
}

// The curve page picks curves while it shows: turning to it starts curve
// picking, another tab stops it, and turning back starts it again.
TEST_F(OperationPanesWindowTest, TheCurvePagePicksCurvesOnlyWhileItShows)
{
    // The input is not clicked in this test. Turning to a tab is what changes the picking state,
    // and the list's `active` and the input's `checked` have to follow it together, while the
    // curves listed so far are kept.
    unsigned reserved = 0;
    QObject* model = openKindPage(QStringLiteral("edgeOperation"), QStringLiteral("Curve"),
                                  QStringLiteral("Create Curve Operation"), QStringLiteral("createCurveMfgPane"),
                                  reserved);
    ASSERT_NE(model, nullptr);
    auto* list = qvariant_cast<QObject*>(model->property("curveListModel"));
    ASSERT_NE(list, nullptr);
    QQuickItem* input = FindByObjectName(QStringLiteral("curveSelection"));
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("active").toBool(); }, 3000)) << "shown: picking";
    EXPECT_TRUE(input->property("checked").toBool());
    // The curve selected in the tree is listed without a click on the input.
    vtl::gui::TreeSelectionModel::Get()->selectById(SeamCurve, vtl::gui::TreeItemType::Body);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("curveCount").toUInt() == 1; }, 3000));
    Screenshot(QStringLiteral("process_curve_page_shown"), actionDialog());

    ASSERT_TRUE(ClickText(QStringLiteral("Path Generation")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list->property("active").toBool(); }, 3000)) << "hidden: no picking";
    EXPECT_FALSE(input->property("checked").toBool());
    EXPECT_EQ(list->property("curveCount").toUInt(), 1u) << "the listed curve stays";

    ASSERT_TRUE(ClickText(QStringLiteral("Mfg")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("active").toBool(); }, 3000)) << "shown again";
    EXPECT_TRUE(input->property("checked").toBool());
}

// Goes through the page's reasons to hold Generate back: first a base face without a hole, then
// guidelines along side faces with no side face picked. Once an obstacle is gone the button has to
// come on again. The last part asks for eight curves, previews them and generates the operation.
TEST_F(OperationPanesWindowTest, RadialCurvesRunOutFromTheHoleOfThePickedTop)
{
    unsigned reserved = 0;
    QObject* model = openFaceAreaPage(QStringLiteral("Radial Curve"), QStringLiteral("Create Radial Curve Operation"),
                                      QStringLiteral("createRadialCoverageMfgPane"), reserved);
    ASSERT_NE(model, nullptr);
    QQuickWindow* dialog = actionDialog();
    QQuickItem* generate = FindByObjectName(QStringLiteral("generateButton"));
    QQuickItem* preview = FindByObjectName(QStringLiteral("previewRadial"));
    ASSERT_TRUE(generate && preview);
    EXPECT_FALSE(preview->isEnabled()) << "no base face yet";
    focusBlock();

    // The front has no hole: round its inner boundary nothing can start,
    // which the page says while both buttons stay off.
    const unsigned front = frontSide();
    ASSERT_NE(front, 0u);
    emit vtl::gui::MouseHandler::Get()->faceClicked(Ids::blockBody, front, Qt::LeftButton, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->property("baseFaceName").toString().isEmpty(); }, 3000));
    const QString noHole = model->property("baseFaceName").toString() + QStringLiteral(" has no inner boundary: it has no hole.");
    QQuickItem* hint = FindByObjectName(QStringLiteral("radialHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->property("text").toString().startsWith(noHole)) << hint->property("text").toString().toStdString();
    korvelle::test::Settle(4);
    EXPECT_FALSE(preview->isEnabled());
    EXPECT_FALSE(generate->isEnabled());
    QTest::mouseMove(dialog, korvelle::test::Centre(generate));
    korvelle::test::HoverAt(dialog, korvelle::test::Centre(generate) + QPoint(1, 1));
    EXPECT_NE(FindShown(noHole), nullptr) << "Generate's tool tip says why";
    ASSERT_TRUE(scrollTo(dialog, hint, pageMargin()));
    Screenshot(QStringLiteral("process_radial_no_hole"), dialog);

    const unsigned top = holedTop();
    ASSERT_NE(top, 0u);
    emit vtl::gui::MouseHandler::Get()->faceClicked(Ids::blockBody, top, Qt::LeftButton, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->isEnabled() && generate->isEnabled(); }, 3000));
    EXPECT_FALSE(model->property("baseFaceName").toString().isEmpty());
    EXPECT_FALSE(hint->isVisible());

    // Along side faces the page shows their panel, and Generate waits for
    // one; side faces that arrive as an edited operation's bring that choice.
    EXPECT_EQ(korvelle::test::FindByObjectNameNow(QStringLiteral("sideFaces")), nullptr);
    // Back up the page to the guideline list.
    QQuickItem* guideline = FindByObjectName(QStringLiteral("guidelineType"));
    ASSERT_NE(guideline, nullptr);
    // Here the wheel is turned the other way, as scrollTo cannot go up: +120 per turn until the
    // list's top is at least 80 pixels below the window's edge, or 20 turns have passed. The time
    // stamps grow by 100000 from turn to turn so that the view accepts each of them as a new turn.
    for (int turn = 0; turn < 20 && guideline->mapToScene(QPointF()).y() < 80; ++turn) {
        const QPointF over(dialog->width() * 0.35, dialog->height() / 2.0);
        QWheelEvent wheel(over, dialog->mapToGlobal(over), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        wheel.setTimestamp(quint64(turn + 1) * 100000);
        QGuiApplication::sendEvent(dialog, &wheel);
        QTest::qWait(250);
    }
    ASSERT_TRUE(choose(QStringLiteral("guidelineType"), QStringLiteral("Intersection Edges")));
    QQuickItem* sides = FindByObjectName(QStringLiteral("sideFaces"));
    ASSERT_NE(sides, nullptr);
    // Choosing side faces brings a new condition with it: with the side panel open and no face in
    // it, there is nothing to guide the curves, so Generate goes off; the base face alone is not
    // enough.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !generate->isEnabled(); }, 3000));
    ASSERT_TRUE(choose(QStringLiteral("guidelineType"), QStringLiteral("Inner Boundary")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sides->isVisible() && generate->isEnabled(); }, 3000));
    auto* sideModel = qvariant_cast<QObject*>(model->property("sideFaceSelectionModel"));
    ASSERT_NE(sideModel, nullptr);
    // The face is added to the model directly, the way an edited operation would bring it. The
    // page has to react by switching the list to "Intersection Edges" by itself, although "Inner
    // Boundary" was chosen just before.
    QMetaObject::invokeMethod(sideModel, "addFace", Q_ARG(uint, Ids::blockBody), Q_ARG(uint, front));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sides->isVisible() && generate->isEnabled(); }, 3000));
    EXPECT_EQ(FindByObjectName(QStringLiteral("guidelineType"))->property("currentText").toString(),
              QStringLiteral("Intersection Edges"));
    QMetaObject::invokeMethod(sideModel, "clear");
    ASSERT_TRUE(choose(QStringLiteral("guidelineType"), QStringLiteral("Inner Boundary")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sides->isVisible() && generate->isEnabled(); }, 3000));

    // Eight curves round the hole by count.
    ASSERT_TRUE(scrollTo(dialog, FindByObjectName(QStringLiteral("stepoverList")), pageMargin()));
    ASSERT_TRUE(choose(QStringLiteral("stepoverList"), QStringLiteral("Number")));
    ASSERT_NO_FATAL_FAILURE(setSpinBox(QStringLiteral("stepover"), 8));
    ASSERT_TRUE(scrollTo(dialog, preview, pageMargin()));
    ASSERT_TRUE(ClickItem(preview));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->property("radialCurveCount").toUInt() == 8; }, 5000))
        << model->property("radialCurveCount").toUInt();
    EXPECT_TRUE(previewShown());
    korvelle::test::Settle(2);
    EXPECT_EQ(FindShownNow(QStringLiteral("8 radial curves")), nullptr) << "the page adds no count of its own";
    Screenshot(QStringLiteral("process_radial_preview"));
    Screenshot(QStringLiteral("process_radial_pane"), dialog);

    ASSERT_NO_FATAL_FAILURE(generateInOneStep(generate, reserved));
    EXPECT_TRUE(sdf::SdfManager::Get<vtl::task::Operation>(reserved)->getElement()->exists("process_radialcoverage"));
    EXPECT_FALSE(pathsOf(reserved).empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000));
    korvelle::test::Settle(8);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sdf::SdfManager::Exists(reserved); }, 5000)) << "undo removes it";
}

// The input here is points on a face and not a face alone, so the test sends three point clicks
// before the settings. Spacing and counts then make the page ready to generate, and the dialog's
// title is checked when the finished operation is opened for editing.
TEST_F(OperationPanesWindowTest, CurveOffsetPreviewsFourCurvesOnTheTopAndGeneratesOneOperation)
{
    unsigned reserved = 0;
    ASSERT_NO_FATAL_FAILURE(openToolDialog(QStringLiteral("createCurveOffsetOperation"),
                                           QStringLiteral("Create Curve Offset Operation"), reserved));
    QQuickWindow* dialog = actionDialog();
    QQuickItem* generate = FindByObjectName(QStringLiteral("generateButton"));
    QObject* page = FindByObjectName(QStringLiteral("createCurveOffsetMfgPane"));
    ASSERT_NE(page, nullptr);
    QObject* model = qvariant_cast<QObject*>(page->property("paneModel"));
    ASSERT_NE(model, nullptr);
    QQuickItem* preview = FindByObjectName(QStringLiteral("previewCurveOffset"));
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->isEnabled()) << "no face and points yet";
    EXPECT_FALSE(FindByObjectName(QStringLiteral("baseCurveType"))->isEnabled());

    // The face, then the start and the end point, clicked on the top in
    // front of the hole.
    focusBlock();
    const unsigned top = holedTop();
    ASSERT_NE(top, 0u);
    auto* mouse = vtl::gui::MouseHandler::Get();
    // The meaning of a click depends on what is already set: the first one chooses the face, the
    // second the start and the third the end. That is why the same place is sent twice. The base
    // then runs from x 40 to x 160, which is 120 long.
    emit mouse->facePointClicked(Ids::blockBody, top, 40, 40, 60);
    emit mouse->facePointClicked(Ids::blockBody, top, 40, 40, 60);
    emit mouse->facePointClicked(Ids::blockBody, top, 160, 40, 60);
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->isEnabled(); }, 3000));
    EXPECT_EQ(model->property("point2Text").toString(), QStringLiteral("(160, 40, 60)"));
    EXPECT_FALSE(generate->isEnabled()) << "spacing 0 gives nothing";

    ASSERT_NO_FATAL_FAILURE(setSpinBox(QStringLiteral("spacing"), 10));
    ASSERT_NO_FATAL_FAILURE(setSpinBox(QStringLiteral("positiveCurves"), 2));
    ASSERT_NO_FATAL_FAILURE(setSpinBox(QStringLiteral("negativeCurves"), 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return generate->isEnabled(); }, 3000));
    ASSERT_TRUE(scrollTo(dialog, preview, pageMargin()));
    ASSERT_TRUE(ClickItem(preview));
    // Two on the positive side, the base and one on the negative side, as
    // plain curves: a family has no direction to show.
    EXPECT_TRUE(QTest::qWaitFor([] { return previewCurveCount() == 4; }, 5000)) << previewCurveCount();
    EXPECT_EQ(previewArrowCount(), 0u);
    Screenshot(QStringLiteral("process_curve_offset_preview"));
    Screenshot(QStringLiteral("process_curve_offset_pane"), dialog);

    ASSERT_NO_FATAL_FAILURE(generateInOneStep(generate, reserved));
    auto* operation = sdf::SdfManager::Get<vtl::task::Operation>(reserved);
    EXPECT_TRUE(operation->getElement()->exists("process_curveoffset"));
    EXPECT_FALSE(pathsOf(reserved).empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000));
    korvelle::test::Settle(8);

    // Editing it: the dialog says so, whatever the page says while it loads.
    const QString name = QString::fromStdString(operation->getName());
    ASSERT_TRUE(ClickText(name, Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("Edit Operation")));
    ASSERT_NE(operationPane(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString() == "Edit Curve Offset Operation"; }, 3000))
        << dialog->property("title").toString().toStdString();
    emit vtl::gui::SignalAssistant::Get()->closeActionDialog();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000));
    korvelle::test::Settle(8);
    // Opening the edit and closing it again has added no step, so one click on undo reaches the
    // generation and removes the operation.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sdf::SdfManager::Exists(reserved); }, 5000)) << "undo removes it";
}

// This page stands alone in the dialog, without an operation to store into, so the test goes as
// far as the preview and expects the create button to be off. The layout is checked first, then a
// face is picked and the projected curves are looked for in the scene.
TEST_F(OperationPanesWindowTest, GuideSurfacePanePreviewsItsCurvesProjectedOntoTheTop)
{
    QObject* model = openPage(QStringLiteral("qrc:/process/GuideSurfaceMfgPane.qml"),
                              QStringLiteral("guideSurfaceMfgPane"));
    ASSERT_NE(model, nullptr);
    QQuickWindow* dialog = actionDialog();
    QQuickItem* preview = FindByObjectName(QStringLiteral("previewGuideSurface"));
    QQuickItem* create = FindByObjectName(QStringLiteral("createGuideSurface"));
    ASSERT_TRUE(preview && create);
    // The section names what its curves are on this page, and both buttons
    // sit in the page's foot under its separator line.
    QQuickItem* order = FindByObjectName(QStringLiteral("isoDirectionOrder"));
    ASSERT_NE(order, nullptr);
    QQuickItem* orderTitle = testsupport::FindItem(order, QStringLiteral("titleText"));
    ASSERT_NE(orderTitle, nullptr);
    EXPECT_TRUE(orderTitle->isVisible());
    EXPECT_EQ(orderTitle->property("text").toString().toStdString(), "Drive Curve Direction and Order");
    for (QQuickItem* button : {preview, create})
        EXPECT_EQ(testsupport::FootFault(button, nullptr).toStdString(), "");
    EXPECT_FALSE(preview->isEnabled()) << "no face yet";
    EXPECT_FALSE(create->isEnabled()) << "nothing can store the curves";

    focusBlock();
    const unsigned top = holedTop();
    ASSERT_NE(top, 0u);
    emit vtl::gui::MouseHandler::Get()->faceClicked(Ids::blockBody, top, Qt::LeftButton, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->isEnabled(); }, 3000));
    // The page scrolls in the dialog: the wheel over its labels. This dialog
    // has no Generate bar for the button to keep clear of; it need only lie
    // inside.
    scrollTo(dialog, preview, 40.0);
    // The result of scrollTo is not used, because its rule leaves 50 pixels free for a bar this
    // dialog lacks. What counts is this line: the button's lower edge has to be above the
    // dialog's.
    ASSERT_LT(preview->mapToScene(QPointF(0, preview->height())).y(), dialog->height());
    ASSERT_TRUE(ClickItem(preview));
    // The preview's render tasks run in order: first the old curves go.
    korvelle::test::Settle(4);
    EXPECT_TRUE(QTest::qWaitFor([] { return previewCurveCount() > 0; }, 10000));
    korvelle::test::Settle(4);
    // Read after the curves are known to be there; a count of 0 arrows on an empty scene would
    // prove nothing.
    EXPECT_EQ(previewArrowCount(), 0u) << "the projected edges are shown without direction marks";
    Screenshot(QStringLiteral("process_guide_surface_preview"));
    Screenshot(QStringLiteral("process_guide_surface_pane"), dialog);
}

namespace {

// The window pixels of the 3D view that show face `face` of the block, every
// third one, as the view's picking finds them.
std::vector<QPoint> facePixels(unsigned face)
{
    // Every third pixel in both directions is tried, starting at 2, which cuts the number of picks
    // to about a ninth. Picking works in the view's own coordinates, so hits are mapped to the
    // window, where the grabbed image is read later. Without a view, or with picking not ready,
    // the list stays empty.
    std::vector<QPoint> pixels;
    QQuickItem* view = korvelle::test::StationViewArea();
    if (!view || !korvelle::test::WaitForPicking())
        return pixels;
    auto& picking = vtl::gui::ViewPicking::Get();
    for (int y = 2; y < int(view->height()); y += 3)
        for (int x = 2; x < int(view->width()); x += 3) {
            const vtl::gui::ViewPick pick = picking.pick(float(x), float(y));
            if (pick.hit() && pick.id() == Ids::blockBody && pick.faceIndex == face)
                pixels.push_back(view->mapToScene(QPointF(x, y)).toPoint());
        }
    return pixels;
}

// The preview curves' colour (the material's flat yellow), give or take the
// lines' smoothing.
bool isPreviewYellow(QRgb pixel)
{
    // Strong red and green with little blue: (255, 200, 40) passes, white fails because of its
    // green and blue, and an orange with green 140 fails at the lower green limit.
    return qRed(pixel) > 200 && qGreen(pixel) > 160 && qGreen(pixel) < 240 && qBlue(pixel) < 120;
}

// How many of the face's pixels (as `facePixels` found them before anything
// was drawn on it), inside its middle (a fifth of its screen box in from
// every side, where no boundary row lies), lie within two pixels of one in
// the preview's colour.
int rowPixelsInsideFace(const std::vector<QPoint>& pixels, const QString& shot)
{
    korvelle::test::Settle(4);
    QRect box;
    for (const QPoint& p : pixels)
        box |= QRect(p, QSize(1, 1));
    // A fifth is cut from each side, so a box of 200 by 100 leaves a middle of 120 by 60. Curves
    // that run along the box's edges lie outside it and are not counted.
    const QRect middle = box.adjusted(box.width() / 5, box.height() / 5, -box.width() / 5, -box.height() / 5);
    const QImage image = korvelle::test::MainWindow()->grabWindow();
    Screenshot(shot);
    int found = 0;
    for (const QPoint& p : pixels) {
        if (!middle.contains(p))
            continue;
        bool near = false;
        // The samples are three pixels apart, and a thin line may pass between them, so a sample
        // looks two pixels to each side. The check against the image's rectangle comes first,
        // since pixel() needs a valid position.
        for (int dy = -2; dy <= 2 && !near; ++dy)
            for (int dx = -2; dx <= 2 && !near; ++dx) {
                const QPoint q = p + QPoint(dx, dy);
                near = image.rect().contains(q) && isPreviewYellow(image.pixel(q));
            }
        found += near ? 1 : 0;
    }
    return found;
}

} // namespace

// The rows laid across a flat side show on it while the operation is made,
// and again when it is edited after the station was saved, closed and opened.
TEST_F(OperationPanesWindowTest, SingleFaceRowsShowAcrossAFlatSideWhileCreatingAndEditingAfterAReopen)
{
    // Measures rows by what is seen on the screen: the number of samples near yellow is taken
    // before a pick, while creating, and while editing after the station went through a file. The
    // same list of sample positions serves all three, so the camera has to look at the block in
    // the same way each time.
    unsigned reserved = 0;
    QObject* model = openFaceAreaPage(QStringLiteral("Single Face Isocurve"),
                                      QStringLiteral("Create Single Face Isocurve Operation"),
                                      QStringLiteral("singleSurfaceIsoCurveMfgPane"), reserved);
    ASSERT_NE(model, nullptr);
    QQuickWindow* dialog = actionDialog();
    focusBlock();
    const unsigned front = frontSide();
    ASSERT_NE(front, 0u);
    // The camera comes back to this view for the edit.
    const std::vector<QPoint> side = facePixels(front);
    ASSERT_GT(side.size(), 500u) << "the side shows";
    // The count before a row is drawn is the base line. The limits later ask for more than 100
    // above it, so yellow that was already in the picture does not pass for rows.
    const int bare = rowPixelsInsideFace(side, QStringLiteral("process_single_face_side_bare"));

    // The side clicked in the view, as a user picks it.
    QQuickItem* view = korvelle::test::StationViewArea();
    ASSERT_TRUE(korvelle::test::ClickInView(view, korvelle::test::FacePixel(view, Ids::blockBody, front)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->property("faceName").toString() ==
                                             QStringLiteral("Block - Face(%1)").arg(front); }, 3000))
        << model->property("faceName").toString().toStdString();
    ASSERT_TRUE(model->property("generateEnabled").toBool());
    ASSERT_TRUE(previewShown());
    const int creating = rowPixelsInsideFace(side, QStringLiteral("process_single_face_side_rows"));
    EXPECT_GT(creating, bare + 100) << "rows across the side while creating: " << creating << " against " << bare;

    QQuickItem* generate = FindByObjectName(QStringLiteral("generateButton"));
    ASSERT_NE(generate, nullptr);
    ASSERT_NO_FATAL_FAILURE(generateInOneStep(generate, reserved));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000));
    korvelle::test::Settle(8);

    static QTemporaryDir folder;
    const QString saved = folder.path() + QStringLiteral("/SingleFace.msln");
    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.saveStationAs"), {saved, true}),
              QVariant(true));
    // Closing drops the operation from memory, so what the edit shows after reopening has come
    // from the saved file. The operation has to be there again under its old id.
    ASSERT_TRUE(korvelle::test::CloseStationUnsaved());
    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"), {saved}), QVariant(true));
    ASSERT_TRUE(sdf::SdfManager::Exists(reserved));
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
    korvelle::test::Settle(8);
    ASSERT_TRUE(ClickText(sdf::SdfManager::Get<vtl::task::Operation>(reserved)->getName().c_str(), Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("Edit Operation")));
    QObject* pane = operationPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return dialog->property("title").toString() == "Edit Single Face Isocurve Operation"; }, 3000));
    // Brings the camera back to the view in which the positions in `side` were taken; without it
    // they could point at other parts of the picture.
    focusBlock();
    ASSERT_TRUE(previewShown());
    const int editing = rowPixelsInsideFace(side, QStringLiteral("process_single_face_side_edit"));
    EXPECT_GT(editing, bare + 100) << "rows across the side when editing: " << editing << " against " << bare;
}

namespace {

// The edges of the preview curves that carry a direction arrow, each as
// the preview drew it (its orientation is the way the arrow points).
std::vector<TopoDS_Edge> arrowedPreviewEdges()
{
    // The edges are copied into the result while the lock is held, so the caller can compare them
    // after the scene has gone on changing.
    auto* scene = vtl::visual::Scene::Get();
    const std::lock_guard lock(scene->mutex());
    std::vector<TopoDS_Edge> edges;
    for (vtl::visual::Visual* visual : scene->getPreviewCurves())
        if (auto* edge = dynamic_cast<vtl::visual::EdgeVisual*>(visual); edge && edge->getArrow())
            edges.push_back(edge->getEdge());
    return edges;
}

// Whether every edge runs along one of the wires (+1) or against it (-1),
// the same way for all of them; 0 otherwise.
int wayAlong(const std::vector<TopoDS_Edge>& edges, const std::vector<TopoDS_Wire>& wires)
{
    // An edge is looked up in the wires with IsSame, which ignores orientation, and the two
    // orientations then tell the way: equal gives 1, different gives -1. An edge in none of the
    // wires, or one that disagrees with those before it, makes the whole answer 0. So does an
    // empty list, since `way` then keeps its first value.
    int way = 0;
    for (const TopoDS_Edge& edge : edges) {
        int found = 0;
        for (const TopoDS_Wire& wire : wires)
            for (BRepTools_WireExplorer it(wire); it.More(); it.Next())
                if (it.Current().IsSame(edge))
                    found = it.Current().Orientation() == edge.Orientation() ? 1 : -1;
        if (found == 0 || (way != 0 && found != way))
            return 0;
        way = found;
    }
    return way;
}

} // namespace

// The kept wires show which way they run, also after "Reverse Direction";
// the range slider's handles leave out the smallest and the largest area
// levels, and the paths follow when a handle is let go, not while it moves.
TEST_F(OperationPanesWindowTest, FaceContouringShowsTheWiresWayAndRebuildsPathsWhenAHandleIsLetGo)
{
    // Two things are told apart here: what follows the handle while it moves, namely the kept
    // wires and their arrows, and what waits for its release, namely the path list. The wires
    // picked at the start stay the measure for the arrows throughout, so a reversal shows as -1
    // against them.
    unsigned reserved = 0;
    ASSERT_NO_FATAL_FAILURE(openToolDialog(QStringLiteral("faceContouringOperation"),
                                           QStringLiteral("Create Face Contouring Operation"), reserved));
    QQuickWindow* dialog = actionDialog();
    // Both buttons are there to press from the start.
    QQuickItem* add = FindByObjectName(QStringLiteral("addFaceContours"));
    QQuickItem* reverse = FindByObjectName(QStringLiteral("reversePathDirection"));
    ASSERT_TRUE(add && reverse);
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(reverse->isEnabled());
    QObject* model = nullptr;
    ASSERT_NO_FATAL_FAILURE(pickHoledTopToContour(model));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->property("validWireCount").toUInt() == 2; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->property("areaLevelCount").toUInt() == 2; }, 3000));
    korvelle::test::Settle(2);
    EXPECT_EQ(FindShownNow(QStringLiteral("2 of 2 area levels, 2 wires")), nullptr) << "the page adds no summary";
    auto* contours = dynamic_cast<plugin::process::FaceContouringMfgModel*>(model);
    ASSERT_NE(contours, nullptr);
    const std::vector<TopoDS_Wire> picked = contours->getValidWires();
    ASSERT_EQ(picked.size(), 2u);
    // One arrow on each wire, the way it runs.
    EXPECT_TRUE(QTest::qWaitFor([] { return arrowedPreviewEdges().size() == 2; }, 5000)) << arrowedPreviewEdges().size();
    EXPECT_EQ(wayAlong(arrowedPreviewEdges(), picked), 1);
    Screenshot(QStringLiteral("process_face_contouring_directions"));

    ASSERT_TRUE(scrollTo(dialog, reverse, pageMargin()));
    ASSERT_TRUE(ClickItem(reverse));
    auto* paths = qvariant_cast<plugin::process::PathListModel*>(model->property("pathListModel"));
    ASSERT_NE(paths, nullptr);
    // Reversing has to list the two paths by itself: "Add Face Contours" has not been pressed in
    // this test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return paths->pathCount() == 2; }, 3000)) << paths->pathCount();

    // The left handle dragged over the smallest level (the hole's).
    QQuickItem* slider = FindByObjectName(QStringLiteral("areaLevels"));
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(scrollTo(dialog, slider, pageMargin()));
    auto* first = qvariant_cast<QObject*>(slider->property("first"));
    ASSERT_NE(first, nullptr);
    auto* handle = qvariant_cast<QQuickItem*>(first->property("handle"));
    ASSERT_NE(handle, nullptr);
    QSignalSpy rebuilt(paths, &plugin::process::PathListModel::pathCountChanged);
    QPoint at = korvelle::test::Centre(handle);
    QTest::mousePress(dialog, Qt::LeftButton, Qt::NoModifier, at);
    // The handle is pulled 4 pixels at a time until the level changes, at most 60 times or 240
    // pixels. Stopping at the first change keeps the drag at level 1, where one of the two levels
    // is left out.
    for (int step = 0; step < 60 && model->property("areaLevel").toUInt() == 0; ++step) {
        at += QPoint(4, 0);
        QTest::mouseMove(dialog, at);
        QTest::qWait(20);
    }
    EXPECT_EQ(model->property("areaLevel").toUInt(), 1u);
    EXPECT_EQ(model->property("validWireCount").toUInt(), 1u) << "the outer wire alone";
    EXPECT_EQ(rebuilt.count(), 0) << "no rebuild while the handle moves";
    EXPECT_EQ(paths->pathCount(), 2u);
    // The outer wire's arrow now points the other way.
    EXPECT_TRUE(QTest::qWaitFor([] { return arrowedPreviewEdges().size() == 1; }, 5000)) << arrowedPreviewEdges().size();
    EXPECT_EQ(wayAlong(arrowedPreviewEdges(), picked), -1);
    Screenshot(QStringLiteral("process_face_contouring_reversed"));
    QTest::mouseRelease(dialog, Qt::LeftButton, Qt::NoModifier, at);
    // Letting go is what makes the list follow: the wire left out takes its path with it, and two
    // paths become one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return paths->pathCount() == 1; }, 3000)) << paths->pathCount();
    Screenshot(QStringLiteral("process_face_contouring_level_left_out"), dialog);
}
