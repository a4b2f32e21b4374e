// The station as a user sees it: the real main window opens the fixture
// station, the 3D view draws it, and the mouse moves the camera.
#include "FixtureStation.h"
#include "MainWindow.h"

#include "selection/CameraSnapshot.h"
#include "selection/VisualSelection.h"

#include "qmlgui/MouseHandler.h"
#include "qmlgui/OgreItem.h"
#include "qmlgui/VantrelSettings.h"

#include "visual/Camera.h"
#include "visual/Scene.h"
#include "visual/Visual.h"

#include "esys/ActionManager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QVector3D>
#include <QWheelEvent>

#include <cmath>
#include <memory>
#include <mutex>

namespace {

struct HueCount
{
    int orange = 0;  // robot links
    int blue = 0;    // block body
    int green = 0;   // block top face
    int yellow = 0;  // point cloud
    int magenta = 0; // hidden part
    int teal = 0;    // curve body
};

// The area must lie inside the image. QRect's bottom() and right() name the last row and column
// inside the rectangle, so both loops run up to and including them.
HueCount countHues(const QImage& image, const QRect& area)
{
    HueCount count;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int r = c.red(), g = c.green(), b = c.blue();
            // Each test asks for gaps between the channels, so the grey background (115, 115, 115)
            // counts nowhere, while a link of (224, 106, 27) passes here as 224 > 156, 106 > 47
            // and 224 > 120. The tests are independent of each other: (255, 190, 100) counts as
            // orange and as yellow.
            if (r > g + 50 && g > b + 20 && r > 120)
                ++count.orange;
            if (b > r + 60 && b > g + 30)
                ++count.blue;
            if (g > r + 60 && g > b + 40)
                ++count.green;
            if (r > 180 && g > 180 && b < 140)
                ++count.yellow;
            if (r > 150 && b > 150 && g < 90)
                ++count.magenta;
            // Green and blue must be close together here; a pixel that passes cannot count as
            // green as well, since that needs g > b + 40.
            if (r < 60 && g > r + 60 && b > r + 60 && std::abs(g - b) < 40)
                ++count.teal;
        }
    }
    return count;
}

// The tests share one main window and its camera. TearDown closes the station and puts the camera
// back, so that a test does not start from what the one before it left behind.
class ViewTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. The pointer may be null here; SetUp deals with
    // that for each test.
    static void SetUpTestSuite() { window = visualtest::MainWindow(); }

    void SetUp() override
    {
        // The skip comes before the check of the window, so a run without a display reports
        // skipped tests and not failed ones.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "drawing needs a display";
        ASSERT_NE(window, nullptr) << "the main window did not come up";
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp skipped or failed, so the window may still be
        // null here.
        if (!window)
            return;
        // The result is not checked: a test may have opened no station, or closed it already.
        vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.closeStation"), {});
        // The tests zoom, orbit and pan.
        visualtest::PutCameraAtStart();
    }

    QQuickItem* view() const { return visualtest::ViewItem(); }

    QImage settle() { return visualtest::Settle(); }

    // Sends a whole drag to the window: a press at `from`, four moves in equal steps, and a
    // release at `from + by`. It settles before it returns, so callers can read the camera
    // straight away.
    void drag(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF from, QPointF by)
    {
        auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, window->mapToGlobal(at), button, buttons, modifiers);
            QCoreApplication::sendEvent(window, &event);
        };
        send(QEvent::MouseButtonPress, from, button);
        // The division must be in floating point: for a drag of 120 pixels the moves land at 30,
        // 60, 90 and 120, while whole numbers would give 0, 0, 0 and 120.
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, from + by * (step / 4.0), button);
        // Qt's button state describes what is still held after the event, hence no button on the
        // release.
        send(QEvent::MouseButtonRelease, from + by, Qt::NoButton);
        settle();
    }

    // Asks the view by method name through Qt's meta-object system. If that call fails, the
    // position stays at (0, 0, 0).
    QVector3D eye() const
    {
        QVector3D position;
        QMetaObject::invokeMethod(view(), "eyePosition", Q_RETURN_ARG(QVector3D, position));
        return position;
    }

    // The view's rectangle in window coordinates, drawn in by 2 pixels on every side so that
    // pixels on the border with its neighbours are not counted.
    QRect viewRect() const
    {
        QQuickItem* item = view();
        const QPointF topLeft = item->mapToScene(QPointF(0, 0));
        return QRectF(topLeft, QSizeF(item->width(), item->height())).toRect().adjusted(2, 2, -2, -2);
    }

    // GoogleTest makes a new fixture object for each test, so each has its own folder. It is
    // deleted with the object, after TearDown has closed the station whose file lies in it.
    QTemporaryDir dir;
    // Static, as the window outlives the single tests. The fixture does not delete it.
    static inline QQuickWindow* window = nullptr;
};

// The steps build on each other: the point picked before the wheel turn is also the reference for
// the orbit and pan checks, so a new step that moves the camera in between would upset those after
// it.
TEST_F(ViewTest, OpenedStation_IsDrawnInItsColoursAndTheWheelZoomsTowardTheBodyUnderTheCursor)
{
    const auto file = std::filesystem::path(dir.path().toStdString()) / "Cell.msln";
    visualtest::WriteFixtureStation(file);
    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"),
                                                       {QString::fromStdString(file.string())}),
              QVariant(true));
    // The view item may not exist yet on the first rounds, so the condition tests it before
    // reading its property. On a timeout the message carries the view's own start error.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view() && view()->property("sceneReady").toBool(); }, 10000))
        << (view() ? view()->property("startError").toString().toStdString() : "no view");
    const QImage image = settle();
    if (const QByteArray shots = qgetenv("KORVELLE_SCREENSHOT_DIR"); !shots.isEmpty())
        image.save(QString::fromLocal8Bit(shots) + QStringLiteral("/station-view.png"));

    const QRect area = viewRect();
    const QColor background = image.pixelColor(area.right() - 5, area.top() + 5);
    EXPECT_NEAR(background.red(), 115, 2);
    EXPECT_NEAR(background.green(), 115, 2);
    EXPECT_NEAR(background.blue(), 115, 2);

    // The counts below are lower bounds well short of an exact picture, except magenta: a single
    // pixel of the hidden part is a failure.
    const HueCount hues = countHues(image, area);
    EXPECT_GT(hues.orange, 500) << "robot links";
    EXPECT_GT(hues.blue, 500) << "block";
    EXPECT_GT(hues.green, 200) << "block top face in its own colour";
    EXPECT_GT(hues.yellow, 20) << "point cloud";
    EXPECT_EQ(hues.magenta, 0) << "the part listed invisible";
    EXPECT_GT(hues.teal, 100) << "the curve body's edges";

    // The wheel zooms toward what lies under the cursor: the robot's base.
    QQuickItem* item = view();
    double before = 0;
    QMetaObject::invokeMethod(item, "eyeDistance", Q_RETURN_ARG(double, before));
    EXPECT_NEAR(before, 3464.1, 0.5);
    // Picking is asked only once the selection no longer reports itself dirty; otherwise the
    // answer could belong to an earlier state of the scene.
    ASSERT_TRUE(QTest::qWaitFor([] { return !vtl::selection::VisualSelection::Get()->isDirty(); }, 10000));
    const auto snapshot = vtl::selection::CameraSnapshot::Current();
    ASSERT_TRUE(snapshot);
    // The middle in the snapshot's own pixels. It is the same spot as `centre` below, which is
    // given in window coordinates for the mouse events.
    const auto picked = vtl::selection::VisualSelection::Get()->select(float(snapshot->width) / 2,
                                                                       float(snapshot->height) / 2);
    ASSERT_TRUE(picked.hit);
    const QVector3D focal(picked.point.x, picked.point.y, picked.point.z);
    const QVector3D start = eye();
    // One wheel notch should cover 16 percent of the way to the picked point: from 1000 mm away
    // the eye moves 160 and 840 remain.
    const QVector3D zoomed = start + (focal - start) * 0.16f;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    // An angle delta of 120 is one notch of a common mouse wheel.
    QWheelEvent wheel(centre, window->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &wheel);
    settle();
    EXPECT_NEAR((eye() - zoomed).length(), 0, 0.5) << "a sixth of the way to the picked point";

    // Middle drag orbits about the point under the cursor.
    const QVector3D beforeOrbit = eye();
    drag(Qt::MiddleButton, Qt::NoModifier, centre, QPointF(120, 0));
    const QVector3D orbited = eye();
    // Both checks are needed: a camera that did not move would keep its distance too, and one that
    // only slid sideways would pass the first.
    EXPECT_GT((orbited - beforeOrbit).length(), 100) << "the camera swings round";
    EXPECT_NEAR((orbited - focal).length(), (zoomed - focal).length(), 1.0) << "at the same distance from it";

    // Ctrl+left drag pans: the camera moves across its view direction.
    drag(Qt::LeftButton, Qt::ControlModifier, centre, QPointF(80, 0));
    const QVector3D panned = eye();
    // This also guards the next check, since a zero move normalises to a zero vector, whose dot
    // product is 0 as well.
    EXPECT_GT((panned - orbited).length(), 50);
    // The picked point is still in the middle of the view after the zoom and the orbit, so the
    // line to it serves as the view direction. A dot product within 0.01 of zero means a right
    // angle to about half a degree.
    EXPECT_NEAR(QVector3D::dotProduct((panned - orbited).normalized(), (focal - orbited).normalized()), 0, 0.01);

    // A plain left drag leaves the camera alone.
    drag(Qt::LeftButton, Qt::NoModifier, centre, QPointF(80, 40));
    // Compared exactly, without a tolerance: the camera must not move at all.
    EXPECT_EQ(eye(), panned);
}

// The first frame stores the camera settings it started from; projections use
// the camera of the last frame, and a point behind it has no pixel.
TEST_F(ViewTest, FirstFrameStoresTheCameraKeysAndTheViewProjectsWithItsCamera)
{
    ASSERT_TRUE(visualtest::WaitForScene());
    settle();
    VantrelSettings settings;
    for (const char* key : {"camera_target_pos", "camera_from_pos", "camera_clip_dist", "camera_max_amount",
                            "camera_min_distance", "camera_fixed_zoom_distance"})
        EXPECT_TRUE(settings.contains(QString::fromLatin1(key))) << key;
    EXPECT_EQ(settings.value("draw_target_zaxix_only").toBool(), false);

    vtl::rob::PosTemplate<float> origin, direction;
    {
        std::lock_guard lock(vtl::visual::Scene::Get()->mutex());
        // The camera is read under the scene's mutex. The block ends the lock before the
        // projections below are called.
        vtl::visual::Camera::Get()->cameraToViewportRay(200, 150, origin, direction);
    }
    // A point on the ray through pixel (200, 150). A negative distance puts it behind the ray's
    // origin.
    auto along = [&](float distance) {
        return QVector3D(origin.x, origin.y, origin.z) + QVector3D(direction.x, direction.y, direction.z) * distance;
    };
    int px = -1, py = -1;
    const QVector3D ahead = along(1000);
    // A round trip: the point was taken from the ray of pixel (200, 150), so it must project back
    // there to within a pixel.
    ASSERT_TRUE(vtl::gui::WorldToScreen(ahead.x(), ahead.y(), ahead.z(), &px, &py));
    EXPECT_NEAR(px, 200, 1);
    EXPECT_NEAR(py, 150, 1);
    // The signal is emitted by hand, without a click. The property is read right after it, so the
    // view has to react before the emit returns.
    emit vtl::gui::MouseHandler::Get()->snappedPositionClicked(ahead.x(), ahead.y(), ahead.z(), 0);
    EXPECT_EQ(view()->property("mouseScreenPos").toPoint(), QPoint(px, py));
    // Set back to -1 so that the checks at the end show that a failed projection leaves its
    // outputs untouched.
    px = py = -1;
    const QVector3D behind = along(-1000);
    EXPECT_FALSE(vtl::gui::WorldToScreen(behind.x(), behind.y(), behind.z(), &px, &py));
    EXPECT_EQ(px, -1);
    EXPECT_EQ(py, -1);
}

// The mouse area's cursor carries the pan state through the mouse handler.
TEST_F(ViewTest, CtrlLeftPressShowsThePanCursorUntilTheRelease)
{
    ASSERT_TRUE(visualtest::WaitForScene());
    settle();
    QObject* area = view()->findChild<QObject*>(QStringLiteral("ogreitemMouseArea"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(vtl::gui::gMouseArea, area);
    const QPointF centre = view()->mapToScene(QPointF(view()->width() / 2, view()->height() / 2));
    // Events go through sendEvent, which returns after they are handled, so the cursor shape can
    // be read directly after each one.
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, centre, window->mapToGlobal(centre), Qt::LeftButton, buttons, Qt::ControlModifier);
        QCoreApplication::sendEvent(window, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_EQ(area->property("cursorShape").toInt(), int(Qt::SizeAllCursor));
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(area->property("cursorShape").toInt(), int(Qt::ArrowCursor));
}

// The load builds every object's visual under the right parent, then runs the
// queued load tasks once, then hides what the station lists as invisible;
// closing the station removes its visuals.
TEST_F(ViewTest, StationLoad_BuildsInOrderRunsLoadTasksOnceAndHidesAfterBuilding)
{
    using visualtest::FixtureIds;
    ASSERT_TRUE(QTest::qWaitFor([&] { return view() && view()->property("sceneReady").toBool(); }, 10000));
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    ASSERT_NE(scene, nullptr);
    int runs = 0, chained = 0;
    bool builtFirst = false;
    // The task holds references to locals of this test, so it has to run before the test returns.
    // The counters are then read again after the second load.
    scene->addLoadTask([&] {
        ++runs;
        builtFirst = scene->HasVisual(FixtureIds::robot) && scene->HasVisual(FixtureIds::block);
        // Queued while the load drains its tasks: it runs with this load.
        scene->addLoadTask([&] { ++chained; });
    });

    const auto file = std::filesystem::path(dir.path().toStdString()) / "Cell.msln";
    visualtest::WriteFixtureStation(file);
    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"),
                                                       {QString::fromStdString(file.string())}),
              QVariant(true));
    settle();
    {
        // Locked for the checks only; the block ends before the next action changes the scene.
        std::lock_guard lock(scene->mutex());
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(chained, 1) << "a load task queued by a load task runs in the same load";
        EXPECT_TRUE(builtFirst) << "load tasks run after the visuals are built";
        // The same +2 on both base ids picks the third link and the part that hangs on it.
        ASSERT_TRUE(scene->HasVisual(FixtureIds::firstLinkPart + 2));
        EXPECT_EQ(scene->GetVisual(FixtureIds::firstLinkPart + 2)->getParent(),
                  scene->GetVisual(FixtureIds::firstLink + 2))
            << "a part on a link hangs below the link";
        EXPECT_EQ(scene->GetVisual(FixtureIds::block)->getParent(), scene->GetWorldVisual());
        // The hidden part must have a visual: invisible means built and then hidden, not left out.
        ASSERT_TRUE(scene->HasVisual(FixtureIds::hidden));
        EXPECT_FALSE(scene->GetVisual(FixtureIds::hidden)->isVisible());
        EXPECT_TRUE(scene->GetVisual(FixtureIds::block)->isVisible());
    }

    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.closeStation"), {}), QVariant(true));
    settle();
    {
        std::lock_guard lock(scene->mutex());
        EXPECT_FALSE(scene->HasVisual(FixtureIds::robot));
        EXPECT_FALSE(scene->HasVisual(FixtureIds::firstLinkPart));
        EXPECT_FALSE(scene->HasVisual(FixtureIds::block));
    }
    // Opens the same file again. The visuals must come back while both counters stay at 1.
    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"),
                                                       {QString::fromStdString(file.string())}),
              QVariant(true));
    settle();
    // Held to the end of the test body, and so released before TearDown closes the station.
    std::lock_guard lock(scene->mutex());
    EXPECT_EQ(runs, 1) << "a load task runs with one load only";
    EXPECT_EQ(chained, 1);
    EXPECT_TRUE(scene->HasVisual(FixtureIds::robot));
}

} // namespace
