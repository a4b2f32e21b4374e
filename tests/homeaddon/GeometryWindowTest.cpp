// Geometry import in the real main window as a user works with it: the
// "Import Geometry" tool of the "Home" bar opens its pane, the file dialog
// is offered, a STEP, an IGES that fails, an STL file and an empty one that
// is refused are imported with their marks and the failures' Event rows, and
// one undo and redo take and bring back everything the run made.
#include "support/CameraFlight.h"
#include "support/MainWindowDriver.h"
#include "support/QuickItems.h"
#include "HomeTestSupport.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "qmlgui/model/StationDataModel.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"
#include "station/StationData.h"
#include "station/Uri.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVector3D>

#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <string>

// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace geometry_window_test {

namespace {

namespace fs = std::filesystem;
using korvelle::test::ClickItem;
using korvelle::test::ClickWhenEnabled;
using korvelle::test::NewStation;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;
using korvelle::test::Settle;

// Counts parts and assemblies together, so zero means that nothing an import can add is left.
std::size_t geometryObjects()
{
    return sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Part).size() +
           sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Assembly).size();
}

void viewAll()
{
    vtl::gui::StationDataModel::Get()->viewAll();
    // The camera flies to its new view, so a picture taken at once would show it on the way. The
    // wait also keeps that movement out of the steps that follow.
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    Settle(10);
}

// The tests share one main window, opened once for the suite and reset after each test. The window
// stays null when there is no display, so both SetUp and TearDown have to look at it before use.
class GeometryWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                                {QStringLiteral(HOME_PLUGIN_FILE), QStringLiteral(CONTROLLER_PLUGIN_FILE),
                                                 QStringLiteral(MODELING_PLUGIN_FILE)});
    }
    void SetUp() override
    {
        // The skip ends SetUp and leaves out the test body, but TearDown still runs, which is why
        // it checks the window again.
        if (!window)
            GTEST_SKIP() << "no X display";
        window->requestActivate();
        // The undo and redo keys are shortcuts, which Qt delivers only in the active window.
        EXPECT_TRUE(QTest::qWaitFor([] { return window->isActive(); }, 3000));
    }
    // Each test makes a station of its own: the last one goes unsaved.
    void TearDown() override
    {
        if (window)
            EXPECT_TRUE(korvelle::test::ResetWindow());
    }

    // Static, so that the suite opens it once and the waiting lambdas can read it without a
    // capture.
    static inline QQuickWindow* window = nullptr;
};

} // namespace

TEST_F(GeometryWindowTest, AStepAnIgesThatFailsAndAnStlAreImportedAsOneUndoStep)
{
    static QTemporaryDir work; // outlives the station, which is saved at the end
    const fs::path sources = fs::path(work.path().toStdString()) / "sources";
    fs::create_directories(sources);
    const fs::path fixtures = fs::path(KORVELLE_TEST_DATA_DIR) / "geometry";
    for (const char* name : {"block.step", "broken.igs", "wedge.stl"})
        fs::copy_file(fixtures / name, sources / name);
    std::ofstream(sources / "empty.stl").close(); // 0 bytes: no part to make

    ASSERT_TRUE(NewStation(QStringLiteral("GeometryCell"), work.path()));
    // The station is there only some time after the request, and the tools of the bar need it.
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::GetStationElem() != nullptr; }, 5000));
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Home")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importGeometry")));
    QQuickItem* pane = FindByObjectName(QStringLiteral("importGeometryPane"));
    ASSERT_NE(pane, nullptr);
    // Without files, the button must be disabled and its tip must say what is missing. The remove
    // button gives its own reason in the same way.
    EXPECT_FALSE(FindByObjectName(QStringLiteral("importGeometryButton"))->isEnabled()) << "no files yet";
    // An empty text means that no fault was found in how the button sits at the foot of the pane.
    EXPECT_EQ(testsupport::FootFault(FindByObjectName(QStringLiteral("importGeometryButton")), pane).toStdString(), "");
    EXPECT_EQ(testsupport::TipOver(FindByObjectName(QStringLiteral("importGeometryButton"))),
              QStringLiteral("Add a geometry file first"));
    EXPECT_EQ(testsupport::TipOver(FindByObjectName(QStringLiteral("removeGeometryButton"))),
              QStringLiteral("Select a file in the list first"));
    Screenshot(QStringLiteral("geometry_import_empty"), pane->window());

    // "Add" offers the file dialog; the files it would hand over are added
    // as its acceptance adds them.
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("addGeometryButton")));
    // The dialog is a plain object and not an item of the scene, so it is looked up among the
    // pane's children.
    QObject* dialog = pane->findChild<QObject*>(QStringLiteral("geometryFileDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }, 3000));
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Select geometry files"));
    Settle(6);
    Screenshot(QStringLiteral("geometry_file_dialog"), pane->window());
    // The dialog is dismissed without a choice, so the four files can come only from the call
    // below.
    QMetaObject::invokeMethod(dialog, "reject");
    QList<QUrl> urls;
    for (const char* name : {"block.step", "broken.igs", "wedge.stl", "empty.stl"})
        urls << QUrl::fromLocalFile(QString::fromStdString((sources / name).string()));
    // Functions written in QML take their arguments as variants, so the list is wrapped in one; a
    // bare list would not match the function.
    QMetaObject::invokeMethod(pane, "addFiles", Q_ARG(QVariant, QVariant::fromValue(urls)));
    QQuickItem* list = FindByObjectName(QStringLiteral("geometryFileList"));
    // The order of adding fixes the rows: 0 the block, 1 the broken IGES file, 2 the wedge and 3
    // the empty file. The marks below are looked up by these numbers.
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->property("count").toInt() == 4; }, 3000));
    // The wedge goes beside the block: its row chosen, its own position typed.
    // Under load a click can land before the row is laid out: clicked again until chosen.
    for (int attempt = 0; attempt < 3 && pane->property("selectedRow").toInt() != 2; ++attempt) {
        ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("wedge.stl"))));
        static_cast<void>(QTest::qWaitFor([pane] { return pane->property("selectedRow").toInt() == 2; }, 2000)); // the loop checks
    }
    ASSERT_EQ(pane->property("selectedRow").toInt(), 2);
    QQuickItem* poseEditor = FindByObjectName(QStringLiteral("geometryPoseEditor"));
    ASSERT_NE(poseEditor, nullptr);
    // Only the chosen row takes this position. The x of 120 is looked for again on the imported
    // part, which shows that it went all the way from the editor to the station.
    QMetaObject::invokeMethod(poseEditor, "setPos", Q_ARG(QVariant, QVariant::fromValue(QVector3D(120, 0, 0))));
    Settle();
    Screenshot(QStringLiteral("geometry_pane_files"), pane->window());

    // Taken just before the run, so the difference afterwards is the run's own doing.
    const int steps = vtl::CommandManager::inst()->count();
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importGeometryButton")));
    // The STEP and IGES files are read on a worker, so the pane reports the end through a
    // property, and the wait keeps the event loop going meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([pane] { return pane->property("finished").toBool(); }, 60000));
    // The map is keyed by the row number as text.
    const QVariantMap marks = pane->property("statuses").toMap();
    EXPECT_EQ(marks.value(QStringLiteral("0")).toString(), QStringLiteral("succeeded"));
    EXPECT_EQ(marks.value(QStringLiteral("1")).toString(), QStringLiteral("failed"));
    EXPECT_EQ(marks.value(QStringLiteral("2")).toString(), QStringLiteral("succeeded"));
    EXPECT_EQ(marks.value(QStringLiteral("3")).toString(), QStringLiteral("failed")) << "no green check";
    // The marks are the shared images, shown.
    QList<QQuickItem*> marksShown;
    // Walks the visual tree, because the rows of a list hang there as child items. It is a
    // std::function because the lambda has to call itself by name. An item counts as visible only
    // if its parents are visible too, so hidden marks are left out.
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        if (item->objectName() == QLatin1String("geometryFileStatus") && item->isVisible())
            marksShown << item;
        for (QQuickItem* child : item->childItems())
            collect(child);
    };
    collect(pane->window()->contentItem());
    int shownMarks = 0;
    for (QQuickItem* mark : marksShown) {
        const QString source = mark->property("source").toUrl().toString();
        EXPECT_TRUE(source == QStringLiteral("qrc:/images/green_checkmark.svg") ||
                    source == QStringLiteral("qrc:/images/code_error_high.svg")) << source.toStdString();
        // A painted width above zero shows that the image was really loaded; a wrong address would
        // leave an item that is visible but blank.
        EXPECT_TRUE(QTest::qWaitFor([mark] { return mark->property("paintedWidth").toReal() > 0; }, 3000))
            << source.toStdString();
        ++shownMarks;
    }
    // One mark for each row: two green and two red, as the states above say.
    EXPECT_EQ(shownMarks, 4);
    EXPECT_TRUE(window->contentItem()->isEnabled()) << "the main window takes input again";
    // Four files, two of them failing, make one undo step together.
    EXPECT_EQ(vtl::CommandManager::inst()->count(), steps + 1);
    Settle(6);
    Screenshot(QStringLiteral("geometry_pane_marks"), pane->window());

    // Kept for the redo, which has to bring back exactly this number.
    const std::size_t made = geometryObjects();
    EXPECT_EQ(made, 2u) << "the block and the wedge";
    bool besides = false;
    // The name picks out the wedge and the pose proves its place. The pose belongs to the node
    // type, hence the cast, which is reached only for the part with the right name.
    for (const auto& [id, part] : sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Part))
        besides = besides || (part->getName() == "wedge_1" && dynamic_cast<sdf::SdfNode*>(part)->getPose().pos.x == 120);
    EXPECT_TRUE(besides) << "the wedge at its own position";
    // The files are listed before the undo, so the list after the redo can be compared with them
    // name by name.
    const auto files = hometest::StationDataFiles();
    EXPECT_FALSE(files.empty());
    // After a run, the same button closes the dialog and does not import again.
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importGeometryButton"))) << "OK closes the dialog";
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Event")));
    EXPECT_NE(FindShown(QStringLiteral("10009"), QString()), nullptr) << "the failed file's Event row";
    // The whole row is compared: what failed, the full path of the file and the reason in words.
    const QString emptyRow = QStringLiteral("CAD import failed: %1: the file is empty")
                                 .arg(QString::fromStdString((sources / "empty.stl").string()));
    EXPECT_NE(FindShown(emptyRow, QString()), nullptr) << "the Event log names the empty file and why";
    viewAll();
    Screenshot(QStringLiteral("geometry_imported"));

    window->requestActivate();
    EXPECT_TRUE(QTest::qWaitFor([] { return window->isActive(); }, 3000)) << "the window takes the focus";
    // A single press has to remove both objects, since the run is one step.
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    // The key is handled through the event loop, so the result is waited for and not read at once.
    ASSERT_TRUE(QTest::qWaitFor([] { return geometryObjects() == 0; }, 5000));
    EXPECT_TRUE(hometest::StationDataFiles().empty()) << "their mesh, shape and colour files go too";
    Settle(6);
    Screenshot(QStringLiteral("geometry_undone"));
    QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([made] { return geometryObjects() == made; }, 5000));
    EXPECT_EQ(hometest::StationDataFiles(), files);
    viewAll();
    Screenshot(QStringLiteral("geometry_redone"));
    // Collects what the QML engine complained about along the way; a broken binding in the pane
    // fails the test here even if each step above worked.
    const QStringList warnings = korvelle::test::TakeQmlWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

namespace {

std::size_t pointClouds()
{
    return sdf::SdfManager::inst()->getObjects(sdf::ObjectType::PointCloud).size();
}

// Looks depth first for a shown item whose text ends with the given words. A hidden item ends the
// search below it, since its children are not shown either. An item without a text reads as an
// empty string and does not match.
bool shownTextEndingWith(QQuickItem* item, const QString& end)
{
    if (!item->isVisible())
        return false;
    if (item->property("text").toString().endsWith(end))
        return true;
    for (QQuickItem* child : item->childItems())
        if (shownTextEndingWith(child, end))
            return true;
    return false;
}

// An object may be made only after the action that needs it, so the search is repeated for up to
// three seconds. The result is null when nothing turned up, and callers have to check it.
QObject* findObject(const QString& name)
{
    QObject* found = nullptr;
    (void)QTest::qWaitFor([&] {
        found = korvelle::test::MainWindow()->findChild<QObject*>(name);
        return found != nullptr;
    }, 3000);
    return found;
}

} // namespace

TEST_F(GeometryWindowTest, APointCloudFileIsImportedDrawnListedAndUndoneAsOneStep)
{
    static QTemporaryDir work;
    const fs::path scan = fs::path(work.path().toStdString()) / "scan.xyz";
    {
        // The block closes the stream, so the whole file is written before the import opens it.
        std::ofstream out(scan);
        out << "# a 20 x 20 grid, 10 mm apart, on a slope\n";
        // This gives 400 points, from 0, 0, 0 to 190, 190, 76: the last height is (19 + 19) * 2.
        // The comment line before them must not count as a point.
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j)
                out << i * 10 << ' ' << j * 10 << ' ' << (i + j) * 2 << '\n';
    }
    const fs::path bad = fs::path(work.path().toStdString()) / "bad.txt";
    // Three words where three numbers belong: the file can be opened but holds no point.
    std::ofstream(bad) << "one two three\n";
    const fs::path holes = fs::path(work.path().toStdString()) / "holes.xyz";
    std::ofstream(holes) << "x y z\nnan 0 0\n0 inf 0\n";

    // The station of an earlier test goes, as it is: its changes are not asked about.
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.closeStation"));
    ASSERT_TRUE(NewStation(QStringLiteral("CloudCell"), work.path()));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::GetStationElem() != nullptr; }, 5000));
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Home")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importPointCloud")));
    QObject* dialog = findObject(QStringLiteral("toolActionFileDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }, 3000));
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Select a point cloud file"));
    const QStringList filters = dialog->property("nameFilters").toStringList();
    // The filters are joined into one text, so a pattern may stand in any of them.
    for (const char* pattern : {"*.pcd", "*.ply", "*.xyz", "*.txt"})
        EXPECT_TRUE(filters.join(' ').contains(QLatin1String(pattern))) << pattern;
    Settle(6);
    Screenshot(QStringLiteral("point_cloud_file_dialog"));
    QMetaObject::invokeMethod(dialog, "reject");
    // The dialog must be closed before it is used again; otherwise the next wait for it to be
    // visible would pass at once, without the key having opened it.
    EXPECT_TRUE(QTest::qWaitFor([dialog] { return !dialog->property("visible").toBool(); }, 3000));
    // Each file chosen in the dialog the key opens (its selection set as it
    // opens), and the dialog accepted.
    const auto importThroughTheDialog = [&](const fs::path& file) {
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(QString::fromStdString(file.parent_path().string())));
        dialog->setProperty("selectedFile", QUrl::fromLocalFile(QString::fromStdString(file.string())));
        if (!ClickWhenEnabled(QStringLiteral("importPointCloud")))
            return false;
        if (!QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }, 3000))
            return false;
        Settle(2);
        return QMetaObject::invokeMethod(dialog, "accept");
    };

    const int steps = vtl::CommandManager::inst()->count();
    ASSERT_TRUE(importThroughTheDialog(bad));
    // A refused file must leave neither an object nor an undo step.
    EXPECT_EQ(pointClouds(), 0u) << "a file without points adds nothing";
    EXPECT_EQ(vtl::CommandManager::inst()->count(), steps);
    // The status line names the file and the reason, after the action's name.
    const QString reason = QStringLiteral("The point cloud \"") + QString::fromStdString(bad.string()) +
                           QStringLiteral("\" was not imported: the file holds no point it could read");
    // The match is on the end of the text, because the status line puts the action's name in
    // front.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownTextEndingWith(window->contentItem(), reason); }, 5000));
    // Points that are all not finite: the reason names the first one's line.
    ASSERT_TRUE(importThroughTheDialog(holes));
    EXPECT_EQ(pointClouds(), 0u);
    const QString notFinite = QStringLiteral("The point cloud \"") + QString::fromStdString(holes.string()) +
                              QStringLiteral("\" was not imported: no finite point: line 2 holds a point that is not finite");
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownTextEndingWith(window->contentItem(), notFinite); }, 5000));

    ASSERT_TRUE(importThroughTheDialog(scan));
    ASSERT_TRUE(QTest::qWaitFor([] { return pointClouds() == 1u; }, 5000));
    // Still one step above the start: the two refused files before it added none.
    EXPECT_EQ(vtl::CommandManager::inst()->count(), steps + 1);
    const auto files = hometest::StationDataFiles();
    EXPECT_EQ(files.size(), 1u) << "the cloud's own PCD file";
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    // The name is the file's stem with a number, and it starts at 1 because the refused files took
    // none.
    EXPECT_NE(FindShown(QStringLiteral("scan_1")), nullptr) << "listed in the layout tree";
    viewAll();
    Screenshot(QStringLiteral("point_cloud_imported"));

    window->requestActivate();
    EXPECT_TRUE(QTest::qWaitFor([] { return window->isActive(); }, 3000)) << "the window takes the focus";
    // The undo has to take the object, its file and its row in the tree.
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return pointClouds() == 0; }, 5000));
    EXPECT_TRUE(hometest::StationDataFiles().empty());
    // The row may leave the tree later than the object leaves the station, so it gets a longer
    // wait of its own.
    EXPECT_TRUE(QTest::qWaitFor([] { return !korvelle::test::FindShownNow(QStringLiteral("scan_1")); }, 8000));
    Settle(6);
    Screenshot(QStringLiteral("point_cloud_undone"));
    QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return pointClouds() == 1; }, 5000));
    EXPECT_NE(FindShown(QStringLiteral("scan_1")), nullptr);
    // The redo writes one file again and does not leave a second beside it.
    EXPECT_EQ(hometest::StationDataFiles().size(), 1u);
    viewAll();
    Screenshot(QStringLiteral("point_cloud_redone"));

    // Its row's menu deletes it, with its file, in one undo step.
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("scan_1")), Qt::RightButton));
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Delete")));
    ASSERT_TRUE(QTest::qWaitFor([] { return pointClouds() == 0; }, 5000));
    EXPECT_TRUE(hometest::StationDataFiles().empty());
    EXPECT_TRUE(QTest::qWaitFor([] { return !korvelle::test::FindShownNow(QStringLiteral("scan_1")); }, 8000));
    // The import and the delete make two steps. Undo and redo in between moved along the history
    // without adding to it.
    EXPECT_EQ(vtl::CommandManager::inst()->count(), steps + 2);
    Settle(6);
    Screenshot(QStringLiteral("point_cloud_deleted"));
    window->requestActivate();
    EXPECT_TRUE(QTest::qWaitFor([] { return window->isActive(); }, 3000));
    // This undoes the delete alone: the import before it stays done, so the cloud comes back with
    // its row and its file.
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return pointClouds() == 1; }, 5000));
    EXPECT_NE(FindShown(QStringLiteral("scan_1")), nullptr);
    EXPECT_EQ(hometest::StationDataFiles().size(), 1u);
}

} // namespace geometry_window_test
