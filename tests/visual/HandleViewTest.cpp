// Handles, the orbit pivot marker and the picked-point previews in the real
// main window over the fixture station, driven with the mouse where a user
// would use it.
#include "FixtureStation.h"
#include "MainWindow.h"
#include "StationView.h"
#include "ViewProbe.h"

#include "selection/CameraSnapshot.h"
#include "selection/VisualSelection.h"

#include "visual/Camera.h"
#include "visual/GuiVisual.h"
#include "visual/OrbitPivotVisual.h"
#include "visual/OrbitViewController.h"
#include "visual/PreviewVisualsHelper.h"
#include "visual/Scene.h"
#include "visual/Visuals.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"

#include <gtest/gtest.h>

#include <OgreEntity.h>
#include <OgreMaterial.h>
#include <OgreSceneNode.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <atomic>
#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <thread>

namespace handle_view_test {
using namespace vtl::visual;
using vtl::selection::CameraSnapshot;
using vtl::selection::VisualSelection;
using visualtest::FixtureIds;
using visualtest::diagonal;
using visualtest::extentNear;
using visualtest::PixelTest;
using visualtest::saveShot;
using visualtest::settlePicking;
using visualtest::viewportPixel;
using visualtest::windowPixel;
using Pos = vtl::rob::PosTemplate<float>;
using Pose = vtl::rob::PoseTemplate<float>;

namespace {

// Red and blue only have to be close to each other, so shaded magenta counts too: (100, 0, 100)
// passes, while (200, 0, 100) differs by 100 and fails.
bool isMagenta(const QColor& c) { return c.red() > 90 && c.blue() > 90 && c.green() < 60 && std::abs(c.red() - c.blue()) < 70; }
bool isRed(const QColor& c) { return c.red() > 150 && c.green() < 80 && c.blue() < 80; }
bool isGreen(const QColor& c) { return c.green() > 140 && c.red() < 90 && c.blue() < 90; }
// The fixture block's #2050D0 passes this test as well, so it tells a line only where the block is
// not in the searched pixels.
bool isLineBlue(const QColor& c) { return c.blue() > 180 && c.red() < 90 && c.green() < 120; }
bool isWhite(const QColor& c) { return c.red() > 235 && c.green() > 235 && c.blue() > 235; }

// Adds middle-button dragging and camera distances to the running station view.
class HandleView : public visualtest::StationView
{
protected:
    // `buttons` is the state after the event, so a release passes NoButton while the changed
    // button stays the middle one. sendEvent delivers at once, so the window has handled the event
    // on return.
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, window->mapToGlobal(at), Qt::MiddleButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    }

    // Converts from the view item to window coordinates, which the mouse events expect.
    QPointF viewCentre() const
    {
        QQuickItem* view = visualtest::ViewItem();
        return view->mapToScene(QPointF(view->width() / 2, view->height() / 2));
    }

    // Reads live scene objects, so call it inside an OnRenderThread task, as the tests here do.
    static float distanceToCamera(const Visual* visual)
    {
        return Camera::Get()->getWorldPosition().distance(visual->getWorldPosition());
    }
};

// A magenta cone as the part of a test handle, twice the size it is drawn
// at, over the scene like every handle.
MeshVisual* addPart(Visual* handle)
{
    // The part becomes a child of the handle and goes with it: the tests delete only the handle.
    auto* part = new MeshVisual("test_handle_part", handle);
    part->attachMesh("joint_arrow_head")->setRenderQueueGroup(80);
    part->setMaterial("Axis", "", "");
    part->setColor("#FF00FF");
    part->setScale(2, 2, 2);
    return part;
}

TEST_F(HandleView, AttachedHandleKeepsItsScreenSizeWinsPicksAndOutlivesWhatItHangsOn)
{
    FixedSizeHandle* handle = nullptr;
    MeshVisual* part = nullptr;
    visualtest::OnRenderThread([&] {
        // Starts without a parent; attachGuiTo below gives it one.
        handle = new FixedSizeHandle("TestHandle", nullptr);
        part = addPart(handle);
    });
    // Inside the block: its centre.
    Scene::Get()->attachGuiTo(handle, FixtureIds::block, Pose(Pos(250, 200, 150)));
    QImage before = settlePicking();
    saveShot(before, "handle-before-zoom.png");
    float distance = 0, scale = 0;
    visualtest::OnRenderThread([&] {
        EXPECT_EQ(Scene::Get()->getAttachedGui(), handle);
        EXPECT_EQ(handle->getParent(), Scene::Get()->GetVisual(FixtureIds::block));
        const Pos world = handle->getWorldPosition();
        // The block stands at (700, -200, 0), so the local offset (250, 200, 150) comes to (950,
        // 0, 150) in the world.
        EXPECT_NEAR(world.distance(Pos(950, 0, 150)), 0, 1e-3);
        distance = distanceToCamera(handle);
        scale = handle->getSceneNode()->getScale().x;
    });
    // The factor is 1 / 4000, so a handle 2000 units away is drawn at scale 0.5.
    EXPECT_NEAR(scale, distance * 0.00025f, 1e-5) << "the camera rescaled it before the frame";
    // Dragging from the handle to where a point along an axis shows moves
    // the handle to that point.
    for (const auto& axis : {vtl::rob::Vec3Template<float>(1, 0, 0), vtl::rob::Vec3Template<float>(0, 0, 1)}) {
        const Pos centre(950, 0, 150);
        // A point is projected to a pixel and the drag is turned back into a world movement, so
        // the 120 units must return within half a unit. Scene and picking calls take viewport
        // pixels; screenshots and mouse events take window pixels.
        const QPointF from = viewportPixel(centre), to = viewportPixel(centre + axis * 120);
        vtl::rob::Vec3Template<float> moved;
        visualtest::OnRenderThread([&] {
            moved = GuiVisual::MouseDisplacement({float(from.x()), float(from.y())}, {float(to.x()), float(to.y())},
                                                 handle->getWorldPose(), axis);
        });
        EXPECT_NEAR((moved - axis * 120).length(), 0, 0.5) << axis.x << " " << axis.z;
    }
    const QPointF onScreen = windowPixel(Pos(950, 0, 150));
    const QRect shownBefore = extentNear(before, onScreen, 150, isMagenta);
    // Stops here when little or nothing was found, since the size comparison after the zoom would
    // otherwise prove nothing.
    ASSERT_GT(shownBefore.height(), 10) << "the handle is drawn over the block that holds it";

    // Picking: without priority the block's surface in front wins; with it
    // the handle, though it lies deeper.
    const QPointF pick = viewportPixel(Pos(950, 0, 150 + 100));
    handle->registerToSelection(false);
    EXPECT_TRUE(handle->isRegisteredInSelection());
    // The registered flag is true at once, but the pick data follow in queued render work, so the
    // view must settle before select is asked.
    settlePicking();
    EXPECT_EQ(VisualSelection::Get()->select(float(pick.x()), float(pick.y())).visual,
              Scene::Get()->GetVisual(FixtureIds::blockBody));
    // Called twice on purpose, as is the registration below: the repeat must change nothing.
    handle->unregisterFromSelection();
    handle->unregisterFromSelection();
    EXPECT_FALSE(handle->isRegisteredInSelection());
    handle->registerToSelection(true);
    handle->registerToSelection(true);
    settlePicking();
    EXPECT_EQ(VisualSelection::Get()->select(float(pick.x()), float(pick.y())).visual, part);

    // Zooming toward the handle: it stays the same size on screen while the
    // block grows.
    const QRect blockBefore = extentNear(before, onScreen, 400, [](const QColor& c) {
        return c.blue() > c.red() + 60 && c.blue() > c.green() + 30;
    });
    wheelAt(onScreen);
    wheelAt(onScreen);
    const QImage after = settlePicking();
    saveShot(after, "handle-after-zoom.png");
    float nearer = 0;
    visualtest::OnRenderThread([&] {
        nearer = distanceToCamera(handle);
        scale = handle->getSceneNode()->getScale().x;
    });
    // One wheel step leaves about 0.84 of the distance in the orbit pivot test. Two steps make
    // roughly 0.71, which leaves room below the limit.
    EXPECT_LT(nearer, distance * 0.8f);
    EXPECT_NEAR(scale, nearer * 0.00025f, 1e-5);
    // The handle's pixel is computed afresh, because the zoom may have moved it on screen.
    const QRect shownAfter = extentNear(after, windowPixel(Pos(950, 0, 150)), 150, isMagenta);
    // Allows a tenth of the size but at least three pixels, so rounding at the edges does not fail
    // a small handle: a height of 60 may vary by 6, one of 20 by 3.
    EXPECT_NEAR(shownAfter.height(), shownBefore.height(), std::max(3.0, 0.1 * shownBefore.height()));
    const QRect blockAfter = extentNear(after, onScreen, 400, [](const QColor& c) {
        return c.blue() > c.red() + 60 && c.blue() > c.green() + 30;
    });
    EXPECT_GT(diagonal(blockAfter), 1.2 * diagonal(blockBefore)) << "what is no handle grows";
    // The point lies 200 handle units above the centre, turned into world units by the new scale.
    // At scale 0.5 that is 100 units up, at z = 250, so it stays at the same place on the cone
    // whatever the zoom.
    const QPointF halfway = viewportPixel(Pos(950, 0, 150 + 200 * scale));
    EXPECT_EQ(VisualSelection::Get()->select(float(halfway.x()), float(halfway.y())).visual, part)
        << "the pick data follow the new size";

    // Removing the block detaches the handle, disables it for picking and
    // leaves it alive.
    Scene::Get()->removeVisual(FixtureIds::block);
    settlePicking();
    visualtest::OnRenderThread([&] {
        EXPECT_FALSE(Scene::Get()->HasVisual(FixtureIds::block));
        EXPECT_EQ(Scene::Get()->getAttachedGui(), nullptr);
        EXPECT_EQ(handle->getParent(), nullptr);
        EXPECT_EQ(part->getParent(), handle);
        // Detaching leaves the part known to picking but disabled. Only deleting the handle
        // removes it, as the end of this test checks.
        EXPECT_TRUE(VisualSelection::Get()->hasVisual(part));
        EXPECT_FALSE(VisualSelection::Get()->isEnabled(part));
    });

    // Two handles deep below the robot, the second the scene's current one:
    // removing the robot detaches both.
    GuiVisual* other = nullptr;
    visualtest::OnRenderThread([&] { other = new GuiVisual("OtherTestHandle"); });
    // getAttachedGui holds only the latest handle, so once the next line replaces this one, its
    // detaching cannot come from that pointer. It must be found below the removed robot.
    Scene::Get()->attachGuiTo(other, FixtureIds::firstLinkPart + 2, Pose());
    Scene::Get()->attachGuiTo(handle, FixtureIds::firstLinkPart + 2, Pose(Pos(0, 0, 50)));
    visualtest::OnRenderThread([&] { EXPECT_EQ(Scene::Get()->getAttachedGui(), handle); });
    Scene::Get()->removeVisual(FixtureIds::robot);
    visualtest::OnRenderThread([&] {
        EXPECT_FALSE(Scene::Get()->HasVisual(FixtureIds::firstLinkPart + 2));
        EXPECT_EQ(Scene::Get()->getAttachedGui(), nullptr);
        EXPECT_EQ(handle->getParent(), nullptr);
        EXPECT_EQ(other->getParent(), nullptr);
        Scene::Get()->deleteVisual(other);
    });

    // Attached again, then detached by the plug-in's call.
    Scene::Get()->attachGuiTo(handle, Scene::Get()->GetWorldVisual(), Pose(Pos(0, 0, 0)));
    Scene::Get()->detachGui(handle);
    visualtest::OnRenderThread([&] {
        EXPECT_EQ(handle->getParent(), nullptr);
        EXPECT_EQ(Scene::Get()->getAttachedGui(), nullptr);
        // The handle has outlived both objects it hung on, so the test has to delete it itself.
        // From here on `part` serves only as a key to look up and must not be dereferenced.
        Scene::Get()->deleteVisual(handle);
        EXPECT_FALSE(VisualSelection::Get()->hasVisual(part)) << "a deleted handle leaves picking";
    });
}

TEST_F(HandleView, HandleDeletedWithARegistrationStillQueuedLeavesNothingBehind)
{
    MeshVisual* part = nullptr;
    visualtest::OnRenderThread([&] {
        auto* handle = new FixedSizeHandle("TestHandleShortLived", Scene::Get()->GetWorldVisual());
        part = addPart(handle);
        handle->registerToSelection(true);  // queued behind this task
        // Deleting within the same task makes sure the handle is gone before its queued
        // registration gets its turn.
        Scene::Get()->deleteVisual(handle);
    });
    // Lets the queued registration run. Without this wait the check below would pass before
    // anything could go wrong.
    settlePicking();
    visualtest::OnRenderThread([&] { EXPECT_FALSE(VisualSelection::Get()->hasVisual(part)); });
}

TEST_F(HandleView, OrbitPivotShowsAtThePivotWhileOrbitingAndKeepsItsScreenSizeWhenZooming)
{
    // Away from the origin frame, whose red axis would count too.
    const Pose pivot(Pos(-400, 1000, 500));
    // The camera's pivot and the marker are set separately, and both need the same pose for the
    // marker to show the point the camera turns about.
    Camera::Get()->setOrbitPivot(pivot);
    Scene::Get()->setOrbitPivotVisible(true, pivot);
    visualtest::Settle();

    const QPointF centre = viewCentre();
    float before = 0;
    visualtest::OnRenderThread([&] { before = Camera::Get()->getWorldPosition().distance(pivot.pos); });
    // The button stays down until after the screenshot, so the picture shows the marker in the
    // middle of a drag.
    mouse(QEvent::MouseButtonPress, centre, Qt::MiddleButton);
    mouse(QEvent::MouseMove, centre + QPointF(40, 10), Qt::MiddleButton);
    mouse(QEvent::MouseMove, centre + QPointF(80, 20), Qt::MiddleButton);
    const QImage orbiting = visualtest::Settle();
    saveShot(orbiting, "orbit-pivot-while-orbiting.png");
    const QRect during = extentNear(orbiting, windowPixel(pivot.pos), 100, isRed);
    ASSERT_GT(diagonal(during), 20) << "the red axis shows at the pivot during the drag";
    // Grown by three pixels on each side, since the first red pixels may lie slightly off the
    // projected pivot.
    EXPECT_TRUE(during.adjusted(-3, -3, 3, 3).contains(windowPixel(pivot.pos).toPoint())) << "starting at the pivot";
    // Released where the last move ended, so the release adds no movement of its own.
    mouse(QEvent::MouseButtonRelease, centre + QPointF(80, 20), Qt::NoButton);
    const QImage orbited = visualtest::Settle();
    // Taken after the drag has ended, so it belongs to the same camera as the picture just made.
    const QPointF pivotPixel = windowPixel(pivot.pos);
    const QRect shown = extentNear(orbited, pivotPixel, 100, isRed);

    OrbitPivotVisual* marker = nullptr;
    float distance = 0, scale = 0;
    visualtest::OnRenderThread([&] {
        marker = Scene::Get()->getOrbitPivotVisual();
        ASSERT_NE(marker, nullptr);
        EXPECT_TRUE(marker->isVisible());
        EXPECT_NEAR(marker->getWorldPosition().distance(pivot.pos), 0, 1e-3);
        distance = distanceToCamera(marker);
        scale = marker->getSceneNode()->getScale().x;
    });
    // Turning about the pivot changes the direction to it but not the distance, apart from
    // rounding.
    EXPECT_NEAR(distance, before, 1) << "the camera swung round the pivot";
    // The plain product holds because the camera is far away. Below about 17 units, where 0.06
    // times the distance drops under 1, the floor of the scale would apply instead.
    EXPECT_NEAR(scale, distance * OrbitPivotVisual::ScreenRatio, 1e-3);

    // The wheel zooms toward the pivot: the marker keeps its size on screen.
    wheelAt(pivotPixel);
    const QImage zoomed = visualtest::Settle();
    saveShot(zoomed, "orbit-pivot-after-zoom.png");
    float nearer = 0;
    visualtest::OnRenderThread([&] {
        nearer = distanceToCamera(marker);
        scale = marker->getSceneNode()->getScale().x;
    });
    // One wheel step towards the pivot leaves 0.84 of the distance: 2500 units would become 2100.
    EXPECT_NEAR(nearer, 0.84f * distance, 1);
    EXPECT_NEAR(scale, nearer * OrbitPivotVisual::ScreenRatio, 1e-3);
    const QRect shownZoomed = extentNear(zoomed, windowPixel(pivot.pos), 100, isRed);
    EXPECT_NEAR(diagonal(shownZoomed), diagonal(shown), std::max(3.0, 0.1 * diagonal(shown)));

    // Hidden, it keeps its scale; shown again, it takes the new one before
    // the frame is drawn.
    Scene::Get()->setOrbitPivotVisible(false, pivot);
    // Zooms while the marker is hidden, so its old scale no longer fits the distance when it is
    // shown again.
    wheelAt(pivotPixel);
    visualtest::Settle();
    visualtest::OnRenderThread([&] {
        EXPECT_FALSE(marker->isVisible());
        EXPECT_FLOAT_EQ(marker->getSceneNode()->getScale().x, scale);
    });
    Scene::Get()->setOrbitPivotVisible(true, pivot);
    visualtest::Settle();
    visualtest::OnRenderThread([&] {
        EXPECT_NEAR(marker->getSceneNode()->getScale().x, distanceToCamera(marker) * OrbitPivotVisual::ScreenRatio,
                    1e-3);
        EXPECT_EQ(Scene::Get()->getOrbitPivotVisual(), marker) << "one marker, kept";
    });
    // Undoes both settings, the camera's pivot and the marker.
    Camera::Get()->clearOrbitPivot();
    Scene::Get()->setOrbitPivotVisible(false, pivot);
}

// ---------------------------------------------------------------- previews

struct MarkerState
{
    // A plain copy of the markers, indexed by slot, so the checks can run on the test thread
    // without touching scene objects.
    bool shown[PreviewVisualsHelper::SlotCount] = {};
    Pos position[PreviewVisualsHelper::SlotCount];
    Pos ends[3][2];  // the lines 6, 7 and 8
    std::string primaryMaterial;
};

// Reads everything in one render task, so the values belong to the same moment. The copy does not
// follow later changes; call it again after each step.
MarkerState readMarkers()
{
    MarkerState state;
    visualtest::OnRenderThread([&] {
        PreviewVisualsHelper* helper = PreviewVisualsHelper::Get();
        for (std::size_t slot = 0; slot < PreviewVisualsHelper::SlotCount; ++slot) {
            const Visual* marker = helper->getVisual(PreviewVisualsHelper::Slot(slot));
            state.shown[slot] = marker->isVisible();
            state.position[slot] = marker->getWorldPosition();
        }
        for (std::size_t line = 0; line < 3; ++line) {
            // The cast relies on slots 6 to 8 holding line visuals. A change in the order of the
            // slots has to be carried over to this offset.
            auto* visual = static_cast<LineVisual*>(helper->getVisual(PreviewVisualsHelper::Slot(6 + line)));
            state.ends[line][0] = visual->getLines()[0]->getPoints()[0];
            state.ends[line][1] = visual->getLines()[0]->getPoints()[1];
        }
        auto* primary = static_cast<LineVisual*>(helper->getVisual(PreviewVisualsHelper::PrimaryLine));
        state.primaryMaterial = primary->getLines()[0]->getMaterial()->getName();
    });
    return state;
}

// Takes slots 6 to 8 only, as the ends are stored from index 0 for slot 6. The order of the ends
// matters: a line drawn from `to` to `from` fails.
void expectLine(const MarkerState& state, std::size_t slot, const Pos& from, const Pos& to)
{
    SCOPED_TRACE(slot);
    EXPECT_TRUE(state.shown[slot]);
    EXPECT_NEAR(state.ends[slot - 6][0].distance(from), 0, 1e-3);
    EXPECT_NEAR(state.ends[slot - 6][1].distance(to), 0, 1e-3);
}

// Which of the slots 0 to 8 are shown, as a string of 0 and 1.
std::string shownSlots(const MarkerState& state)
{
    // The leftmost character is slot 0. "110000100" means both points 0 and 1 and the line in slot
    // 6. The user frame is not part of the text and is checked on its own.
    std::string text;
    for (std::size_t slot = 0; slot <= 8; ++slot)
        text += state.shown[slot] ? '1' : '0';
    return text;
}

// Panning and zooming run in a render task, whose frame draws the moved
// camera; only orbiting asks for a redraw of its own.
TEST_F(HandleView, OnlyOrbitingAsksTheViewToRedraw)
{
    // Atomic because the slot below may run on another thread than the one that stores the id.
    std::atomic<std::thread::id> renderThread;
    std::atomic<int> redraws = 0;
    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    // A direct connection runs the slot inside the emit, on the emitting thread. That makes the
    // count complete when a gesture returns and lets the thread check tell the gestures' own
    // requests from those made elsewhere.
    const QMetaObject::Connection counting = QObject::connect(
        broker, &vtl::broker::SignalBrokerPrivate::updateScene, broker,
        [&] {
            if (std::this_thread::get_id() == renderThread.load())
                ++redraws;
        },
        Qt::DirectConnection);
    visualtest::OnRenderThread([&] {
        // Must be set before the first gesture, or its redraw requests would not be counted.
        renderThread = std::this_thread::get_id();
        OrbitViewController* controller = Camera::Get()->getViewController();
        ASSERT_NE(controller, nullptr);
        const float x = float(Camera::Get()->viewportWidth()) / 2, y = float(Camera::Get()->viewportHeight()) / 2;
        const struct
        {
            const char* gesture;
            std::function<void()> make;
            int asked;
        } gestures[] = {
            {"pan", [&] { controller->translateScene(x, y, 12, -7); }, 0},
            {"zoom in", [&] { controller->zoom(x, y, 0, 120); }, 0},
            {"zoom out", [&] { controller->zoom(x, y, 0, -120); }, 0},
            {"orbit", [&] { controller->rotateScene(9, 4); }, 1},
        };
        for (const auto& g : gestures) {
            // Starts each gesture from zero, so that one gesture's requests are not charged to the
            // next.
            redraws = 0;
            g.make();
            EXPECT_EQ(redraws.load(), g.asked) << g.gesture;
        }
    });
    // The slot refers to local variables of this test, so the connection has to end before they
    // do.
    QObject::disconnect(counting);
}

TEST_F(HandleView, PreviewMarkersFollowThePickedPointsInOrder)
{
    PreviewVisualsHelper* helper = PreviewVisualsHelper::Get();
    ASSERT_NE(helper, nullptr) << "the scene start makes the helper";
    visualtest::OnRenderThread([&] {
        for (std::size_t slot = 0; slot < PreviewVisualsHelper::SlotCount; ++slot) {
            const Visual* marker = helper->getVisual(PreviewVisualsHelper::Slot(slot));
            EXPECT_EQ(marker->getParent(), Scene::Get()->GetWorldVisual());
            EXPECT_EQ(marker->getType(), vtl::VisualType::Gui);
        }
    });
    // The three points share the plane y = 800, well away from the block, whose sides end at y =
    // 200, so its blue cannot be taken for a line.
    const Pos a(0, 800, 300), b(600, 800, 300), c(300, 800, 900);

    // An end point before its start draws from the origin; the start then
    // moves the drawn line.
    helper->removeAllVisuals();
    helper->addPrimaryTo(b);
    MarkerState state = readMarkers();
    // Slot 1 is the end point and slot 6 its line. The start point in slot 0 stays hidden although
    // the line already uses the origin for it.
    EXPECT_EQ(shownSlots(state), "010000100");
    expectLine(state, 6, {0, 0, 0}, b);
    helper->addPrimaryFrom(a);
    state = readMarkers();
    EXPECT_EQ(shownSlots(state), "110000100");
    expectLine(state, 6, a, b);
    // A start alone leaves its line hidden.
    helper->removeAllVisuals();
    // This pair uses slot 2 for its start and slot 7 for its line. The start is remembered, so the
    // end given below completes the line from a to c.
    helper->addAxisXFrom(a);
    state = readMarkers();
    EXPECT_EQ(shownSlots(state), "001000000");
    EXPECT_NEAR(state.position[0].distance({0, 0, 0}), 0, 1e-3) << "cleared markers wait at the origin";
    helper->addAxisXTo(c);
    expectLine(readMarkers(), 7, a, c);

    // Three-point frame: point 3 first shows no line; point 1 then draws
    // both lines that have their other end.
    helper->removeAllVisuals();
    // Points 1, 2 and 3 use slots 0, 1 and 2. Both lines begin at point 1, so nothing can be drawn
    // until it is known.
    helper->addSelectFramePoint3(c);
    helper->addSelectFramePoint2(b);
    EXPECT_EQ(shownSlots(readMarkers()), "011000000");
    helper->addSelectFramePoint1(a);
    state = readMarkers();
    EXPECT_EQ(shownSlots(state), "111000110");
    expectLine(state, 6, a, b);
    expectLine(state, 7, a, c);

    // Triangle: each point closes what its neighbours allow.
    helper->removeAllVisuals();
    helper->addSelectPoint2(b);
    EXPECT_EQ(shownSlots(readMarkers()), "010000000");
    // Point 3 finds point 2 present and can close side 7. Point 1 then closes sides 6 and 8, which
    // both end in it. Slot 7 runs from b to c here, not from a to c as in the frame.
    helper->addSelectPoint3(c);
    helper->addSelectPoint1(a);
    state = readMarkers();
    EXPECT_EQ(shownSlots(state), "111000111");
    expectLine(state, 6, a, b);
    expectLine(state, 7, b, c);
    expectLine(state, 8, c, a);

    // A selected line keeps its material through a clearing.
    helper->setPrimaryLineSelected(true);
    helper->addPreviewUserFrame(Pose(Pos(300, 800, 600)));
    const QImage shot = visualtest::Settle();
    saveShot(shot, "preview-triangle.png");
    state = readMarkers();
    EXPECT_EQ(state.primaryMaterial, "RedFrameLineSelected");
    EXPECT_TRUE(state.shown[PreviewVisualsHelper::UserFrame]);
    EXPECT_NEAR(state.position[PreviewVisualsHelper::UserFrame].distance({300, 800, 600}), 0, 1e-3);
    const auto midpoint = [](const Pos& p, const Pos& q) { return Pos((p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2); };
    // The middle of a side is probed because crosses and other sides meet at the corners and could
    // cover its colour.
    EXPECT_FALSE(extentNear(shot, windowPixel(midpoint(b, c)), 3, isGreen).isEmpty()) << "the green side shows";
    EXPECT_FALSE(extentNear(shot, windowPixel(midpoint(c, a)), 3, isLineBlue).isEmpty()) << "the blue side shows";
    EXPECT_FALSE(extentNear(shot, windowPixel(a), 4, isWhite).isEmpty()) << "a cross marks a picked point";
    helper->removeAllVisuals();
    state = readMarkers();
    EXPECT_EQ(shownSlots(state), "000000000");
    EXPECT_FALSE(state.shown[PreviewVisualsHelper::UserFrame]);
    EXPECT_EQ(state.primaryMaterial, "RedFrameLineSelected");
    helper->setPrimaryLineSelected(false);
    EXPECT_EQ(readMarkers().primaryMaterial, "RedFrameLine");
    const QImage cleared = visualtest::Settle();
    // The same spot was green before, so its absence now shows that the earlier hit came from the
    // side and not from the background.
    EXPECT_TRUE(extentNear(cleared, windowPixel(midpoint(b, c)), 3, isGreen).isEmpty());
}

TEST_F(HandleView, PreviewedJointPointsItsArrowAlongTheAxisAtItsEnd)
{
    PreviewedJointVisual* joint = nullptr;
    const Pos start(0, 800, 300), end(400, 800, 300);
    visualtest::OnRenderThread([&] {
        joint = new PreviewedJointVisual(Scene::Get()->GetWorldVisual());
        // The parent is the world visual, so these points are world coordinates and can be
        // projected directly below.
        joint->setAxis(start, end);
    });
    const QImage shot = visualtest::Settle();
    saveShot(shot, "previewed-joint.png");
    // The robot's boxes are #E06010 and pass as well. The joint is therefore placed at y = 800,
    // away from the robot at the origin.
    const auto isOrange = [](const QColor& c) { return c.red() > 150 && c.green() > 80 && c.blue() < 90 && c.red() > c.green() + 40; };
    EXPECT_FALSE(extentNear(shot, windowPixel(Pos(200, 800, 300)), 3, isOrange).isEmpty()) << "the axis line";
    // The search centre lies 100 units past the end of the axis, where the line itself does not
    // reach. An extent above 20 pixels asks for a solid shape, not a few stray pixels.
    EXPECT_GT(diagonal(extentNear(shot, windowPixel(end + vtl::rob::Vec3Template<float>(100, 0, 0)), 30, isOrange)), 20)
        << "the arrow head beyond its end";
    visualtest::OnRenderThread([&] {
        // The arrow sits at the second point, so swapping the two arguments would move it to the
        // origin and turn it round.
        joint->setAxis({0, 0, 0}, {0, 0, 500});
        EXPECT_NEAR(joint->getArrow()->getPosition().distance({0, 0, 500}), 0, 1e-3);
        joint->setAxis({100, 0, 0}, {400, 0, 0});
        const auto& points = joint->getAxisLine()->getPoints();
        EXPECT_NEAR(points[0].distance({100, 0, 0}), 0, 1e-3);
        EXPECT_NEAR(points[1].distance({400, 0, 0}), 0, 1e-3);
        // For an axis along x the rotation must carry (0, 0, 1) to (1, 0, 0), so x alone is enough
        // to check.
        const auto turned = joint->getArrow()->getWorldRotation() * vtl::rob::Vec3Template<float>(0, 0, 1);
        EXPECT_NEAR(turned.x, 1, 1e-4) << "the arrow's +z turns onto the axis";
        EXPECT_EQ(joint->getArrow()->getEntity()->getRenderQueueGroup(), 80);
        // Two equal points give no direction, so the call fails instead of choosing one.
        EXPECT_THROW(joint->setAxis({1, 1, 1}, {1, 1, 1}), std::overflow_error);
        Scene::Get()->deleteVisual(joint);
    });
}

} // namespace
} // namespace handle_view_test
