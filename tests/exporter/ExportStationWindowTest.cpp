// Exporting in the real main window from a station whose robot has a real
// controller: each language's tool, its settings proposing the last folder
// written to, a folder that does not exist refused, the file named in the
// status line, and the robot where it stood; and a quit while the refusal's
// box still shows.
#include <gtest/gtest.h>

#include "support/MainWindowDriver.h"
#include "taskdata/InstructionWindowFixture.h"

#include "controller/MotionTask.h"
#include "esys/PluginManager.h"
#include "esys/IPlugin.h"
#include "esys/PluginSpec.h"
#include "motion/MotionController.h"
#include "qmlgui/Environment.h"
#include "qmlgui/VantrelSettings.h"
#include "task/PathTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>
#include <QQuickItem>
#include <QPointer>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cstdio>
#include <functional>

#include <unistd.h>

namespace {

using Ids = korvelle::test::WindowFixtureIds;
using korvelle::test::ClickItem;
using korvelle::test::FindByObjectName;
using korvelle::test::Screenshot;

// A joint move and two linear moves to targets the robot reaches at these joints.
const std::array<std::array<double, 6>, 3> kJoints = {
    {{0, 10, 10, 20, 40, 10}, {25, 20, 0, 25, 45, 20}, {45, 25, -10, 30, 50, 30}}};

void addMoves(vtl::task::Task* task, vtl::task::Path* path)
{
    const char* kinds[] = {"movej", "movel", "movel"};
    for (unsigned i = 0; i < kJoints.size(); ++i) {
        const unsigned target = sdf::SdfManager::GenerateNextId();
        vtl::task::RobTargetDataItem::Build(task, target, taskdatawindow::ReachedTarget(task, kJoints[i]),
                                            "Target_" + std::to_string(i + 1));
        tasktest::ArgList args{{"topoint", target},
                               {"speed", task->getSpeedId("v300")},
                               {"zone", taskdatawindow::DataItemNamed(task, "fine")},
                               {"tool", task->getTool0()->getId()},
                               {"wobj", task->getWobj0()->getId()}};
        path->createInstruction(i, tasktest::detached(tasktest::appendInstruction(
                                       path->getElement(), sdf::SdfManager::GenerateNextId(), kinds[i], args)));
    }
}

// The controller's joints, then the joints the station shows.
std::array<double, 12> robotJoints()
{
    std::array<double, 12> values{};
    const vtl::rob::RobJointA shown = vtl::physics::GetRobJoint(Ids::robot);
    for (unsigned axis = 1; axis <= 6; ++axis) {
        if (auto* task = vtl::controller::GetMotionTask(Ids::task))
            values[axis - 1] = task->getMotionController().getRobJoint().getJointValue(axis);
        values[axis + 5] = shown.getJointValue(axis);
    }
    return values;
}

QObject* core()
{
    return vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin();
}

// The bytes of the file an export writes, once it is there; empty, with a
// failure that names the status line, when it does not come.
QByteArray exportedBytes(const QString& file)
{
    if (!QTest::qWaitFor([&] { return QFile::exists(file); }, 8000)) {
        ADD_FAILURE() << file.toStdString() << " was not written: " << core()->property("message").toString().toStdString();
        return {};
    }
    QFile saved(file);
    if (!saved.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << file.toStdString() << " cannot be read";
        return {};
    }
    return saved.readAll();
}

// The main window on the fixture station with these moves, the Exporter
// tools shown; null when there is no display.
QQuickWindow* openStation(const std::function<void(vtl::task::Task*, vtl::task::Path*)>& moves)
{
    qputenv("KORVELLE_RESOURCES", RESOURCE_ZIP);
    // The text editor: a program that opens nothing.
    VantrelSettings().setValue(QStringLiteral("text_editor"), QStringLiteral("true"));
    bool opened = false;
    QQuickWindow* window =
        taskdatawindow::OpenWithStation("Export.msln", moves, opened, {QStringLiteral(EXPORTER_PLUGIN_FILE)});
    if (!window)
        return nullptr;
    EXPECT_TRUE(opened);
    EXPECT_NE(vtl::controller::GetMotionTask(Ids::task), nullptr);
    const QAbstractItemModel* groups = core()->property("toolGroups").value<QAbstractItemModel*>();
    for (int row = 0; row < groups->rowCount(); ++row)
        if (groups->index(row, 0).data(Qt::UserRole + 1).toString() == QLatin1String("Exporter"))
            core()->setProperty("currentToolGroup", row);
    return window;
}

// The settings after a click on the tool, once they show the robot's task.
QQuickItem* openSettings(const QString& tool)
{
    QQuickItem* button = FindByObjectName(tool);
    if (!button || !ClickItem(button))
        return nullptr;
    QQuickItem* pane = FindByObjectName(QStringLiteral("exporterConfig"));
    QObject* writer = pane ? pane->property("writer").value<QObject*>() : nullptr;
    if (!writer || !QTest::qWaitFor([&] { return writer->property("taskId").toUInt() == Ids::task; }, 5000))
        return nullptr;
    return pane;
}

// Each test opens the fixture station anew: the one the last test left open
// is closed unsaved first, with its panes.
class ExportStationWindow : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (korvelle::test::MainWindow())
            EXPECT_TRUE(korvelle::test::ResetWindow());
    }
};

TEST_F(ExportStationWindow, EachLanguageWritesIntoANewFolderNamesTheFileAndLeavesTheRobot)
{
    if (!openStation(addMoves))
        GTEST_SKIP() << "the window test runs under a display (xvfb-run)";
    const std::array<double, 12> before = robotJoints();

    QTemporaryDir work;
    struct Row { const char* tool; const char* file; const char* start; const char* move; };
    const Row rows[] = {
        {"exportToRAPID", "rapid.mod", "MODULE module_1\r\n", "movel [["},
        {"exportToKRL", "PROG.src", "&ACCESS RVP\r\n", "    LIN {X "},
        {"exportToUlvar", "module_1.u", "\r\nVOID Operation_1()\r\n", "    movel({{"},
        {"exportToGSK", "op_1.PRL", "#Modification Date:", "MOVL P*("},
        {"exportToFanuc", "PROG01.LS", "/PROG PROG01\r\n", "L P[3] 15 mm/sec FINE ACC20;"},
    };
    bool first = true;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tool);
        QQuickItem* pane = openSettings(QString::fromLatin1(r.tool));
        ASSERT_NE(pane, nullptr);
        QQuickItem* path = FindByObjectName(QStringLiteral("exportSavePath"));
        ASSERT_NE(path, nullptr);
        // Every export proposes the last folder written to.
        auto* environment = vtl::gui::Environment::Get();
        ASSERT_NE(environment, nullptr);
        EXPECT_EQ(path->property("text").toString().toStdString(),
                  environment->property("lastSavedCodeFolder").toString().toStdString());
        if (!first)
            EXPECT_TRUE(path->property("text").toString().startsWith(work.filePath(QStringLiteral("programs/"))));
        const QString out = work.filePath(QStringLiteral("programs/") + QString::fromLatin1(r.tool));
        ASSERT_FALSE(QFileInfo::exists(out));
        path->setProperty("text", out);
        korvelle::test::Settle();
        Screenshot(QStringLiteral("export_settings_") + r.tool, pane->window());
        if (first) {
            // A folder that does not exist is refused, not made.
            ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("exportOk"))));
            QQuickWindow* box = korvelle::test::WaitForMessageBox();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->property("text").toString(), QStringLiteral("The folder name is invalid!"));
            EXPECT_FALSE(QFileInfo::exists(out));
            const QPointer<QQuickWindow> shown(box);
            ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("messageBoxButton_Ok"))));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !shown || !shown->isVisible(); }, 5000));
        }
        first = false;
        ASSERT_TRUE(QDir().mkpath(out));
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("exportOk"))));

        const QString file = out + "/" + r.file;
        const QByteArray bytes = exportedBytes(file);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_TRUE(bytes.startsWith(r.start)) << bytes.left(80).toStdString();
        EXPECT_TRUE(bytes.contains(r.move)) << bytes.toStdString();
        // The editor opens on the file; the status line says nothing of it.
        const QString message = core()->property("message").toString();
        EXPECT_FALSE(message.contains(QFileInfo(file).absoluteFilePath())) << message.toStdString();
        korvelle::test::Settle();
        Screenshot(QStringLiteral("export_done_") + r.tool);

        const std::array<double, 12> after = robotJoints();
        for (unsigned i = 0; i < after.size(); ++i)
            EXPECT_NEAR(after[i], before[i], 1e-9) << (i < 6 ? "controller" : "station") << " axis " << i % 6 + 1;
    }
    VantrelSettings().remove(QStringLiteral("text_editor"));
}

// A target out of the robot's reach after the reachable ones: the languages
// that need no axis position for it write their file; the one whose program
// departs from that target in axis positions refuses in words that name it.
TEST_F(ExportStationWindow, AnUnreachableTargetIsWrittenUnlessTheProgramDepartsFromIt)
{
    const auto moves = [](vtl::task::Task* task, vtl::task::Path* path) {
        addMoves(task, path);
        const unsigned target = sdf::SdfManager::GenerateNextId();
        vtl::task::RobTargetDataItem::Build(task, target, vtl::rob::RobTarget(vtl::rob::Pose(vtl::rob::PosTemplate<double>(9000, 0, 0), vtl::rob::OrientTemplate<double>()), vtl::rob::ExtJoint()),
                                            "Far_away");
        tasktest::ArgList args{{"topoint", target},
                               {"speed", task->getSpeedId("v300")},
                               {"zone", taskdatawindow::DataItemNamed(task, "fine")},
                               {"tool", task->getTool0()->getId()},
                               {"wobj", task->getWobj0()->getId()}};
        path->createInstruction(static_cast<unsigned>(path->size()),
                                tasktest::detached(tasktest::appendInstruction(
                                    path->getElement(), sdf::SdfManager::GenerateNextId(), "movel", args)));
    };
    if (!openStation(moves))
        GTEST_SKIP() << "the window test runs under a display (xvfb-run)";
    QTemporaryDir work;
    struct Row { const char* tool; const char* file; const char* far; };
    const Row rows[] = {
        {"exportToRAPID", "rapid.mod", "[[9000,"},
        {"exportToKRL", "PROG.src", "LIN {X 9000.000"},
        {"exportToUlvar", "module_1.u", "{{9000,"},
        {"exportToGSK", "op_1.PRL", "MOVL P*(1000000000.0000, 1000000000.0000, 1000000000.0000, 1000000000.0000, "
                                    "1000000000.0000, 1000000000.0000, "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tool);
        QQuickItem* pane = openSettings(QString::fromLatin1(r.tool));
        ASSERT_NE(pane, nullptr);
        const QString out = work.filePath(QString::fromLatin1(r.tool));
        ASSERT_TRUE(QDir().mkpath(out));
        FindByObjectName(QStringLiteral("exportSavePath"))->setProperty("text", out);
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("exportOk"))));
        const QString file = out + "/" + r.file;
        const QByteArray bytes = exportedBytes(file);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_TRUE(bytes.contains(r.far)) << bytes.toStdString();
        korvelle::test::Settle();
    }
    const QString expected = QStringLiteral(
        "Export failed: the robot cannot reach the target of movel Far_away, the path's last move");
    QQuickItem* pane = openSettings(QStringLiteral("exportToFanuc"));
    ASSERT_NE(pane, nullptr);
    const QString out = work.filePath(QStringLiteral("exportToFanuc"));
    ASSERT_TRUE(QDir().mkpath(out));
    FindByObjectName(QStringLiteral("exportSavePath"))->setProperty("text", out);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("exportOk"))));
    QQuickWindow* box = korvelle::test::WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->property("text").toString().toStdString(), expected.toStdString());
    EXPECT_EQ(core()->property("message").toString().toStdString(), expected.toStdString());
    korvelle::test::Settle();
    Screenshot(QStringLiteral("export_unreachable"), box);
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
    // A box is deleted once it closes: only a guarded pointer may look at it.
    const QPointer<QQuickWindow> shown(box);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("messageBoxButton_Ok"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown || !shown->isVisible(); }, 5000));
    VantrelSettings().remove(QStringLiteral("text_editor"));
}

// What `run` writes to standard error: the process's own descriptor, where
// Qt's messages and the QML engine's warnings go.
std::string standardErrorOf(const std::function<void()>& run)
{
    QTemporaryDir folder;
    const QByteArray file = folder.filePath(QStringLiteral("stderr")).toLocal8Bit();
    std::fflush(stderr);
    const int kept = ::dup(STDERR_FILENO);
    std::FILE* caught = std::fopen(file.constData(), "w");
    if (kept < 0 || !caught)
        return "standard error could not be caught";
    ::dup2(::fileno(caught), STDERR_FILENO);
    run();
    std::fflush(stderr);
    ::dup2(kept, STDERR_FILENO);
    ::close(kept);
    std::fclose(caught);
    QFile written(QString::fromLocal8Bit(file));
    return written.open(QIODevice::ReadOnly) ? written.readAll().toStdString() : std::string();
}

// The program's end with a box of the export pane open, as when the session
// ends or the program is interrupted while the user has not answered it yet;
// a suite of its own, as the window ends with it.
class ExportQuitWindow : public ExportStationWindow
{
};

TEST_F(ExportQuitWindow, QuittingWhileTheRefusalsBoxShowsWritesNothingToStandardError)
{
    if (!openStation(addMoves))
        GTEST_SKIP() << "the window test runs under a display (xvfb-run)";
    ASSERT_NE(openSettings(QStringLiteral("exportToRAPID")), nullptr);
    QTemporaryDir work;
    ASSERT_TRUE(korvelle::test::TypeInto(FindByObjectName(QStringLiteral("exportSavePath")),
                                         work.filePath(QStringLiteral("missing"))));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("exportOk"))));
    QQuickWindow* box = korvelle::test::WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->property("text").toString(), QStringLiteral("The folder name is invalid!"));
    korvelle::test::Settle();

    EXPECT_EQ(standardErrorOf([] { korvelle::test::CloseMainWindow(); }), "");
}

} // namespace
