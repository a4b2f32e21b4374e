// What a user reaches at the default window size (1280 x 800, a screen of
// that size): every pane of the Modeling group scrolled with the wheel to its
// last button, and the tool bar's last tools brought in by its scroll bar.
#include "ModelingWindowFixture.h"

#include "support/CameraFlight.h"
#include "support/ViewClick.h"

#include "plugins/modeling/command/BodyCommands.h"

#include "esys/CommandManager.h"
#include "layout/Part.h"
#include "qmlgui/model/StationDataModel.h"
#include "visual/Scene.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QQmlContext>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>

namespace {

using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::FindByObjectName;
using korvelle::test::Settle;
using modelingtest::actionDialog;

class ReachWindowTest : public modelingtest::ModelingWindow
{
protected:
    static void SetUpTestSuite() { OpenStation(QStringLiteral("Reach")); }
};

QRectF sceneBox(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

bool shown(const QQuickItem* item)
{
    for (const QQuickItem* up = item; up; up = up->parentItem())
        if (!up->isVisible() || up->opacity() <= 0)
            return false;
    return item->width() > 0 && item->height() > 0;
}

// The buttons of a pane as it lays them out, popups left aside.
void collectButtons(QQuickItem* item, std::vector<QQuickItem*>& buttons)
{
    if (item->inherits("QQuickPopupItem"))
        return;
    if (item->inherits("QQuickAbstractButton") && shown(item))
        buttons.push_back(item);
    for (QQuickItem* child : item->childItems())
        collectButtons(child, buttons);
}

// The lowest button of the pane (the rightmost of a row): its last one.
QQuickItem* lastButton(QQuickItem* pane)
{
    std::vector<QQuickItem*> buttons;
    collectButtons(pane, buttons);
    QQuickItem* last = nullptr;
    for (QQuickItem* button : buttons) {
        const QRectF box = button->mapRectToItem(pane, QRectF(0, 0, button->width(), button->height()));
        const QRectF lastBox = last ? last->mapRectToItem(pane, QRectF(0, 0, last->width(), last->height())) : QRectF();
        if (!last || box.bottom() > lastBox.bottom() + 0.5
            || (std::abs(box.bottom() - lastBox.bottom()) <= 0.5 && box.right() > lastBox.right()))
            last = button;
    }
    return last;
}

// What the screen shows: the main window with the dialog over it.
void screenShot(const QString& name)
{
    Settle(2);
    QQuickWindow* main = korvelle::test::MainWindow();
    QImage image = main->grabWindow().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    for (QQuickWindow* dialog : {actionDialog(), korvelle::test::ActionDialog("childActionDialog")})
        if (dialog && dialog->isVisible())
            painter.drawImage(dialog->position() - main->position(), dialog->grabWindow());
    painter.end();
    const QString folder = QStringLiteral(KORVELLE_BIN_DIR "/../screenshots");
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG", 80);
}

// The group holds more tools than a 1280 pixel window is wide: the bar says
// so with a scroll bar a user sees, and a drag of it brings Measure in.
TEST_F(ReachWindowTest, TheToolBarShowsItsScrollBarAndADragOfItBringsTheLastToolIn)
{
    QQuickWindow* main = korvelle::test::MainWindow();
    QQuickItem* measure = FindByObjectName(QStringLiteral("measure"));
    QQuickItem* bar = FindByObjectName(QStringLiteral("toolGroupScrollBar"));
    ASSERT_TRUE(measure && bar);
    auto* handle = bar->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(handle, nullptr);
    ASSERT_GT(sceneBox(measure).right(), main->width()) << "the last tool starts past the window's edge";

    const QColor drawn = qmlContext(main)->contextProperty(QStringLiteral("ui")).value<QObject*>()
                             ->property("paneScrollBarColor").value<QColor>();
    const QImage image = main->grabWindow();
    const QRect box = sceneBox(handle).toAlignedRect().intersected(image.rect());
    int seen = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            seen += std::abs(c.red() - drawn.red()) + std::abs(c.green() - drawn.green())
                            + std::abs(c.blue() - drawn.blue()) < 24 ? 1 : 0;
        }
    screenShot(QStringLiteral("reach_tool_bar"));
    EXPECT_GE(seen, box.width() * 4) << "the scroll bar's handle shows in " << seen << " pixels of " << box.width()
                                     << " by " << box.height();

    // Dragged as a user drags it, until the tool shows, the handle takes the
    // tools along.
    QQuickItem* strip = FindByObjectName(QStringLiteral("toolGroupStrip"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !strip->property("moving").toBool(); }, 3000));
    const auto inside = [&] { return sceneBox(measure).right() <= main->width(); };
    // (Under load a drag can end early, as a user's hand slips: it is
    // dragged again from where the handle stopped.)
    int dragged = 0;
    for (int attempt = 0; attempt < 3 && !inside(); ++attempt) {
        const QPoint from = sceneBox(handle).center().toPoint();
        QPoint at = from;
        QTest::mousePress(main, Qt::LeftButton, {}, from);
        for (int step = 0; step < 15 && !inside(); ++step) {
            at += QPoint(10, 0);
            QTest::mouseMove(main, at, 10);
            (void)QTest::qWaitFor(inside, 50);
        }
        QTest::mouseRelease(main, Qt::LeftButton, {}, at);
        dragged += at.x() - from.x();
    }
    ASSERT_TRUE(inside()) << "Measure ends at x " << sceneBox(measure).right() << " after drags by " << dragged;
    screenShot(QStringLiteral("reach_tool_bar_scrolled"));
    ASSERT_TRUE(ClickItem(measure));
    EXPECT_TRUE(QTest::qWaitFor([] {
        return actionDialog()->isVisible() && actionDialog()->property("title").toString() == QStringLiteral("Measure Object");
    }, 5000));
}

TEST_F(ReachWindowTest, EveryPaneOfTheGroupScrollsWithTheWheelToItsLastButton)
{
    struct Pane {
        const char* tool;
        const char* entry;  // null: the tool opens the pane itself
    };
    const Pane panes[] = {
        {"createAssembly", nullptr},
        {"createPart", nullptr},
        {"createSolid", "Box"},
        {"createSolid", "Cone"},
        {"createSolid", "Cylinder"},
        {"createSolid", "Sphere"},
        {"createSurface", "Surface Circle"},
        {"createSurface", "Trimmed Surface"},
        {"createCurve", "Line"},
        {"createCurve", "Circle"},
        {"createCurve", "Three-Point Circle"},
        {"createCurve", "Arc"},
        {"createCurve", "Ellipse"},
        {"createCurve", "Elliptical Arc"},
        {"createCurve", "Rectangle"},
        {"createCurve", "Polygon"},
        {"createCurve", "Polyline"},
        {"createCurve", "Spline"},
        {"createAdvancedCurve", "Iso-parametric Curves"},
        {"createAdvancedCurve", "Radial Curves"},
        {"createAdvancedCurve", "Section Curves"},
        {"createAdvancedCurve", "Multi-Guide Curves"},
        {"createAdvancedCurve", "Projection Curves"},
        {"createAdvancedCurve", "Curve on Surface"},
        {"createAdvancedCurve", "Wire Offset"},
        {"booleanOperation", nullptr},
        {"createPoint", nullptr},
        {"createChamfer", nullptr},
        {"createFillet", nullptr},
        {"extractFaces", nullptr},
        {"createMechanism", nullptr},
        {"createTool", nullptr},
        {"measure", nullptr},
    };
    QQuickWindow* main = korvelle::test::MainWindow();
    ASSERT_EQ(main->size(), QSize(1280, 800));
    const QRect screen = main->screen()->availableGeometry();
    QQuickWindow* dialog = actionDialog();
    ASSERT_NE(dialog, nullptr);
    quint64 stamp = 0;
    for (const Pane& entry : panes) {
        const QString tool = QString::fromLatin1(entry.tool);
        const QString name = entry.entry ? QString::fromLatin1(entry.entry) : tool;
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(korvelle::test::ScrollToolIntoView(tool));
        ASSERT_TRUE(ClickItem(FindByObjectName(tool)));
        if (entry.entry)
            ASSERT_TRUE(ClickText(name));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible() && dialog->property("pane").value<QQuickItem*>(); },
                                    5000));
        // The window is asked for the pane's size at once, but shows it, and
        // lays its content out to it, once the window system has mapped and
        // sized it: until then the pane stands in the window's old size.
        const auto laidOut = [&] { return dialog->isExposed() && dialog->contentItem()->size() == QSizeF(dialog->size()); };
        ASSERT_TRUE(QTest::qWaitFor(laidOut, 5000))
            << "the dialog is " << dialog->height() << " high, its content " << dialog->contentItem()->height();
        Settle(4);
        auto* pane = dialog->property("pane").value<QQuickItem*>();
        QQuickItem* button = lastButton(pane);
        ASSERT_NE(button, nullptr);
        QQuickItem* scroller = FindByObjectName(QStringLiteral("paneScroller"));
        ASSERT_NE(scroller, nullptr);
        // On the screen and in the part of the pane the dialog shows.
        const auto reached = [&] {
            const QRectF box = sceneBox(button);
            const QRectF view = sceneBox(scroller);
            const QRectF onScreen = box.translated(dialog->position());
            return laidOut() && box.top() >= view.top() && box.bottom() <= view.bottom()
                   && onScreen.bottom() <= screen.bottom() + 1 && onScreen.top() >= screen.top();
        };
        // The wheel turned over the pane's left margin, where no field takes it.
        const QPointF over(sceneBox(scroller).left() + 4, sceneBox(scroller).center().y());
        for (int turn = 0; turn < 60 && !reached(); ++turn) {
            QWheelEvent wheel(over, dialog->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            wheel.setTimestamp(stamp += 100);
            QGuiApplication::sendEvent(dialog, &wheel);
            // The view glides on after each turn, as a real wheel's does.
            (void)QTest::qWaitFor(reached, 150);
        }
        // A loaded machine may still be gliding after the last turn.
        (void)QTest::qWaitFor(reached, 2000);
        screenShot(QStringLiteral("reach_%1").arg(name).replace(QLatin1Char(' '), QLatin1Char('_')));
        const QRectF box = sceneBox(button).translated(dialog->position());
        EXPECT_TRUE(reached()) << "\"" << button->property("text").toString().toStdString() << "\" lies at y "
                               << box.top() << " to " << box.bottom() << " of a " << screen.height()
                               << " pixel screen, the dialog at y " << dialog->y() << " and " << dialog->height()
                               << " high, its content " << dialog->contentItem()->height();
        QMetaObject::invokeMethod(dialog, "close");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000));
    }
}

// A 100 mm block at `at` with a curve part from a to b (block coordinates)
// drawn on it, looked at: a view pixel where a pick meets the curve first.
QPointF blockWithCurve(const vtl::rob::PosTemplate<double>& at, const gp_Pnt& a, const gp_Pnt& b)
{
    using Pose = vtl::rob::PoseTemplate<double>;
    auto* block = new plugin::modeling::CreatePartMultiBodyCommand(QStringLiteral("Block"),
                                                                   {BRepPrimAPI_MakeBox(100, 100, 100).Shape()}, Pose(at, {}));
    const unsigned part = block->getPartId();
    const unsigned blockBody = block->getBodyIds().front();
    vtl::CommandManager::inst()->pushInternal(block);
    auto* curve = new plugin::modeling::CreatePartMultiBodyCommand(QStringLiteral("Curve"),
                                                                   {BRepBuilderAPI_MakeEdge(a, b).Edge()}, Pose(at, {}));
    const unsigned curveBody = curve->getBodyIds().front();
    vtl::CommandManager::inst()->pushInternal(curve);
    if (!QTest::qWaitFor([&] {
            return vtl::visual::Scene::Get()->HasVisual(blockBody) && vtl::visual::Scene::Get()->HasVisual(curveBody);
        }, 15000))
        return {-1, -1};
    Settle(4);
    vtl::gui::StationDataModel::Get()->focusObject(part);
    if (!korvelle::test::WaitForCameraAtRest())
        return {-1, -1};
    Settle(8);
    // A loaded machine may draw the curve a few frames late.
    QPointF found(-1, -1);
    if (!QTest::qWaitFor([&] {
            found = korvelle::test::ViewPixel(korvelle::test::StationViewArea(), [&](const vtl::gui::ViewPick& pick) {
                return pick.hit() && pick.id() == curveBody;
            });
            return found.x() >= 0;
        }, 5000))
        return {-1, -1};
    return found;
}

// A curve made on a face lies over it: where the Section Curves pane asks
// for faces, a click on the curve picks the face under it.
TEST_F(ReachWindowTest, AClickOnACurveDrawnOnAFacePicksTheFace)
{
    // Across the top face, on it.
    const QPointF onCurve = blockWithCurve({3000, -3000, 0}, gp_Pnt(0, 50, 100), gp_Pnt(100, 50, 100));
    ASSERT_GE(onCurve.x(), 0) << "the curve shows in the view";
    ASSERT_TRUE(korvelle::test::ScrollToolIntoView(QStringLiteral("createAdvancedCurve")));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createAdvancedCurve"))));
    ASSERT_TRUE(ClickText(QStringLiteral("Section Curves")));
    QQuickWindow* dialog = actionDialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible() && korvelle::test::FindShownNow(QStringLiteral("0 Faces")); },
                                5000));
    ASSERT_TRUE(korvelle::test::ClickInView(korvelle::test::StationViewArea(), onCurve));
    EXPECT_TRUE(QTest::qWaitFor([] { return korvelle::test::FindShownNow(QStringLiteral("1 Faces")) != nullptr; }, 3000))
        << "the face under the curve is picked";
    EXPECT_NE(korvelle::test::FindShownStartingWith(QStringLiteral("Block - Face(")), nullptr);
    screenShot(QStringLiteral("reach_face_under_curve"));
}

// A curve made along a solid's edge lies over it: the Fillet pane, which
// takes the edges of solids only, takes the edge under a clicked curve.
TEST_F(ReachWindowTest, AClickOnACurveAlongASolidsEdgePicksTheEdgeForTheFillet)
{
    // Along the top face's edge at y = 0.
    const QPointF onCurve = blockWithCurve({-3000, 3000, 0}, gp_Pnt(0, 0, 100), gp_Pnt(100, 0, 100));
    ASSERT_GE(onCurve.x(), 0) << "the curve shows in the view";
    ASSERT_TRUE(korvelle::test::ScrollToolIntoView(QStringLiteral("createFillet")));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createFillet"))));
    QQuickWindow* dialog = actionDialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible() && dialog->property("title") == QStringLiteral("Create Fillet"); },
                                5000));
    QQuickItem* create = FindByObjectName(QStringLiteral("createButton"));
    ASSERT_NE(create, nullptr);
    ASSERT_FALSE(create->isEnabled());
    ASSERT_TRUE(korvelle::test::ClickInView(korvelle::test::StationViewArea(), onCurve));
    EXPECT_TRUE(QTest::qWaitFor([&] { return create->isEnabled(); }, 3000)) << "the edge under the curve is listed";
    EXPECT_NE(korvelle::test::FindShownStartingWith(QStringLiteral("Block")), nullptr);
    screenShot(QStringLiteral("reach_edge_under_curve"));
}

} // namespace
