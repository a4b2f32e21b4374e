// Exporting in the real main window from a station whose robot has a real
// controller: each language's tool, its settings proposing the station's
// folder, OK into a folder that does not exist yet, the file named in the
// status line, and the robot where it stood.
#include <gtest/gtest.h>

#include "support/MainWindowDriver.h"
#include "taskdata/InstructionWindowFixture.h"

#include "controller/MotionTask.h"
#include "esys/PluginManager.h"
#include "esys/IPlugin.h"
#include "esys/PluginSpec.h"
#include "motion/MotionController.h"
#include "qmlgui/VantrelSettings.h"
#include "task/PathTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <array>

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

std::array<double, 6> robotJoints()
{
    std::array<double, 6> values{};
    if (auto* task = vtl::controller::GetMotionTask(Ids::task))
        for (unsigned axis = 1; axis <= 6; ++axis)
            values[axis - 1] = task->getMotionController().getRobJoint().getJointValue(axis);
    return values;
}

QObject* core()
{
    return vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin();
}

TEST(ExportStationWindow, EachLanguageWritesIntoANewFolderNamesTheFileAndLeavesTheRobot)
{
    qputenv("KORVELLE_RESOURCES", RESOURCE_ZIP);
    // The text editor: a program that opens nothing.
    VantrelSettings().setValue(QStringLiteral("text_editor"), QStringLiteral("true"));
    bool opened = false;
    QQuickWindow* window = taskdatawindow::OpenWithStation("Export.msln", addMoves, opened,
                                                           {QStringLiteral(EXPORTER_PLUGIN_FILE)});
    if (!window)
        GTEST_SKIP() << "the window test runs under a display (xvfb-run)";
    ASSERT_TRUE(opened);
    ASSERT_NE(vtl::controller::GetMotionTask(Ids::task), nullptr);
    const QString stationFolder = QFileInfo(QString::fromStdString(vtl::GetStationFile().string())).absolutePath();
    const std::array<double, 6> before = robotJoints();

    const QAbstractItemModel* groups = core()->property("toolGroups").value<QAbstractItemModel*>();
    for (int row = 0; row < groups->rowCount(); ++row)
        if (groups->index(row, 0).data(Qt::UserRole + 1).toString() == QLatin1String("Exporter"))
            core()->setProperty("currentToolGroup", row);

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
        QQuickItem* button = FindByObjectName(QStringLiteral("toolButton_") + r.tool);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(ClickItem(button));
        QQuickItem* pane = FindByObjectName(QStringLiteral("exporterConfig"));
        ASSERT_NE(pane, nullptr);
        QObject* writer = pane->property("writer").value<QObject*>();
        ASSERT_NE(writer, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return writer->property("taskId").toUInt() == Ids::task; }, 5000));
        QQuickItem* path = FindByObjectName(QStringLiteral("exportSavePath"));
        ASSERT_NE(path, nullptr);
        // The first export proposes the station's folder; later ones the last folder used.
        if (first)
            EXPECT_EQ(path->property("text").toString().toStdString(), stationFolder.toStdString());
        first = false;
        const QString out = work.filePath(QStringLiteral("programs/") + QString::fromLatin1(r.tool));
        ASSERT_FALSE(QFileInfo::exists(out));
        path->setProperty("text", out);
        korvelle::test::Settle();
        Screenshot(QStringLiteral("export_settings_") + r.tool, pane->window());
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("exportOk"))));

        const QString file = out + "/" + r.file;
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(file); }, 8000))
            << core()->property("message").toString().toStdString();
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        EXPECT_TRUE(bytes.startsWith(r.start)) << bytes.left(80).toStdString();
        EXPECT_TRUE(bytes.contains(r.move)) << bytes.toStdString();
        const QString message = core()->property("message").toString();
        EXPECT_TRUE(message.contains(QFileInfo(file).absoluteFilePath())) << message.toStdString();
        QQuickItem* status = FindByObjectName(QStringLiteral("statusMessage"));
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->property("text").toString(), message);
        korvelle::test::Settle();
        Screenshot(QStringLiteral("export_done_") + r.tool);

        const std::array<double, 6> after = robotJoints();
        for (unsigned axis = 0; axis < 6; ++axis)
            EXPECT_NEAR(after[axis], before[axis], 1e-9) << "axis " << axis + 1;
    }
    VantrelSettings().remove(QStringLiteral("text_editor"));
}

} // namespace
