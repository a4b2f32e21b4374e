// The path list's handles in the real main window, driven with the mouse:
// the end marker moved along its path and fixed with a click, and the tilt
// ring dragged, each one step of the list's undo.
#include "support/CameraFlight.h"
#include "support/HandlePick.h"
#include "support/MainWindowDriver.h"
#include "support/WindowFixtureStation.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/PluginManager.h"
#include "geometry/MfgVectors.h"
#include "plugins/process/model/PathListModel.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "selection/VisualSelection.h"
#include "task/EdgeMfgShape.h"
#include "visual/Scene.h"
#include "visual/VectorBand.h"
#include "visual/Visual.h"

#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <TopoDS_Edge.hxx>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <mutex>
#include <numbers>
#include <optional>
#include <set>
#include <string>

namespace {

using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;
using korvelle::test::Settle;
using plugin::process::PathListModel;
using Ids = korvelle::test::WindowFixtureIds;

// The first view pixel (item coordinates, scanned in rows) whose pick
// satisfies `wanted`, with its world point; none when nothing does.
std::optional<std::pair<QPointF, vtl::rob::PosTemplate<float>>> findPixel(
    QQuickItem* view, const std::function<bool(const vtl::selection::Result&, const std::string&)>& wanted)
{
    // Picking has to be ready first, or the scan would find nothing and look like a missing part.
    EXPECT_TRUE(korvelle::test::WaitForPicking());
    auto* picking = vtl::selection::VisualSelection::Get();
    auto* scene = vtl::visual::Scene::Get();
    std::vector<std::pair<QPointF, vtl::rob::PosTemplate<float>>> hits;
    // Every third pixel is tested in both directions, which keeps the scan short; a part narrower
    // than that can slip through.
    for (int y = 2; y < int(view->height()); y += 3)
        for (int x = 2; x < int(view->width()); x += 3) {
            const auto result = picking->select(float(x), float(y));
            if (!result.hit || !result.visual)
                continue;
            std::string name;
            {
                // The visual belongs to the scene, which the render thread also uses, so its name
                // and id are read under the scene's mutex.
                std::lock_guard lock(scene->mutex());
                // Without the id the scene appends to keep names unique.
                name = result.visual->getName();
                const std::string id = std::to_string(result.visual->getId());
                // A visual named "TiltHandle17" with the id 17 is compared as "TiltHandle".
                if (name.ends_with(id))
                    name.erase(name.size() - id.size());
            }
            // The predicate is called after the lock is released. The one in bandPixelNear takes
            // the same mutex itself, and locking a plain mutex twice on one thread would hang.
            if (wanted(result, name))
                hits.emplace_back(QPointF(x, y), result.point);
        }
    if (hits.empty())
        return std::nullopt;
    // The middle hit in scan order is returned, index 4 of 9 for example. It lies between the
    // outermost rows of hits, where a slightly different pixel could miss the part. None is
    // returned only when the list is empty.
    return hits[hits.size() / 2];
}

// A pixel of the handle part named `part`; `seen` lists the names picked
// instead when there is none.
std::optional<QPointF> partPixel(QQuickItem* view, const char* part, std::string* seen = nullptr)
{
    // A set keeps each name once, however many pixels hit it.
    std::set<std::string> names;
    const auto found = findPixel(view, [part, &names](const auto&, const std::string& name) {
        names.insert(name);
        return name == part;
    });
    // The names are appended on success as well, so the caller should pass an empty string.
    if (seen)
        for (const std::string& name : names)
            *seen += name + " ";
    return found ? std::optional<QPointF>(found->first) : std::nullopt;
}

// A pixel of the band `id` whose world point lies near x.
std::optional<QPointF> bandPixelNear(QQuickItem* view, unsigned id, float x)
{
    const auto found = findPixel(view, [id, x](const vtl::selection::Result& result, const std::string&) {
        const vtl::visual::Visual* picked = result.visual;
        bool inBand = false;
        auto* scene = vtl::visual::Scene::Get();
        std::lock_guard lock(scene->mutex());
        // The pick may return a child of the band, so the parents are climbed until the id matches
        // or the root is passed.
        for (; picked && !inBand; picked = picked->getParent())
            inBand = picked->getId() == id;
        // The point must lie within 4 units of x, which bounds how far distances measured from
        // this pixel can be off.
        return inBand && std::abs(result.point.x - x) < 4.0f;
    });
    return found ? std::optional<QPointF>(found->first) : std::nullopt;
}

void showTheBlock()
{
    // The engine is reached through a property of the application. If it or the station model is
    // missing, no focus is requested and only the camera wait remains.
    auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")));
    auto* stations = engine ? qvariant_cast<QObject*>(engine->rootContext()->contextProperty("stationDataModel")) : nullptr;
    if (stations)
        QMetaObject::invokeMethod(stations, "focusObject", Q_ARG(uint, Ids::block));
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
}

class PathHandlesWindowTest : public ::testing::Test
{
protected:
    // The window and the station are opened once and shared by the tests below. The path list is
    // an ordinary member and so is new for each of them.
    static void SetUpTestSuite()
    {
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                                {QStringLiteral(TASKDATA_PLUGIN_FILE),
                                                 QStringLiteral(PROCESS_PLUGIN_FILE)});
        if (!window)
            return;
        owner = new QObject(qApp);
        korvelle::test::RegisterWindowFixtureController(owner);
        // The folder is static because a QTemporaryDir deletes its directory when destroyed, and
        // the station opened from it has to outlive this function.
        static QTemporaryDir folder;
        const auto file = std::filesystem::path(folder.path().toStdString()) / "Handles.msln";
        korvelle::test::WriteWindowFixtureStation(file);
        // The result is kept and asserted in SetUp, so a station that did not open fails each test
        // with a clear cause.
        opened = vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"),
                                                          {QString::fromStdString(file.string())}) == QVariant(true);
    }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
        // The edge pages pick paths in the edge mode.
        vtl::gui::GeometryToolsModel::Get()->setSelectMode(vtl::gui::GeometrySelectModel::Edge);
    }

    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, where there is no window and no dialog to
        // close.
        if (window)
            emit vtl::gui::SignalAssistant::Get()->closeActionDialog();
        // The wait runs the event loop, so the page can close while `paths` still exists; the
        // fixture destroys it right after this.
        QTest::qWait(300);
    }

    // One path along x over the block's top, in the path list alone.
    void openPath()
    {
        // The path runs from x 920 to x 1080, so parameter p is x = 920 + p: 80 is x 1000 and 20
        // is x 940. Nine vectors lie 160 / 8 = 20 apart.
        const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Pnt(920, -30, 62), gp_Pnt(1080, -30, 62)).Edge();
        vtl::geometry::MfgVectors chain;
        chain.generate(edge, vtl::rob::DirTemplate<double>(0, 0, 1), 9);
        paths.setMfgShapes(std::vector<vtl::task::EdgeMfgShape>{vtl::task::EdgeMfgShape(chain, 0)});
        // The band's visual appears in the scene some time after the shapes are set, and until
        // then it cannot be picked.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return vtl::visual::Scene::Get()->HasVisual(paths.getVisualIds().front()); }, 5000));
        emit vtl::gui::SignalAssistant::Get()->openActionDialog1(QStringLiteral("qrc:/process/PathList.qml"), {});
        QQuickItem* list = nullptr;
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return (list = FindByObjectName(QStringLiteral("pathList"))) != nullptr; }, 5000));
        // The page is given this model in place of its own, so clicks in the window can be checked
        // directly on `paths`.
        list->setProperty("model", QVariant::fromValue(&paths));
        showTheBlock();
        view = FindByObjectName(QStringLiteral("ogreitemMouseArea"));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(ClickText(QStringLiteral("Path 0")));
        // The row was selected by a click in the list, which shows that the page now works on this
        // model.
        ASSERT_EQ(paths.getSelectedIndex(), 0);
        Settle(10);
    }

    // Moves onto a view pixel with no button, as a hover does.
    void hover(QPointF at)
    {
        const QPoint pixel = view->mapToScene(at).toPoint();
        // The pointer goes one pixel aside first, so the second move is a real movement even if it
        // already stood on the target.
        QTest::mouseMove(window, pixel + QPoint(0, 1));
        Settle(2);
        QTest::mouseMove(window, pixel);
        Settle(2);
    }
    QPoint scene(QPointF at) { return view->mapToScene(at).toPoint(); }
    // A plain click on a band's pixel, until it picks a point of the path.
    bool clickOnBand(QPointF at)
    {
        // The click is made only once the window is active; if activation times out, the click is
        // given up and false is returned.
        window->requestActivate();
        if (!QTest::qWaitForWindowActive(window))
            return false;
        // Under load a click just after the pointer came may go untaken: it is made again.
        bool picked = false;
        for (int tries = 0; tries < 3 && !picked; ++tries) {
            hover(at);
            QTest::mouseClick(window, Qt::LeftButton, {}, scene(at));
            // A path point selected earlier satisfies this wait as well, so the result proves a
            // new pick only if none was selected before the call.
            picked = QTest::qWaitFor([&] { return paths.getSelectedPathPoint().has_value(); }, 2000);
        }
        return picked;
    }
    // The path menu opened over the band near world x, then submenu > entry.
    void pickFromPathMenu(float x, const char* submenu, const char* entry)
    {
        const auto onBand = bandPixelNear(view, paths.getVisualIds().front(), x);
        // ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
        // there too.
        ASSERT_TRUE(onBand);
        hover(*onBand);
        QTest::mouseClick(window, Qt::RightButton, {}, scene(*onBand));
        // "Split Path" belongs to the top level of the menu; once it is shown, the menu is open
        // and the submenu can be clicked.
        ASSERT_TRUE(QTest::qWaitFor([] { return FindShown(QStringLiteral("Split Path")) != nullptr; }, 3000));
        ASSERT_TRUE(ClickText(QString::fromLatin1(submenu)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(QString::fromLatin1(entry)) != nullptr; }, 3000));
        Screenshot(QStringLiteral("process_path_menu_%1").arg(QString::fromLatin1(submenu).toLower()));
        ASSERT_TRUE(ClickText(QString::fromLatin1(entry)));
    }
    const vtl::task::EdgeMfgShape& shape() { return paths.getMfgShapes().front(); }

    static inline QQuickWindow* window = nullptr;
    static inline QObject* owner = nullptr;
    static inline bool opened = false;
    PathListModel paths;
    QQuickItem* view = nullptr;
};

TEST_F(PathHandlesWindowTest, TheEndMarkerFollowsTheMouseAlongThePathAndAClickFixesItInOneStep)
{
    ASSERT_NO_FATAL_FAILURE(openPath());
    // The station's own count is taken after the page is open, so that the final comparison covers
    // just the edits of the path.
    const int stationSteps = vtl::CommandManager::inst()->count();
    std::string seen;
    const auto marker = partPixel(view, "PathEndHandle", &seen);
    ASSERT_TRUE(marker) << "the end marker is not in view; picked: " << seen;
    hover(*marker);
    // The open hand shows that the hover reached the handle; pressing before that could miss it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->property("cursorShape").toInt() == int(Qt::OpenHandCursor); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return paths.isHandleInfoVisible(); }, 3000)) << "the end distance shows";
    Screenshot(QStringLiteral("process_path_end_hover"));

    // Press and release fall on the same pixel. The move starts with this click and then follows
    // the mouse with no button held.
    QTest::mousePress(window, Qt::LeftButton, {}, scene(*marker));
    QTest::mouseRelease(window, Qt::LeftButton, {}, scene(*marker));
    ASSERT_EQ(paths.getEditState(), PathListModel::PathEndEditing);

    // Hovering the path at x 1040 moves the end there, 40 from the far end.
    const auto along = bandPixelNear(view, paths.getVisualIds().front(), 1040);
    ASSERT_TRUE(along) << "the band is not in view near x 1040";
    hover(*along);
    // The exact answer would be 1080 - 1040 = 40. The wide limits allow for the pixel's offset and
    // the projection onto the path.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shape().getEndDis() > 20 && shape().getEndDis() < 60; }, 3000))
        << "the end follows the mouse: " << shape().getEndDis();
    EXPECT_EQ(paths.undoStack().count(), 0) << "nothing committed while moving";
    Settle(6);
    Screenshot(QStringLiteral("process_path_end_moving"));

    // The live value is read before the click. The click picks its point anew, so the fixed end
    // may differ slightly, and 5 units are allowed.
    const double moved = shape().getEndDis();
    QTest::mouseClick(window, Qt::LeftButton, {}, scene(*along));
    ASSERT_TRUE(QTest::qWaitFor([&] { return paths.getEditState() == PathListModel::Idle; }, 3000));
    EXPECT_NEAR(shape().getEndDis(), moved, 5.0);
    EXPECT_EQ(paths.undoStack().count(), 1) << "one click, one step";
    Settle(6);
    Screenshot(QStringLiteral("process_path_end_fixed"));

    // The undo goes through the page's button, so its link to this list's history is covered as
    // well.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoPathOperation"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shape().getEndDis() == 0.0; }, 3000)) << "one undo gives the old end";
    EXPECT_EQ(vtl::CommandManager::inst()->count(), stationSteps) << "the station's history is untouched";
}

TEST_F(PathHandlesWindowTest, TheMenuAddsAVectorUnderThePointerAndSplitsAShiftRange)
{
    ASSERT_NO_FATAL_FAILURE(openPath());
    const unsigned band = paths.getVisualIds().front();
    // The path was picked from the list: the menu's point is the one under the pointer.
    ASSERT_NO_FATAL_FAILURE(pickFromPathMenu(1000, "Vector", "Add Vector"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return paths.undoStack().count() == 1; }, 3000)) << "one step added";
    // The menu edit must be over before the next clicks, which would otherwise be taken in the
    // menu's state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return paths.getEditState() == PathListModel::Idle; }, 3000));
    Settle(6);

    // A Shift range, then "Split Path" cuts at its last click.
    const auto from = bandPixelNear(view, band, 960);
    const auto to = bandPixelNear(view, band, 1040);
    ASSERT_TRUE(from && to);
    // The plain click sets the point from which the Shift click below stretches the range.
    ASSERT_TRUE(clickOnBand(*from));
    Settle(4);
    hover(*to);
    QTest::mouseClick(window, Qt::LeftButton, Qt::ShiftModifier, scene(*to));
    ASSERT_TRUE(QTest::qWaitFor([&] { return paths.getRangeAnchor().has_value(); }, 3000));
    // The right click falls on the same pixel as the Shift click, so the menu opens at the end of
    // the range.
    QTest::mouseClick(window, Qt::RightButton, {}, scene(*to));
    QQuickItem* split = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (split = FindShown(QStringLiteral("Split Path"))) != nullptr; }, 3000));
    Screenshot(QStringLiteral("process_split_range_menu"));
    ASSERT_TRUE(ClickText(QStringLiteral("Split Path")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return paths.rowCount() == 2; }, 3000)) << paths.rowCount();
    // Two undos match the two steps: the first joins the halves again and the second takes the
    // added vector away.
    paths.undoPathList();
    paths.undoPathList();
    EXPECT_EQ(paths.rowCount(), 1);
}

TEST_F(PathHandlesWindowTest, AClickedVectorStaysMarkedWhenTheRegionOrderChangesOutsideItsMode)
{
    ASSERT_NO_FATAL_FAILURE(openPath());
    const unsigned band = paths.getVisualIds().front();
    const auto at = bandPixelNear(view, band, 1000);
    ASSERT_TRUE(at);
    ASSERT_TRUE(clickOnBand(*at));
    // Whether the band shows a selected vector, read on the render thread.
    static std::atomic<int> marked{-1};
    const auto bandMarked = [band] {
        marked = -1;
        auto* scene = vtl::visual::Scene::Get();
        // The scene pointer and the id are captured by value, since the task may run after this
        // call has returned.
        scene->addRenderTask([scene, band] {
            auto* visual = dynamic_cast<vtl::visual::VectorBandVisual*>(scene->GetVisual(band));
            // A band that is missing or of another type makes the cast null and counts as not
            // marked.
            marked = visual && visual->getSelectedVector() ? 1 : 0;
        }, 0);
        EXPECT_TRUE(QTest::qWaitFor([] { return marked != -1; }, 3000));
        return marked == 1;
    };
    ASSERT_TRUE(bandMarked()) << "the click marks its vector";
    // A region order set outside its mode gives the bands their normal colour only.
    paths.setRegionReorderSeq({0});
    // The band is asked again through the render thread, because the list could still hold its
    // point while the band had lost the mark; both are checked.
    EXPECT_TRUE(bandMarked()) << "the clicked vector is still marked";
    EXPECT_TRUE(paths.getSelectedPathPoint().has_value());
}

TEST_F(PathHandlesWindowTest, DraggingTheTiltRingTurnsThePathLiveAndTheReleaseIsOneStep)
{
    ASSERT_NO_FATAL_FAILURE(openPath());
    ASSERT_NO_FATAL_FAILURE(pickFromPathMenu(1000, "Tilt", "Whole Path"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return paths.getEditState() == PathListModel::VectorHandleShown; }, 3000));
    Settle(10);
    Screenshot(QStringLiteral("process_tilt_handle"));

    std::string seen;
    const auto ring = partPixel(view, "TiltHandle", &seen);
    ASSERT_TRUE(ring) << "the tilt ring is not in view; picked: " << seen;
    hover(*ring);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->property("cursorShape").toInt() == int(Qt::OpenHandCursor); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return paths.isHandleInfoVisible(); }, 3000)) << "the tilt shows";
    // Parameter 80 is x 1000, the place where the menu was opened. The angle is in radians.
    const double before = shape().getMfgVector({0, 80}).tiltAngle;

    QTest::mousePress(window, Qt::LeftButton, {}, scene(*ring));
    ASSERT_TRUE(paths.isDragging());
    QPoint to = scene(*ring);
    for (int step = 1; step <= 8; ++step) {
        // The offsets are taken from the press point and not added up, so the drag ends 48 pixels
        // right and 32 down.
        to = scene(*ring) + QPoint(6 * step, 4 * step);
        QTest::mouseMove(window, to);
        QTest::qWait(20);
    }
    // The turn's sign depends on the camera, so its size is compared; 0.01 radians is a little
    // over half a degree.
    EXPECT_GT(std::abs(shape().getMfgVector({0, 80}).tiltAngle - before), 0.01) << "the path turns while dragging";
    EXPECT_EQ(paths.undoStack().count(), 0);
    Settle(6);
    Screenshot(QStringLiteral("process_tilt_dragging"));
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paths.isDragging(); }, 3000));
    EXPECT_EQ(paths.undoStack().count(), 1) << "one drag, one step";
    const double turned = shape().getMfgVector({0, 80}).tiltAngle;
    // Parameter 20 lies 60 units from the handle and must show the same angle, which a turn of one
    // vector would not give.
    EXPECT_NEAR(shape().getMfgVector({0, 20}).tiltAngle, turned, 1e-9) << "the whole path turns alike";
    Settle(6);
    Screenshot(QStringLiteral("process_tilt_dragged"));

    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoPathOperation"))));
    // Exact equality is meant: the undo has to bring back the former angle, not turn the path back
    // by a rounded amount.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shape().getMfgVector({0, 80}).tiltAngle == before; }, 3000));

    // Off the ring and over it again, the box takes a typed angle: the
    // released ring stays the part under the mouse until the mouse leaves it.
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    Settle(6);
    // A corner of the view lies off the ring, so the current part becomes None and the next hover
    // counts as a new one.
    hover(QPointF(8, 8));
    ASSERT_TRUE(QTest::qWaitFor([&] { return paths.getHandleType() == PathListModel::None; }, 3000));
    hover(*ring);
    ASSERT_TRUE(QTest::qWaitFor([&] { return paths.isHandleInfoVisible(); }, 3000)) << "the box is back";
    QQuickItem* input = FindByObjectName(QStringLiteral("handleValueInput"));
    ASSERT_NE(input, nullptr);
    // The box must hold the keyboard focus before keys are sent, or they would go to another item.
    ASSERT_TRUE(QTest::qWaitFor([&] { return input->hasActiveFocus(); }, 3000));
    QTest::qWait(100);
    // Selecting the whole text first lets the digits replace the shown value; otherwise they would
    // be inserted into it.
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, '1');
    QTest::keyClick(window, '5');
    Screenshot(QStringLiteral("process_tilt_typed"));
    QTest::keyClick(window, Qt::Key_Return);
    // The comparison is in degrees with a tolerance of 1e-6, so the typed 15 has to arrive as an
    // absolute angle and not as a turn added to the old one.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return std::abs(shape().getMfgVector({0, 80}).tiltAngle * 180 / std::numbers::pi - 15) < 1e-6;
    }, 3000)) << "the tilt reads " << shape().getMfgVector({0, 80}).tiltAngle * 180 / std::numbers::pi;
    // The undone drag had put the index back to 0, so one new step brings it to 1.
    EXPECT_EQ(paths.undoStack().index(), 1) << "one step for the typed angle";
    Settle(6);
    Screenshot(QStringLiteral("process_tilt_typed_set"));
}

}  // namespace
