// The path editor in the real main window: the window fixture robot with a
// real controller, a joint move and two linear moves in Operation_1's path put into the
// editor, planned and played back, traced, edited and reordered.
#include "support/CameraFlight.h"
#include "support/MainWindowDriver.h"
#include "support/MenuUnderDialog.h"
#include "support/ProcessLog.h"
#include "support/WindowFixtureStation.h"

#include "task/PathTestSupport.h"

#include "plugins/process/ProcessAddon.h"

#include "qmlgui/model/StationDataModel.h"
#include "plugins/process/model/PathColumnModels.h"
#include "plugins/process/model/PathEditorModel.h"
#include "plugins/process/model/PathTableModel.h"
#include "plugins/process/model/SeekBarModel.h"
#include "plugins/process/model/TcpTraceModel.h"

#include "controller/Controller.h"
#include "controller/Manager.h"
#include "controller/MotionTask.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "layout/Layout.h"
#include "layout/Manipulator.h"
#include "motion/MotionController.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "task/DataItem.h"
#include "task/Manager.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"
#include "visual/ProgramVisuals.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include "taskdata/InstructionWindowFixture.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <atomic>
#include <cmath>
#include <filesystem>

namespace {

using Ids = korvelle::test::WindowFixtureIds;
using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::ClickWhenEnabled;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;
using plugin::process::PathEditorModel;

// Joint values of the moves, away from the axis limits and singularities.
const std::array<std::array<double, 6>, 3> kJoints = {
    {{0, 10, 10, 20, 40, 10}, {25, 20, 0, 25, 45, 20}, {45, 25, -10, 30, 50, 30}}};

vtl::task::Path* fixturePath()
{
    return sdf::SdfManager::ExistsAs<vtl::task::Path>(Ids::genericPath)
               ? sdf::SdfManager::Get<vtl::task::Path>(Ids::genericPath)
               : nullptr;
}

// Three joint moves in Operation_1's path of the fixture station with a
// real controller. Played in real time: only the second, the first to turn
// joint 1, is slow (about 5 s), to be caught in motion.
void addMoves(vtl::task::Task* task, vtl::task::Path* path)
{
    unsigned zone = 0;
    for (vtl::task::DataItem* item : task->getDataItems())
        zone = item->getName() == "fine" ? item->getId() : zone;
    for (unsigned i = 0; i < kJoints.size(); ++i) {
        vtl::rob::JointTargetA joints;
        for (unsigned axis = 1; axis <= 6; ++axis)
            joints.robJointA.setJointValue(axis, kJoints[i][axis - 1]);
        const unsigned target = sdf::SdfManager::GenerateNextId();
        vtl::task::JointTargetDataItem::Build(task, target, joints, "Conf_" + std::to_string(i + 1), {});
        tasktest::ArgList args{{"topoint", target},
                               {"speed", task->getSpeedId(i == 1 ? "v100" : "v1000")},
                               {"zone", zone},
                               {"tool", task->getTool0()->getId()},
                               {"wobj", task->getWobj0()->getId()}};
        path->createInstruction(i, tasktest::detached(tasktest::appendInstruction(
                                       path->getElement(), sdf::SdfManager::GenerateNextId(), "MoveAbsJ", args)));
    }
}

// The plug-in's models as QML reaches them; the plug-in file carries its own
// copy of their classes, so the test talks to them through their properties.
QObject* rootObject(const char* name)
{
    auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")));
    return engine ? qvariant_cast<QObject*>(engine->rootContext()->contextProperty(QString::fromLatin1(name))) : nullptr;
}

QObject* editor()
{
    return rootObject("pathEditorModel");
}

QObject* seekBar()
{
    return editor() ? editor()->property("seekBarModel").value<QObject*>() : nullptr;
}

QAbstractItemModel* table()
{
    return editor() ? editor()->property("tableModel").value<QAbstractItemModel*>() : nullptr;
}

bool planned()
{
    return editor()->property("planned").toBool();
}

bool paused()
{
    return editor()->property("status").toInt() == int(PathEditorModel::Status::Paused);
}

double robotJoint(unsigned axis)
{
    auto* task = vtl::controller::GetMotionTask(Ids::task);
    return task ? task->getMotionController().getRobJoint().getJointValue(axis) : 0.0;
}

// The texts of the path editor's header row.
QStringList headerTexts()
{
    QStringList texts;
    QQuickItem* header = FindByObjectName(QStringLiteral("pathEditorHeader"));
    if (!header)
        return texts;
    QList<QQuickItem*> cells = header->childItems();
    std::sort(cells.begin(), cells.end(), [](QQuickItem* a, QQuickItem* b) { return a->x() < b->x(); });
    for (QQuickItem* cell : cells) {
        for (QQuickItem* child : cell->childItems()) {
            const QVariant text = child->property("text");
            if (text.isValid())
                texts.append(text.toString());
        }
    }
    return texts;
}

// The shown cell of an instruction's column, by its text in the table.
QQuickItem* tableCell(const QString& objectName, int row)
{
    QQuickItem* tree = FindByObjectName(QStringLiteral("pathEditorTree"));
    if (!tree)
        return nullptr;
    QList<QQuickItem*> found;
    QList<QQuickItem*> pending{tree};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeLast();
        if (item->objectName() == objectName && item->isVisible())
            found.append(item);
        pending.append(item->childItems());
    }
    std::sort(found.begin(), found.end(), [tree](QQuickItem* a, QQuickItem* b) {
        return a->mapToItem(tree, QPointF()).y() < b->mapToItem(tree, QPointF()).y();
    });
    return row < found.size() ? found[row] : nullptr;
}

class PathEditorWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                                {QStringLiteral(CONTROLLER_PLUGIN_FILE),
                                                 QStringLiteral(TASKDATA_PLUGIN_FILE),
                                                 QStringLiteral(SIMULATION_PLUGIN_FILE),
                                                 QStringLiteral(PROCESS_PLUGIN_FILE)});
        if (!window)
            return;
        static QTemporaryDir folder;
        const auto file = std::filesystem::path(folder.path().toStdString()) / "EditorCell.msln";
        stationFile = QString::fromStdString(file.string());
        taskdatawindow::WriteStation(file, addMoves);
        logAtOpen = korvelle::test::LogSize();
        opened = vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"),
                                                          {QString::fromStdString(file.string())}) == QVariant(true);
        if (!opened || !fixturePath())
            return;
        // Linear moves to the targets the joint moves reach; the first stays a
        // joint move, as the robot starts stretched out (a wrist singularity).
        for (unsigned i = 1; i < fixturePath()->size(); ++i)
            vtl::ActionManager::inst()->invokeAction(
                QStringLiteral("modifyInstType"),
                {fixturePath()->getInstruction(i)->getId(), uint(sdf::ObjectType::MoveL)});
        vtl::CommandManager::inst()->clear();
    }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
        ASSERT_NE(editor(), nullptr);
        ASSERT_NE(fixturePath(), nullptr);
        ASSERT_EQ(fixturePath()->size(), 3u);
        ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
    }

    // Operation_1 chosen in the tree and put into an empty editor: a row left
    // by an earlier test goes with "Remove Item from Editor".
    void addOperation()
    {
        if (!table()->property("empty").toBool()) {
            ASSERT_TRUE(ClickItem(tableCell(QStringLiteral("motionTypeCell"), 0)));
            ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("removePathButton")));
            korvelle::test::Settle(4);
        }
        ASSERT_TRUE(table()->property("empty").toBool());
        // Not the editor's own view, which keeps delegates of its rows gone.
        ASSERT_TRUE(ClickItem(korvelle::test::FindShownOutside(QStringLiteral("Operation_1"),
                                                               QStringLiteral("pathEditorTree"))));
        ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("addPathButton")));
        ASSERT_FALSE(table()->property("empty").toBool());
        // The tree view lays its rows out again after the next frames.
        korvelle::test::Settle(4);
        QTest::qWait(300);
    }

    static inline QQuickWindow* window = nullptr;
    static inline QString stationFile;
    static inline bool opened = false;
    static inline qint64 logAtOpen = 0;
};

} // namespace

// The moves changed in the same turn as the open (above) are drawn after the
// station's work objects, not before them against a frame not yet built.
TEST_F(PathEditorWindowTest, MovesChangedRightAfterTheOpenAreDrawnOnTheirFrames)
{
    auto* scene = vtl::visual::Scene::Get();
    ASSERT_NE(scene, nullptr);
    korvelle::test::Settle(6);
    for (unsigned i = 0; i < fixturePath()->size(); ++i)
        EXPECT_TRUE(scene->HasVisual(fixturePath()->getInstruction(i)->getId())) << "move " << i;
    EXPECT_FALSE(korvelle::test::LogSince(logAtOpen).contains(QStringLiteral("render task failed")))
        << korvelle::test::LogSince(logAtOpen).toStdString();
}

TEST_F(PathEditorWindowTest, AddedPathIsPlannedAndPlayedForward)
{
    // An empty editor shows its bar and an empty table, nothing more.
    EXPECT_EQ(FindShown(QStringLiteral("Choose operations in the TaskData tree to list their instructions here.")),
              nullptr);
    EXPECT_EQ(FindByObjectName(QStringLiteral("pathEditorEmpty")), nullptr);
    addOperation();
    // The table shows the operation with its moves under the default columns.
    EXPECT_EQ(headerTexts(), (QStringList{"Operations", "Motion Type", "Zone", "Speed"}));
    QQuickItem* pane = FindByObjectName(QStringLiteral("pathEditorPane"));
    ASSERT_NE(pane, nullptr);
    EXPECT_NE(FindShown(QStringLiteral("Operation_1"), QStringLiteral("")), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return tableCell(QStringLiteral("motionTypeCell"), 2) != nullptr; }, 5000));
    EXPECT_EQ(tableCell(QStringLiteral("motionTypeCell"), 0)->property("text").toString(), QString())
        << "the operation's row has no motion type";
    EXPECT_EQ(tableCell(QStringLiteral("motionTypeCell"), 1)->property("text").toString(), "MoveAbsJ");
    EXPECT_EQ(tableCell(QStringLiteral("motionTypeCell"), 2)->property("text").toString(), "MoveL");
    EXPECT_EQ(tableCell(QStringLiteral("zoneCell"), 1)->property("text").toString(), "fine");

    // "Add Path to Editor" plans at once; "Plan" plans again and shows the
    // seek bar.
    ASSERT_TRUE(QTest::qWaitFor([] { return planned(); }, 5000));
    QSignalSpy plans(editor(), SIGNAL(plannedChanged(bool)));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("planButton")));
    ASSERT_EQ(plans.count(), 1);
    EXPECT_TRUE(plans.front().at(0).toBool());
    QObject* seek = seekBar();
    EXPECT_EQ(seek->property("timePoints").value<QList<qint64>>().size(), 4);
    EXPECT_GT(seek->property("totalTime").toLongLong(), 0);
    QQuickItem* bar = FindByObjectName(QStringLiteral("seekBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); }, 3000));
    // The whole cell in view, so the screenshots show the robot move.
    vtl::gui::StationDataModel::Get()->viewAll();
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    korvelle::test::Settle(10);
    Screenshot(QStringLiteral("s91-path-editor-planned"));

    // The "Simulation" group's "Tcp trace" opens the trace pane, which picks
    // the station's robot; its box turns the trace on.
    ASSERT_TRUE(ClickText(QStringLiteral("Simulation")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("tcpTrace")) != nullptr; },
                                3000));
    korvelle::test::Settle(4);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("tcpTrace"))));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindShown(QStringLiteral("Tcp Trace Enabled")) != nullptr; }, 3000));
    QObject* trace = rootObject("tcpTraceModel");
    ASSERT_NE(trace, nullptr);
    ASSERT_TRUE(ClickText(QStringLiteral("Tcp Trace Enabled")));
    EXPECT_TRUE(QTest::qWaitFor([trace] { return trace->property("enabled").toBool(); }, 2000));
    EXPECT_EQ(trace->property("robotId").toUInt(), Ids::robot);
    QQuickWindow* tracePane = FindShown(QStringLiteral("Tcp Trace Enabled"))->window();
    Screenshot(QStringLiteral("s91-tcp-trace-pane"), tracePane);
    tracePane->close();
    window->requestActivate();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); }, 3000)) << "the seek bar stays on this group";

    // "Play Simulation Forward": the time runs and the robot moves with it.
    // The middle move stays selected, and its row moves stay offered while it plays.
    ASSERT_TRUE(ClickItem(tableCell(QStringLiteral("motionTypeCell"), 2)));
    ASSERT_TRUE(table()->property("selectionModel").value<QObject*>()->property("isSingle").toBool());
    const double start = robotJoint(1);
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("playForwardButton")));
    EXPECT_TRUE(QTest::qWaitFor([] { return editor()->property("inMotion").toBool(); }, 2000));
    for (const char* name : {"moveUpButton", "moveDownButton", "moveToTopButton", "moveToBottomButton"})
        EXPECT_TRUE(FindByObjectName(QString::fromLatin1(name))->isEnabled()) << name << " while playing";
    QQuickItem* time = FindByObjectName(QStringLiteral("currentTimeText"));
    ASSERT_NE(time, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([time] { return time->property("text").toString() != "00:00.00"; }, 10000))
        << "the time runs";
    EXPECT_TRUE(QTest::qWaitFor([start] { return std::abs(robotJoint(1) - start) > 1.0; }, 10000))
        << "the robot moves while playing";
    EXPECT_TRUE(editor()->property("inMotion").toBool());
    Screenshot(QStringLiteral("s91-path-editor-playing"));
    EXPECT_TRUE(QTest::qWaitFor([] { return paused(); }, 60000));
    EXPECT_TRUE(QTest::qWaitFor([seek] { return seek->property("atEnd").toBool(); }, 3000));
    // The last step's joints reach the controller on the simulation thread,
    // which may be a step behind the seek bar's end under load.
    EXPECT_TRUE(QTest::qWaitFor([] { return std::abs(robotJoint(1) - kJoints[2][0]) <= 0.5; }, 3000))
        << robotJoint(1) << " from " << start;
    EXPECT_EQ(seek->property("currentTarget").toUInt(), 3u);

    // "Right" at the end seeks to the end again, not beyond.
    QQuickItem* line = FindByObjectName(QStringLiteral("progressBar"));
    ASSERT_NE(line, nullptr);
    const QString endText = time->property("text").toString();
    QMetaObject::invokeMethod(line, "forceActiveFocus");
    EXPECT_TRUE(QTest::qWaitFor([line] { return line->hasActiveFocus(); }, 2000));
    QTest::keyClick(line->window(), Qt::Key_Right);
    korvelle::test::Settle(4);
    EXPECT_TRUE(seek->property("atEnd").toBool());
    EXPECT_EQ(time->property("text").toString(), endText);
    EXPECT_FALSE(line->findChild<QQuickItem*>(QStringLiteral("seekHandle"))->property("color").value<QColor>()
                 == QColor("#D32F2F"))
        << "the seek was taken";
    // The handle and its bubble wait for the pointer to rest on the track a moment.
    QQuickItem* handle = line->findChild<QQuickItem*>(QStringLiteral("seekHandle"));
    QQuickItem* bubble = line->findChild<QQuickItem*>(QStringLiteral("timeBubble"));
    ASSERT_TRUE(QTest::qWaitFor([handle] { return !handle->isVisible(); }, 3000));
    QQuickItem* track = line->findChild<QQuickItem*>(QStringLiteral("timeTrack"));
    korvelle::test::HoverAt(line->window(), korvelle::test::Centre(track));
    EXPECT_FALSE(handle->isVisible()) << "no handle at the first touch of the pointer";
    EXPECT_FALSE(bubble->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([handle] { return handle->isVisible(); }, 3000));
    EXPECT_TRUE(bubble->isVisible());
    korvelle::test::HoverAt(line->window(), korvelle::test::Centre(FindByObjectName(QStringLiteral("planButton"))));
    EXPECT_TRUE(QTest::qWaitFor([handle] { return !handle->isVisible(); }, 3000));

    // The trace's points live on the render thread; a render task reads them.
    static std::atomic<std::size_t> points{0};
    EXPECT_TRUE(QTest::qWaitFor([] {
        vtl::visual::Scene::Get()->addRenderTask([] {
            if (auto* visual = vtl::visual::Scene::Get()->tcpTraceVisual)
                points = visual->pointCount();
        });
        korvelle::test::Settle(2);
        return points.load() > 10;
    }, 5000)) << points.load() << " trace points";
    Screenshot(QStringLiteral("s91-path-editor-played"));

    // "Jump To Instruction" in the first move's menu puts the robot at the
    // end of that move's segment.
    QQuickItem* firstMove = tableCell(QStringLiteral("peTreeCell"), 1);
    ASSERT_NE(firstMove, nullptr);
    ASSERT_TRUE(ClickItem(firstMove));
    // The menu does not stay open over an action pane that comes forward.
    EXPECT_TRUE(korvelle::test::MenuClosesWhenAnActionPaneComesForward(firstMove, QStringLiteral("Jump To Instruction")));
    ASSERT_TRUE(ClickItem(firstMove, Qt::RightButton));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindShown(QStringLiteral("Jump To Instruction")) != nullptr; }, 3000));
    Screenshot(QStringLiteral("s91-path-editor-instruction-menu"));
    ASSERT_TRUE(ClickText(QStringLiteral("Jump To Instruction")));
    EXPECT_TRUE(QTest::qWaitFor([seek] { return seek->property("currentTarget").toUInt() == 1u; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([] { return std::abs(robotJoint(1) - kJoints[0][0]) < 0.5; }, 5000))
        << robotJoint(1);
    EXPECT_TRUE(planned()) << "a jump keeps the plan";
    trace->setProperty("enabled", false);
}

// Each plan starts at its beginning: the backward buttons off, the forward
// ones on, also when the robot ended the last playback at the plan's end.
TEST_F(PathEditorWindowTest, SeekBarButtonsStartEachPlanAtItsBeginning)
{
    addOperation();
    ASSERT_TRUE(QTest::qWaitFor([] { return planned(); }, 5000));
    ASSERT_TRUE(ClickText(QStringLiteral("Simulation")));
    QQuickItem* bar = FindByObjectName(QStringLiteral("seekBar"));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); }, 3000));
    const QStringList backward{"jumpToStartButton", "playBackwardToButton", "stepBackwardButton",
                               "playBackwardButton"};
    const QStringList forward{"playForwardButton", "stepForwardButton", "playForwardToButton", "jumpToEndButton"};
    auto enabled = [](const QString& name) {
        QQuickItem* button = FindByObjectName(name);
        return button && button->isEnabled();
    };
    auto expectAtBeginning = [&](const char* when) {
        SCOPED_TRACE(when);
        korvelle::test::Settle(2);
        for (const QString& name : backward)
            EXPECT_FALSE(enabled(name)) << name.toStdString();
        for (const QString& name : forward)
            EXPECT_TRUE(enabled(name)) << name.toStdString();
    };
    expectAtBeginning("the first plan");
    Screenshot(QStringLiteral("s210-seek-bar-planned"));

    QObject* seek = seekBar();
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("playForwardButton")));
    ASSERT_TRUE(QTest::qWaitFor([seek] { return seek->property("atEnd").toBool() && paused(); }, 60000));
    korvelle::test::Settle(2);
    for (const QString& name : backward)
        EXPECT_TRUE(enabled(name)) << name.toStdString();
    for (const QString& name : forward)
        EXPECT_FALSE(enabled(name)) << name.toStdString();

    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("planButton")));
    expectAtBeginning("a plan after playing to the end");
    Screenshot(QStringLiteral("s210-seek-bar-planned-again"));
}

TEST_F(PathEditorWindowTest, CellEditsAndRowMovesAreUndoSteps)
{
    addOperation();
    auto* commands = vtl::CommandManager::inst();
    vtl::task::Path* path = fixturePath();
    const auto ids = path->getObjChildren();

    // Rows made again after the earlier test's rows went: each row's cells
    // name that row's object, and only the selected row shows selected.
    for (int row = 1; row <= 3; ++row) {
        QObject* cell = tableCell(QStringLiteral("peTreeCell"), row)->property("cell").value<QObject*>();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->property("objectId").toUInt(), ids[row - 1]) << "row " << row;
        EXPECT_FALSE(cell->property("selected").toBool()) << "row " << row;
    }
    EXPECT_TRUE(tableCell(QStringLiteral("peTreeCell"), 0)->property("cell").value<QObject*>()->property("selected")
                    .toBool()) << "the operation chosen in the tree";

    // A zone chosen in the second move's cell: one undo step.
    ASSERT_TRUE(QTest::qWaitFor([] { return tableCell(QStringLiteral("zoneCell"), 2) != nullptr; }, 5000));
    const int before = commands->index();
    ASSERT_TRUE(ClickItem(tableCell(QStringLiteral("zoneCell"), 2)));
    Screenshot(QStringLiteral("s91-path-editor-zone-list"));
    ASSERT_TRUE(ClickText(QStringLiteral("z10")));
    auto* move = dynamic_cast<vtl::task::MoveInst*>(path->getInstruction(1));
    EXPECT_TRUE(QTest::qWaitFor([move] { return move->getZoneName() == "z10"; }, 3000));
    EXPECT_EQ(commands->index(), before + 1);
    EXPECT_TRUE(QTest::qWaitFor([] { return tableCell(QStringLiteral("zoneCell"), 2)->property("text") == "z10"; }, 3000));
    // Every cell of the edited row shows it selected and names its move.
    for (const char* name : {"peTreeCell", "motionTypeCell", "zoneCell", "speedCell"}) {
        QObject* cell = tableCell(QString::fromLatin1(name), 2)->property("cell").value<QObject*>();
        EXPECT_TRUE(cell->property("selected").toBool()) << name;
        EXPECT_EQ(cell->property("objectId").toUInt(), ids[1]) << name;
    }
    Screenshot(QStringLiteral("s91-path-editor-zone-edited"));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_EQ(move->getZoneName(), "fine");

    // "Move Down" and "Move Up" on the first move's row.
    ASSERT_TRUE(ClickItem(tableCell(QStringLiteral("motionTypeCell"), 1)));
    ASSERT_TRUE(table()->property("selectionModel").value<QObject*>()->property("isSingle").toBool());
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("moveDownButton")));
    EXPECT_EQ(path->getObjChildren(), (std::vector<unsigned>{ids[1], ids[0], ids[2]}));
    const QModelIndex opRow = table()->index(0, 0);
    EXPECT_EQ(table()->index(1, 0, opRow).data(261).toUInt(), ids[0]);
    Screenshot(QStringLiteral("s91-path-editor-moved-down"));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("moveUpButton")));
    EXPECT_EQ(path->getObjChildren(), ids);
}

TEST_F(PathEditorWindowTest, CustomizedColumnsReorderTheTable)
{
    addOperation();
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("customizeColumnsButton")));
    ASSERT_NE(FindShown(QStringLiteral("Available Columns")), nullptr);
    ASSERT_NE(FindShown(QStringLiteral("Show Columns in Following")), nullptr);
    // "Tool" ticked, then "Speed" dragged to the top of the list.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("columnCheck_Tool"))));
    QQuickItem* handle = FindByObjectName(QStringLiteral("dragHandle_Speed"));
    QQuickItem* first = FindByObjectName(QStringLiteral("shownColumn_Motion Type"));
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(first, nullptr);
    QQuickWindow* dialog = handle->window();
    const QPoint from = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
    const QPoint to = first->mapToScene(QPointF(first->width() - 10, first->height() / 2)).toPoint();
    QTest::mousePress(dialog, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(dialog, from + (to - from) * step / 10);
        QTest::qWait(20);
    }
    QTest::mouseRelease(dialog, Qt::LeftButton, {}, to);
    auto* shown = table()->property("shownColumnsModel").value<QAbstractItemModel*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->index(0, 0).data().toString(), "Speed");
    EXPECT_EQ(headerTexts(), (QStringList{"Operations", "Motion Type", "Zone", "Speed"})) << "not before OK";
    Screenshot(QStringLiteral("s91-customize-columns"), dialog);
    // "Load columsn set" is offered, with its own tip, and a click on it changes nothing.
    QQuickItem* load = FindByObjectName(QStringLiteral("loadColumnSetButton"));
    ASSERT_NE(load, nullptr);
    EXPECT_TRUE(load->isEnabled());
    korvelle::test::HoverAt(dialog, korvelle::test::Centre(load));
    QQuickItem* loadTip = korvelle::test::FindShownStartingWith(QStringLiteral("Load columsn set"));
    ASSERT_NE(loadTip, nullptr);
    EXPECT_EQ(loadTip->property("text").toString(), QStringLiteral("Load columsn set"));
    ASSERT_TRUE(ClickItem(load));
    korvelle::test::Settle(4);
    EXPECT_EQ(shown->index(0, 0).data().toString(), "Speed");
    EXPECT_NE(FindShown(QStringLiteral("Available Columns")), nullptr) << "the pane stays open";
    Screenshot(QStringLiteral("s91-load-column-set"), dialog);
    // The column set window is opaque to its corners: a clear margin shows
    // black where no compositing manager runs.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("saveColumnSetButton"))));
    QQuickWindow* saveWindow = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWindow* shown : QGuiApplication::topLevelWindows()) {
                if (shown->objectName() == QLatin1String("saveColumnSetDialog") && shown->isExposed())
                    saveWindow = qobject_cast<QQuickWindow*>(shown);
            }
            return saveWindow != nullptr;
        },
        5000));
    korvelle::test::Settle(5);
    const QImage saveImage = saveWindow->grabWindow();
    ASSERT_FALSE(saveImage.isNull());
    for (const QPoint corner : {QPoint(0, 0), QPoint(saveImage.width() - 1, saveImage.height() - 1)})
        EXPECT_EQ(qAlpha(saveImage.pixel(corner)), 255) << corner.x() << "," << corner.y();
    Screenshot(QStringLiteral("s91-save-column-set"), saveWindow);
    QQuickItem* save = FindByObjectName(QStringLiteral("saveColumnSetOk"));
    ASSERT_NE(save, nullptr);
    // Its "OK" is offered and does nothing: the dialog stays, the columns as they were.
    EXPECT_TRUE(save->isEnabled());
    ASSERT_TRUE(ClickItem(save));
    korvelle::test::Settle(4);
    EXPECT_TRUE(saveWindow->isVisible());
    EXPECT_EQ(headerTexts(), (QStringList{"Operations", "Motion Type", "Zone", "Speed"}));
    QMetaObject::invokeMethod(saveWindow, "close");
    korvelle::test::Settle();
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("customizeColumnsOk"))));
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return headerTexts() == QStringList{"Operations", "Speed", "Motion Type", "Zone", "Tool"}; }, 3000))
        << headerTexts().join(", ").toStdString();
    Screenshot(QStringLiteral("s91-path-editor-columns"));
}

TEST_F(PathEditorWindowTest, TwoLinearMovesBecomeOneCircularMoveAndUndoBringsBothBack)
{
    addOperation();
    vtl::task::Path* path = fixturePath();
    const auto ids = path->getObjChildren();
    auto* commands = vtl::CommandManager::inst();
    const int before = commands->index();

    // The two linear moves: a click on the first, a Ctrl-click on the second.
    ASSERT_TRUE(ClickItem(tableCell(QStringLiteral("motionTypeCell"), 2)));
    ASSERT_TRUE(ClickItem(tableCell(QStringLiteral("peTreeCell"), 3), Qt::LeftButton, Qt::ControlModifier));
    auto* selection = table()->property("selectionModel").value<QObject*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !selection->property("isSingle").toBool(); }, 3000));
    EXPECT_TRUE(korvelle::test::MenuClosesWhenAnActionPaneComesForward(tableCell(QStringLiteral("peTreeCell"), 3),
                                                                       QStringLiteral("Convert to Move Circular")));
    ASSERT_TRUE(ClickItem(tableCell(QStringLiteral("peTreeCell"), 3), Qt::RightButton));
    QQuickItem* convert = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (convert = FindShown(QStringLiteral("Convert to Move Circular"))) != nullptr; }, 3000));
    Screenshot(QStringLiteral("s141-path-editor-convert-menu"));
    ASSERT_TRUE(ClickText(QStringLiteral("Convert to Move Circular")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return path->size() == 2; }, 3000));
    auto* circular = dynamic_cast<vtl::task::MoveC*>(path->getInstruction(1));
    ASSERT_NE(circular, nullptr) << "one circular move in the second move's place";
    EXPECT_EQ(commands->index(), before + 1);
    EXPECT_TRUE(QTest::qWaitFor([] { return FindShown(QStringLiteral("MoveC")) != nullptr; }, 3000));
    Screenshot(QStringLiteral("s141-path-editor-converted"));

    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return path->getObjChildren() == ids; }, 3000)) << "both moves back";
    EXPECT_TRUE(QTest::qWaitFor([&] { return tableCell(QStringLiteral("peTreeCell"), 3) != nullptr; }, 3000));
}

// Closing the station: nothing of it stays in the editor, which keeps only
// the columns the user chose; the station opened again starts with an empty
// editor whose new plan moves the robot.
TEST_F(PathEditorWindowTest, ClosingTheStationEmptiesTheEditorAndKeepsItsColumns)
{
    addOperation();
    ASSERT_TRUE(QTest::qWaitFor([] { return planned(); }, 5000));
    const QStringList columns = headerTexts();
    ASSERT_GE(columns.size(), 4);
    ASSERT_TRUE(ClickText(QStringLiteral("Simulation")));
    QQuickItem* bar = FindByObjectName(QStringLiteral("seekBar"));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); }, 3000));

    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("fileMenuButton"))));
    ASSERT_TRUE(ClickText(QStringLiteral("Close station")));
    QQuickItem* discard = FindByObjectName(QStringLiteral("closeStationDiscardButton"));
    if (discard && QTest::qWaitFor([&] { return discard->isVisible(); }, 2000))
        ASSERT_TRUE(ClickItem(discard));
    ASSERT_TRUE(QTest::qWaitFor([] { return !vtl::station::IsOpen(); }, 5000));
    korvelle::test::Settle(4);
    Screenshot(QStringLiteral("s210-path-editor-station-closed"));
    EXPECT_TRUE(table()->property("empty").toBool());
    EXPECT_EQ(table()->rowCount(), 0);
    EXPECT_FALSE(planned());
    EXPECT_TRUE(seekBar()->property("timePoints").value<QList<qint64>>().isEmpty());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(FindByObjectName(QStringLiteral("planButton"))->isEnabled());
    EXPECT_EQ(headerTexts(), columns);
    // The "Process" bar waits for a station.
    ASSERT_TRUE(ClickText(QStringLiteral("Process")));
    QQuickItem* processBar = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (processBar = FindByObjectName(QStringLiteral("processMenuBar"))) != nullptr; }, 3000));
    EXPECT_FALSE(processBar->isEnabled());

    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"), {stationFile}),
              QVariant(true));
    EXPECT_TRUE(QTest::qWaitFor([processBar] { return processBar->isEnabled(); }, 5000));
    ASSERT_TRUE(ClickText(QStringLiteral("Simulation")));
    ASSERT_NE(fixturePath(), nullptr);
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
    korvelle::test::Settle(4);
    EXPECT_TRUE(table()->property("empty").toBool());
    EXPECT_FALSE(planned());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(headerTexts(), columns);
    addOperation();
    ASSERT_TRUE(QTest::qWaitFor([] { return planned(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); }, 3000));
    const double start = robotJoint(1);
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("jumpToEndButton")));
    EXPECT_TRUE(QTest::qWaitFor([start] { return std::abs(robotJoint(1) - start) > 1.0; }, 10000))
        << "the new plan moves the robot";
    Screenshot(QStringLiteral("s210-path-editor-reopened"));
}
