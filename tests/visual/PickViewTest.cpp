// Pixel tolerances of picking, measured with the camera of the real main
// window's 3D view: a segment within 5 pixels of the cursor ray is picked,
// and a face pick names the face edge within 20 pixels.
#include "MainWindow.h"

#include "selection/Math.h"
#include "selection/Sensitive.h"

#include "visual/Camera.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <mutex>

namespace {

using namespace vtl::selection;
using vtl::visual::Camera;
using vtl::visual::Ray;
using Pos = vtl::rob::PosTemplate<float>;
using Vec = vtl::rob::Vec3Template<float>;

// Prepares the real 3D view and casts rays through its pixels, so that tolerances are checked with
// the camera the user sees. The fixture waits until the scene is ready and renders a few frames
// before the tests read the camera. The tests then build geometry along those rays and turn pixel
// offsets into world units with pixelSizeAt(). The render thread shares the camera, so rays and
// the eye position are taken under the scene's mutex.
class PickViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // xcb is Qt's X11 platform plugin; on other platforms, such as offscreen, the tests are
        // skipped and not failed.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the view needs a display";
        ASSERT_NE(visualtest::MainWindow(), nullptr) << "the main window did not come up";
        // qWaitFor keeps processing events while it waits, which the window needs in order to come
        // up. It gives up after 10 seconds.
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                QQuickItem* view = visualtest::ViewItem();
                return view && view->property("sceneReady").toBool();
            },
            10000));
        QImage image;
        // Each grab renders a frame, so the view has been drawn three times before the camera is
        // used. Only the last image is kept for the optional screenshot.
        for (int i = 0; i < 3; ++i) {
            visualtest::ViewItem()->update();
            image = visualtest::MainWindow()->grabWindow();
        }
        if (const QByteArray shots = qgetenv("KORVELLE_SCREENSHOT_DIR"); !shots.isEmpty())
            image.save(QString::fromLocal8Bit(shots) + QStringLiteral("/pick-view.png"));
        // The tests use the camera without a null check of their own.
        ASSERT_NE(Camera::Get(), nullptr);
    }

    // The ray through a view pixel, taken while the render thread is not
    // drawing.
    static Ray rayAt(float x, float y)
    {
        std::lock_guard lock(vtl::visual::Scene::Get()->mutex());
        return Camera::Get()->getViewportRay(x, y);
    }
    static Pos along(const Ray& ray, float t) { return ray.origin + Vec(ray.direction) * t; }
};

TEST_F(PickViewTest, SegmentIsPickedFourPixelsAwayButNotSix)
{
    const float cx = float(Camera::Get()->viewportWidth()) / 2, cy = float(Camera::Get()->viewportHeight()) / 2;
    const float depth = 2000;
    const Ray centre = rayAt(cx, cy);
    const Pos p = along(centre, depth);
    // Vertical on the screen, through the point under the centre pixel.
    const Vec across = (along(rayAt(cx + 1, cy), depth) - p).normalized();
    // Right × forward gives up, so the segment stands upright on the screen whatever way the
    // camera is turned.
    const Vec up = across.cross(centre.direction).normalized();
    // 600 units long and centred on the ray, so the sideways offsets below pass its middle and
    // never come near an end.
    SensitiveLine segment(p - up * 300, p + up * 300);

    const auto pixel = pixelSizeAt(depth);
    ASSERT_TRUE(pixel);
    // The offsets of 4 and 6 pixels lie one pixel on either side of this limit.
    EXPECT_NEAR(pickTolerance(depth), 5 * *pixel, 1e-4);

    for (const auto& [offset, picked] : {std::pair{4.0f, true}, std::pair{-4.0f, true}, std::pair{6.0f, false},
                                         std::pair{-6.0f, false}}) {
        const Ray ray = rayAt(cx + offset, cy);
        // Checked at 6 pixels too, so that the miss there comes from the distance test in select()
        // and not from the box.
        EXPECT_TRUE(segment.box.intersect(ray)) << offset << " px: the box holds the pick radius";
        EXPECT_EQ(segment.select(ray).hit, picked) << offset << " px from the segment";
    }
}

TEST_F(PickViewTest, FaceEdgeWithinTwentyPixels)
{
    const float cx = float(Camera::Get()->viewportWidth()) / 2, cy = float(Camera::Get()->viewportHeight()) / 2;
    const Pos target = along(rayAt(cx, cy), 2500);
    // A cube of side 800 centred on the target, whose top side is 400 units above it.
    BRepPrimAPI_MakeBox block(gp_Pnt(target.x - 400, target.y - 400, target.z - 400), 800.0, 800.0, 800.0);
    const TopoDS_Face top = block.TopFace();
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(top, TopAbs_EDGE, edges);

    Pos eye;
    {
        std::lock_guard lock(vtl::visual::Scene::Get()->mutex());
        eye = Camera::Get()->getWorldPosition();
    }
    const float topZ = target.z + 400;
    // Picks on the top face, the given number of pixels in from its edge x = min.
    auto pickAt = [&](float pixels) {
        Pos on(target.x - 400, target.y, topZ);
        // The pixel size depends on the distance from the eye, so it is measured at the edge
        // itself.
        const float pixel = *pixelSizeAt(on.distance(eye));
        Result r;
        r.hit = true;
        r.face = MakeFacePtr(top);
        // Moves inwards along x only; y stays in the middle, 400 units from both neighbouring
        // edges.
        r.localPoint = Pos(on.x + pixels * pixel, on.y, on.z);
        r.point = r.localPoint;
        return r;
    };
    const auto near = pickAt(15).getFaceEdge();
    ASSERT_TRUE(near) << "15 pixels from the edge";
    ASSERT_GE(near->index, 1);
    ASSERT_LE(near->index, edges.Extent());
    const TopoDS_Edge expected = TopoDS::Edge(edges(near->index));
    // IsSame ignores orientation, so the edge matches whichever way the face runs along it.
    EXPECT_TRUE(near->edge->IsSame(expected)) << "the index is the edge's 1-based number in the face's map";
    gp_Pnt first, last;
    first = BRep_Tool::Pnt(TopExp::FirstVertex(expected));
    last = BRep_Tool::Pnt(TopExp::LastVertex(expected));
    // Both ends have to be at x = min. An edge running along x would share one corner but have its
    // other end 800 units away.
    EXPECT_NEAR(first.X(), target.x - 400, 1e-2) << "the edge x = min";
    EXPECT_NEAR(last.X(), target.x - 400, 1e-2);

    EXPECT_FALSE(pickAt(25).getFaceEdge()) << "25 pixels from every edge";
}

} // namespace
