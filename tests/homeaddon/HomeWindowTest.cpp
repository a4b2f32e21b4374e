// The home plug-in in the real main window, as a user works with it on the
// model library the program ships (copied into an empty library folder at
// start): a new station, robots, a tool, a track and a positioner from the
// galleries of the "Home" tools, seen in the 3D view; saved, closed and
// opened again. Two of the arms are on a web library only, one of which
// fails once. The library folder and the stations' folder carry letters
// outside ASCII ("ü", "é"), and a module file with "ß" opens in the editor.
#include "support/CameraFlight.h"
#include "support/MainWindowDriver.h"
#include "support/QuickItems.h"
#include "WebLibraryServer.h"

#include "app/vantrel/LibrarySeed.h"
#include "plugins/home/command/AttachCommands.h"
#include "broker/SignalBroker.h"
#include "common/ZipManager.h"
#include "controller/ControllerInterface.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/PathText.h"
#include "layout/AttachmentManager.h"
#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "layout/Wrist.h"
#include "layout/Link.h"
#include "layout/Manipulator.h"
#include "layout/Tool.h"
#include "physics/World.h"
#include "qmlgui/VantrelSettings.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/StationDataModel.h"
#include "rob/Pose.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "task/DataItem.h"
#include "task/Manager.h"
#include "task/Task.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QVector3D>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;
using korvelle::test::ClickWhenEnabled;
using korvelle::test::Settle;

// Picks an entry of a pane's list box by its text.
bool choose(const QString& box, const QString& text)
{
    QQuickItem* list = FindByObjectName(box);
    if (!list || !ClickItem(list))
        return false;
    QQuickItem* entry = FindShown(text, QStringLiteral("listBox_Item"));
    return entry && ClickItem(entry) && QTest::qWaitFor([list, text] {
               return list->property("displayText").toString() == text;
           }, 3000);
}

// Places the open pane's pose editor.
void placeAt(const QString& editor, const QVector3D& position)
{
    QQuickItem* item = FindByObjectName(editor);
    ASSERT_NE(item, nullptr);
    QMetaObject::invokeMethod(item, "setPos", Q_ARG(QVariant, QVariant::fromValue(position)));
}

// The pose and name of every mechanism, by id.
std::map<unsigned, std::string> mechanisms()
{
    std::map<unsigned, std::string> result;
    for (auto type : {sdf::ObjectType::Manipulator, sdf::ObjectType::Tool, sdf::ObjectType::Device}) {
        for (const auto& [id, object] : sdf::SdfManager::inst()->getObjects(type)) {
            auto* node = dynamic_cast<sdf::SdfNode*>(object);
            const vtl::rob::Pose pose = node ? node->getPose() : vtl::rob::Pose();
            char text[160];
            std::snprintf(text, sizeof text, "%s %.3f %.3f %.3f", object->getName().c_str(), pose.pos.x, pose.pos.y,
                          pose.pos.z);
            result[id] = text;
        }
    }
    return result;
}

// What the "View All" tool does, then the camera's flight.
void viewAll()
{
    vtl::gui::StationDataModel::Get()->viewAll();
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    Settle(10);
}

bool paneCloses(const QString& pane)
{
    return QTest::qWaitFor([pane] {
        QQuickItem* shownPane = korvelle::test::FindByObjectNameNow(pane);
        return !shownPane || !shownPane->isVisible();
    }, 3000);
}

bool shown(unsigned id)
{
    return QTest::qWaitFor([id] { return vtl::visual::Scene::Get() && vtl::visual::Scene::Get()->HasVisual(id); },
                           10000);
}

class HomeWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        openWindow({QStringLiteral(HOME_PLUGIN_FILE), QStringLiteral(CONTROLLER_PLUGIN_FILE),
                    QStringLiteral(MODELING_PLUGIN_FILE)});
    }

    // The main window with these plug-ins besides the core, on a copy of the
    // shipped model library of which two arms are on the web library only.
    static void openWindow(const QStringList& plugins)
    {
        static QTemporaryDir root;
        const QString library = root.filePath(QStringLiteral("Bibliothek-ü"));
        stations = root.filePath(QStringLiteral("Zelle-é"));
        QDir().mkpath(library);
        qputenv("KORVELLE_LIBRARY", library.toUtf8());
        const fs::path robots = vtl::ToPath(library) / "robots";
        vtl::startup::SeedLibrary(fs::path(KORVELLE_BIN_DIR) / "library", vtl::ToPath(library));
        // Two arms move to the web library: ArmP-2000, and Arm6-700, whose first download fails.
        hometest::WebLibraryServer::Files files;
        hometest::WebLibraryServer::Files previews;
        for (const std::string name : {"ArmP-2000", "Arm6-700"}) {
            const fs::path file = robots / (name + ".vtlib");
            std::ifstream in(file, std::ios::binary);
            files[name + ".vtlib"] = std::string(std::istreambuf_iterator<char>(in), {});
            previews[name] = vtl::common::ZipManager::Read(file, "preview.png").str();
            in.close();
            fs::remove(file);
        }
        static hometest::WebLibraryServer server(files, previews, "Arm6-700.vtlib");
        const QString web = QString::fromStdString(server.address());
        VantrelSettings().setValue(QStringLiteral("web_library/download_url"), web + QStringLiteral("/download/library"));
        VantrelSettings().setValue(QStringLiteral("web_library/preview_url"), web + QStringLiteral("/preview"));
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE), plugins);
    }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        // The keys go to the main window, not to a dialog an earlier test closed.
        EXPECT_TRUE(korvelle::test::FocusWindow(window));
        workFolder = korvelle::test::FreshFolder(stations);
    }

    // Each test starts its own new station in the window as it first
    // showed: no pane open (it would keep the keys), the side pane closed,
    // and the station it changed closed unsaved, as the next new station
    // would ask first.
    void TearDown() override
    {
        if (window)
            EXPECT_TRUE(korvelle::test::ResetWindow());
    }


    // A gallery tile of a "Home" tool, clicked: its import pane opens.
    static bool openFromGallery(const QString& tool, const QString& tile)
    {
        if (!ClickWhenEnabled(tool))
            return false;
        QQuickItem* item = FindByObjectName(QStringLiteral("galleryTile_") + tile);
        if (!item)
            return false;
        QTest::qWait(100);
        // Each gallery once, with its previews.
        static QStringList seen;
        if (!seen.contains(tool)) {
            seen << tool;
            Settle(10);
            Screenshot(QStringLiteral("home_gallery_") + tool);
        }
        return ClickItem(item);
    }

    // A new station with an arm from the robot gallery at the origin, once
    // the arm's task is there.
    static vtl::layout::Manipulator* newStationWithArm(const QString& station)
    {
        vtl::layout::Manipulator* robot = nullptr;
        [&] {
            ASSERT_TRUE(korvelle::test::NewStation(station, workFolder));
            ASSERT_TRUE(QTest::qWaitFor([] { return vtl::GetStationElem() != nullptr; }, 5000));
            ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Home")));
            ASSERT_TRUE(openFromGallery(QStringLiteral("importRobot"), QStringLiteral("Arm6")));
            ASSERT_TRUE(choose(QStringLiteral("robotBox"), QStringLiteral("Arm6-1400")));
            placeAt(QStringLiteral("robotPoseEditor"), {0, 0, 0});
            ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importRobotButton")));
            auto robots = [] { return sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Manipulator); };
            ASSERT_TRUE(QTest::qWaitFor([&] { return robots().size() == 1; }, 5000));
            robot = dynamic_cast<vtl::layout::Manipulator*>(robots().front().second);
            ASSERT_NE(robot, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return robot->getWrist()->getTask() != nullptr; }, 5000));
        }();
        return robot;
    }
    // The two-frame gripper from the tool gallery, beside the arm.
    static sdf::SdfObject* importGripper()
    {
        sdf::SdfObject* tool = nullptr;
        [&] {
            ASSERT_TRUE(openFromGallery(QStringLiteral("importTool"), QStringLiteral("Gripper-2F")));
            placeAt(QStringLiteral("toolPoseEditor"), {1000, 800, 0});
            ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importToolButton")));
            auto tools = [] { return sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Tool); };
            ASSERT_TRUE(QTest::qWaitFor([&] { return tools().size() == 1; }, 5000));
            tool = tools().front().second;
        }();
        return tool;
    }

    static inline QQuickWindow* window = nullptr;
    static inline QString stations;
    static inline QString workFolder;
};

} // namespace

TEST_F(HomeWindowTest, TheHomeBarTheEventPanelAndTheStatusFieldShow)
{
    EXPECT_NE(FindShown(QStringLiteral("Home")), nullptr);
    EXPECT_NE(FindByObjectName(QStringLiteral("homeMenuBar")), nullptr);
    EXPECT_NE(FindShown(QStringLiteral("Event")), nullptr);
    EXPECT_NE(FindByObjectName(QStringLiteral("eventLogView")), nullptr);
    EXPECT_NE(FindByObjectName(QStringLiteral("homeStatusField")), nullptr);
    for (const char* tool : {"importRobot", "importTool", "importDevice"})
        EXPECT_NE(FindByObjectName(QString::fromLatin1(tool)), nullptr) << tool;
    Screenshot(QStringLiteral("home_shell"));
    // The bar is drawn in the title page's colour, beyond its last tool.
    QQuickItem* bar = FindByObjectName(QStringLiteral("homeMenuBar"));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(ClickText(QStringLiteral("Home")));
    Settle(4);
    const QPointF end = bar->mapToScene(QPointF(bar->width() - 4, bar->height() / 2));
    const qreal ratio = bar->window()->devicePixelRatio();
    const QImage frame = bar->window()->grabWindow();
    EXPECT_EQ(frame.pixelColor(int(end.x() * ratio), int(end.y() * ratio)).name(), QStringLiteral("#2c3139"));
}

TEST_F(HomeWindowTest, LibraryModelsGoIntoTheStationAndTheViewAndComeBackAfterSavingAndOpening)
{
    ASSERT_TRUE(korvelle::test::NewStation(QStringLiteral("HomeCell"), workFolder));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::GetStationElem() != nullptr; }, 5000));
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Home")));
    auto* commands = vtl::CommandManager::inst();
    auto count = [](sdf::ObjectType type) { return sdf::SdfManager::inst()->getObjects(type).size(); };

    // Three robots, from both families, one undo step each. The first is
    // fetched from the web library as its pane opens.
    ASSERT_TRUE(openFromGallery(QStringLiteral("importRobot"), QStringLiteral("ArmP")));
    QQuickItem* download = FindByObjectName(QStringLiteral("downloadText"));
    ASSERT_NE(download, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([download] {
        return download->property("text").toString() == QStringLiteral("Downloading model... 100%");
    }, 60000)) << download->property("text").toString().toStdString();
    Screenshot(QStringLiteral("home_robot_pane"), FindByObjectName(QStringLiteral("importManipulatorPane"))->window());
    // An empty name is no clash: Import stays on.
    EXPECT_TRUE(testsupport::EnabledWhileEmpty(FindByObjectName(QStringLiteral("robotNameInput")),
                                               FindByObjectName(QStringLiteral("importRobotButton"))));
    const int undoCount = commands->count();
    placeAt(QStringLiteral("robotPoseEditor"), {0, 0, 0});
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importRobotButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(sdf::ObjectType::Manipulator) == 1; }, 5000));
    const auto [armP, robot] = sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Manipulator).front();
    EXPECT_EQ(robot->getName(), "ArmP-2000_1");
    EXPECT_EQ(commands->count(), undoCount + 1);
    ASSERT_TRUE(shown(armP));
    // The copy-orientation check knows the robot from the layout tree.
    const QString copied = QStringLiteral(R"({"type": "copy_orient", "src": %1})").arg(armP);
    EXPECT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.canApplyCopyOrient"), {copied}), QVariant(true));
    Settle(10);
    Screenshot(QStringLiteral("home_robot_imported"));

    // Import hands the robot to the import action and closes the pane, also
    // when the action fails: here the model file went away meanwhile.
    ASSERT_TRUE(openFromGallery(QStringLiteral("importRobot"), QStringLiteral("Arm6")));
    ASSERT_TRUE(choose(QStringLiteral("robotBox"), QStringLiteral("Arm6-1400")));
    {
        QQuickItem* pane = FindByObjectName(QStringLiteral("importManipulatorPane"));
        ASSERT_NE(pane, nullptr);
        const fs::path model = vtl::ToPath(pane->property("path").toString());
        const fs::path away = model.string() + ".away";
        ASSERT_TRUE(fs::exists(model));
        fs::rename(model, away);
        ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importRobotButton")));
        EXPECT_TRUE(paneCloses(QStringLiteral("importManipulatorPane"))) << "the pane stays open after a failed import";
        fs::rename(away, model);
        EXPECT_EQ(count(sdf::ObjectType::Manipulator), 1u);
    }
    ASSERT_TRUE(openFromGallery(QStringLiteral("importRobot"), QStringLiteral("Arm6")));
    ASSERT_TRUE(choose(QStringLiteral("robotBox"), QStringLiteral("Arm6-1400")));
    placeAt(QStringLiteral("robotPoseEditor"), {0, 1800, 0});
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importRobotButton")));
    // The remote arm's first download fails, which keeps Import off; chosen
    // again, it comes.
    ASSERT_TRUE(openFromGallery(QStringLiteral("importRobot"), QStringLiteral("Arm6")));
    ASSERT_TRUE(choose(QStringLiteral("robotBox"), QStringLiteral("Arm6-700")));
    download = FindByObjectName(QStringLiteral("downloadText"));
    ASSERT_TRUE(QTest::qWaitFor([download] {
        return download->property("text").toString() == QStringLiteral("Downloading model... Failed!");
    }, 60000)) << download->property("text").toString().toStdString();
    EXPECT_FALSE(FindByObjectName(QStringLiteral("importRobotButton"))->isEnabled());
    EXPECT_EQ(testsupport::TipOver(FindByObjectName(QStringLiteral("importRobotButton"))),
              QStringLiteral("The model could not be downloaded; choose it again to retry"));
    Screenshot(QStringLiteral("home_robot_download_failed"), download->window());
    ASSERT_TRUE(choose(QStringLiteral("robotBox"), QStringLiteral("Arm6-700")));
    ASSERT_TRUE(QTest::qWaitFor([download] {
        return download->property("text").toString() == QStringLiteral("Downloading model... 100%");
    }, 60000)) << download->property("text").toString().toStdString();
    placeAt(QStringLiteral("robotPoseEditor"), {0, -1500, 0});
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importRobotButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(sdf::ObjectType::Manipulator) == 3; }, 5000));

    // The tool pane too closes after its action, also after a failed one.
    ASSERT_TRUE(openFromGallery(QStringLiteral("importTool"), QStringLiteral("Gripper-2F")));
    {
        QQuickItem* pane = FindByObjectName(QStringLiteral("importToolPane"));
        ASSERT_NE(pane, nullptr);
        QString path;
        int previews = 0;
        for (QObject* child : pane->findChildren<QObject*>()) {
            if (QByteArray(child->metaObject()->className()).contains("ImportToolModel"))
                path = child->property("path").toString();
            previews += child->property("source").toString().startsWith(QStringLiteral("image://library/"));
        }
        EXPECT_EQ(previews, 0) << "the tool pane has a name, a pose and its button, no preview";
        const fs::path model = vtl::ToPath(path);
        const fs::path away = model.string() + ".away";
        ASSERT_TRUE(fs::exists(model)) << path.toStdString();
        fs::rename(model, away);
        const auto tools = count(sdf::ObjectType::Tool);
        ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importToolButton")));
        EXPECT_TRUE(paneCloses(QStringLiteral("importToolPane"))) << "the pane stays open after a failed import";
        fs::rename(away, model);
        EXPECT_EQ(count(sdf::ObjectType::Tool), tools);
    }
    // A tool, a 5 m mirrored track and a positioner: one undo step each.
    ASSERT_TRUE(openFromGallery(QStringLiteral("importTool"), QStringLiteral("Gripper-2F")));
    placeAt(QStringLiteral("toolPoseEditor"), {1200, 1200, 0});
    // An empty name is no clash: Import stays on, the field says nothing.
    QQuickItem* toolName = FindByObjectName(QStringLiteral("toolNameInput"));
    ASSERT_NE(toolName, nullptr);
    QQuickItem* importTool = FindByObjectName(QStringLiteral("importToolButton"));
    EXPECT_TRUE(testsupport::EnabledWhileEmpty(toolName, importTool, [&] {
        EXPECT_TRUE(toolName->property("warningText").isValid());
        EXPECT_EQ(toolName->property("warningText").toString(), QString());
        Screenshot(QStringLiteral("home_tool_unnamed"), importTool->window());
    }));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importToolButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(sdf::ObjectType::Tool) == 1; }, 5000));
    EXPECT_EQ(commands->count(), undoCount + 4);

    ASSERT_TRUE(openFromGallery(QStringLiteral("importDevice"), QStringLiteral("Track-3m")));
    ASSERT_TRUE(choose(QStringLiteral("trackTypeChoice_box"), QStringLiteral("Mirrored")));
    ASSERT_TRUE(choose(QStringLiteral("trackLengthChoice_box"), QStringLiteral("5")));
    ASSERT_TRUE(choose(QStringLiteral("trackHeightChoice_box"), QStringLiteral("500")));
    ASSERT_TRUE(choose(QStringLiteral("trackAngleChoice_box"), QStringLiteral("90")));
    EXPECT_EQ(FindByObjectName(QStringLiteral("trackNameInput"))->property("text").toString(),
              QStringLiteral("Track-3m_IRB_MIR_500_90_5_1"));
    placeAt(QStringLiteral("trackPoseEditor"), {-1200, -3500, 0});
    EXPECT_TRUE(testsupport::EnabledWhileEmpty(FindByObjectName(QStringLiteral("trackNameInput")),
                                               FindByObjectName(QStringLiteral("importTrackButton"))));
    Screenshot(QStringLiteral("home_track_pane"), FindByObjectName(QStringLiteral("importSysTrackPane"))->window());
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importTrackButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(sdf::ObjectType::Device) == 1; }, 5000));
    EXPECT_EQ(commands->count(), undoCount + 5);

    ASSERT_TRUE(openFromGallery(QStringLiteral("importDevice"), QStringLiteral("Turntable")));
    placeAt(QStringLiteral("positionerPoseEditor"), {1500, -1200, 0});
    EXPECT_TRUE(testsupport::EnabledWhileEmpty(FindByObjectName(QStringLiteral("positionerNameInput")),
                                               FindByObjectName(QStringLiteral("importPositionerButton"))));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importPositionerButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(sdf::ObjectType::Device) == 2; }, 5000));
    EXPECT_EQ(commands->count(), undoCount + 6);

    const std::map<unsigned, std::string> before = mechanisms();
    ASSERT_EQ(before.size(), 6u);
    for (const auto& [id, text] : before)
        EXPECT_TRUE(shown(id)) << text;
    viewAll();
    Screenshot(QStringLiteral("home_station"));

    // Saved, closed and opened again: the same objects under the same ids, where they were.
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("saveStationButton")));
    const QString file = QString::fromStdString(vtl::GetStationFile().string());
    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.closeStation")), QVariant(true));
    Settle(10);
    Screenshot(QStringLiteral("home_station_closed"));
    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"), {file, false}), QVariant(true));
    EXPECT_EQ(mechanisms(), before);
    for (const auto& [id, text] : before)
        EXPECT_TRUE(shown(id)) << text;
    viewAll();
    Screenshot(QStringLiteral("home_station_reopened"));
}

// A gripper from the tool gallery put on a robot's wrist through the tree
// menu's "Attach" and its pane, then detached: one undo step each, the tool
// data of the gripper's two frames coming and going with the attachment.
TEST_F(HomeWindowTest, AGripperAttachedToTheWristGetsToolDataAndIsDetachedFromTheTree)
{
    vtl::layout::Manipulator* robot = nullptr;
    ASSERT_NO_FATAL_FAILURE(robot = newStationWithArm(QStringLiteral("AttachCell")));
    const vtl::task::Task* task = robot->getWrist()->getTask();

    sdf::SdfObject* tool = nullptr;
    ASSERT_NO_FATAL_FAILURE(tool = importGripper());
    const unsigned toolId = tool->getId();
    const QString toolName = QString::fromStdString(tool->getName());
    ASSERT_TRUE(shown(toolId));
    const std::size_t dataBefore = task->getDataItems().size();
    // The layout tree, opened unless it is open already.
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    Settle(10);
    Screenshot(QStringLiteral("home_attach_tree"));

    // The tool's row: "Attach" opens the pane; the robot's row picks the
    // target, the "tool0" entry the wrist.
    auto* commands = vtl::CommandManager::inst();
    const int steps = commands->count();
    ASSERT_TRUE(korvelle::test::ClickText(toolName, Qt::RightButton));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("layoutMenu_attach")));
    ASSERT_NE(FindByObjectName(QStringLiteral("attachObjectPane")), nullptr);
    QTest::qWait(200);
    ASSERT_TRUE(korvelle::test::ClickText(QString::fromStdString(robot->getName())));
    // A chosen entry is shown selected in the view: a link itself, "tool0" as the wrist's tool data.
    auto selectedInView = [](unsigned id) {
        return QTest::qWaitFor([id] {
            const auto selected = vtl::visual::Scene::Get()->getSelectedVisuals();
            return std::find(selected.begin(), selected.end(), id) != selected.end();
        }, 3000);
    };
    const vtl::layout::Link* link = robot->links.front();
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("attachCandidate_") + QString::fromStdString(link->getName())));
    EXPECT_TRUE(selectedInView(link->getId())) << link->getName();
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("attachCandidate_tool0")));
    EXPECT_TRUE(selectedInView(task->getTool0()->getId()));
    Screenshot(QStringLiteral("home_attach_candidate"));
    // The wrist, then every link of the arm.
    EXPECT_EQ(FindByObjectName(QStringLiteral("attachCandidates"))->property("count").toInt(),
              int(1 + robot->links.size()));
    Settle(10);
    Screenshot(QStringLiteral("home_attach_pane"), FindByObjectName(QStringLiteral("attachObjectPane"))->window());
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("attachOkButton")));
    auto& attachments = *vtl::layout::AttachmentManager::inst();
    ASSERT_TRUE(QTest::qWaitFor([&] { return attachments.isAttached(toolId); }, 5000));
    EXPECT_EQ(attachments.getAttachmentTarget(toolId), robot->getWrist()->getId());
    EXPECT_EQ(commands->count(), steps + 1);
    EXPECT_EQ(task->getDataItems().size(), dataBefore + 2) << "one tool data per tool frame";
    viewAll();
    Screenshot(QStringLiteral("home_attached"));

    // Undo and redo of the attach.
    commands->undo();
    EXPECT_FALSE(attachments.isAttached(toolId));
    EXPECT_EQ(task->getDataItems().size(), dataBefore);
    commands->redo();
    EXPECT_TRUE(attachments.isAttached(toolId));

    // "Detach" on the tool's row puts it back where it stood; the tool data stay.
    ASSERT_TRUE(attachments.canDetach(toolId));
    ASSERT_TRUE(korvelle::test::ClickText(toolName, Qt::RightButton));
    Screenshot(QStringLiteral("home_detach_menu"));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("layoutMenu_detach")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !attachments.isAttached(toolId); }, 5000));
    EXPECT_EQ(commands->count(), steps + 2);
    EXPECT_EQ(task->getDataItems().size(), dataBefore + 2);
    QTest::qWait(300);
    Settle(10);
    Screenshot(QStringLiteral("home_detached"));
    commands->undo();
    EXPECT_TRUE(attachments.isAttached(toolId));
    commands->redo();
    EXPECT_FALSE(attachments.isAttached(toolId));
}

namespace {

// The main action dialog (a window of its own).
QObject* actionDialog()
{
    return korvelle::test::ActionDialog();
}

// Opens a pane in the action dialog as the task-data tree's menus do.
bool openPane(const QString& url, const QVariantList& args)
{
    QObject* dialog = actionDialog();
    return dialog && QMetaObject::invokeMethod(dialog, "openPane", Q_ARG(QVariant, url), Q_ARG(QVariant, args),
                                               Q_ARG(QVariant, QVariantMap()));
}

// Replaces the text of a pane's input by typing, as a user does.
// The window of a shown pane, for its screenshot; the test fails without one.
QQuickWindow* paneWindow(const QString& objectName)
{
    QQuickItem* pane = FindByObjectName(objectName);
    EXPECT_NE(pane, nullptr) << objectName.toStdString();
    return pane ? pane->window() : korvelle::test::MainWindow();
}

bool typeInto(const QString& objectName, const QString& text)
{
    return korvelle::test::TypeInto(FindByObjectName(objectName), text);
}

template <typename T>
T* newestItem(const vtl::task::Task* task)
{
    T* found = nullptr;
    for (vtl::task::DataItem* entry : task->getDataItems())
        if (auto* typed = dynamic_cast<T*>(entry); typed && !typed->isBuiltin())
            found = typed;
    return found;
}

} // namespace

// Tool data and speed data created from the "Home" tools and modified in
// their panes, and a tool renamed in the layout tree while it sits on the
// robot's wrist: one undo step each.
// A target that was acceptable when picked and stops being so while the pane
// is open gets a warning bubble under the pick field, in the pane's colour.
TEST_F(HomeWindowTest, APickedTargetThatTurnsUnacceptableShowsAWarningBubbleUnderThePickField)
{
    vtl::layout::Manipulator* robot = nullptr;
    ASSERT_NO_FATAL_FAILURE(robot = newStationWithArm(QStringLiteral("AttachWarnCell")));
    sdf::SdfObject* tool = nullptr;
    ASSERT_NO_FATAL_FAILURE(tool = importGripper());
    const unsigned toolId = tool->getId();
    ASSERT_TRUE(shown(toolId));
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    Settle(10);
    ASSERT_TRUE(korvelle::test::ClickText(QString::fromStdString(tool->getName()), Qt::RightButton));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("layoutMenu_attach")));
    QQuickItem* pane = FindByObjectName(QStringLiteral("attachObjectPane"));
    ASSERT_NE(pane, nullptr);
    QTest::qWait(200);
    const QString robotName = QString::fromStdString(robot->getName());
    ASSERT_TRUE(korvelle::test::ClickText(robotName));
    QQuickItem* field = FindByObjectName(QStringLiteral("attachTargetInput"));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->property("text").toString() == robotName; }, 3000));
    auto* warning = pane->findChild<QQuickItem*>(QStringLiteral("attachInvalidTarget"));
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(warning->isVisible()) << "the robot takes the gripper when picked";

    // The gripper goes onto the robot by another way while the pane is open.
    auto& attachments = *vtl::layout::AttachmentManager::inst();
    vtl::CommandManager::inst()->pushInternal(new plugin::home::AttachCommand(toolId, robot->getId(), false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return attachments.isAttached(toolId); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return warning->isVisible(); }, 3000));
    EXPECT_TRUE(QString::fromLatin1(warning->metaObject()->className()).startsWith(QLatin1String("WarningBox")))
        << warning->metaObject()->className();
    EXPECT_EQ(warning->property("text").toString(), QStringLiteral("Target object is invalid!"));
    EXPECT_EQ(warning->property("color").value<QColor>(), pane->property("color").value<QColor>())
        << "only the bubble and its horn stand out";
    Settle(10);
    const QRectF fieldRect = field->mapRectToItem(pane, field->boundingRect());
    const QRectF warningRect = warning->mapRectToItem(pane, warning->boundingRect());
    EXPECT_GE(warningRect.top(), fieldRect.bottom());
    EXPECT_DOUBLE_EQ(warningRect.width(), fieldRect.width());
    Screenshot(QStringLiteral("home_attach_invalid_target"), pane->window());
    vtl::CommandManager::inst()->undo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !warning->isVisible(); }, 3000));
}

TEST_F(HomeWindowTest, ToolAndSpeedDataAreCreatedAndModifiedInTheirPanesAndATreeRenameReachesTheAttachment)
{
    vtl::layout::Manipulator* robot = nullptr;
    ASSERT_NO_FATAL_FAILURE(robot = newStationWithArm(QStringLiteral("DataCell")));
    const vtl::task::Task* task = robot->getWrist()->getTask();
    auto* commands = vtl::CommandManager::inst();
    const int steps = commands->count();
    QObject* dialog = actionDialog();
    ASSERT_NE(dialog, nullptr);

    // Tool data: the "Create Tooldata" tool opens the pane on the robot's task.
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createTooldata")));
    ASSERT_NE(FindByObjectName(QStringLiteral("createTooldataPane")), nullptr);
    QQuickItem* nameInput = FindByObjectName(QStringLiteral("tooldataNameInput"));
    QQuickItem* taskBox = FindByObjectName(QStringLiteral("tooldataTaskBox"));
    ASSERT_TRUE(nameInput && taskBox);
    EXPECT_EQ(nameInput->property("text").toString(), QStringLiteral("Tooldata_1"));
    EXPECT_EQ(taskBox->property("displayText").toString(), QString::fromStdString(task->getName()));
    // The default tool data's name is taken: "Create" is off and says why.
    ASSERT_TRUE(typeInto(QStringLiteral("tooldataNameInput"), QStringLiteral("tool0")));
    QQuickItem* toolButton = FindByObjectName(QStringLiteral("tooldataApplyButton"));
    ASSERT_NE(toolButton, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([toolButton] { return !toolButton->isEnabled(); }, 2000));
    EXPECT_EQ(testsupport::TipOver(toolButton), QStringLiteral("Enter a name that no other task data has"));
    ASSERT_TRUE(typeInto(QStringLiteral("tooldataNameInput"), QStringLiteral("Tooldata_1")));
    placeAt(QStringLiteral("tooldataFrameEditor"), {0, 0, 150});
    ASSERT_NE(FindByObjectName(QStringLiteral("tooldataMassBox")), nullptr);
    QMetaObject::invokeMethod(FindByObjectName(QStringLiteral("tooldataMassBox")), "setValue", Q_ARG(double, 2.5));
    Settle(6);
    Screenshot(QStringLiteral("home_tooldata_create"), paneWindow(QStringLiteral("createTooldataPane")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("tooldataApplyButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return newestItem<vtl::task::ToolDataItem>(task) != nullptr; }, 5000));
    auto* tooldata = newestItem<vtl::task::ToolDataItem>(task);
    EXPECT_EQ(tooldata->getName(), "Tooldata_1");
    EXPECT_DOUBLE_EQ(tooldata->getToolDataAsIs().tframe.pos.z, 150);
    EXPECT_DOUBLE_EQ(tooldata->getToolDataAsIs().tload.mass, 2.5);
    EXPECT_DOUBLE_EQ(tooldata->getToolDataAsIs().tload.cog.z, 1);
    EXPECT_EQ(commands->count(), steps + 1);

    // Modified in its pane, which stays open under the new title.
    ASSERT_TRUE(openPane(QStringLiteral("qrc:/home/CreateTooldataPane.qml"), {task->getId(), tooldata->getId()}));
    ASSERT_TRUE(QTest::qWaitFor([] {
        QQuickItem* button = FindByObjectName(QStringLiteral("tooldataApplyButton"));
        return button && button->property("text").toString() == QStringLiteral("Modify");
    }, 3000));
    // The pane opened anew fills its fields from the data and the one it
    // replaces goes: the keys go to the new field once both have happened.
    Settle(2);
    ASSERT_TRUE(typeInto(QStringLiteral("tooldataNameInput"), QStringLiteral("Gun")));
    ASSERT_NE(FindByObjectName(QStringLiteral("tooldataMassBox")), nullptr);
    QMetaObject::invokeMethod(FindByObjectName(QStringLiteral("tooldataMassBox")), "setValue", Q_ARG(double, 4.0));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("tooldataApplyButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tooldata->getName() == "Gun"; }, 3000));
    EXPECT_DOUBLE_EQ(tooldata->getToolDataAsIs().tload.mass, 4.0);
    EXPECT_EQ(commands->count(), steps + 2);
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Modify Tooldata - Gun"));
    Settle(6);
    Screenshot(QStringLiteral("home_tooldata_modified"), paneWindow(QStringLiteral("createTooldataPane")));
    QMetaObject::invokeMethod(dialog, "close");
    commands->undo();
    EXPECT_EQ(tooldata->getName(), "Tooldata_1");
    EXPECT_DOUBLE_EQ(tooldata->getToolDataAsIs().tload.mass, 2.5);
    commands->redo();
    EXPECT_EQ(tooldata->getName(), "Gun");

    // Speed data: a speed that is no number keeps "Create" off.
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createSpeeddata")));
    ASSERT_NE(FindByObjectName(QStringLiteral("createSpeeddataPane")), nullptr);
    ASSERT_NE(FindByObjectName(QStringLiteral("speeddataNameInput")), nullptr);
    EXPECT_EQ(FindByObjectName(QStringLiteral("speeddataNameInput"))->property("text").toString(),
              QStringLiteral("Speeddata_1"));
    const QStringList defaults = {"100.00", "500.00", "5000.00", "1000.00"};
    const QStringList inputs = {"speeddataTcpInput", "speeddataOriInput", "speeddataLeaxInput", "speeddataReaxInput"};
    for (int i = 0; i < 4; ++i) {
        QQuickItem* input = FindByObjectName(inputs[i]);
        ASSERT_NE(input, nullptr) << inputs[i].toStdString();
        EXPECT_EQ(input->property("text").toString(), defaults[i]) << inputs[i].toStdString();
    }
    ASSERT_TRUE(typeInto(QStringLiteral("speeddataTcpInput"), QStringLiteral("-5")));
    QQuickItem* speedButton = FindByObjectName(QStringLiteral("speeddataApplyButton"));
    ASSERT_NE(speedButton, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([speedButton] { return !speedButton->isEnabled(); }, 2000));
    EXPECT_EQ(testsupport::TipOver(speedButton), QStringLiteral("Each speed is a number of 0 or more"));
    Settle(6);
    Screenshot(QStringLiteral("home_speeddata_refused"), speedButton->window());
    ASSERT_TRUE(typeInto(QStringLiteral("speeddataTcpInput"), QStringLiteral("300")));
    Screenshot(QStringLiteral("home_speeddata_create"), speedButton->window());
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("speeddataApplyButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return newestItem<vtl::task::SpeedDataItem>(task) != nullptr; }, 5000));
    auto* speeddata = newestItem<vtl::task::SpeedDataItem>(task);
    EXPECT_EQ(speeddata->getName(), "Speeddata_1");
    EXPECT_EQ(speeddata->getValue<vtl::rob::SpeedData>().v_tcp, 300);
    EXPECT_EQ(commands->count(), steps + 3);

    ASSERT_TRUE(openPane(QStringLiteral("qrc:/home/CreateSpeeddataPane.qml"), {task->getId(), speeddata->getId()}));
    ASSERT_TRUE(QTest::qWaitFor([] {
        QQuickItem* button = FindByObjectName(QStringLiteral("speeddataApplyButton"));
        return button && button->property("text").toString() == QStringLiteral("Apply");
    }, 3000));
    ASSERT_NE(FindByObjectName(QStringLiteral("speeddataTcpInput")), nullptr);
    EXPECT_EQ(FindByObjectName(QStringLiteral("speeddataTcpInput"))->property("text").toString(), QStringLiteral("300.00"));
    // A name in use is marked at its input; the button stays on.
    ASSERT_TRUE(typeInto(QStringLiteral("speeddataNameInput"), QStringLiteral("Gun")));
    QQuickItem* speedName = FindByObjectName(QStringLiteral("speeddataNameInput"));
    ASSERT_NE(speedName, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([speedName] { return speedName->property("errorType").toInt() != 0; }, 2000));
    EXPECT_TRUE(FindByObjectName(QStringLiteral("speeddataApplyButton"))->isEnabled());
    ASSERT_TRUE(typeInto(QStringLiteral("speeddataNameInput"), QStringLiteral("Fast")));
    ASSERT_TRUE(typeInto(QStringLiteral("speeddataReaxInput"), QStringLiteral("90")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("speeddataApplyButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return speeddata->getName() == "Fast"; }, 3000));
    EXPECT_EQ(speeddata->getValue<vtl::rob::SpeedData>().v_reax, 90);
    EXPECT_EQ(commands->count(), steps + 4);
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Modify Speeddata - Fast"));
    Settle(6);
    Screenshot(QStringLiteral("home_speeddata_modified"), paneWindow(QStringLiteral("createSpeeddataPane")));
    QMetaObject::invokeMethod(dialog, "close");
    commands->undo();
    EXPECT_EQ(speeddata->getName(), "Speeddata_1");
    EXPECT_EQ(speeddata->getValue<vtl::rob::SpeedData>().v_reax, 1000);
    commands->redo();

    // A gripper on the wrist, renamed in the layout tree: its entry under the robot follows.
    sdf::SdfObject* tool = nullptr;
    ASSERT_NO_FATAL_FAILURE(tool = importGripper());
    const unsigned toolId = tool->getId();
    const QString toolName = QString::fromStdString(tool->getName());
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.attach"), {toolId, robot->getWrist()->getId(), false,
                                                                            false, QVariant()});
    ASSERT_TRUE(vtl::layout::AttachmentManager::inst()->isAttached(toolId));
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    Settle(10);
    // The robot's row, opened to show the gripper's entry under it.
    QQuickItem* robotRow = FindShown(QString::fromStdString(robot->getName()));
    while (robotRow && !robotRow->property("expanded").isValid())
        robotRow = robotRow->parentItem();
    ASSERT_NE(robotRow, nullptr);
    if (!robotRow->property("expanded").toBool())
        ASSERT_TRUE(ClickItem(robotRow->findChild<QQuickItem*>(QStringLiteral("expander"))));
    Settle(6);
    ASSERT_NE(FindShown(QLatin1Char('<') + toolName + QLatin1Char('>')), nullptr) << "the entry under the robot";
    const int renameStep = commands->count();
    ASSERT_TRUE(korvelle::test::ClickText(toolName, Qt::RightButton));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("layoutMenu_rename")));
    QTest::qWait(100);
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : QStringLiteral("Hand"))
        QTest::keyClick(window, c.toLatin1());
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([tool] { return tool->getName() == "Hand"; }, 3000));
    EXPECT_EQ(commands->count(), renameStep + 1);
    EXPECT_NE(FindShown(QStringLiteral("<Hand>")), nullptr) << "the entry under the robot follows";
    Settle(10);
    Screenshot(QStringLiteral("home_tree_renamed"));
    commands->undo();
    EXPECT_EQ(QString::fromStdString(tool->getName()), toolName);
    EXPECT_NE(FindShown(QLatin1Char('<') + toolName + QLatin1Char('>')), nullptr);
    commands->redo();
    EXPECT_EQ(tool->getName(), "Hand");
}

// A box part put on the turntable's workpiece frame through the Attach pane,
// and a robot, whose pane keeps OK off until a mounting frame of the track
// is chosen.
TEST_F(HomeWindowTest, APartGoesOnThePositionerFlangeAndARobotWaitsForAMountingFrame)
{
    vtl::layout::Manipulator* robot = nullptr;
    ASSERT_NO_FATAL_FAILURE(robot = newStationWithArm(QStringLiteral("FlangeCell")));
    auto devices = [] { return sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Device); };
    ASSERT_TRUE(openFromGallery(QStringLiteral("importDevice"), QStringLiteral("Turntable")));
    placeAt(QStringLiteral("positionerPoseEditor"), {1500, -1200, 0});
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importPositionerButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return devices().size() == 1; }, 5000));
    auto* positioner = dynamic_cast<vtl::layout::Device*>(devices().front().second);
    ASSERT_NE(positioner, nullptr);
    ASSERT_TRUE(openFromGallery(QStringLiteral("importDevice"), QStringLiteral("Track-3m")));
    placeAt(QStringLiteral("trackPoseEditor"), {-1200, -3500, 0});
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importTrackButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return devices().size() == 2; }, 5000));
    vtl::layout::Device* track = nullptr;
    for (const auto& [id, object] : devices())
        if (object != positioner)
            track = dynamic_cast<vtl::layout::Device*>(object);
    ASSERT_NE(track, nullptr);

    // A box from the modeling tools.
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Modeling")));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createSolid"))));
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Box")));
    ASSERT_TRUE(QTest::qWaitFor([] { return actionDialog()->property("title").toString() == "Create Box"; }, 5000));
    QQuickItem* boxName = FindByObjectName(QStringLiteral("partNameInput"));
    ASSERT_NE(boxName, nullptr);
    // The dialog's own "Create" (the new-station dialog has one of that name too).
    std::function<QQuickItem*(QQuickItem*)> inDialog = [&](QQuickItem* item) -> QQuickItem* {
        if (item->objectName() == QLatin1String("createButton") && item->isVisible())
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = inDialog(child))
                return found;
        return nullptr;
    };
    QQuickItem* create = inDialog(boxName->window()->contentItem());
    ASSERT_NE(create, nullptr);
    const std::string boxText = boxName->property("text").toString().toStdString();
    QTest::qWait(100);
    ASSERT_TRUE(ClickItem(create));
    sdf::SdfObject* part = nullptr;
    auto findBox = [&] {
        for (const auto& [id, object] : sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Part))
            if (object->getName() == boxText)
                part = object;
        return part != nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor(findBox, 5000));
    const unsigned partId = part->getId();
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Home")));
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    Settle(10);

    // The part's "Attach": the turntable picked in the tree, its workpiece frame in the list.
    const vtl::layout::DeviceFrame* flange = nullptr;
    for (const vtl::layout::DeviceFrame* frame : positioner->getDeviceFrames())
        if (frame->getName() == "Workpiece")
            flange = frame;
    ASSERT_NE(flange, nullptr);
    auto* commands = vtl::CommandManager::inst();
    const int steps = commands->count();
    ASSERT_TRUE(korvelle::test::ClickText(QString::fromStdString(part->getName()), Qt::RightButton));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("layoutMenu_attach")));
    QTest::qWait(200);
    ASSERT_TRUE(korvelle::test::ClickText(QString::fromStdString(positioner->getName())));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("attachCandidate_Workpiece")));
    Settle(6);
    Screenshot(QStringLiteral("home_attach_positioner_pane"), paneWindow(QStringLiteral("attachObjectPane")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("attachOkButton")));
    auto& attachments = *vtl::layout::AttachmentManager::inst();
    ASSERT_TRUE(QTest::qWaitFor([&] { return attachments.isAttached(partId); }, 5000));
    EXPECT_EQ(attachments.getAttachmentTarget(partId), flange->getId());
    EXPECT_EQ(commands->count(), steps + 1);
    const vtl::rob::Pose onFlange = vtl::physics::GetWorldPose(partId);
    const vtl::rob::Pose frameWorld = vtl::physics::GetWorldPose(flange->getId());
    EXPECT_NEAR(onFlange.pos.x, frameWorld.pos.x, 1e-6);
    EXPECT_NEAR(onFlange.pos.y, frameWorld.pos.y, 1e-6);
    EXPECT_NEAR(onFlange.pos.z, frameWorld.pos.z, 1e-6);
    viewAll();
    Screenshot(QStringLiteral("home_attached_positioner"));
    commands->undo();
    EXPECT_FALSE(attachments.isAttached(partId));
    commands->redo();
    EXPECT_TRUE(attachments.isAttached(partId));

    // The robot's pane: the track alone is not enough, its mounting frame is.
    ASSERT_TRUE(korvelle::test::ClickText(QString::fromStdString(robot->getName()), Qt::RightButton));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("layoutMenu_attach")));
    QTest::qWait(200);
    // For a robot, picks in the view take whole mechanisms.
    EXPECT_EQ(vtl::gui::GeometryToolsModel::Get()->getSelectMode(), vtl::gui::GeometrySelectModel::Mechanism);
    ASSERT_TRUE(korvelle::test::ClickText(QString::fromStdString(track->getName())));
    QQuickItem* ok = FindByObjectName(QStringLiteral("attachOkButton"));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(FindByObjectName(QStringLiteral("attachCandidate_Mounting")), nullptr);
    QQuickItem* candidates = FindByObjectName(QStringLiteral("attachCandidates"));
    ASSERT_NE(candidates, nullptr);
    EXPECT_EQ(candidates->property("count").toInt(), 1) << "a robot is offered the mounting frames only";
    // Without a current entry the target would be the track itself, which the robot cannot stand on.
    candidates->setProperty("currentIndex", -1);
    EXPECT_TRUE(QTest::qWaitFor([ok] { return !ok->isEnabled(); }, 2000)) << "no mounting frame chosen";
    Settle(6); // the candidates' list has grown the pane
    EXPECT_EQ(testsupport::TipOver(ok), QStringLiteral("Choose the frame, wrist or link of the target to attach the robot to"));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("attachCandidate_Mounting"))));
    EXPECT_TRUE(QTest::qWaitFor([ok] { return ok->isEnabled(); }, 2000));
    Settle(6);
    Screenshot(QStringLiteral("home_attach_robot_mounting"), paneWindow(QStringLiteral("attachObjectPane")));
    QMetaObject::invokeMethod(actionDialog(), "close");
    EXPECT_EQ(commands->count(), steps + 1) << "nothing attached";
}

// The station stands in "Zelle-é", the arm came from "Bibliothek-ü": its
// module folder is below both. A program file named with "ß" enters the
// controller tree (a delete undone), opens from it in the editor, and what
// is typed there is saved back to that file.
TEST_F(HomeWindowTest, AModuleFileWithNonAsciiLettersInItsPathOpensInTheEditorAndSaves)
{
    vtl::layout::Manipulator* robot = newStationWithArm(QStringLiteral("UmlautCell"));
    ASSERT_NE(robot, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([robot] { return robot->getController() != nullptr; }, 5000));
    const fs::path station = vtl::GetStationFile().parent_path();
    EXPECT_NE(station.u8string().find(u8"Zelle-é"), std::u8string::npos) << station;
    // A program file of the arm's module, the module's folder found on disk.
    fs::path module;
    for (const auto& entry : fs::recursive_directory_iterator(station))
        if (entry.is_regular_file() && entry.path().extension() == ".u") {
            module = entry.path().parent_path();
            break;
        }
    ASSERT_FALSE(module.empty()) << "no program file below " << station;
    const fs::path file = module / u8"Maß.u";
    const std::string program = "VOID measure()\nEND\n";
    std::ofstream(file, std::ios::binary) << program;
    const unsigned controllerId = robot->getController()->getId();
    const unsigned taskId = robot->getWrist()->getTask()->getId();
    auto* commands = vtl::CommandManager::inst();
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.deleteUlvarFile"),
                                             {controllerId, taskId, vtl::ToQString(file)});
    ASSERT_FALSE(fs::exists(file));
    commands->undo();
    ASSERT_TRUE(fs::exists(file));

    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("Controller")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindShown(QStringLiteral("Maß.u")) != nullptr; }, 5000));
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("Maß.u"))));
    // The editor of that file, once it shows.
    QQuickItem* editor = nullptr;
    std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* item) -> QQuickItem* {
        if (!item)
            return nullptr;
        if (item->isVisible() && item->property("path").toString().endsWith(QStringLiteral("Maß.u")))
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = find(child))
                return found;
        return nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return (editor = find(window->contentItem())) != nullptr; }, 5000));
    // The keys go to the main window, as the driver types: a closed pane
    // may have left no window with the focus.
    ASSERT_TRUE(korvelle::test::FocusWindow(window));
    ASSERT_TRUE(ClickItem(editor));
    editor->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Home, Qt::ControlModifier);
    for (const char c : std::string("! "))
        QTest::keyClick(window, c);
    ASSERT_TRUE(QTest::qWaitFor([editor] { return !editor->property("isClean").toBool(); }, 3000));
    Settle(6);
    Screenshot(QStringLiteral("home_module_non_ascii"));
    bool saved = false;
    QMetaObject::invokeMethod(editor, "save", Q_RETURN_ARG(bool, saved));
    ASSERT_TRUE(saved);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "! " + program);
}

namespace {

// The window with every plug-in that keeps objects of the station: a closed
// station leaves nothing in any of them for the next one to meet.
class StationCycleWindowTest : public HomeWindowTest
{
protected:
    static void SetUpTestSuite()
    {
        openWindow({QStringLiteral(HOME_PLUGIN_FILE), QStringLiteral(CONTROLLER_PLUGIN_FILE),
                    QStringLiteral(MODELING_PLUGIN_FILE), QStringLiteral(TASKDATA_PLUGIN_FILE),
                    QStringLiteral(SIMULATION_PLUGIN_FILE), QStringLiteral(SMART_PLUGIN_FILE)});
    }

    static std::size_t count(sdf::ObjectType type) { return sdf::SdfManager::inst()->getObjects(type).size(); }

    // The rows of the task-data tree that stand for a task.
    static int taskRows()
    {
        auto* tree = vtl::gui::StationDataModel::Get();
        int tasks = 0;
        for (const QModelIndex& index : tree->getAllItemsIndex()) {
            const uint id = tree->data(index, vtl::gui::TreeModel::IDRole).toUInt();
            if (sdf::SdfManager::ExistsAs<vtl::task::Task>(id))
                ++tasks;
        }
        return tasks;
    }

    // "Close station" of the File menu, without saving.
    static void closeFromMenu()
    {
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("fileMenuButton"))));
        QTest::qWait(150);
        ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Close station")));
        // A station with changes asks first; one without closes at once.
        QQuickItem* discard = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            discard = korvelle::test::FindByObjectNameNow(QStringLiteral("closeStationDiscardButton"));
            return discard || !vtl::station::IsOpen();
        }, 8000));
        if (discard)
            ASSERT_TRUE(ClickItem(discard));
        ASSERT_TRUE(QTest::qWaitFor([] { return !vtl::station::IsOpen(); }, 5000));
    }

    // Nothing of the closed station is registered, modelled, listed or drawn.
    static void expectNothingLeft(unsigned robotId)
    {
        std::size_t registered = 0;
        sdf::SdfManager::ForEach([&registered](unsigned id, sdf::SdfObject*) {
            if (id < 1000000)
                ++registered;
        });
        EXPECT_EQ(registered, 0u) << "objects of the closed station are still registered";
        EXPECT_TRUE(vtl::task::GetAllTasks().empty());
        EXPECT_FALSE(vtl::physics::World::HasMechanism(robotId));
        EXPECT_TRUE(QTest::qWaitFor([] { return vtl::gui::StationDataModel::Get()->rowCount() == 0; }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([robotId] { return !vtl::visual::Scene::Get()->HasVisual(robotId); }, 5000));
    }

    static QAbstractItemModel* eventLog()
    {
        auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")));
        if (!engine)
            return nullptr;
        return qobject_cast<QAbstractItemModel*>(
            qvariant_cast<QObject*>(engine->rootContext()->contextProperty(QStringLiteral("logPaneModel"))));
    }

    // The robot, its one task and controller, its model of the closed
    // station's robot none.
    static void expectOneRobot(vtl::layout::Manipulator* robot)
    {
        EXPECT_EQ(count(sdf::ObjectType::Manipulator), 1u);
        EXPECT_EQ(count(sdf::ObjectType::Task), 1u);
        EXPECT_EQ(vtl::task::GetAllTasks().size(), 1u);
        EXPECT_TRUE(QTest::qWaitFor([] { return count(sdf::ObjectType::Controller) == 1; }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([] { return taskRows() == 1; }, 5000)) << taskRows() << " tasks in the tree";
        ASSERT_TRUE(QTest::qWaitFor([robot] { return vtl::physics::World::HasMechanism(robot->getId()); }, 5000));
        EXPECT_EQ(vtl::physics::World::GetMechanism(robot->getId())->layoutMechanism(), robot);
        EXPECT_TRUE(shown(robot->getId()));
    }
};

} // namespace

TEST_F(StationCycleWindowTest, ThreeStationsOfOneSessionEachTakeARobotAndLeaveNothingBehindWhenClosed)
{
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        vtl::layout::Manipulator* robot = nullptr;
        ASSERT_NO_FATAL_FAILURE(robot = newStationWithArm(QStringLiteral("Cycle%1").arg(round)));
        const unsigned robotId = robot->getId();
        ASSERT_NO_FATAL_FAILURE(expectOneRobot(robot));
        Settle(10);
        Screenshot(QStringLiteral("station_cycle_%1").arg(round));
        ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("saveStationButton")));
        const QString file = QString::fromStdString(vtl::GetStationFile().string());
        // An event of this station stays in the log once the station is closed.
        QAbstractItemModel* log = eventLog();
        ASSERT_NE(log, nullptr);
        const int rows = log->rowCount();
        vtl::broker::SignalBroker::reportEvent("10009", "Cycle" + std::to_string(round) + ".step");
        ASSERT_TRUE(QTest::qWaitFor([&] { return log->rowCount() == rows + 1; }, 5000));
        ASSERT_NO_FATAL_FAILURE(closeFromMenu());
        ASSERT_NO_FATAL_FAILURE(expectNothingLeft(robotId));
        QCoreApplication::processEvents();
        EXPECT_GE(log->rowCount(), rows + 1) << "the event log keeps the closed station's rows";
        Screenshot(QStringLiteral("station_cycle_%1_closed").arg(round));

        // Opened again in the same session: the same robot under its id.
        ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"), {file, false}),
                  QVariant(true));
        ASSERT_TRUE(sdf::SdfManager::ExistsAs<vtl::layout::Manipulator>(robotId));
        robot = sdf::SdfManager::Get<vtl::layout::Manipulator>(robotId);
        ASSERT_NE(robot->getWrist()->getTask(), nullptr);
        ASSERT_NO_FATAL_FAILURE(expectOneRobot(robot));
        ASSERT_NO_FATAL_FAILURE(closeFromMenu());
        ASSERT_NO_FATAL_FAILURE(expectNothingLeft(robotId));
    }
}

// A robot imported and its station closed in the same event-loop turn: the
// controller queued for the robot is never made, nothing is written where
// the closed station's folder was, and the station opens again. With no
// station open, an import is refused.
TEST_F(StationCycleWindowTest, ARobotImportedAsItsStationClosesLeavesNoFolderBehindAndTheStationOpens)
{
    ASSERT_TRUE(korvelle::test::NewStation(QStringLiteral("LockCell"), workFolder));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::station::IsOpen(); }, 5000));
    const fs::path file = vtl::GetStationFile();
    const fs::path folder = file.parent_path() / file.stem();
    ASSERT_TRUE(fs::is_directory(folder));
    const QString arm = QString::fromUtf8(qgetenv("KORVELLE_LIBRARY")) + QStringLiteral("/robots/Arm6-1400.vtlib");
    const QVariantList import{QStringLiteral("Arm6-1400"), arm, QVariant::fromValue(vtl::rob::Pose())};
    auto* actions = vtl::ActionManager::inst();

    EXPECT_NE(actions->invokeAction(QStringLiteral("vtl.importManipulator"), import).toUInt(), 0u);
    ASSERT_EQ(actions->invokeAction(QStringLiteral("vtl.closeStation")), QVariant(true));
    // What the import queued runs now.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::sendPostedEvents();
    Settle(4);
    EXPECT_FALSE(fs::exists(folder)) << "written into the closed station's folder";
    EXPECT_EQ(count(sdf::ObjectType::Controller), 0u);

    ASSERT_EQ(actions->invokeAction(QStringLiteral("vtl.openStation"), {QString::fromStdString(file.string()), false}),
              QVariant(true));
    EXPECT_TRUE(vtl::station::IsOpen());
    ASSERT_NO_FATAL_FAILURE(closeFromMenu());

    actions->invokeAction(QStringLiteral("vtl.importManipulator"), import);
    EXPECT_EQ(count(sdf::ObjectType::Manipulator), 0u) << "imported with no station open";
}
