// The optimisation editor in the real main window, on the window fixture
// station with a real controller: sixteen linear moves whose wrists turn
// along the path, so that the turns the robot reaches shift from move to
// move. The editor opens from the operation's menu, draws the grid, plans
// and edits the turn curve, and applies it as one undo step.
#include "InstructionWindowFixture.h"

#include "plugins/taskdata/command/InsertInstruction.h"

#include "controller/ControllerInterface.h"
#include "esys/CommandManager.h"
#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "rob/ToolData.h"
#include "rob/WObjData.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Path.h"
#include "task/Task.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJSValue>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <array>
#include <cmath>

// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace optimize_window_test {

namespace {

using taskdatawindow::Ids;
using korvelle::test::ClickItem;
using korvelle::test::FindByObjectName;
using korvelle::test::Screenshot;

constexpr int kMoves = 16;
enum CurveStatus { Pass = 0, NoConfig = 1, ValidationRequired = 2 };

// "movel T0" ... "movel T15": axis 1 sweeps -20..25 degrees, axis 6 -60..100.
void addMoves(vtl::task::Task* task, vtl::task::Path* path)
{
    const unsigned speed = task->getSpeedId("v100");
    const unsigned zone = taskdatawindow::DataItemNamed(task, "fine");
    const unsigned tool = task->getTool0()->getId();
    const unsigned wobj = task->getWobj0()->getId();
    for (unsigned i = 0; i < kMoves; ++i) {
        const double f = double(i) / (kMoves - 1);
        const unsigned id = sdf::SdfManager::GenerateNextId();
        vtl::task::RobTargetDataItem::Build(task, id, taskdatawindow::ReachedTarget(task, {-20 + 45 * f, 15, 5, 20, 45, -60 + 160 * f}),
                                            "T" + std::to_string(i));
        plugin::taskdata::InsertMove(path, sdf::ObjectType::MoveL, i, sdf::SdfManager::GenerateNextId(), true,
                                     {id, speed, zone, tool, wobj});
    }
}

vtl::task::MoveInst* move(unsigned index)
{
    auto* path = sdf::SdfManager::Get<vtl::task::Path>(Ids::genericPath);
    return dynamic_cast<vtl::task::MoveInst*>(path->getInstruction(index));
}

QQuickItem* curve()
{
    return FindByObjectName(QStringLiteral("chartDataLine"));
}

int status()
{
    return curve()->property("curveStatus").toInt();
}

struct Point {
    double x;
    double y;
};

std::vector<Point> points()
{
    const QJSValue list = curve()->property("controlPoints").value<QJSValue>();
    std::vector<Point> result;
    for (int i = 0; i < list.property(QStringLiteral("length")).toInt(); ++i)
        result.push_back({list.property(quint32(i)).property(QStringLiteral("x")).toNumber(),
                          list.property(quint32(i)).property(QStringLiteral("y")).toNumber()});
    return result;
}

// The window position of a curve point given in data units.
QPoint at(double x, double y)
{
    QQuickItem* line = curve();
    const double sx = x * line->width() / kMoves;
    const double yMax = line->property("yMax").toDouble();
    const double sy = (yMax - y) * line->height() / (2 * yMax);
    return line->mapToScene(QPointF(sx, sy)).toPoint();
}

void drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers modifiers = {})
{
    QQuickWindow* window = korvelle::test::MainWindow();
    QTest::mouseMove(window, from);
    QTest::mousePress(window, Qt::LeftButton, modifiers, from);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(window, from + (to - from) * step / 10);
    QTest::mouseRelease(window, Qt::LeftButton, modifiers, to);
    korvelle::test::Settle(2);
}

// Pixels of about that colour inside the item.
int pixelsOf(QQuickItem* item, const QColor& color)
{
    const QImage image = korvelle::test::MainWindow()->grabWindow();
    const QRect area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toRect();
    int count = 0;
    for (int y = area.top(); y < area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            count += std::abs(c.red() - color.red()) + std::abs(c.green() - color.green())
                             + std::abs(c.blue() - color.blue()) < 24
                         ? 1
                         : 0;
        }
    return count;
}

double turnAboutToolZ(const vtl::rob::Pose& from, const vtl::rob::Pose& to)
{
    const auto relative = from.inverse() * to;
    return 2 * std::atan2(relative.orient.q4, relative.orient.q1) * 180 / M_PI;
}

QObject* core()
{
    return vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin();
}

class OptimizeWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        window = taskdatawindow::OpenWithStation("Optimize.msln", addMoves, opened,
                                                 {QStringLiteral(PROCESS_PLUGIN_FILE)});
    }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
        ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
        ASSERT_TRUE(taskdatawindow::OpenOperation(QStringLiteral("movel T0")));
    }

    static inline QQuickWindow* window = nullptr;
    static inline bool opened = false;
};

} // namespace

TEST_F(OptimizeWindowTest, TheEditorDrawsTheGridEditsAndPlansTheCurveAndAppliesItAsOneStep)
{
    auto* commands = vtl::CommandManager::inst();
    ASSERT_TRUE(taskdatawindow::MenuEntry(QStringLiteral("Operation_1"), QStringLiteral("Optimization")));
    ASSERT_TRUE(QTest::qWaitFor([] { return curve() && curve()->isVisible() && curve()->height() > 100; }, 5000));
    QQuickItem* pane = FindByObjectName(QStringLiteral("optimizePane"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->property("operationName").toString(), QStringLiteral("Operation_1"));
    QObject* model = pane->property("optimizeModel").value<QObject*>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->property("xMax").toInt(), kMoves);
    EXPECT_EQ(core()->property("currentEditor").toInt(), 0);
    korvelle::test::Settle(4);
    Screenshot(QStringLiteral("optimize_opened"));

    // The first point dragged right and far above the chart stays at xMin
    // and stops at yMax; "Apply" right after the edit only points at "Compute".
    drag(at(0, 0), at(3, 0) + QPoint(0, -400));
    auto now = points();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0].x, 0);
    EXPECT_EQ(now[0].y, 180);
    EXPECT_EQ(status(), ValidationRequired);
    const int beforeHint = commands->index();
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("applyButton"))));
    EXPECT_EQ(commands->index(), beforeHint);
    EXPECT_EQ(core()->property("currentEditor").toInt(), 0);

    // The context menu adds a point on the curve and resets it.
    QTest::mouseClick(window, Qt::RightButton, {}, at(8, 0));
    ASSERT_TRUE(QTest::qWaitFor([] { return korvelle::test::FindShown(QStringLiteral("Reset Curve")) != nullptr; }, 3000));
    korvelle::test::Settle(4);
    Screenshot(QStringLiteral("optimize_context_menu"));
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Add a Point")));
    EXPECT_EQ(points().size(), 3u);
    QTest::mouseClick(window, Qt::RightButton, {}, at(12, 0));
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Reset Curve")));
    now = points();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0].y, 0);

    // "Compute" draws the grid: the turns beyond axis 6's limits are unreachable.
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("computeButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->property("fullGridCalculated").toBool(); }, 30000));
    korvelle::test::Settle(6);
    QQuickItem* grid = FindByObjectName(QStringLiteral("chartGrid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_GT(pixelsOf(grid, QColor("#c73a3a")), 100);
    EXPECT_EQ(status(), Pass);
    // The validated curve turns green.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pixelsOf(grid, QColor("#00ff00")) > 20; }, 3000));
    Screenshot(QStringLiteral("optimize_computed"));
    // The configurations list shows the path that Compute applied; it is
    // not offered for choosing, and says so.
    QQuickItem* configurations = FindByObjectName(QStringLiteral("configurationBox"));
    ASSERT_NE(configurations, nullptr);
    EXPECT_FALSE(configurations->isEnabled());
    const QPoint centre = korvelle::test::Centre(configurations);
    QTest::mouseMove(window, centre - QPoint(5, 0));
    QTest::mouseMove(window, centre);
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            return korvelle::test::FindShownNow(
                       QStringLiteral("Compute applies the longest configuration path; it is not chosen here."))
                != nullptr;
        },
        5000));
    Screenshot(QStringLiteral("optimize_configurations_why"));
    QTest::mouseMove(window, QPoint(5, 5));

    // "Accept" plans a curve through the free cells.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("planningTab"))));
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("acceptButton")));
    now = points();
    ASSERT_GE(now.size(), 2u);
    EXPECT_EQ(now.front().x, 0);
    EXPECT_EQ(now.back().x, kMoves);
    EXPECT_EQ(status(), ValidationRequired);
    korvelle::test::Settle(4);
    Screenshot(QStringLiteral("optimize_planned"));

    // With Shift the whole curve moves up by about 20 degrees.
    const auto planned = points();
    const int up = int(std::lround(curve()->height() * 20 / 360));
    drag(at(planned[0].x, planned[0].y), at(planned[0].x, planned[0].y) - QPoint(0, up), Qt::ShiftModifier);
    now = points();
    ASSERT_EQ(now.size(), planned.size());
    for (std::size_t i = 0; i < now.size(); ++i)
        EXPECT_NEAR(now[i].y, planned[i].y + 20, 1.5);
    const double shift = now[0].y - planned[0].y;

    // Validated, "Apply" turns every target in one undo step and returns to the station view.
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("computeButton")));
    ASSERT_TRUE(QTest::qWaitFor([] { return status() != ValidationRequired; }, 30000));
    ASSERT_EQ(status(), Pass);
    korvelle::test::Settle(4);
    Screenshot(QStringLiteral("optimize_validated"));
    const vtl::rob::Pose first = move(0)->getTargetItem()->getPose();
    const vtl::rob::Pose last = move(kMoves - 1)->getTargetItem()->getPose();
    const int mark = commands->index();
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("applyButton"))));
    EXPECT_EQ(commands->index(), mark + 1);
    EXPECT_EQ(core()->property("currentEditor").toInt(), -1);
    EXPECT_NEAR(turnAboutToolZ(first, move(0)->getTargetItem()->getPose()), shift, 1e-3);
    EXPECT_NEAR(turnAboutToolZ(last, move(kMoves - 1)->getTargetItem()->getPose()), shift, 1e-3);
    EXPECT_NEAR(move(0)->getTargetItem()->getPose().pos.distance(first.pos), 0, 1e-6);
    korvelle::test::Settle(6);
    Screenshot(QStringLiteral("optimize_applied"));

    ASSERT_TRUE(taskdatawindow::ClickUndo());
    EXPECT_NEAR(turnAboutToolZ(first, move(0)->getTargetItem()->getPose()), 0, 1e-6);
}

} // namespace optimize_window_test
