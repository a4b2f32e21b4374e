// The 3D view item in an 800 x 600 window of its own: what it draws, how the
// mouse moves its camera, how its frames wait for the simulation, and how
// the display's pixel ratio and the window's size shape its texture.
#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/GeometryMeasureModel.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/OgreItem.h"
#include "qmlgui/OgreNode.h"
#include "qmlgui/SceneProxy.h"
#include "qmlgui/model/StationDataModel.h"

#include "broker/BrokerTypes.h"
#include "geometry/Mesh.h"
#include "layout/Body.h"
#include "layout/Part.h"
#include "sdformat/Element.h"
#include "sdformat/SDF.h"
#include "sdformat/SdfManager.h"
#include "broker/SignalBrokerPrivate.h"
#include "selection/CameraSnapshot.h"
#include "selection/VisualSelection.h"
#include "simulation/Simulation.h"
#include "support/MainWindowDriver.h"
#include "visual/CurveVisuals.h"
#include "visual/Scene.h"
#include "visual/Visuals.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgrePixelFormat.h>
#include <OgreRenderTexture.h>
#include <OgreTextureManager.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>

#include <TopoDS_Face.hxx>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <private/qhighdpiscaling_p.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace {

using vtl::gui::OgreItem;
using vtl::simulation::Simulation;

bool hasDisplay() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The scene lives in the GL context of the first window that showed it, so a
// process has one view window.
QQuickView*& viewWindow()
{
    static QQuickView* window = nullptr;
    return window;
}

// The window and its engine go once the tests have run, while the
// application still stands (what they hold would show as leaked).
class ViewRelease : public ::testing::Environment
{
public:
    void TearDown() override
    {
        delete std::exchange(viewWindow(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
[[maybe_unused]] ::testing::Environment* const viewRelease = ::testing::AddGlobalTestEnvironment(new ViewRelease);

QQuickView* showView(QSize size = {800, 600})
{
    QQuickView*& window = viewWindow();
    if (window)
        return window;
    window = new QQuickView;
    window->setResizeMode(QQuickView::SizeRootObjectToView);
    window->resize(size);
    // As the GUI start does for the program's engine.
    window->rootContext()->setContextProperty(QStringLiteral("mouseHandler"), vtl::gui::MouseHandler::Get());
    window->setSource(QUrl(QStringLiteral("qrc:/vtlgui/StationView.qml")));
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    return window;
}

OgreItem* item() { return qobject_cast<OgreItem*>(viewWindow()->rootObject()); }

// Asks for frames until `count` more were drawn; false when the view stops.
bool drawFrames(int count = 2)
{
    const int until = item()->frameLog()->count() + count;
    return QTest::qWaitFor(
        [&] {
            item()->update();
            return item()->frameLog()->count() >= until;
        },
        10000);
}

bool waitForScene()
{
    return QTest::qWaitFor([] { return item()->property("sceneReady").toBool(); }, 20000) && drawFrames();
}

QPoint project(float x, float y, float z)
{
    int px = -1, py = -1;
    EXPECT_TRUE(item()->worldToScreen(x, y, z, &px, &py));
    return {px, py};
}

QImage screenshot()
{
    drawFrames();
    return viewWindow()->grabWindow();
}

class ViewItem : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "drawing needs a display";
        // The scene stays in the GL context of the first window that showed
        // it, and these tests want the view they left as they left it.
        if (!korvelle::test::SuiteRunsAlone())
            return;
        ASSERT_NE(showView(), nullptr);
        ASSERT_TRUE(waitForScene()) << item()->property("startError").toString().toStdString();
    }

    void send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF at,
              Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent event(type, at, viewWindow()->mapToGlobal(at), button, buttons, modifiers);
        QCoreApplication::sendEvent(viewWindow(), &event);
    }

    const QPointF centre{400, 300};
};

TEST_F(ViewItem, EmptyViewIsGreyWithItsGridAndTheOriginAtTheCentre)
{
    const QImage image = screenshot();
    if (const QByteArray shots = qgetenv("KORVELLE_SCREENSHOT_DIR"); !shots.isEmpty())
        image.save(QString::fromLocal8Bit(shots) + QStringLiteral("/empty-view.png"));
    const QColor corner = image.pixelColor(790, 10);
    EXPECT_NEAR(corner.red(), 115, 2);
    EXPECT_NEAR(corner.green(), 115, 2);
    EXPECT_NEAR(corner.blue(), 115, 2);
    int grid = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            grid += std::abs(c.red() - 115) + std::abs(c.green() - 115) + std::abs(c.blue() - 115) > 30;
        }
    EXPECT_GT(grid, 1000) << "grid lines and the origin frame";
    EXPECT_EQ(project(0, 0, 0), QPoint(400, 300));
}

// Frames follow changes only: the picking update that follows a frame asks
// for no further one.
TEST_F(ViewItem, AnIdleViewDrawsNoFrames)
{
    QTest::qWait(300);
    const int settled = item()->frameLog()->count();
    QTest::qWait(700);
    EXPECT_EQ(item()->frameLog()->count(), settled);
}

TEST_F(ViewItem, WheelNotchAtTheCentreZoomsASixthOfTheWayToTheOrigin)
{
    EXPECT_NEAR(item()->eyeDistance(), 3464.1, 0.5);
    ASSERT_TRUE(QTest::qWaitFor([] { return !vtl::selection::VisualSelection::Get()->isDirty(); }, 10000));
    QWheelEvent wheel(centre, viewWindow()->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewWindow(), &wheel);
    ASSERT_TRUE(drawFrames());
    EXPECT_NEAR(item()->eyeDistance(), 2909.8, 0.5);
}

TEST_F(ViewItem, MiddleDragOrbitsAboutThePointUnderTheCursor)
{
    const QImage before = screenshot();
    send(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, centre);
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, centre + QPointF(25.0 * step, 0));
    send(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, centre + QPointF(100, 0));
    const QImage after = screenshot();
    int changed = 0;
    for (int y = 0; y < after.height(); y += 2)
        for (int x = 0; x < after.width(); x += 2)
            changed += before.pixel(x, y) != after.pixel(x, y);
    EXPECT_GT(changed, 500) << "the picture turned";
    const QPoint origin = project(0, 0, 0);
    EXPECT_NEAR(origin.x(), 400, 2);
    EXPECT_NEAR(origin.y(), 300, 2);
}

// A frame waits while the simulation updates, draws with the status at
// "rendering", and wakes an engine that waits for it.
TEST_F(ViewItem, FramesWaitForTheSimulationsUpdateAndWakeItAfterwards)
{
    Simulation* engine = Simulation::inst();
    auto log = item()->frameLog();
    std::atomic<bool> holding{false}, release{false};
    std::atomic<int> statusInFrame{-1};
    std::atomic<int> statusInJob{-1};
    std::atomic<int> framesAtJob{-1};
    std::atomic<int> statusAtHold{-1}, framesAtHold{-1}, framesWhileHeld{-2}, statusWhileHeld{-2};
    // Released from a thread of its own, started before the hold: the GUI
    // thread waits for the held render thread whenever it syncs a frame, and
    // the window may sync one at any moment of the hold.
    std::thread releaser([&] {
        for (int i = 0; i < 10'000 && !holding; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A frame that ended just before the hold logs itself after its
        // handshake; let that entry land before counting.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        statusAtHold = int(engine->getRenderStatus());
        framesAtHold = log->count();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        framesWhileHeld = log->count();
        statusWhileHeld = statusInFrame.load();
        release = true;
    });
    engine->addJob([&] {
        holding = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    const bool held = QTest::qWaitFor([&] { return holding.load(); }, 5000);

    vtl::visual::Scene::Get()->addRenderTask([&, log] {
        statusInFrame = int(engine->getRenderStatus());
        // Posted mid-frame: the engine takes it and waits for the frame's end.
        engine->addJob([&, log] {
            statusInJob = int(engine->getRenderStatus());
            framesAtJob = log->count();
        });
    });
    item()->update();
    const bool woke = QTest::qWaitFor([&] { return framesAtJob.load() >= 0; }, 5000);
    release = true;
    releaser.join();
    ASSERT_TRUE(held) << "the job holding the status never ran";
    EXPECT_EQ(statusAtHold.load(), int(Simulation::RenderStatus::Updating));
    EXPECT_EQ(framesWhileHeld.load(), framesAtHold.load()) << "the frame is held while the status is 2";
    EXPECT_EQ(statusWhileHeld.load(), -1);
    ASSERT_TRUE(woke) << "the waiting engine woke";
    EXPECT_EQ(statusInFrame.load(), int(Simulation::RenderStatus::Rendering));
    EXPECT_EQ(statusInJob.load(), int(Simulation::RenderStatus::Updating)) << "the frame had left status 1";
    EXPECT_TRUE(QTest::qWaitFor([&] { return log->count() > framesAtHold.load(); }, 5000));
    const auto timings = log->take();
    ASSERT_FALSE(timings.empty());
    EXPECT_GE(std::max_element(timings.begin(), timings.end(),
                               [](const auto& a, const auto& b) { return a.wait < b.wait; })
                  ->wait,
              200'000'000)
        << "the held frame's wait is on record";
}

// A mechanism's pose pass is queued under its own key: a newer one replaces
// what waits under that key and leaves other mechanisms' work alone.
TEST_F(ViewItem, MechanismPosePassesCoalescePerMechanism)
{
    using vtl::gui::SceneProxy;
    SceneProxy proxy;
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    std::atomic<bool> posted{false}, replaced{true}, kept{false};
    // Posted from a render task, so no frame drains the queue in between.
    scene->addRenderTask([&] {
        scene->addRenderTask([&] { replaced = false; }, SceneProxy::MechanismPoseKey(7));
        scene->addRenderTask([&] { kept = true; }, SceneProxy::MechanismPoseKey(8));
        proxy.onUpdateMechanismPose(7);
        proxy.onUpdateMechanismPose(7);
        posted = true;
    });
    ASSERT_TRUE(drawFrames(3));
    ASSERT_TRUE(posted);
    EXPECT_TRUE(replaced) << "the pass for mechanism 7 replaced the task under (7 << 32) | 1";
    EXPECT_TRUE(kept) << "mechanism 8's key is another";
    EXPECT_EQ(SceneProxy::MechanismPoseKey(7), (std::uint64_t(7) << 32) | 1);
}

TEST_F(ViewItem, ASizeChangeRebuildsTheTextureOnceAndAnnouncesACameraMove)
{
    viewWindow()->resize(1200, 900);
    ASSERT_TRUE(QTest::qWaitFor([] { return item()->width() == 1200; }, 5000));
    ASSERT_TRUE(drawFrames());
    QCoreApplication::processEvents();
    const int made = vtl::gui::OgreNode::TexturesMade();
    QSignalSpy moved(vtl::gui::MouseHandler::Get(), &vtl::gui::MouseHandler::cameraMoved);
    // The geometry tools as the GUI start makes them; no measure mode is on,
    // so only the view's own hand-over places their info boxes.
    if (!vtl::gui::gGeometryToolsModel)
        vtl::gui::gGeometryToolsModel = new vtl::gui::GeometryToolsModel;
    QSignalSpy placed(vtl::gui::GeometryToolsModel::Get()->measureModel(),
                      &vtl::gui::GeometryMeasureModel::measurementInfoPosChanged);

    ASSERT_TRUE(drawFrames(3));
    EXPECT_EQ(vtl::gui::OgreNode::TexturesMade(), made) << "the same size keeps its texture";

    viewWindow()->resize(1201, 900);
    ASSERT_TRUE(QTest::qWaitFor([] { return item()->width() == 1201; }, 5000));
    ASSERT_TRUE(drawFrames(3));
    QCoreApplication::processEvents();
    EXPECT_EQ(vtl::gui::OgreNode::TexturesMade(), made + 1);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(placed.count(), 1) << "the info boxes are placed again for the new size";
    const auto camera = vtl::selection::CameraSnapshot::Current();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->width, 1201);
    EXPECT_EQ(camera->height, 900);

    viewWindow()->resize(800, 600);
    ASSERT_TRUE(QTest::qWaitFor([] { return item()->width() == 800; }, 5000));
    ASSERT_TRUE(drawFrames());
}

// Edges are smoothed: OGRE draws the view with four samples a pixel into
// an opaque texture.
TEST_F(ViewItem, TheTextureIsDrawnWithFourSamplesAPixel)
{
    const Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().getByName("RttTex", Ogre::RGN_DEFAULT);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getFSAA(), 4u);
    EXPECT_EQ(texture->getBuffer()->getRenderTarget()->getFSAA(), 4u);
    EXPECT_FALSE(Ogre::PixelUtil::hasAlpha(texture->getFormat()));
}

TEST(ViewPixels, RatiosNearOneCountAsOne)
{
    struct Case
    {
        double window;
        double used;
        QSize texture;
    };
    const Case cases[] = {
        {1.0, 1.0, {800, 600}},  {1.04, 1.0, {800, 600}},  {0.96, 1.0, {800, 600}},
        {1.06, 1.06, {848, 636}}, {1.5, 1.5, {1200, 900}}, {2.0, 2.0, {1600, 1200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        EXPECT_DOUBLE_EQ(OgreItem::EffectiveRatio(c.window), c.used);
        EXPECT_EQ(OgreItem::TexturePixels(QSizeF(800, 600), OgreItem::EffectiveRatio(c.window)), c.texture);
    }
    EXPECT_EQ(OgreItem::TexturePixels(QSizeF(100.7, 50.9), 1.5), QSize(151, 76)) << "truncated";
}

// On a scaled display the item keeps its size and scale (its mouse area
// covers the picture) while the texture has the display's pixels.
class ScaledDisplay : public ::testing::TestWithParam<double>
{
};

TEST_P(ScaledDisplay, TextureHasTheDisplaysPixels)
{
    if (!hasDisplay())
        GTEST_SKIP() << "drawing needs a display";
    if (!korvelle::test::SuiteRunsAlone())
        return;
    if (viewWindow())
        GTEST_SKIP() << "needs a process of its own (ctest runs each test alone)";
    const double factor = GetParam();
    QHighDpiScaling::setGlobalFactor(factor);
    ASSERT_NE(showView(), nullptr);
    ASSERT_TRUE(waitForScene()) << item()->property("startError").toString().toStdString();
    const double used = OgreItem::EffectiveRatio(factor);
    EXPECT_DOUBLE_EQ(item()->devicePixelRatio(), used);
    EXPECT_EQ(item()->scale(), 1.0);
    EXPECT_EQ(item()->size(), QSizeF(800, 600));
    const auto camera = vtl::selection::CameraSnapshot::Current();
    ASSERT_TRUE(camera);
    EXPECT_EQ(QSize(camera->width, camera->height), OgreItem::TexturePixels(QSizeF(800, 600), used));
    const QPoint origin = project(0, 0, 0);
    EXPECT_EQ(origin, QPoint(int(400 * used), int(300 * used)));
    const QImage image = screenshot();
    EXPECT_GE(image.width(), int(800 * factor) - 1);
    const QColor corner = image.pixelColor(image.width() - 3, 3);
    EXPECT_NEAR(corner.red(), 115, 3);
}

INSTANTIATE_TEST_SUITE_P(Ratios, ScaledDisplay, ::testing::Values(1.04, 1.5));

} // namespace

namespace {

using vtl::gui::GeometryMeasureModel;
using vtl::gui::GeometrySnapModel;
using vtl::gui::GeometryToolsModel;

// A hover on a hole's rim in Center mode marks the hole's centre; two
// snapped clicks in Distance mode show a dimension and its label.
TEST_F(ViewItem, SnapMarkerOnAHoleCentreAndADistanceWithItsLabel)
{
    GeometryToolsModel tools;
    auto* previous = std::exchange(vtl::gui::gGeometryToolsModel, &tools);
    QQmlContext* context = viewWindow()->rootContext();
    context->setContextProperty(QStringLiteral("geometrySnap"), tools.snapModel());
    context->setContextProperty(QStringLiteral("geometryMeasure"), tools.measureModel());

    // A 2000 × 2000 plate whose top is the plane z = 0, a hole of radius 250 at (450, 450).
    const TopoDS_Shape plate =
        BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(gp_Pnt(-1000, -1000, -80), 2000, 2000, 80).Shape(),
                        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(450, 450, -100), gp::DZ()), 250, 200).Shape())
            .Shape();
    auto* scene = vtl::visual::Scene::Get();
    vtl::visual::SolidVisual* solid = nullptr;
    scene->addRenderTask([&] {
        solid = vtl::visual::SolidVisual::Build(scene->GetWorldVisual(), plate, "HolePlate");
        vtl::selection::VisualSelection::Get()->addShape(solid->getShape(), solid, true);
    });
    ASSERT_TRUE(drawFrames());
    ASSERT_TRUE(QTest::qWaitFor([] { return !vtl::selection::VisualSelection::Get()->isDirty(); }, 10000));
    ASSERT_TRUE(drawFrames());

    // A busy machine may deliver the first moves before the view has picked
    // anything: the cursor wiggles by a pixel until a snap shows.
    const auto hover = [&](const QPoint& at) {
        for (int attempt = 0; attempt < 40; ++attempt) {
            send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at + QPoint(attempt % 2, 0));
            send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at);
            if (tools.hasSnappedPos())
                return;
            drawFrames(1);
        }
    };
    const auto click = [&](const QPoint& at) {
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
    };
    const auto expectSnapAt = [&](float x, float y, float z) {
        ASSERT_TRUE(tools.hasSnappedPos());
        const auto p = tools.getSnappedPos();
        EXPECT_NEAR(p.x, x, 0.01);
        EXPECT_NEAR(p.y, y, 0.01);
        EXPECT_NEAR(p.z, z, 0.01);
    };

    const QPoint rim = project(715, 450, 0);
    const QPoint corner = project(985, -985, 0);
    tools.writeMeasureMode(GeometryMeasureModel::Distance);
    tools.setSnapMode(GeometrySnapModel::Center);
    hover(rim);
    expectSnapAt(450, 450, 0);
    click(rim);
    tools.setSnapMode(GeometrySnapModel::End);
    hover(corner);
    expectSnapAt(1000, -1000, 0);
    click(corner);
    tools.setSnapMode(GeometrySnapModel::Center);
    hover(rim);
    expectSnapAt(450, 450, 0);

    auto* marker = viewWindow()->rootObject()->findChild<QQuickItem*>(QStringLiteral("snapMarker"));
    ASSERT_NE(marker, nullptr);
    // The marker follows the model on the view's next update, not at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return marker->isVisible(); }, 5000));
    ASSERT_TRUE(drawFrames());
    const QImage image = screenshot();
    if (const QByteArray shots = qgetenv("KORVELLE_SCREENSHOT_DIR"); !shots.isEmpty())
        image.save(QString::fromLocal8Bit(shots) + QStringLiteral("/snap-and-distance.png"));
    const QPoint centre = project(450, 450, 0);
    EXPECT_NEAR(marker->x() + marker->width() / 2, centre.x(), 1.5);
    EXPECT_NEAR(marker->y() + marker->height() / 2, centre.y(), 1.5);
    const QColor markerColour = image.pixelColor(int(marker->x()) + 1, int(marker->y() + marker->height() / 2));
    EXPECT_GT(markerColour.red(), 200) << "the yellow marker is drawn";
    QStringList labels;
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        if (item->objectName() == QLatin1String("measurementBox"))
            labels << item->property("label").toString();
        for (QQuickItem* child : item->childItems())
            collect(child);
    };
    collect(viewWindow()->rootObject());
    EXPECT_EQ(labels, QStringList{QStringLiteral("1550.81mm, [550.00, 1450.00, 0.00]")});
    {
        std::lock_guard lock(scene->mutex());
        EXPECT_EQ(scene->getDimensionVisuals().size(), 1u);
    }

    tools.writeMeasureMode(GeometryMeasureModel::None);
    tools.setSnapMode(GeometrySnapModel::None);
    context->setContextProperty(QStringLiteral("geometrySnap"), nullptr);
    context->setContextProperty(QStringLiteral("geometryMeasure"), nullptr);
    scene->addRenderTask([solid, scene] {
        vtl::selection::VisualSelection::Get()->removeObject(solid);
        scene->deleteVisual(solid);
    });
    ASSERT_TRUE(drawFrames());
    vtl::gui::gGeometryToolsModel = previous;
}

} // namespace

namespace {

using vtl::gui::GeometrySelectModel;
using vtl::gui::MouseHandler;
using Pos = vtl::rob::PosTemplate<float>;

// Pixels that differ by more than a little in the square of `radius` around `at`.
int changedAround(const QImage& a, const QImage& b, QPoint at, int radius)
{
    int changed = 0;
    for (int y = at.y() - radius; y <= at.y() + radius; ++y)
        for (int x = at.x() - radius; x <= at.x() + radius; ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            changed += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 12;
        }
    return changed;
}

void saveShot(const QImage& image, const char* name)
{
    if (const QByteArray shots = qgetenv("KORVELLE_SCREENSHOT_DIR"); !shots.isEmpty())
        image.save(QString::fromLocal8Bit(shots) + QLatin1Char('/') + QLatin1String(name));
}

// A 400 × 300 × 200 box body standing at (200, 100, 0) and a 5 × 5 point
// cloud on the floor: faces are hovered and clicked in the Face mode, cloud
// points are caught by lasso and box.
TEST_F(ViewItem, FacePicksOnABoxBodyAndPointSelectionsInACloud)
{
    vtl::gui::GeometryToolsModel tools;
    auto* previous = std::exchange(vtl::gui::gGeometryToolsModel, &tools);
    MouseHandler* handler = MouseHandler::Get();
    auto* scene = vtl::visual::Scene::Get();
    auto* picking = vtl::selection::VisualSelection::Get();
    // A station part with one B-rep body: its faces show the body's colour.
    const auto document = sdf::SDF::ReadSdfFromString(
        "<?xml version=\"1.0\"?><sdf version=\"1.0\"><station><part id=\"9700\"><name>BoxPart</name>"
        "<parent>0</parent><body id=\"9701\"><name>Box</name><geometry><file_type>brep</file_type></geometry>"
        "</body></part></station></sdf>");
    std::unique_ptr<vtl::layout::Part> part(
        vtl::layout::Part::Create(document->Root()->get("station")->get("part")));
    auto* boxBody = sdf::SdfManager::Get<vtl::layout::Body>(9701);
    boxBody->setShape(BRepPrimAPI_MakeBox(400, 300, 200).Shape());
    vtl::visual::SolidVisual* body = nullptr;
    vtl::visual::PointCloudVisual* cloud = nullptr;
    scene->addRenderTask([&] {
        body = vtl::visual::SolidVisual::Build(scene->GetWorldVisual(), boxBody, boxBody->getShape());
        body->setPosition(200, 100, 0);
        picking->markDirty(body);
        std::vector<Pos> points;
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 5; ++i)
                points.emplace_back(-900.0f + 100.0f * float(i), -900.0f + 100.0f * float(j), 0.0f);
        cloud = vtl::visual::PointCloudVisual::Build(scene->GetWorldVisual(), points);
        scene->registerVisual(cloud);
        picking->addPointCloudVisual(cloud, true);
    });
    ASSERT_TRUE(drawFrames());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picking->isDirty(); }, 10000));
    ASSERT_TRUE(drawFrames());
    const unsigned bodyId = body->getId();
    const unsigned cloudId = cloud->getId();

    const auto hover = [&](QPoint at) { send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at); };
    const auto click = [&](QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
        send(QEvent::MouseButtonPress, button, button, at, keys);
        send(QEvent::MouseButtonRelease, button, Qt::NoButton, at, keys);
    };

    // Hovering the top face lights it.
    tools.setSelectMode(GeometrySelectModel::Face);
    const QPoint top = project(400, 250, 200);
    hover(project(-1500, 1500, 0));
    hover(project(-1500, 1500, 0));
    const QImage plain = screenshot();
    hover(top);
    const QImage lit = screenshot();
    saveShot(lit, "hovered-face.png");
    EXPECT_GT(changedAround(plain, lit, top, 10), 300) << "the hovered face is drawn lighter";
    EXPECT_EQ(scene->getHighlightedFace().face != 0, true);

    QSignalSpy snapped(handler, &MouseHandler::snappedPositionClicked);
    QSignalSpy facePoint(handler, &MouseHandler::facePointClicked);
    QSignalSpy face(handler, &MouseHandler::faceClicked);
    QSignalSpy nothing(handler, &MouseHandler::nothingClicked);
    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    QObject listener;
    std::vector<std::pair<unsigned, bool>> brokerFaces;  // face index, null face
    QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::faceClicked, &listener,
                     [&](uint, uint f, const TopoDS_Face& picked, int, int) { brokerFaces.emplace_back(f, picked.IsNull()); });
    click(top);
    ASSERT_EQ(snapped.count(), 1);
    EXPECT_NEAR(snapped.at(0).at(0).toFloat(), 400, 8);
    EXPECT_NEAR(snapped.at(0).at(1).toFloat(), 250, 8);
    EXPECT_NEAR(snapped.at(0).at(2).toFloat(), 200, 0.01);
    ASSERT_EQ(facePoint.count(), 1);
    EXPECT_EQ(facePoint.at(0).at(0).toUInt(), bodyId);
    const unsigned faceIndex = facePoint.at(0).at(1).toUInt();
    EXPECT_GT(faceIndex, 0u);
    EXPECT_NEAR(facePoint.at(0).at(2).toFloat(), 200, 8) << "in the body's frame";
    EXPECT_NEAR(facePoint.at(0).at(3).toFloat(), 150, 8);
    EXPECT_NEAR(facePoint.at(0).at(4).toFloat(), 200, 0.01);
    ASSERT_EQ(face.count(), 1);
    EXPECT_EQ(face.at(0).at(1).toUInt(), faceIndex);
    EXPECT_EQ(brokerFaces, (std::vector<std::pair<unsigned, bool>>{{faceIndex, false}}));
    click(top, Qt::RightButton);
    EXPECT_EQ(face.count(), 2);
    EXPECT_EQ(face.at(1).at(2).toInt(), int(Qt::RightButton));
    EXPECT_EQ(facePoint.count(), 1) << "a right click gives no face point";
    EXPECT_EQ(nothing.count(), 0);

    // Empty floor: the ground point, then nothing; while snapping only the point.
    const QPoint floor = project(600, -700, 0);
    click(floor);
    ASSERT_EQ(snapped.count(), 3);
    EXPECT_NEAR(snapped.at(2).at(0).toFloat(), 600, 10);
    EXPECT_NEAR(snapped.at(2).at(1).toFloat(), -700, 10);
    EXPECT_NEAR(snapped.at(2).at(2).toFloat(), 0, 0.5);
    EXPECT_EQ(nothing.count(), 1);
    handler->setIsSnapping(true);
    click(top);
    click(floor);
    handler->setIsSnapping(false);
    EXPECT_EQ(snapped.count(), 5);
    EXPECT_EQ(face.count(), 2);
    EXPECT_EQ(nothing.count(), 1);

    // Cloud points: a lasso around the first two rows catches ten points in
    // any mode; a box only in the Point mode.
    std::vector<std::size_t> published;  // clouds per publication
    QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::pointCloudSelected, &listener,
                     [&](const vtl::PointCloudResults* points) { published.push_back(points->size()); });
    const auto outline = [&](float x0, float y0, float x1, float y1) {
        return QList<QPointF>{project(x0, y0, 0), project(x1, y0, 0), project(x1, y1, 0), project(x0, y1, 0)};
    };
    const auto selected = [&] {
        const auto& all = handler->getPointCloudResults();
        auto it = all.find(cloudId);
        std::vector<std::uint64_t> indices = it == all.end() ? std::vector<std::uint64_t>{} : it->second;
        std::sort(indices.begin(), indices.end());
        return indices;
    };
    using Indices = std::vector<std::uint64_t>;
    handler->lassoSelection(outline(-950, -950, -450, -750), 0);
    EXPECT_EQ(selected(), Indices({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(published.size(), 1u);
    // A small box around the point (-700, -500), number 22.
    const QPoint point22 = project(-700, -500, 0);
    handler->boxSelection(point22.x() - 4, point22.y() - 4, point22.x() + 4, point22.y() + 4, Qt::ShiftModifier);
    EXPECT_EQ(published.size(), 1u) << "no box outside the Point mode";
    tools.setSelectMode(GeometrySelectModel::Point);
    handler->boxSelection(point22.x() - 4, point22.y() - 4, point22.x() + 4, point22.y() + 4, Qt::ShiftModifier);
    EXPECT_EQ(selected(), Indices({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 22}));
    handler->lassoSelection(outline(-950, -950, -650, -850), Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(selected(), Indices({3, 4, 5, 6, 7, 8, 9, 22}));
    ASSERT_TRUE(drawFrames());
    saveShot(screenshot(), "selected-points.png");
    {
        std::lock_guard lock(scene->mutex());
        EXPECT_EQ(cloud->getSelectedIndices().size(), 8u) << "the scene shows the selection";
    }
    handler->lassoSelection(outline(1500, 1500, 1600, 1600), 0);
    EXPECT_TRUE(handler->getPointCloudResults().empty());
    EXPECT_EQ(published, (std::vector<std::size_t>{1, 1, 1, 0})) << "an empty replacement is published too";

    tools.setSelectMode(GeometrySelectModel::None);
    hover(project(-1500, 1500, 0));
    scene->addRenderTask([&] {
        scene->deleteVisual(body);
        scene->deleteVisual(cloud);
    });
    ASSERT_TRUE(drawFrames());
    part.reset();
    sdf::SdfManager::Remove(9700);
    vtl::gui::gGeometryToolsModel = previous;
}

} // namespace

namespace {

// Bodies that belong to a robot get no gravity centre; a free body does.
TEST_F(ViewItem, ABodyOfARobotGetsNoGravityCentre)
{
    GeometryToolsModel tools;
    tools.setSnapMode(GeometrySnapModel::GravityCenter);
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(100, 100, 100).Shape();
    auto* scene = vtl::visual::Scene::Get();
    vtl::visual::Visual* robot = nullptr;
    vtl::visual::Visual* link = nullptr;
    vtl::visual::SolidVisual* linkBody = nullptr;
    vtl::visual::SolidVisual* freeBody = nullptr;
    scene->addRenderTask([&] {
        robot = new vtl::visual::Visual("GravityRobot", scene->GetWorldVisual());
        robot->setType(vtl::VisualType::Manipulator);
        link = new vtl::visual::Visual("GravityLink", robot);
        link->setType(vtl::VisualType::Link);
        linkBody = vtl::visual::SolidVisual::Build(link, box, "GravityLinkBody");
        freeBody = vtl::visual::SolidVisual::Build(scene->GetWorldVisual(), box, "GravityFreeBody");
    });
    ASSERT_TRUE(drawFrames());

    vtl::selection::Result pick;
    pick.hit = true;
    pick.shape = vtl::selection::MakeShapePtr(box);
    pick.localPoint = vtl::rob::PosTemplate<float>(50, 50, 100);
    for (auto* body : {linkBody, freeBody}) {
        pick.visual = body;
        tools.snapModel()->hideMarker();
        tools.snapModel()->clearCache();
        tools.snap(pick);
        EXPECT_EQ(tools.hasSnappedPos(), body == freeBody) << body->getName();
    }

    scene->addRenderTask([=] {
        for (vtl::visual::Visual* v : {static_cast<vtl::visual::Visual*>(freeBody),
                                       static_cast<vtl::visual::Visual*>(linkBody), link, robot})
            scene->deleteVisual(v);
    });
    ASSERT_TRUE(drawFrames());
}

// The orbit pivot picked on a surface stands on the face with its z along the
// face normal and its x as near the world's x as the normal allows; a curve
// gives no surface to stand on.
TEST_F(ViewItem, OrbitPivotPickedOnAFaceStandsOnItAndACurveGivesNone)
{
    auto* scene = vtl::visual::Scene::Get();
    auto* picking = vtl::selection::VisualSelection::Get();
    vtl::visual::SolidVisual* box = nullptr;
    vtl::visual::CurveVisual* curve = nullptr;
    scene->addRenderTask([&] {
        box = vtl::visual::SolidVisual::Build(scene->GetWorldVisual(), BRepPrimAPI_MakeBox(400, 300, 200).Shape(),
                                              "PivotBox");
        picking->addShape(box->getShape(), box, true);
        // In front of the box's +x face and above it, so no ray through it meets the box.
        const TopoDS_Shape edge = BRepBuilderAPI_MakeEdge(gp_Pnt(700, -100, 400), gp_Pnt(500, 400, 500)).Edge();
        vtl::geometry::MeshForDisplay(edge);
        curve = vtl::visual::CurveVisual::Build(box, edge);
    });
    ASSERT_TRUE(drawFrames());
    // Looking along -x at the box, the world's z up.
    using Dir = vtl::rob::DirTemplate<float>;
    scene->setCameraPose(vtl::rob::PoseTemplate<float>(
        vtl::rob::PosTemplate<float>(3000, 150, 150),
        vtl::rob::OrientTemplate<float>(
            vtl::rob::RotationTemplate<float>::FromAxes(Dir(0, 1, 0), Dir(0, 0, 1), Dir(1, 0, 0)))));
    ASSERT_TRUE(drawFrames());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picking->isDirty(); }, 10000));
    ASSERT_TRUE(drawFrames());

    const auto pickFrame = vtl::gui::StationDataModel::DefaultCameraScene().pickSurfaceFrame;
    vtl::rob::PoseTemplate<float> frame;
    const QPoint face = project(400, 150, 100);
    ASSERT_TRUE(pickFrame(float(face.x()), float(face.y()), frame));
    EXPECT_NEAR(frame.pos.x, 400, 0.5);
    const auto r = frame.rotation();
    const auto along = [&](float x, float y, float z) { return r * vtl::rob::Vec3Template<float>(x, y, z); };
    EXPECT_NEAR(along(0, 0, 1).x, 1, 1e-4) << "z along the face normal";
    EXPECT_NEAR(along(1, 0, 0).y, 1, 1e-4) << "x: the world's y, as the world's x is the normal";
    EXPECT_NEAR(along(0, 1, 0).z, 1, 1e-4);

    const QPoint onCurve = project(600, 150, 450);
    const vtl::selection::Result hit = picking->select(float(onCurve.x()), float(onCurve.y()));
    ASSERT_TRUE(hit.hit);
    ASSERT_EQ(hit.visual, curve);
    frame = vtl::rob::PoseTemplate<float>(vtl::rob::PosTemplate<float>(1, 2, 3));
    EXPECT_FALSE(pickFrame(float(onCurve.x()), float(onCurve.y()), frame));

    scene->addRenderTask([=] { scene->deleteVisual(box); });
    ASSERT_TRUE(drawFrames());
}

} // namespace
