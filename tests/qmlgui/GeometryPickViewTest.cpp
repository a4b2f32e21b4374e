// An extended edge chain as the 3D view shows it: overlays and direction
// arrows round the top of a box with rounded vertical edges.
#include "GeometryPickSupport.h"

#include "qmlgui/MouseHandler.h"
#include "qmlgui/OgreItem.h"
#include "qmlgui/OgreNode.h"
#include "qmlgui/model/EdgeListModel.h"

#include "support/MainWindowDriver.h"
#include "visual/Scene.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlContext>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

namespace geompick {
namespace geometry_pick_view_test {
namespace {

using vtl::gui::EdgeListModel;
using vtl::gui::OgreItem;

// The same ids serve the registry and the scene: the visuals are looked up and removed by them
// below.
constexpr unsigned PartId = 9400, BodyId = 9401;

// Asks for frames until `count` more were drawn.
bool drawFrames(OgreItem* item, int count = 3)
{
    // The goal is relative to the frames drawn so far, so earlier frames don't count. With 12 in
    // the log and a count of 3 the wait ends at 15.
    const int until = item->frameLog()->count() + count;
    return QTest::qWaitFor(
        [&] {
            // Asked for again at each poll, because one request leads to one frame at most. The
            // wait gives up with false after ten seconds.
            item->update();
            return item->frameLog()->count() >= until;
        },
        10000);
}

int differingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    // Only the area common to both images is compared, so a difference in size alone counts as
    // nothing.
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST(GeometryPickView, AnExtendedChainShowsItsOverlaysAndArrowsOnTheBody)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "drawing needs a display";
    // The scene stays in the GL context of the first window that showed it:
    // the view tests of the other suites need a process without it.
    if (!korvelle::test::SuiteRunsAlone())
        return;
    QQuickView window;
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    window.resize(800, 600);
    // Must come before setSource(), since the bindings in the QML file are evaluated while it
    // loads.
    window.rootContext()->setContextProperty(QStringLiteral("mouseHandler"), vtl::gui::MouseHandler::Get());
    window.setSource(QUrl(QStringLiteral("qrc:/vtlgui/StationView.qml")));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* item = qobject_cast<OgreItem*>(window.rootObject());
    ASSERT_NE(item, nullptr);
    // The frames are asked for only once the scene is ready. On failure the item's own start error
    // is printed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->property("sceneReady").toBool(); }, 20000) && drawFrames(item))
        << item->property("startError").toString().toStdString();

    // With all four vertical edges rounded, the top face is bounded by four straight edges and
    // four arcs, hence the eight entries expected below.
    const TopoDS_Shape shape = FilletedBox(400, 200, 100, 40);
    TestPart part(PartId, "Bracket", {{BodyId, shape}});
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    scene->addPart(part.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene->HasVisual(BodyId); }, 10000));
    // The camera is set before the first picture, so both pictures share one view and differ only
    // in what the model draws.
    scene->setCameraPose(scene->getViewPoseForDir(vtl::rob::DirTemplate<float>(1, 1.6f, -1.1f)));
    ASSERT_TRUE(drawFrames(item));
    const QImage before = window.grabWindow();

    EdgeListModel model(true, false, true);
    model.setProperty("selectionMode", QVariant::fromValue(EdgeListModel::SelectionMode::AutoExtend));
    // The top's centre lies at z = 100, the bottom's at 0 and those of the side faces at 50, so
    // only the top passes.
    const int top = FindFace(shape, [](const gp_Pnt& c) { return std::abs(c.Z() - 100) < 1e-6; });
    const TopoDS_Face face = FaceOf(shape, top);
    // Only the straight edge along y = 0 has its middle there.
    const int edge = FindEdge(face, [](const gp_Pnt& m) { return std::abs(m.Y()) < 1e-6; });
    // The clicked edge goes to the mouse handler first, because onFaceEdgeClicked() is told only
    // the body and the face.
    vtl::gui::MouseHandler::Get()->setClickedEdge(EdgeOf(face, edge), unsigned(edge));
    model.onFaceEdgeClicked(BodyId, unsigned(top));
    ASSERT_EQ(model.size(), 8u);
    model.reverseEdge(2);
    ASSERT_TRUE(drawFrames(item));
    const QImage after = window.grabWindow();
    if (const QByteArray shots = qgetenv("KORVELLE_SCREENSHOT_DIR"); !shots.isEmpty()) {
        before.save(QString::fromLocal8Bit(shots) + QStringLiteral("/edge-chain-before.png"));
        after.save(QString::fromLocal8Bit(shots) + QStringLiteral("/edge-chain.png"));
    }
    EXPECT_GT(differingPixels(before, after), 500) << "overlays and arrows drawn";

    model.clear();
    ASSERT_TRUE(drawFrames(item));
    // A few differing pixels are tolerated, far fewer than the 500 that the overlays have to
    // exceed.
    EXPECT_LT(differingPixels(before, window.grabWindow()), 50) << "clear() takes them away again";
    // The visual is removed while the part still lives: `part` is destroyed at the end of the
    // test.
    scene->removeVisual(PartId);
    ASSERT_TRUE(drawFrames(item));
}

} // namespace
} // namespace geometry_pick_view_test
} // namespace geompick
