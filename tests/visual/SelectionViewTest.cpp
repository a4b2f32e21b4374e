// The view's gestures over a picked body, driven with the mouse on the real
// main window: the wheel zooms toward the body point under the cursor, and a
// middle drag orbits about it.
#include "MainWindow.h"

#include "selection/CameraSnapshot.h"
#include "selection/VisualSelection.h"

#include "visual/Camera.h"
#include "visual/Scene.h"
#include "visual/Visuals.h"

#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <gp_Pnt.hxx>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QVector3D>
#include <QWheelEvent>

#include <cmath>

namespace selection_view_test {
namespace {

using vtl::selection::CameraSnapshot;
using vtl::selection::VisualSelection;
using vtl::visual::Camera;
using vtl::visual::Scene;
using Pos = vtl::rob::PosTemplate<float>;
using Vec = vtl::rob::Vec3Template<float>;

// Asks the view item by method name, so no header of the view class is needed. The returned value
// is filled before the call comes back, which needs the caller to be on the item's own thread.
QVector3D eye()
{
    QVector3D position;
    QMetaObject::invokeMethod(visualtest::ViewItem(), "eyePosition", Q_RETURN_ARG(QVector3D, position));
    return position;
}

// Frames until the picking trees are rebuilt and the snapshot is current.
void settlePicking()
{
    // The first settle lets pending frames through, the wait then holds until the selection is no
    // longer dirty, and the last settle lets the frames that follow the rebuild finish. A timeout
    // is a fatal failure, but it leaves only this helper, not the test that called it.
    visualtest::Settle();
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            // Each poll asks for another frame, since an idle view would otherwise draw nothing
            // while the wait runs.
            visualtest::ViewItem()->update();
            return !VisualSelection::Get()->isDirty();
        },
        10000));
    visualtest::Settle();
}

TEST(SelectionView, WheelAndMiddleDragWorkAboutTheBodyUnderTheCursor)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the view needs a display";
    QQuickWindow* window = visualtest::MainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(visualtest::WaitForScene());
    QQuickItem* view = visualtest::ViewItem();
    visualtest::Settle();

    vtl::rob::PoseTemplate<float> saved;
    vtl::visual::SolidVisual* slab = nullptr;
    Pos body;
    const QPointF centre = view->mapToScene(QPointF(view->width() / 2, view->height() / 2));
    // The lambda fills saved, slab and body by reference, and they are read right after, so the
    // call has to finish before it returns.
    visualtest::OnRenderThread([&] {
        Camera* camera = Camera::Get();
        saved = camera->getWorldPose();
        const Pos from = camera->getWorldPosition();
        // Item sizes are in device-independent pixels while the ray is asked for in device pixels:
        // at a ratio of 2, a view 800 wide has its centre at 800, not 400.
        const float ratio = float(window->devicePixelRatio());
        const vtl::visual::Ray ray = camera->getViewportRay(float(view->width() / 2) * ratio,
                                                            float(view->height() / 2) * ratio);
        // A slab 1000 from the eye whose top faces the camera; the point under
        // the cursor lies on the diagonal of the top's two triangles.
        body = from + Vec(ray.direction) * 1000;
        // The turn that takes +z onto the direction to the eye: its axis is the cross product and
        // its angle comes from the dot product. With toEye = (1, 0, 0) that is 90 degrees about
        // +y. A view straight along z would give no axis.
        const Vec up(0, 0, 1), toEye = -Vec(ray.direction);
        const Vec axis = up.cross(toEye);
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
        const float angle = std::acos(std::clamp(up.dot(toEye), -1.0f, 1.0f));
        // The box spans z = -40 to 0 and is centred in x and y, so its local origin is the middle
        // of the top face, and the pose below puts that point at body.
        slab = vtl::visual::SolidVisual::Build(
            Scene::Get()->GetWorldVisual(), BRepPrimAPI_MakeBox(gp_Pnt(-250, -250, -40), 500, 500, 40).Shape(),
            "Slab");
        slab->setPose(vtl::rob::PoseTemplate<float>(
            body, vtl::rob::OrientTemplate<float>(vtl::rob::RotationTemplate<float>(angle, axis.normalized()))));
        slab->setBodyColor({0.2f, 0.45f, 0.85f}, 1);
        VisualSelection::Get()->addShape(slab->getShape(), slab, true);
    });
    settlePicking();
    const QVector3D b(body.x, body.y, body.z);
    EXPECT_NEAR((eye() - b).length(), 1000, 0.5);
    // An angle delta of 120 is one notch of an ordinary wheel.
    QWheelEvent wheel(centre, window->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &wheel);
    settlePicking();
    // 840 is 1000 x 0.84: one notch takes off 16 percent of the distance.
    EXPECT_NEAR((eye() - b).length(), 840, 0.5) << "one wheel step toward the body under the cursor";

    const QVector3D beforeOrbit = eye();
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, window->mapToGlobal(at), Qt::MiddleButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    };
    send(QEvent::MouseButtonPress, centre, Qt::MiddleButton);
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, centre + QPointF(30 * step, 10 * step), Qt::MiddleButton);
    send(QEvent::MouseButtonRelease, centre + QPointF(120, 40), Qt::NoButton);
    settlePicking();
    const QVector3D orbited = eye();
    // Both checks are needed: the distance of 840 would also hold for a camera that never moved.
    EXPECT_GT((orbited - beforeOrbit).length(), 100) << "the camera swings round";
    EXPECT_NEAR((orbited - b).length(), 840, 0.5) << "about the body point that was under the cursor";

    const QImage shot = visualtest::Settle();
    if (const QByteArray shots = qgetenv("KORVELLE_SCREENSHOT_DIR"); !shots.isEmpty())
        shot.save(QString::fromLocal8Bit(shots) + QStringLiteral("/orbit-about-body.png"));

    // The slab goes and the camera gets its old pose back, so later use of the window starts from
    // the view found here.
    visualtest::OnRenderThread([&] {
        Scene::Get()->deleteVisual(slab);
        Camera::Get()->setWorldPose(saved);
    });
    visualtest::Settle();
}

} // namespace
} // namespace selection_view_test
