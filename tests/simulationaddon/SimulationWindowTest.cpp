// A simulation run in the real main window: the controller pane shows the
// window fixture robot's controller, and the "Simulation" tool group starts,
// pauses, steps, resumes, stops and restores a program that moves the robot
// through three joint targets, the program's editor marking each move as the
// robot makes it.
#include "support/QuickItems.h"
#include "support/EditorDriver.h"
#include "support/MadeComponent.h"
#include "support/MainWindowDriver.h"
#include "support/MenuUnderDialog.h"
#include "support/SceneLooks.h"
#include "support/RunFixtureStation.h"
#include "support/WindowFixtureStation.h"

#include "broker/SignalBroker.h"
#include "controller/Controller.h"
#include "controller/Manager.h"
#include "controller/MotionTask.h"
#include "editor/ScintillaItem.h"
#include "editor/ScintillaQtQuick.h"
#include "qmlgui/model/TTableModel.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/PluginManager.h"
#include "esys/IPlugin.h"
#include "esys/PluginSpec.h"
#include "layout/Layout.h"
#include "layout/Manipulator.h"
#include "rob/Pose.h"
#include "rob/Vec3.h"
#include "motion/MotionController.h"
#include "physics/World.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "simulation/Manager.h"
#include "simulation/State.h"
#include "simulation/Scenario.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationObject.h"
#include "layout/Joint.h"
#include "smartcomp/Connection.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/StationLogic.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "task/Manager.h"
#include "task/Task.h"
#include "visual/Scene.h"
#include "visual/VisualStateManager.h"
#include "support/StationXml.h"
#include "controller/ControllerInterface.h"
#include "qmlgui/OgreItem.h"
#include "qmlgui/OgreNode.h"
#include "qmlgui/model/InfoBoxModel.h"
#include "qmlgui/model/ToolGroupDesc.h"
#include "qmlgui/model/ToolGroupDescModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/WObjDataItem.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QDateTime>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BinTools.hxx>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <functional>

namespace {

using Ids = korvelle::test::WindowFixtureIds;
using korvelle::test::ClickItem;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::InContactLook;
using korvelle::test::Screenshot;
namespace fs = std::filesystem;

// The three targets, then back part of the way. The run plays in real time,
// so only the first move is slow (about 5 s): long enough to be caught in
// motion on a loaded machine, and to keep the arm's two sweeps through the
// pillar seconds apart; the others take about 3 s together.
const std::string kProgram = "VOID main()\n"
                             "    jointtarget a; jointtarget b; jointtarget c; speeddata v; speeddata w; zonedata f;\n"
                             "    tooldata t;\n"
                             "    v.v_tcp := 200; v.v_ori := 40; v.v_leax := 200; v.v_reax := 40;\n"
                             "    w.v_tcp := 1000; w.v_ori := 200; w.v_leax := 1000; w.v_reax := 200;\n"
                             "    f.finep := true;\n"
                             "    t.robhold := true; t.tframe.rot.w := 1; t.tload.mass := 1; t.tload.aom.w := 1;\n"
                             "    a.robax.rax_1 := 60; a.robax.rax_2 := 20;\n"
                             "    b.robax.rax_1 := -40; b.robax.rax_2 := 35; b.robax.rax_3 := -30;\n"
                             "    c.robax.rax_1 := 10; c.robax.rax_4 := 90; c.robax.rax_6 := 45;\n"
                             "    moveabsj(a, v, f, t);\n"
                             "    moveabsj(b, w, f, t);\n"
                             "    moveabsj(c, w, f, t);\n"
                             "END\n";
// Joint 1 beyond its limit.
const std::string kUnreachable = "VOID main()\n"
                                 "    jointtarget a; speeddata v; zonedata f; tooldata t;\n"
                                 "    v.v_tcp := 100; v.v_ori := 20; v.v_leax := 100; v.v_reax := 20;\n"
                                 "    f.finep := true;\n"
                                 "    t.robhold := true; t.tframe.rot.w := 1; t.tload.mass := 1; t.tload.aom.w := 1;\n"
                                 "    a.robax.rax_1 := 400;\n"
                                 "    moveabsj(a, v, f, t);\n"
                                 "END\n";

// The path is asked for anew on each call, from the first module of the fixture's task. It needs
// an open station whose task has at least one module.
fs::path programFile()
{
    return vtl::controller::GetModules(Ids::task).front() / "program.u";
}

// A pillar beside the robot that its arm sweeps through on the way to the
// first target, and a collision set of the robot against it.
constexpr unsigned kPillar = 450, kPillarBody = 451, kCollisionSet = 460;

// The shape and colour files are written first, into the data folder of the open station, because
// the part appended below refers to them by their station addresses.
void addPillar()
{
    {
        std::ofstream out(vtl::GetDataDir() / "pillar.brep", std::ios::binary);
        // MakeBox builds from the origin along the positive axes. Placed at 550, 300, 0, the
        // pillar covers x from 550 to 950, y from 300 to 650 and z from 0 to 2000. The enclosing
        // block closes the stream, so the file is complete before it is referred to.
        BinTools::Write(BRepPrimAPI_MakeBox(400.0, 350.0, 2000.0).Shape(), out);
    }
    std::ofstream(vtl::GetDataDir() / "pillar_color.xml") << "<root><bodycolor><color>#909090</color></bodycolor></root>";
    // The collision set holds the robot in one group and the pillar in the other, so the check is
    // between these two. It is active from the start and has a near-miss distance of 0, so the
    // colours and events come from contact.
    korvelle::test::AppendToStation(
        "<part id=\"" + std::to_string(kPillar) + "\"><name>Pillar</name><parent>0</parent>" +
        korvelle::test::PoseXml(550, 300, 0) + "<body id=\"" + std::to_string(kPillarBody) +
        "\"><name>Pillar_body</name><geometry><file_type>brep</file_type><uri>station://data/pillar.brep</uri>"
        "</geometry><visual><color_uri>station://data/pillar_color.xml</color_uri></visual></body></part>"
        "<collisionset id=\"" + std::to_string(kCollisionSet) + "\"><name>Robot and pillar</name><active>true</active>"
        "<nearmiss>0</nearmiss><groupa><object_id>" + std::to_string(Ids::robot) + "</object_id></groupa><groupb>"
        "<object_id>" + std::to_string(kPillar) + "</object_id></groupb></collisionset>");
}

// Without a pillar an empty function is handed over in place of addPillar. A failed write is
// recorded by EXPECT and the caller goes on to open the file, which then shows as a station that
// did not open.
void writeRunStation(const fs::path& file, bool withPillar = false)
{
    EXPECT_TRUE(korvelle::test::WriteRunFixtureStation(file, kProgram, withPillar ? addPillar : std::function<void()>{}));
}

QStringList editorTitles();
bool activate(QQuickWindow* window);

// The application carries its QML engine as a property, and the models are context properties of
// that engine's root context. The result is null when there is no engine or no object of that
// name.
QObject* rootObject(const char* name)
{
    auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")));
    return engine ? qvariant_cast<QObject*>(engine->rootContext()->contextProperty(QString::fromLatin1(name))) : nullptr;
}

// The status is read as the number behind the model's enum. The tests compare it with 2 for a
// paused run and with 3 and 0 for a run that has ended. The window must be open, since the model
// is used without a null check.
int motionStatus()
{
    return rootObject("simulationControlModel")->property("motionStatus").toInt();
}

double simulationTime()
{
    return rootObject("simulationControlModel")->property("simulationTime").toDouble();
}

// Axes count from 1 here, while layoutJoint counts from 0: robotJoint(1) and layoutJoint(0) speak
// of the same joint. The value comes from the motion controller of the task, and 0.0 stands in
// when the task has none.
double robotJoint(unsigned axis)
{
    auto* task = vtl::controller::GetMotionTask(Ids::task);
    return task ? task->getMotionController().getRobJoint().getJointValue(axis) : 0.0;
}

// An empty string means that the status bar's text item was not found. Callers that poll then
// simply see no match and go on waiting.
QString statusText()
{
    QQuickItem* text = FindByObjectName(QStringLiteral("motionStatusText"));
    return text ? text->property("text").toString() : QString();
}

// The whole text of the status bar is compared, so the wait ends when the user could see the
// status, which may be later than the change in the model.
bool waitForStatus(const QString& status, int ms = 30000)
{
    return QTest::qWaitFor([&] { return statusText() == QStringLiteral("Motion Status: ") + status; }, ms);
}

// This asks the action manager, not the button. It therefore works while another tool group is in
// front, where clickTool would find no button to press.
bool toolEnabled(const char* action)
{
    return vtl::ActionManager::inst()->isEnabled(QString::fromLatin1(action));
}

// Clicks a tool of the "Simulation" tool group.
bool clickTool(const char* action)
{
    // A tool's button has the action's name as its object name. A disabled button gives false
    // instead of a click without effect, so the test stops at the click and not at a later
    // timeout.
    QQuickItem* button = FindByObjectName(QString::fromLatin1(action));
    return button && button->isEnabled() && ClickItem(button);
}

// The "Simulation" tool group brought up, as the window opens on "Home".
bool showSimulationTools()
{
    // The start tool being visible stands for the whole group having come up. The button may exist
    // before its group is in front, hence the test for visible as well as found.
    return korvelle::test::ClickText(QStringLiteral("Simulation")) &&
           QTest::qWaitFor([] {
               QQuickItem* start = FindByObjectName(QStringLiteral("startSimulation"));
               return start && start->isVisible();
           }, 5000);
}

// Reads column 0 of one level; the children of those rows are not followed. An invalid parent
// lists the top level.
QStringList childTexts(QAbstractItemModel* model, const QModelIndex& parent)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(parent); ++row)
        texts << model->index(row, 0, parent).data().toString();
    return texts;
}

// The window and the opened flag are static, so the tests of a process share one window and one
// station. A test that changes the program, the joints or the undo stack therefore puts them back
// before it ends.
class SimulationWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { open({}); }

    // The window (made once per process: ctest runs each test on its own)
    // with the run's plug-ins and `more`, and the run station opened in it.
    static void open(const QStringList& more)
    {
        // The result is null where there is no display to open a window on. SetUp turns that into
        // a skip, so the plug-in list has no effect there.
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                                QStringList{QStringLiteral(CONTROLLER_PLUGIN_FILE),
                                                            QStringLiteral(SIMULATION_PLUGIN_FILE),
                                                            QStringLiteral(TASKDATA_PLUGIN_FILE),
                                                            QStringLiteral(SMART_PLUGIN_FILE)} +
                                                    more);
        if (!window || opened)
            return;
        // The folder is a static local, so it lives until the process ends and the station's files
        // stay on disk for all the tests that use them.
        static QTemporaryDir folder;
        const auto file = fs::path(folder.path().toStdString()) / "Cell.msln";
        writeRunStation(file, withPillar);
        // The action's result is compared with true, so an invalid or false result leaves opened
        // at false and the tests fail in SetUp with a clear cause.
        opened = vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"),
                                                          {QString::fromStdString(file.string())}) == QVariant(true);
    }

    void SetUp() override
    {
        // A missing display skips the test, while a station that did not open fails it: the first
        // is a matter of the machine, the second of the program.
        if (!window)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
    }

    static inline QQuickWindow* window = nullptr;
    static inline bool opened = false;
    static inline bool withPillar = false;
};

// With the home plug-in, whose tool group holds "Synchronize Task Data"; the
// window opens on that group.
class SynchronisedRunWindowTest : public SimulationWindowTest
{
protected:
    // A static function of the same name hides the base class's one, so GoogleTest calls this in
    // its place and the window comes up with the extra plug-in from the start.
    static void SetUpTestSuite() { open({QStringLiteral(HOME_PLUGIN_FILE)}); }

    void SetUp() override
    {
        SimulationWindowTest::SetUp();
        // GTEST_SKIP returns from the base SetUp alone, so this function goes on after a skip.
        // Without the check it would look for tools in a window that does not exist.
        if (!IsSkipped())
            ASSERT_TRUE(showSimulationTools());
    }
};

// The run station with the pillar and the home plug-in, whose "Event" panel
// lists what the run reports.
class CollisionRunWindowTest : public SimulationWindowTest
{
protected:
    static void SetUpTestSuite()
    {
        // The flag is read while open() writes the station, so it has to be set before that call.
        withPillar = true;
        open({QStringLiteral(HOME_PLUGIN_FILE)});
    }
};


// The window with the run's plug-ins and no station opened.
class NoStationWindowTest : public ::testing::Test
{
protected:
    // The window is made here without going through SimulationWindowTest, whose suite set-up also
    // opens a station. These tests need the state before that.
    static void SetUpTestSuite()
    {
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                                QStringList{QStringLiteral(CONTROLLER_PLUGIN_FILE),
                                                            QStringLiteral(SIMULATION_PLUGIN_FILE),
                                                            QStringLiteral(TASKDATA_PLUGIN_FILE),
                                                            QStringLiteral(SMART_PLUGIN_FILE)});
    }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
    }

    static inline QQuickWindow* window = nullptr;
};

// Like statusText, an empty string stands for a missing item, so a comparison with the expected
// text fails with a readable difference.
QString timeText()
{
    QQuickItem* text = FindByObjectName(QStringLiteral("simulationTimeText"));
    return text ? text->property("text").toString() : QString();
}

} // namespace

TEST_F(CollisionRunWindowTest, ACollisionDuringTheRunColoursTheBodiesAndIsLogged)
{
    // The event list is brought up first and the simulation tools after it, so that the list is on
    // screen when the collision is reported and the start tool can still be clicked.
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Event")));
    ASSERT_TRUE(showSimulationTools());
    EXPECT_FALSE(InContactLook(kPillarBody)) << "apart before the run";
    // The whole cell in the picture, arm and pillar.
    auto* scene = vtl::visual::Scene::Get();
    // The camera is moved to take in the whole cell, so the pictures taken below show both the arm
    // and the pillar.
    scene->setCameraPose(scene->getViewAllPose());

    ASSERT_TRUE(clickTool("startSimulation"));
    ASSERT_TRUE(waitForStatus("InMotion"));
    // The way from joint 1 at 0 to the first target at 60 leads through the pillar. The contact
    // look is awaited on the pillar, and the arm's bodies are looked at straight afterwards, while
    // the contact lasts.
    ASSERT_TRUE(QTest::qWaitFor([] { return InContactLook(kPillarBody); }, 30000)) << "the arm reaches the pillar";
    // Which link touches first depends on the pose at that moment, so one coloured body among 301
    // to 307 is enough.
    bool armMarked = false;
    for (unsigned body = 301; body <= 307; ++body)
        armMarked = armMarked || InContactLook(body);
    EXPECT_TRUE(armMarked) << "the touching link is coloured too";
    Screenshot(QStringLiteral("collision_during_run"));

    QString title;
    // The name between the prefix and the pillar's name is left open, since it depends on what
    // touched. The matching title is kept so that the next checks look for exactly that row.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const QString& t : korvelle::test::EventTitles())
            if (t.startsWith(QStringLiteral("Collision: ")) && t.endsWith(QStringLiteral(" with Pillar")))
                title = t;
        return !title.isEmpty();
    }, 10000)) << korvelle::test::EventTitles().join(QStringLiteral("; ")).toStdString();
    EXPECT_NE(FindShown(title), nullptr) << "the panel lists " << title.toStdString();
    // Logged when the pair starts to touch, not on every check.
    EXPECT_EQ(korvelle::test::EventTitles().count(title), 1);

    // Past the pillar the colours go; restoring the station takes back what is left.
    ASSERT_TRUE(waitForStatus("Finished", 60000));
    // The program ends with joint 1 at 10, where the arm stands clear of the pillar, so the
    // contact look must be gone without any restoring.
    EXPECT_TRUE(QTest::qWaitFor([] { return !InContactLook(kPillarBody); }, 10000)) << "apart at the last target";
    Screenshot(QStringLiteral("collision_event_log"));
    ASSERT_TRUE(QTest::qWaitFor([] { return toolEnabled("restoreStationState"); }, 5000));
    ASSERT_TRUE(clickTool("restoreStationState"));
    // The restored pose is the one checked as free of contact before the run, so the look must be
    // absent after it too.
    EXPECT_TRUE(QTest::qWaitFor([] { return !InContactLook(kPillarBody); }, 10000));
}

TEST_F(SimulationWindowTest, TheControllerPaneShowsTheRobotsController)
{
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("Controller")));
    // The test reads the model behind the pane for the structure and then looks for the same texts
    // on the screen, so an entry that the model has but the tree does not draw is caught as well.
    auto* model = qobject_cast<QAbstractItemModel*>(rootObject("controllerModel"));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex controller = model->index(0, 0);
    EXPECT_EQ(childTexts(model, controller),
              (QStringList{"Task", "Mechanical Unit Group", "Mechanical Unit", "Signal", "Source"}));
    // Row 4 is "Source", the last of the five groups whose order has just been checked. The module
    // lies two levels below it: the first entry under the group, then that entry's first child.
    const QModelIndex source = model->index(4, 0, controller);
    ASSERT_EQ(model->rowCount(source), 1);
    const QModelIndex module = model->index(0, 0, model->index(0, 0, source));
    ASSERT_TRUE(module.isValid());
    EXPECT_EQ(childTexts(model, module), QStringList{"program.u"});
    for (const char* text : {"Task", "Mechanical Unit Group", "Mechanical Unit", "Signal", "Source", "program.u"})
        EXPECT_NE(FindShown(QString::fromLatin1(text)), nullptr) << text;
    Screenshot(QStringLiteral("controller_pane"));
}

// Before any station: every simulation tool is off, and the status bar reads
// a finished motion at time 0.0.
TEST_F(NoStationWindowTest, TheToolsAreOffAndTheStatusReadsFinishedAtZero)
{
    ASSERT_TRUE(activate(window));
    ASSERT_TRUE(showSimulationTools());
    // The list of tools comes from the group's own model, so a tool added to the group later is
    // checked here without a change to the test.
    auto* tools = vtl::gui::ToolGroupDesc::Get()->getToolGroupDescModel(QStringLiteral("Simulation"));
    ASSERT_NE(tools, nullptr);
    // The role number is looked up from its name, which keeps the test free of the order in which
    // the model numbers its roles.
    const int actionRole = tools->roleNames().key("action");
    // An empty model would let the loop below pass without checking anything, so at least one tool
    // is required first.
    ASSERT_GT(tools->rowCount(), 0);
    for (int row = 0; row < tools->rowCount(); ++row) {
        const QString action = tools->index(row).data(actionRole).toString();
        QQuickItem* button = FindByObjectName(action);
        ASSERT_NE(button, nullptr) << action.toStdString();
        EXPECT_FALSE(button->isEnabled()) << action.toStdString();
    }
    EXPECT_EQ(statusText(), QStringLiteral("Motion Status: Finished"));
    EXPECT_EQ(timeText(), QStringLiteral("Simulation Time: 0.0"));
    Screenshot(QStringLiteral("simulation_tools_without_station"));
}

// QML creates each of the plug-in's four model types, the motion status
// model under the GUI library's module; no other model of the plug-in is a
// QML type.
TEST_F(NoStationWindowTest, QmlCreatesThePluginsFourModelTypesAndKnowsNoOther)
{
    // The types are tried in the application's own engine, because the registered plug-in modules
    // and the import paths have to be the ones that the window uses.
    auto* engine = qvariant_cast<QQmlEngine*>(qApp->property("qmlengine"));
    ASSERT_NE(engine, nullptr);
    for (const char* text : {"import plugin.simulation 1.0\nIOSimulatorModel {}", "import plugin.simulation 1.0\nScenarioModel {}",
                             "import plugin.simulation 1.0\nSimulationEventPaneModel {}",
                             "import vantrel 1.0\nSimulationControlModel {}"}) {
        QQmlComponent component(engine);
        component.setData(QByteArray(text), QUrl());
        // The created object has no parent and belongs to the caller, so the smart pointer deletes
        // it at the end of each round. A failed creation gives null, and the component's error
        // text says why.
        std::unique_ptr<QObject> made(component.create());
        EXPECT_NE(made, nullptr) << text << "\n" << component.errorString().toStdString();
    }
    // The name is used as the type of a property, not as an object to create. A type that is known
    // to QML but cannot be created would fail as an object too; as a property type, an error shows
    // that the name itself is unknown.
    for (const char* type : {"SourceTreeModel", "SignalSetupModel"}) {
        QQmlComponent component(engine);
        component.setData(QByteArray("import QtQml 2.0\nimport plugin.simulation 1.0\nQtObject { property ") + type + " m }",
                          QUrl());
        EXPECT_TRUE(component.isError()) << type;
    }
}

TEST_F(SimulationWindowTest, EachToolShowsTheTipOfTheToolGroupTableEvenWhileDisabled)
{
    ASSERT_TRUE(activate(window));
    auto* tools = vtl::gui::ToolGroupDesc::Get()->getToolGroupDescModel(QStringLiteral("Simulation"));
    ASSERT_NE(tools, nullptr);
    const QHash<int, QByteArray> roles = tools->roleNames();
    const int actionRole = roles.key("action");
    const int nameRole = roles.key("name");
    const int tipRole = roles.key("tip");
    // Nothing to restore before a run: that tool is disabled, and still tells what it does.
    EXPECT_FALSE(toolEnabled("restoreStationState"));
    // Counts the tips that were really checked. The loop passes over tools whose tip equals the
    // label and tools beyond the right edge, so without this count it could pass with nothing
    // examined.
    int shown = 0;
    for (int row = 0; row < tools->rowCount(); ++row) {
        const QModelIndex index = tools->index(row);
        const QString tip = index.data(tipRole).toString();
        const QString action = index.data(actionRole).toString();
        // A tip that repeats the label cannot be told from it on the screen.
        if (tip == index.data(nameRole).toString())
            continue;
        QQuickItem* button = FindByObjectName(action);
        ASSERT_NE(button, nullptr) << action.toStdString();
        const QPoint centre = korvelle::test::Centre(button);
        // A tool that lies past the right edge of the window cannot be hovered, since the mouse
        // position would be outside the window.
        if (centre.x() >= window->width())
            continue;
        QTest::mouseMove(window, centre);
        // A disabled tool says why on a line after its tip.
        const QPointer<QQuickItem> shownTip = korvelle::test::FindShownStartingWith(tip);
        EXPECT_NE(shownTip, nullptr) << action.toStdString() << " shows no \"" << tip.toStdString() << "\"";
        if (!shownTip)
            continue;
        if (action == QStringLiteral("restoreStationState"))
            Screenshot(QStringLiteral("simulation_disabled_tool_tip"));
        ++shown;
        // The mouse leaves the tool and the old tip must disappear before the next one is asked
        // for; otherwise a tip still on screen could be taken for the next tool's.
        QTest::mouseMove(window, QPoint(window->width() / 2, window->height() - 20));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shownTip || !shownTip->isVisible(); }, 5000)) << action.toStdString();
    }
    // At least three tools must have shown their tip, whatever the width of the window left out.
    EXPECT_GE(shown, 3);
}

TEST_F(SimulationWindowTest, ARunStartsPausesStepsResumesEndsAndIsRestored)
{
    // Nothing to restore before a run; stepping waits for a pause.
    EXPECT_TRUE(toolEnabled("startSimulation"));
    EXPECT_FALSE(toolEnabled("restoreStationState"));
    EXPECT_FALSE(toolEnabled("stepSimulation"));
    // The undo index and the first joint are noted before the run. Restoring the station has to
    // bring back both: the run's undo step is taken off again, and the robot stands where it
    // started.
    const int undoIndex = vtl::CommandManager::inst()->index();
    const double start1 = robotJoint(1);

    ASSERT_TRUE(clickTool("startSimulation"));
    ASSERT_TRUE(waitForStatus("InMotion"));
    // The time and the joint are awaited separately: the clock can advance before the robot has
    // moved a visible amount, and a change of more than 1 in the joint rules out rounding.
    EXPECT_TRUE(QTest::qWaitFor([] { return simulationTime() > 0.3; }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(robotJoint(1) - start1) > 1; }, 20000));
    // The setup and the saved states wait for the run to end.
    EXPECT_FALSE(toolEnabled("setSimulation"));
    EXPECT_FALSE(toolEnabled("saveCurrentState"));
    Screenshot(QStringLiteral("simulation_in_motion"));

    ASSERT_TRUE(clickTool("pauseSimulation"));
    ASSERT_TRUE(waitForStatus("Paused"));
    // A step that was under way when the pause was pressed may still arrive, so the values are
    // noted a little later. From then on they must stay exactly equal over half a second, which is
    // why the comparison has no tolerance.
    QTest::qWait(300);
    const double pausedTime = simulationTime();
    const double pausedJoint = robotJoint(1);
    QTest::qWait(500);
    EXPECT_EQ(simulationTime(), pausedTime);
    EXPECT_EQ(robotJoint(1), pausedJoint);
    Screenshot(QStringLiteral("simulation_paused"));
    // The controller's signals wait for the run to end: "New Signal" is off and says why.
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("Controller")));
    // The menu is opened on the tree's "Signal" group with the right button. Its entry is hovered
    // while disabled, since the reason for being off is told in a tip.
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("Signal")), Qt::RightButton));
    QQuickItem* newSignal = FindShown(QStringLiteral("New Signal"));
    ASSERT_NE(newSignal, nullptr);
    EXPECT_FALSE(newSignal->isEnabled());
    korvelle::test::HoverAt(window, korvelle::test::Centre(newSignal));
    EXPECT_NE(korvelle::test::FindShownTip(QStringLiteral("Signals cannot be changed while a simulation runs")), nullptr);
    Screenshot(QStringLiteral("simulation_paused_signal_menu"));
    // The menu is a QObject that owns the popup's items and is not an item itself, so it cannot be
    // reached by going up the visual parents alone. The loop goes up the items and looks at each
    // one's QObject parent until it meets the menu, then closes it.
    for (QQuickItem* above = newSignal; above; above = above->parentItem())
        if (above->parent() && above->parent()->inherits("QQuickMenu"))
            QMetaObject::invokeMethod(above->parent(), "close");
    korvelle::test::Settle();
    EXPECT_EQ(korvelle::test::FindShownNow(QStringLiteral("New Signal")), nullptr);

    // One step must advance the time and leave the run paused. The short wait afterwards gives a
    // run that wrongly went on the time to show it; then the model's number and the text on the
    // screen are both checked.
    ASSERT_TRUE(clickTool("stepSimulation"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return simulationTime() > pausedTime; }, 5000));
    QTest::qWait(300);
    EXPECT_EQ(motionStatus(), 2);
    EXPECT_TRUE(waitForStatus("Paused", 1000));

    ASSERT_TRUE(clickTool("resumeSimulation"));
    ASSERT_TRUE(waitForStatus("InMotion", 5000));
    // The wait covers what remains of the first move and the two moves after it in real time,
    // which is why it is given a full minute.
    ASSERT_TRUE(waitForStatus("Finished", 60000));
    // The last poses reach the robot on their own channel, shortly after the status.
    (void)QTest::qWaitFor([&] { return std::abs(robotJoint(1) - 10) < 1e-3 && std::abs(robotJoint(4) - 90) < 1e-3; }, 5000);
    EXPECT_NEAR(robotJoint(1), 10, 1e-3);
    EXPECT_NEAR(robotJoint(4), 90, 1e-3);
    Screenshot(QStringLiteral("simulation_finished"));

    // The restore tool is enabled a moment after the status changes, so it is awaited before the
    // click, which would refuse a disabled button.
    ASSERT_TRUE(QTest::qWaitFor([] { return toolEnabled("restoreStationState"); }, 5000));
    ASSERT_TRUE(clickTool("restoreStationState"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(robotJoint(1) - start1) < 1e-3; }, 10000)) << robotJoint(1);
    // An equal index shows that the run was taken back by undoing its own step and that restoring
    // added no step of its own.
    EXPECT_EQ(vtl::CommandManager::inst()->index(), undoIndex);
    EXPECT_FALSE(toolEnabled("restoreStationState"));
    // Its tip says why: the run was taken back, not that none ran.
    QQuickItem* restore = FindByObjectName(QStringLiteral("restoreStationState"));
    ASSERT_NE(restore, nullptr);
    // The tool is disabled now, but it still answers to the mouse. The tip is looked up by its
    // beginning, because the reason follows on a later line of the same text.
    QTest::mouseMove(window, korvelle::test::Centre(restore));
    const QPointer<QQuickItem> tip = korvelle::test::FindShownStartingWith(QStringLiteral("Restore the station state"));
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->property("text").toString().contains(QStringLiteral("was restored")))
        << tip->property("text").toString().toStdString();
    Screenshot(QStringLiteral("simulation_restored"));
    // The mouse is moved to the bottom of the window so that no tip is left open for whatever
    // comes next.
    QTest::mouseMove(window, QPoint(window->width() / 2, window->height() - 20));
}

TEST_F(SimulationWindowTest, AStopEndsTheRunAndAnUnreachableMoveEndsItWithAnError)
{
    ASSERT_TRUE(clickTool("startSimulation"));
    ASSERT_TRUE(waitForStatus("InMotion"));
    // The stop is pressed once the clock has advanced, so it ends a run that is really going on
    // and not one that is still starting.
    ASSERT_TRUE(QTest::qWaitFor([] { return simulationTime() > 0.2; }, 20000));
    ASSERT_TRUE(clickTool("stopSimulation"));
    ASSERT_TRUE(waitForStatus("Finished", 10000));
    Screenshot(QStringLiteral("simulation_stopped"));
    // The station is restored before the program is replaced, so the second run starts from the
    // same pose as the first.
    ASSERT_TRUE(QTest::qWaitFor([] { return toolEnabled("restoreStationState"); }, 5000));
    ASSERT_TRUE(clickTool("restoreStationState"));

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // compiler reads it. The program asks for joint 1 at 400, beyond its limit.
    std::ofstream(programFile()) << kUnreachable;
    ASSERT_TRUE(vtl::controller::CompileTask(Ids::task));
    ASSERT_TRUE(clickTool("startSimulation"));
    ASSERT_TRUE(waitForStatus("Error", 30000)) << statusText().toStdString();
    // A run that ended with an error counts as over, so a new start has to be possible without a
    // stop in between.
    EXPECT_TRUE(toolEnabled("startSimulation"));
    Screenshot(QStringLiteral("simulation_error"));
    // The usual program is written back and compiled, for a test that may follow in the same
    // process with the same station.
    std::ofstream(programFile()) << kProgram;
    vtl::controller::CompileTask(Ids::task);
}

namespace {

// The resident memory of this process, in MB: now ("VmRSS:") or at its
// most since the last resetPeakMemory() ("VmHWM:").
double residentMegabytes(const char* field = "VmRSS:")
{
    // The kernel writes a line such as "VmRSS:   524288 kB". The part after the key is parsed by
    // stod, which skips the blanks and stops before the unit: 524288 / 1024 gives 512 MB. A field
    // that is not found, or a system without this file, gives 0.
    std::ifstream status("/proc/self/status");
    const std::string key(field);
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) / 1024.0;
    return 0;
}

void resetPeakMemory()
{
    // On Linux, writing 5 to this file sets the peak resident size back to the present one, so
    // that VmHWM afterwards tells the highest point reached since this call. It matters for the
    // recursion test, where an earlier peak would hide the run's own.
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace

// A routine that calls itself without end, and without a local of its own
// that would fill the value stack first: the run ends by itself with the
// call-depth error in the Output panel, long before its frames could take
// the machine's memory.
TEST_F(SimulationWindowTest, ARecursionWithoutEndStopsTheRunWithTheCallDepthError)
{
    ASSERT_TRUE(activate(window));
    std::ofstream(programFile(), std::ios::binary) << "VOID rec2()\n    rec2();\nEND\n"
                                                      "VOID main()\n    rec2();\nEND\n";
    ASSERT_TRUE(vtl::controller::CompileTask(Ids::task));
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Output")));
    // The peak is reset just before the starting value is read, so that both measure the growth
    // caused by this run and leave out the start of the window.
    resetPeakMemory();
    const double before = residentMegabytes();
    double most = before;
    ASSERT_TRUE(clickTool("startSimulation"));
    // Each poll takes a memory sample and guards the machine: above 1000 MB of growth the run is
    // stopped by its button. The wait then ends as finished instead of as an error, and the checks
    // below report it.
    const bool ended = QTest::qWaitFor(
        [&] {
            most = std::max(most, residentMegabytes());
            // Past this the machine of a user would be in trouble: the run is stopped.
            if (most - before > 1000 && toolEnabled("stopSimulation"))
                clickTool("stopSimulation");
            return motionStatus() == 3 || motionStatus() == 0;
        },
        60000);
    ASSERT_TRUE(ended) << statusText().toStdString() << ", " << most - before << " MB more";
    // The samples are taken between polls and can miss a short rise. The kernel's own peak covers
    // the whole run, so the larger of the two is compared with the limit.
    most = std::max(most, residentMegabytes("VmHWM:"));
    EXPECT_TRUE(waitForStatus("Error", 5000)) << statusText().toStdString();
    EXPECT_LT(most - before, 500) << "MB more while the recursion ran";
    // The message reaches the Output panel on its own way and may come after the status, so it is
    // awaited and then read from the item that shows it.
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return korvelle::test::FindShownStartingWith(QStringLiteral("instruction error, in")) != nullptr; }, 5000));
    const QString message =
        korvelle::test::FindShownStartingWith(QStringLiteral("instruction error, in"))->property("text").toString();
    // err_callstack_depth_exceeded, by its number in the builtin error table.
    EXPECT_TRUE(message.endsWith(QStringLiteral("errno: 104"))) << message.toStdString();
    std::cout << "resident memory grew by " << most - before << " MB during the run\n";
    // and in words, with the limit.
    const QPointer<QQuickItem> words =
        korvelle::test::FindShownStartingWith(QStringLiteral("err_callstack_depth_exceeded: "));
    ASSERT_NE(words, nullptr);
    // The sentence is compared in full, limit included, so a change of the depth limit has to be
    // made here as well.
    EXPECT_EQ(words->property("text").toString().trimmed().toStdString(),
              "err_callstack_depth_exceeded: the calls went deeper than 100000 frames, the most a task may hold");
    korvelle::test::Settle();
    Screenshot(QStringLiteral("recursion_call_depth_error"));
    // Writing and compiling the usual program comes before the restore, so the station is left
    // with its old pose and its old program.
    std::ofstream(programFile()) << kProgram;
    vtl::controller::CompileTask(Ids::task);
    ASSERT_TRUE(QTest::qWaitFor([] { return toolEnabled("restoreStationState"); }, 5000));
    ASSERT_TRUE(clickTool("restoreStationState"));
}

// A program that prints without end, started and stopped as a user does:
// the memory stays flat meanwhile, Stop ends the run cleanly, and the Output
// panel shows the newest of what was printed.
TEST_F(SimulationWindowTest, AnEndlessPrintKeepsTheMemoryFlatAndStopEndsTheRun)
{
    // The loop's condition is constant and each round prints, so the output goes on for as long as
    // the run does. Nothing but the stop tool ends it.
    std::ofstream(programFile()) << "NUM x;\n"
                                    "VOID main()\n"
                                    "    x := 1;\n"
                                    "    WHILE (true) x := x * 10; Print(\"{}\", x); ENDWHILE\n"
                                    "END\n";
    ASSERT_TRUE(vtl::controller::CompileTask(Ids::task));
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Output")));
    ASSERT_TRUE(showSimulationTools());
    const double before = residentMegabytes();
    ASSERT_TRUE(clickTool("startSimulation"));
    ASSERT_TRUE(waitForStatus("InMotion"));
    double highest = before;
    // Forty rounds of 100 ms sample the memory for about four seconds while the program prints,
    // and the highest value is kept.
    for (int i = 0; i < 40; ++i) {
        QTest::qWait(100);
        highest = std::max(highest, residentMegabytes());
    }
    auto* output = qobject_cast<QAbstractItemModel*>(rootObject("programOutputModel"));
    ASSERT_NE(output, nullptr);
    // Some output must have reached the panel's model, since flat memory would mean little if
    // nothing had been printed.
    EXPECT_GT(output->rowCount(), 0) << "the printing reaches the panel";
    Screenshot(QStringLiteral("endless_print_running"));
    ASSERT_TRUE(clickTool("stopSimulation"));
    ASSERT_TRUE(waitForStatus("Finished", 10000)) << statusText().toStdString();
    // Output that was still queued at the stop gets a second to arrive, and the memory is read
    // once more, so that a late rise counts too.
    QTest::qWait(1000);
    highest = std::max(highest, residentMegabytes());
    EXPECT_LT(highest - before, 300.0) << "from " << before << " MB to " << highest << " MB";
    // Two limits bound what the panel holds: at most 10000 rows and at most 2000 characters in a
    // row, together no more than 20 million characters however long the program prints.
    EXPECT_LE(output->rowCount(), 10000);
    // ASSERT leaves at the first row that is too long, where EXPECT could report thousands of
    // them.
    for (int row = 0; row < output->rowCount(); ++row)
        ASSERT_LE(output->index(row, 0).data().toString().size(), 2000) << row;
    QQuickItem* lines = FindByObjectName(QStringLiteral("programOutputLines"));
    ASSERT_NE(lines, nullptr);
    EXPECT_TRUE(lines->isVisible());
    // The list on the screen must follow the model, including the old rows that were dropped, so
    // both counts are compared after the run has stopped.
    EXPECT_EQ(lines->property("count").toInt(), output->rowCount());
    korvelle::test::Settle();
    Screenshot(QStringLiteral("endless_print_stopped"));

    ASSERT_TRUE(QTest::qWaitFor([] { return toolEnabled("restoreStationState"); }, 5000));
    ASSERT_TRUE(clickTool("restoreStationState"));
    std::ofstream(programFile()) << kProgram;
    ASSERT_TRUE(vtl::controller::CompileTask(Ids::task));
}

namespace {

// The 1-based line of the program's editor that carries the motion pointer, 0 when none does.
int motionPointerLine(vtl::editor::ScintillaItem* editor)
{
    return int(editor->engine()->WndProc(Scintilla::Message::MarkerNext, 0,
                                         1 << vtl::editor::ScintillaItem::MotionPointerMarker)) +
           1;
}

} // namespace

// The program opened from the controller tree: while the run plays, the
// editor's motion pointer stands on the move the robot is making.
TEST_F(SimulationWindowTest, TheProgramsEditorShowsTheMotionPointerOnTheMoveTheRobotMakes)
{
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("Controller")));
    korvelle::test::Settle();
    // The program is opened with a click in the controller tree, and its editor is found by the
    // object name that ends in the editor's number, 0 for the first.
    QQuickItem* file = FindShown(QStringLiteral("program.u"));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(ClickItem(file));
    auto* editor = qobject_cast<vtl::editor::ScintillaItem*>(FindByObjectName(QStringLiteral("ulvarDocEditor_0")));
    ASSERT_NE(editor, nullptr);
    korvelle::test::Settle();
    EXPECT_EQ(motionPointerLine(editor), 0) << "no move made yet";
    const double start1 = robotJoint(1);

    // The three moveabsj calls, on lines 11 to 13, one after the other.
    ASSERT_TRUE(clickTool("startSimulation"));
    // The pointer is awaited line by line in the order of the program. Waiting for 11, then 12,
    // then 13 also shows that it passes through each of the moves.
    ASSERT_TRUE(QTest::qWaitFor([&] { return motionPointerLine(editor) == 11; }, 20000)) << motionPointerLine(editor);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("motion_pointer_first_move"));
    // The first move is the slow one, so it leaves time for the picture above. The next two are
    // quick, and nothing that takes long stands between these waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return motionPointerLine(editor) == 12; }, 20000)) << motionPointerLine(editor);
    // b starts from a (joint 1 at 60) towards -40: still nearer a when the
    // pointer moves on, and not yet at b.
    EXPECT_GT(robotJoint(1), 10) << "the pointer moves on as b starts";
    ASSERT_TRUE(QTest::qWaitFor([&] { return motionPointerLine(editor) == 13; }, 20000)) << motionPointerLine(editor);
    ASSERT_TRUE(waitForStatus("Finished", 60000));
    korvelle::test::Settle();
    Screenshot(QStringLiteral("motion_pointer_last_move"));
    // The pointer stays where it was after the run has finished: the end of the program does not
    // clear it.
    EXPECT_EQ(motionPointerLine(editor), 13) << "the last move made";

    ASSERT_TRUE(QTest::qWaitFor([] { return toolEnabled("restoreStationState"); }, 5000));
    ASSERT_TRUE(clickTool("restoreStationState"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(robotJoint(1) - start1) < 1e-3; }, 10000));
}

namespace {

// The tree model is taken from the view that shows it and exists while the setup pane is open.
// Null means that the pane's view was not found.
QObject* setupTree()
{
    QQuickItem* view = FindByObjectName(QStringLiteral("simulatedObjects"));
    return view ? qvariant_cast<QObject*>(view->property("model")) : nullptr;
}

// The setup tree's rows, depth first, children indented, with their check state.
QStringList setupRows(QAbstractItemModel* tree, const QModelIndex& parent = {}, const QString& indent = {})
{
    QStringList rows;
    for (int row = 0; row < tree->rowCount(parent); ++row) {
        const QModelIndex index = tree->index(row, 0, parent);
        // Role 356 holds the check state as this tree gives it: 2 for a checked row and 0 for an
        // unchecked one.
        rows << indent + index.data().toString() + ":" + QString::number(index.data(356).toInt());
        rows << setupRows(tree, index, indent + "  ");
    }
    return rows;
}

// Reads what the closed list box displays, which follows the active scenario. An empty string
// means that the box was not found.
QString shownScenario()
{
    QQuickItem* box = FindByObjectName(QStringLiteral("scenarioListBox"));
    return box ? box->property("displayText").toString() : QString();
}

// Opens the scenario list box's drop-down.
bool openScenarioList()
{
    QQuickItem* box = FindByObjectName(QStringLiteral("scenarioListBox"));
    QObject* popup = box ? qvariant_cast<QObject*>(box->property("popup")) : nullptr;
    if (!popup)
        return false;
    // A click on the box of an open list would close it again, so it is clicked only while the
    // list is closed. The opened property turns true when the opening transition has ended, hence
    // the wait below.
    if (!popup->property("opened").toBool() && !ClickItem(box))
        return false;
    return QTest::qWaitFor([popup] { return popup->property("opened").toBool(); }, 5000);
}

bool typeInto(const char* objectName, const QString& text)
{
    // A failed typing leaves a picture named after the field, because the false result alone does
    // not tell what was in the way.
    const bool typed = korvelle::test::TypeInto(FindByObjectName(QString::fromLatin1(objectName)), text);
    if (!typed)
        Screenshot(QStringLiteral("typing_failed_") + QString::fromLatin1(objectName));
    return typed;
}

double layoutJoint(unsigned index)
{
    // Joints count from 0 here, and the value comes from the first manipulator of the layout. It
    // shows what the station holds, where robotJoint shows what the motion controller holds.
    return vtl::layout::Layout::inst()->manipulators().front()->joints[index]->value;
}

bool activate(QQuickWindow* window)
{
    // Activation is granted by the window system later, so it is awaited. Keys and tips depend on
    // the window being active, which is why most tests begin with this call.
    window->requestActivate();
    return QTest::qWaitFor([window] { return window->isActive(); }, 5000);
}

} // namespace

TEST_F(SimulationWindowTest, TheSetupPaneAddsScenariosAndChangesWhatIsSimulatedEachAsOneUndo)
{
    // The test keeps count of the undo index from one change to the next. Each change made in the
    // pane must add exactly one step, and each undo must bring back both the scenario and what the
    // pane shows.
    ASSERT_TRUE(activate(window));
    auto* undo = vtl::CommandManager::inst();
    ASSERT_TRUE(toolEnabled("setSimulation"));
    ASSERT_TRUE(clickTool("setSimulation"));
    ASSERT_NE(FindShown(QStringLiteral("Simulation Setup")), nullptr);
    auto* tree = qobject_cast<QAbstractItemModel*>(setupTree());
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([] { return shownScenario() == QStringLiteral("Scenario1"); }, 5000));
    // The list of rows serves as the reference for the whole test: the new scenario must start
    // with the same rows, and undoing an uncheck must lead back to them.
    const QStringList all = setupRows(tree);
    ASSERT_EQ(all.size(), 2) << all.join('|').toStdString();
    // The first row is the controller and the second, indented, is its task. Both end in 2, which
    // means that both are simulated at the start.
    EXPECT_TRUE(all[0].endsWith(":2") && all[1].startsWith("  ") && all[1].endsWith(":2"))
        << all.join('|').toStdString();
    const QString controllerName = tree->index(0, 0).data().toString();
    const QString taskName = tree->index(0, 0, tree->index(0, 0)).data().toString();

    // The controller's run mode, then the task's entry.
    ASSERT_TRUE(korvelle::test::ClickText(controllerName));
    QQuickItem* single = FindByObjectName(QStringLiteral("singleCycle"));
    ASSERT_NE(single, nullptr);
    EXPECT_TRUE(single->property("checked").toBool());
    korvelle::test::Settle();
    Screenshot(QStringLiteral("simulation_setup_controller"));
    const int before = undo->index();
    QQuickItem* continuous = FindByObjectName(QStringLiteral("continuous"));
    // The run mode is changed with the radio button and read from the scenario itself, so the
    // check covers the way from the pane to the data.
    ASSERT_TRUE(ClickItem(continuous));
    EXPECT_TRUE(vtl::simulation::GetActiveScenario()->getController(Ids::controller)->isContinuousMode());
    EXPECT_EQ(undo->index(), before + 1);
    // The undo has to reach the pane as well: the data goes back and the two radio buttons follow
    // without being clicked.
    undo->undo();
    EXPECT_FALSE(vtl::simulation::GetActiveScenario()->getController(Ids::controller)->isContinuousMode());
    EXPECT_TRUE(single->property("checked").toBool());
    EXPECT_FALSE(continuous->property("checked").toBool());
    ASSERT_TRUE(korvelle::test::ClickText(taskName));
    // The tree keeps a tree's own row colours, and gives its two columns 60
    // and 40 % of its width, each less the 1-pixel spacing between them.
    EXPECT_EQ(korvelle::test::TreeRowColour(controllerName), korvelle::test::ThemeColour(QStringLiteral("paneBgColor")));
    EXPECT_EQ(korvelle::test::TreeRowColour(taskName),
              korvelle::test::ThemeColour(QStringLiteral("paneTextSelectedColor")));
    {
        // With a tree 500 wide the columns are 299 and 199: 60 and 40 percent, each less one
        // pixel. The tolerance of half a pixel allows for rounding.
        QQuickItem* objects = FindByObjectName(QStringLiteral("simulatedObjects"));
        ASSERT_NE(objects, nullptr);
        EXPECT_EQ(objects->property("columnSpacing").toDouble(), 1.0);
        EXPECT_NEAR(korvelle::test::ColumnWidth(objects, 0), objects->width() * 0.6 - 1, 0.5);
        EXPECT_NEAR(korvelle::test::ColumnWidth(objects, 1), objects->width() * 0.4 - 1, 0.5);
        // The helper describes what is wrong with the header and gives an empty text when nothing
        // is, so a failure prints the description itself.
        EXPECT_EQ(testsupport::HeaderFault(objects->parentItem(), {QStringLiteral("Object"), QStringLiteral("Simulate")})
                      .toStdString(),
                  "");
    }
    QQuickItem* entry = FindByObjectName(QStringLiteral("entryPoint"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->property("currentText").toString(), QStringLiteral("main"));
    korvelle::test::Settle();
    Screenshot(QStringLiteral("simulation_setup_task"));

    // A new scenario "S2" becomes the active one, with its own tree.
    const int start = undo->index();
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("addScenarioButton"))));
    // The list opens with a transition.
    korvelle::test::Settle();
    ASSERT_TRUE(typeInto("addScenarioInput", QStringLiteral("S2")));
    korvelle::test::Settle();
    Screenshot(QStringLiteral("simulation_setup_add_mode"));
    // Return saves nothing: the save button does.
    QTest::keyClick(window, Qt::Key_Return);
    korvelle::test::Settle();
    EXPECT_EQ(undo->index(), start);
    // The fixture's own scenario, "Scenario1", has the id 3. It stays active because the Return
    // key has saved nothing.
    EXPECT_EQ(vtl::simulation::GetActiveScenarioId(), 3u);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("saveNewScenario"))));
    EXPECT_TRUE(QTest::qWaitFor([] { return shownScenario() == QStringLiteral("S2"); }, 5000));
    EXPECT_EQ(undo->index(), start + 1);
    // The new scenario's id is given by the station and is not known beforehand, so it is read
    // once the scenario is active and used from then on.
    const uint s2 = vtl::simulation::GetActiveScenarioId();
    EXPECT_NE(s2, 3u);
    EXPECT_EQ(setupRows(tree), all);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("simulation_setup_s2"));

    // A row's buttons act on that row's scenario, not on the active one.
    ASSERT_TRUE(openScenarioList());
    // The first click on this button starts the renaming and the second one, after the typing,
    // takes the new name. The button is found as "renameScenario_S2" both times, because the
    // scenario keeps its old name until the second click.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("renameScenario_S2"))));
    korvelle::test::Settle();
    for (const char character : std::string("Main"))
        QTest::keyClick(window, character);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("renameScenario_S2"))));
    EXPECT_EQ(vtl::simulation::GetScenario(s2)->getName(), "Main");
    EXPECT_TRUE(QTest::qWaitFor([] { return shownScenario() == QStringLiteral("Main"); }, 5000));
    // The scenario removed here is not the active one, so the active id has to stay the same. This
    // would fail if the button acted on the active scenario.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("removeScenario_Scenario1"))));
    EXPECT_FALSE(vtl::simulation::GetScenarios().contains(3));
    EXPECT_EQ(vtl::simulation::GetActiveScenarioId(), s2);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("simulation_setup_list"));
    // One scenario is left now, and its remove button is off. It still shows its tip when hovered.
    EXPECT_FALSE(FindByObjectName(QStringLiteral("removeScenario_Main"))->isEnabled()) << "the last scenario stays";
    // Its tip is its name.
    korvelle::test::HoverAt(window, korvelle::test::Centre(FindByObjectName(QStringLiteral("removeScenario_Main"))));
    EXPECT_NE(korvelle::test::FindShownTip(QStringLiteral("Remove scenario")), nullptr);
    // Escape closes the list, which would otherwise stay over the pane.
    QTest::keyClick(window, Qt::Key_Escape);
    // Three steps since the start: the scenario added, renamed and the other one removed. Typing
    // the name and opening the list have added none.
    EXPECT_EQ(undo->index(), start + 3);
    // The first undo brings the removed scenario back and the second takes back the rename, so the
    // index is at the step that added S2.
    undo->undo();
    undo->undo();
    EXPECT_TRUE(vtl::simulation::GetScenarios().contains(3));
    EXPECT_EQ(vtl::simulation::GetScenario(s2)->getName(), "S2");
    // The scenario whose removal was undone is the active one.
    EXPECT_EQ(vtl::simulation::GetActiveScenarioId(), 3u);

    // Picking a row activates its scenario, outside the undo history.
    for (const auto& [row, id] : {std::pair{"Scenario1", 3u}, std::pair{"S2", s2}}) {
        ASSERT_TRUE(openScenarioList());
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("scenarioRow_") + QString::fromLatin1(row))));
        EXPECT_TRUE(QTest::qWaitFor([&] { return vtl::simulation::GetActiveScenarioId() == id; }, 5000)) << row;
        EXPECT_EQ(shownScenario(), QString::fromLatin1(row));
    }
    EXPECT_EQ(undo->index(), start + 1);

    // Unchecking the controller unchecks its task: one step.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("simulate_") + controllerName)));
    EXPECT_EQ(undo->index(), start + 2);
    EXPECT_TRUE(setupRows(tree)[0].endsWith(":0"));
    EXPECT_TRUE(setupRows(tree)[1].endsWith(":0"));
    auto* scenario = vtl::simulation::GetScenario(s2);
    EXPECT_FALSE(scenario->getController(Ids::controller)->isSimulated());
    EXPECT_FALSE(scenario->getTask(Ids::task)->isSimulated());
    korvelle::test::Settle();
    Screenshot(QStringLiteral("simulation_setup_unchecked"));

    // The first undo checks both rows again. The second takes back the adding of S2, so the
    // scenario pointer from above must not be used after it; the checks that follow go by the id.
    undo->undo();
    EXPECT_EQ(setupRows(tree), all);
    EXPECT_TRUE(scenario->getTask(Ids::task)->isSimulated());
    undo->undo();
    EXPECT_TRUE(QTest::qWaitFor([] { return shownScenario() == QStringLiteral("Scenario1"); }, 5000));
    EXPECT_FALSE(vtl::simulation::GetScenarios().contains(s2));
    EXPECT_EQ(undo->index(), start);
    // Editors are closed by their title through the Core plug-in. The pane is closed here so that
    // the 3D view is in front again for a test that follows.
    QMetaObject::invokeMethod(vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin(), "removeEditor",
                              Q_ARG(QString, QStringLiteral("Simulation Setup")));
}

TEST_F(SimulationWindowTest, AStateSavedInThePaneIsLoadedAndTheLoadUndone)
{
    ASSERT_TRUE(activate(window));
    auto* undo = vtl::CommandManager::inst();
    // The joint's value before the state is saved is what loading must bring back, and the test
    // puts the robot there again at its end.
    const double before = layoutJoint(0);
    ASSERT_TRUE(clickTool("saveCurrentState"));
    ASSERT_NE(FindShown(QStringLiteral("Save Current State")), nullptr);
    ASSERT_TRUE(typeInto("stateNameInput", QStringLiteral("Before")));
    korvelle::test::Settle();
    Screenshot(QStringLiteral("save_state_pane"));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("saveStateOk"))));
    EXPECT_TRUE(QTest::qWaitFor([] { return !editorTitles().contains(QStringLiteral("Save Current State")); }, 5000));

    QObject* control = rootObject("simulationControlModel");
    // The saved states are read as QML sees them, through the list property of the model. An id of
    // 0 after the loop means that no state of that name was found.
    const QQmlListReference states(control, "savedStates");
    uint id = 0;
    for (qsizetype i = 0; i < states.count(); ++i)
        if (states.at(i)->property("name").toString() == QStringLiteral("Before"))
            id = states.at(i)->property("stateId").toUInt();
    ASSERT_NE(id, 0u);

    // The robot moves; loading the state puts it back, undo moves it again.
    vtl::simulation::Simulation::inst()->setJointValues(Ids::robot, {{1, before + 30}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(layoutJoint(0) - (before + 30)) < 1e-6; }, 5000));
    const int start = undo->index();
    // Loading is one undo step, and the undo leads back to the moved pose, 30 further on, and not
    // to the pose of the saved state.
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.loadSimulationState"), {id});
    EXPECT_EQ(undo->index(), start + 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(layoutJoint(0) - before) < 1e-6; }, 5000)) << layoutJoint(0);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("state_loaded"));
    undo->undo();
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(layoutJoint(0) - (before + 30)) < 1e-6; }, 5000))
        << layoutJoint(0);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("state_load_undone"));
    // The joint is set back without an undo step, as the undo above has left the robot in its
    // moved pose.
    vtl::simulation::Simulation::inst()->setJointValues(Ids::robot, {{1, before}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(layoutJoint(0) - before) < 1e-6; }, 5000));
}

namespace {

QStringList editorTitles()
{
    // The list of open editors belongs to the Core plug-in. The title's role is looked up by its
    // name, and the titles come in the order of the model.
    QObject* core = vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin();
    auto* editors = qvariant_cast<QAbstractItemModel*>(core->property("editors"));
    QStringList titles;
    const int role = editors->roleNames().key("title");
    for (int row = 0; row < editors->rowCount(); ++row)
        titles << editors->index(row, 0).data(role).toString();
    return titles;
}

} // namespace

TEST_F(SimulationWindowTest, AnUncheckedValueBoxOfTheSavePaneLeavesThoseValuesOut)
{
    ASSERT_TRUE(activate(window));
    ASSERT_TRUE(clickTool("saveCurrentState"));
    ASSERT_NE(FindShown(QStringLiteral("Save Current State")), nullptr);
    ASSERT_TRUE(typeInto("stateNameInput", QStringLiteral("Without joints")));
    QQuickItem* joints = FindByObjectName(QStringLiteral("saveJoints"));
    ASSERT_NE(joints, nullptr);
    EXPECT_TRUE(joints->property("checked").toBool());
    // The box is ticked when the pane opens, so one click leaves the joint values out and touches
    // none of the other boxes.
    ASSERT_TRUE(ClickItem(joints));
    EXPECT_FALSE(joints->property("checked").toBool());
    korvelle::test::Settle();
    Screenshot(QStringLiteral("save_state_pane_without_joints"));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("saveStateOk"))));
    EXPECT_TRUE(QTest::qWaitFor([] { return !editorTitles().contains(QStringLiteral("Save Current State")); }, 5000));

    const vtl::simulation::State* saved = nullptr;
    // The state is looked up by its name in the station's own data, not in the pane's model, so
    // the check covers what was stored.
    for (const auto& [id, state] : vtl::simulation::GetStates())
        if (state->getName() == "Without joints")
            saved = state;
    ASSERT_NE(saved, nullptr);
    // The two checks belong together: no joint values were stored, and the object poses still
    // were. An empty state would pass the first check alone.
    EXPECT_TRUE(saved->mechanisms.empty());
    EXPECT_FALSE(saved->objects.empty()) << "poses were still asked for";
}

namespace {

QString savedStateEntry(const QString& name)
{
    // Builds the text that the menu is expected to show for a state: the name, two blanks and the
    // time in the short format of the user's locale. It must follow the menu's own way of writing
    // it. An empty string means that there is no such state.
    const QQmlListReference states(rootObject("simulationControlModel"), "savedStates");
    for (qsizetype i = 0; i < states.count(); ++i)
        if (states.at(i)->property("name").toString() == name)
            return name + QStringLiteral("  ") +
                   QLocale().toString(states.at(i)->property("timestamp").toDateTime(), QLocale::ShortFormat);
    return {};
}

} // namespace

TEST_F(SimulationWindowTest, LoadStateOffersTheSavedStatesAndLoadsThePickedOneAsOneUndo)
{
    ASSERT_TRUE(activate(window));
    auto* undo = vtl::CommandManager::inst();
    const double before = layoutJoint(0);
    // The state is saved through the action, since the pane is covered by other tests. The robot
    // is then moved by 25, so that a loaded state can be told from an unchanged one.
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.saveSimulationState"),
                                             {QStringLiteral("Picked"), QString(), true, true, true, true});
    const QString entry = savedStateEntry(QStringLiteral("Picked"));
    ASSERT_FALSE(entry.isEmpty());
    vtl::simulation::Simulation::inst()->setJointValues(Ids::robot, {{1, before + 25}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(layoutJoint(0) - (before + 25)) < 1e-6; }, 5000));

    const int start = undo->index();
    ASSERT_TRUE(QTest::qWaitFor([] { return toolEnabled("loadState"); }, 5000));
    ASSERT_TRUE(clickTool("loadState"));
    // The search is limited to items of the tool menu by their object name, so the same text
    // elsewhere in the window cannot be taken for the entry.
    QQuickItem* item = FindShown(entry, QStringLiteral("toolActionMenuItem"));
    ASSERT_NE(item, nullptr) << entry.toStdString();
    korvelle::test::Settle();
    Screenshot(QStringLiteral("load_state_menu"));
    ASSERT_TRUE(ClickItem(item));
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(layoutJoint(0) - before) < 1e-6; }, 5000)) << layoutJoint(0);
    EXPECT_EQ(undo->index(), start + 1);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("load_state_picked"));
    // Undoing the load returns to the moved pose. The joint is then set back to its first value
    // for whatever runs next in this window.
    undo->undo();
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(layoutJoint(0) - (before + 25)) < 1e-6; }, 5000));
    vtl::simulation::Simulation::inst()->setJointValues(Ids::robot, {{1, before}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(layoutJoint(0) - before) < 1e-6; }, 5000));
}

TEST_F(SimulationWindowTest, StationLogicOpensTheStationLogicsEditorWithItsSavedStates)
{
    ASSERT_TRUE(activate(window));
    // The editor's title is the name of the station logic, so the name is read first and used to
    // find the editor, and to close it at the end.
    const QString name = QString::fromStdString(vtl::smartcomp::StationLogic::inst()->getName());
    ASSERT_TRUE(toolEnabled("editStationLogic"));
    ASSERT_TRUE(clickTool("editStationLogic"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editorTitles().contains(name); }, 5000)) << name.toStdString();
    // The compose tab lists the saved states; the design tab wires the components.
    EXPECT_NE(FindShown(QStringLiteral("Saved states")), nullptr);
    // The section's heading on the screen and its item by object name are both looked for, which
    // shows that the tab is in front and not merely created.
    EXPECT_NE(FindByObjectName(QStringLiteral("statesSection")), nullptr);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("station_logic_editor"));
    QMetaObject::invokeMethod(vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin(), "removeEditor",
                              Q_ARG(QString, name));
}

// An editor covers the 3D view: the view draws nothing behind it, yet the
// scene's tasks still run, and it draws again once the editor closes.
TEST_F(SimulationWindowTest, TheViewBehindAnEditorDrawsNothingButRunsTheScenesTasksAndDrawsOnceShown)
{
    ASSERT_TRUE(activate(window));
    // The view is the one item that draws the scene. Its frame log counts the frames it has drawn,
    // and the test compares that count before, during and after the time it is covered.
    auto* view = vtl::gui::gOgreItem;
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    ASSERT_TRUE(clickTool("signalSetup"));
    ASSERT_TRUE(QTest::qWaitFor([] { return editorTitles().contains(QStringLiteral("Signal Setup")); }, 5000));
    EXPECT_FALSE(view->isVisible());
    korvelle::test::Settle();
    // The count is taken after the window has settled, so that a last frame drawn while the editor
    // opened does not look like drawing behind it.
    const int drawn = view->frameLog()->count();

    // The robot moves behind the editor; a task posted after the move runs.
    vtl::simulation::Simulation::inst()->setJointValues(Ids::robot, {{1, 25}});
    ASSERT_TRUE(QTest::qWaitFor([] { return std::abs(robotJoint(1) - 25) < 1e-6; }, 5000));
    // The flag is shared with the task and not kept on the stack: the task may run on another
    // thread, and after a timeout it could run when this function has returned.
    auto ran = std::make_shared<std::atomic<bool>>(false);
    vtl::visual::Scene::Get()->addRenderTask([ran] { *ran = true; });
    EXPECT_TRUE(QTest::qWaitFor([ran] { return ran->load(); }, 5000)) << "the scene's tasks wait for the editor";
    korvelle::test::Settle();
    EXPECT_EQ(view->frameLog()->count(), drawn) << "the covered view drew";

    QObject* core = vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin();
    QMetaObject::invokeMethod(core, "removeEditor", Q_ARG(QString, QStringLiteral("Signal Setup")));
    EXPECT_TRUE(view->isVisible());
    // The robot has moved meanwhile, so the view has something new to show. One more frame than
    // before is enough.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->frameLog()->count() > drawn; }, 5000)) << "shown, it draws again";
    // Joint 1 goes back to 0 for whatever uses the window next.
    vtl::simulation::Simulation::inst()->setJointValues(Ids::robot, {{1, 0}});
    EXPECT_TRUE(QTest::qWaitFor([] { return std::abs(robotJoint(1)) < 1e-6; }, 5000));
}

TEST_F(SimulationWindowTest, ARobotsControllerGoesWithTheRobotAndComesBackWithItsTaskAndProgram)
{
    auto* model = qobject_cast<QAbstractItemModel*>(rootObject("controllerModel"));
    ASSERT_EQ(model->rowCount(), 1);
    // The removed controller's folder is expected under ".kept" beside the system folder, named by
    // the controller's id. It must appear with the removal and be gone again once the controller
    // is back.
    const fs::path kept = vtl::GetSystemDir().parent_path() / ".kept" / std::to_string(Ids::controller);
    // The signal pane of this controller is opened first, because its editor has to close with the
    // controller instead of staying open for one that no longer exists.
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openSignalPane"), {Ids::controller});
    ASSERT_TRUE(editorTitles().contains(QStringLiteral("Robot signals")));

    // The modeling commands announce a deleted robot.
    vtl::broker::SignalBroker::removeController(Ids::controller);
    EXPECT_FALSE(editorTitles().contains(QStringLiteral("Robot signals")));
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_FALSE(sdf::SdfManager::Exists(Ids::controller));
    EXPECT_FALSE(sdf::SdfManager::Exists(Ids::task));
    EXPECT_FALSE(fs::exists(vtl::GetControllerDir(Ids::controller)));
    EXPECT_TRUE(fs::exists(kept));
    korvelle::test::Settle();
    Screenshot(QStringLiteral("controller_removed"));

    // ... and the robot made again: its controller, task and program are back.
    vtl::layout::Manipulator* robot = vtl::layout::Layout::inst()->manipulators().front();
    vtl::broker::SignalBroker::createController(robot);
    // Removing works at once and creating does not: the tree must still be empty here and get its
    // row when the event loop runs.
    EXPECT_EQ(model->rowCount(), 0) << "created once the announcing command has returned";
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == 1; }, 5000));
    EXPECT_TRUE(sdf::SdfManager::Exists(Ids::controller));
    ASSERT_TRUE(sdf::SdfManager::Exists(Ids::task));
    // The task comes back under its old id and points to the controller, also under its old id, so
    // references from elsewhere in the station still hold.
    EXPECT_EQ(sdf::SdfManager::Get<vtl::task::Task>(Ids::task)->getControllerId(), Ids::controller);
    EXPECT_FALSE(fs::exists(kept));
    // The program's text is compared as a whole with what the fixture wrote. It shows that the
    // module came back from the kept folder and was not made anew.
    std::ifstream in(programFile());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, kProgram);
    EXPECT_TRUE(QTest::qWaitFor([] { return vtl::visual::Scene::Get()->HasVisual(Ids::controller); }, 5000));
    korvelle::test::Settle();
    Screenshot(QStringLiteral("controller_back"));

    // It runs again.
    ASSERT_TRUE(clickTool("startSimulation"));
    ASSERT_TRUE(waitForStatus("InMotion"));
    ASSERT_TRUE(clickTool("stopSimulation"));
    ASSERT_TRUE(waitForStatus("Finished", 10000));
}

// ---- The signal tools ----

namespace {

QQuickWindow* actionDialog()
{
    return korvelle::test::ActionDialog();
}

vtl::controller::Controller* fixtureController()
{
    // The fixture station has one controller, so the first is the one meant. The result is null
    // when there is none, as after its removal.
    return vtl::controller::GetAllControllers().empty() ? nullptr : vtl::controller::GetAllControllers().front();
}

// The fixture controller's input di1 and output do1, made once.
constexpr unsigned di1 = 880101, do1 = 880102;
vtl::controller::Controller* controllerWithSignals()
{
    vtl::controller::Controller* controller = fixtureController();
    // The signals are made when the input is not there yet, so a second test in the same process
    // finds them and makes no duplicates. Both start at 0, but a test may leave another value
    // behind.
    if (controller && !controller->getSignals().count(di1)) {
        controller->createSignal(di1, "di1", vtl::SignalType::DigitalInput, 0);
        controller->createSignal(do1, "do1", vtl::SignalType::DigitalOutput, 0);
    }
    return controller;
}

// A missing controller or signal gives -1, which can be told from both digital values, so a wait
// for 0 does not end by mistake on a signal that is not there.
int signalValue(unsigned signalId)
{
    vtl::controller::Controller* controller = fixtureController();
    if (!controller || !controller->getSignals().count(signalId))
        return -1;
    return controller->getSignal(signalId)->getDigitalValue();
}

// The robot's row in the layout tree, clicked as a user picks it.
bool pickRobot()
{
    // ADD_FAILURE notes the cause and the function still returns false, so the caller's ASSERT
    // stops the test with both messages in the log.
    if (!korvelle::test::ShowLayoutTree()) {
        ADD_FAILURE() << "no Layout activity";
        return false;
    }
    const QString name = QString::fromStdString(vtl::layout::Layout::inst()->manipulators().front()->getName());
    korvelle::test::Settle();
    const bool clicked = korvelle::test::ClickText(name);
    if (!clicked) {
        Screenshot(QStringLiteral("pick_robot_failed"));
        ADD_FAILURE() << "no row " << name.toStdString();
    }
    return clicked;
}

} // namespace

TEST_F(SimulationWindowTest, TheIOSimulatorListsTheRobotsSignalsAndAPressTogglesAnInput)
{
    ASSERT_TRUE(activate(window));
    vtl::controller::Controller* controller = controllerWithSignals();
    ASSERT_NE(controller, nullptr);
    // Nothing chosen yet: the pane opens without a system.
    vtl::gui::TreeSelectionModel::Get()->clearSelection();
    ASSERT_TRUE(clickTool("ioSimulator"));
    ASSERT_NE(FindByObjectName(QStringLiteral("ioSimulatorPane")), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return actionDialog() && actionDialog()->isVisible(); }, 5000));
    EXPECT_NE(FindShown(QStringLiteral("Select smart component from layout.")), nullptr);

    // Picking the robot shows its controller's inputs and outputs.
    ASSERT_TRUE(pickRobot());
    // The selector's text changes after the pick has gone through the selection model, so it is
    // awaited and compared with the controller's name.
    QQuickItem* selector = FindByObjectName(QStringLiteral("systemSelector"));
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return selector->property("text").toString() == QString::fromStdString(controller->getName()); }, 5000))
        << selector->property("text").toString().toStdString();
    // A signal's button is named by the signal, an underscore and the value shown. A press
    // therefore changes the name: "di1_0" before is "di1_1" after, and finding one or the other
    // tells what the pane shows.
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("di1_0")) != nullptr; }, 5000));
    EXPECT_NE(FindByObjectName(QStringLiteral("do1_0")), nullptr);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("io_simulator_robot"), actionDialog());
    Screenshot(QStringLiteral("io_simulator_window"));

    // A press sets the input at once outside a run.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("di1_0"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return signalValue(di1) == 1; }, 5000)) << signalValue(di1);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("io_simulator_pressed"), actionDialog());

    // During a run the press goes through the engine, and arrives.
    ASSERT_TRUE(clickTool("startSimulation"));
    ASSERT_TRUE(waitForStatus("InMotion"));
    // The button with the new value is awaited before it is pressed, since the one named "di1_0"
    // is gone after the first press.
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("di1_1")) != nullptr; }, 5000));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("di1_1"))));
    // The run must still be going on at the time of the press; otherwise the value would have been
    // set in the direct way tested above.
    EXPECT_TRUE(vtl::simulation::Simulation::inst()->isInSimulation());
    EXPECT_TRUE(QTest::qWaitFor([&] { return signalValue(di1) == 0; }, 5000)) << signalValue(di1);
    Screenshot(QStringLiteral("io_simulator_in_run"));
    ASSERT_TRUE(clickTool("stopSimulation"));
    ASSERT_TRUE(waitForStatus("Finished", 10000));
    ASSERT_TRUE(QTest::qWaitFor([] { return toolEnabled("restoreStationState"); }, 5000));
    ASSERT_TRUE(clickTool("restoreStationState"));
    // The dialog is its own window and would stay open after the test.
    if (actionDialog() && actionDialog()->isVisible())
        QMetaObject::invokeMethod(actionDialog(), "close");
}

// The system chosen in the tree before the pane opens is the pane's at once:
// a click on it again would change no selection and pick nothing.
TEST_F(SimulationWindowTest, TheIOSimulatorTakesTheSystemChosenBeforeItOpens)
{
    ASSERT_TRUE(activate(window));
    vtl::controller::Controller* controller = controllerWithSignals();
    ASSERT_NE(controller, nullptr);
    // The robot is picked before the pane opens, the reverse of the test above. No further click
    // follows, so the pane has to read the present selection by itself.
    ASSERT_TRUE(pickRobot());
    ASSERT_TRUE(clickTool("ioSimulator"));
    ASSERT_TRUE(QTest::qWaitFor([] { return actionDialog() && actionDialog()->isVisible(); }, 5000));
    QQuickItem* selector = FindByObjectName(QStringLiteral("systemSelector"));
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return selector->property("text").toString() == QString::fromStdString(controller->getName());
    }, 5000)) << selector->property("text").toString().toStdString();
    // The input's button, named with the value it shows.
    EXPECT_TRUE(QTest::qWaitFor([] {
        return korvelle::test::FindByObjectNameNow(QStringLiteral("di1_0")) ||
               korvelle::test::FindByObjectNameNow(QStringLiteral("di1_1"));
    }, 5000));
    korvelle::test::Settle();
    Screenshot(QStringLiteral("io_simulator_took_the_selection"), actionDialog());
    QMetaObject::invokeMethod(actionDialog(), "close");
}

// A window manager that reparents the dialog on each show can report it at
// its new frame's origin though it never moved; the report is made here as
// the window system makes it. The pick that fills the pane grows the dialog,
// and it stays where it was put.
TEST_F(SimulationWindowTest, TheIOSimulatorKeepsItsPlaceWhenAPickFillsItsPane)
{
    ASSERT_TRUE(activate(window));
    vtl::controller::Controller* controller = controllerWithSignals();
    ASSERT_NE(controller, nullptr);
    // Shown with no system picked (the pane takes one chosen before it
    // opens), so that the pick makes it taller.
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    // Clearing the selection comes before the pane opens; with a system already chosen the pane
    // would open at its full height and the pick would not make it grow.
    vtl::gui::TreeSelectionModel::Get()->clearSelection();
    ASSERT_TRUE(clickTool("ioSimulator"));
    QQuickWindow* dialog = actionDialog();
    ASSERT_NE(dialog, nullptr);
    // Being exposed implies that the platform window exists, which the faked report below needs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible() && dialog->isExposed(); }, 5000));
    ASSERT_NE(FindShown(QStringLiteral("Select smart component from layout.")), nullptr);
    // The place and the height are noted before the report. The place must not be the origin, or
    // the false report would say what is already true and the test would show nothing.
    const QPoint placed = dialog->position();
    const int height = dialog->height();
    ASSERT_NE(placed, QPoint(0, 0));

    const QRect frameOrigin(QPoint(0, 0), dialog->size());
    // The base class's function is called by its qualified name, past the platform's own override,
    // so that the new position is stored but the real window does not move. The synchronous report
    // then tells Qt of that position, as a window manager's message would.
    dialog->handle()->QPlatformWindow::setGeometry(frameOrigin);
    QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(dialog, frameOrigin);
    ASSERT_TRUE(pickRobot());
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("do1_0")) != nullptr; }, 5000))
        << Screenshot(QStringLiteral("io_simulator_no_signals")).toStdString();
    // The dialog must have grown: it is the resizing that could carry the false position back to
    // the real window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->height() > height; }, 5000)) << dialog->height();
    korvelle::test::Settle(4);
    Screenshot(QStringLiteral("io_simulator_kept_its_place"));
    // The position is compared after the window has settled, so that a late move would still be
    // noticed.
    EXPECT_EQ(dialog->position(), placed);
    QMetaObject::invokeMethod(dialog, "close");
}

TEST_F(SimulationWindowTest, AnUnreachableMovesEventShowsTimeAndCodeAndAClickPutsTheInfoBoxAtTheTool)
{
    ASSERT_TRUE(activate(window));
    auto* events = qobject_cast<QAbstractItemModel*>(rootObject("simulationEventModel"));
    ASSERT_NE(events, nullptr);
    // Events of earlier runs are dropped, so that row 0 is the first one this test causes.
    QMetaObject::invokeMethod(events, "reset");
    ASSERT_NE(FindShown(QStringLiteral("Simulation Event")), nullptr);

    std::ofstream(programFile()) << kUnreachable;
    ASSERT_TRUE(vtl::controller::CompileTask(Ids::task));
    ASSERT_TRUE(clickTool("startSimulation"));
    ASSERT_TRUE(waitForStatus("Error", 30000)) << statusText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return events->rowCount() > 0; }, 5000));
    // The model answers by role number: 257 gives the code, 258 the title, 259 the place in the
    // cell and 260 the time. The same numbers are used in the other tests that read events.
    const QModelIndex first = events->index(0, 0);
    const QString code = first.data(257).toString();
    const QString time = first.data(260).toString();
    EXPECT_FALSE(code.isEmpty());
    EXPECT_EQ(time.size(), 19) << time.toStdString();
    EXPECT_NE(FindShown(code), nullptr) << code.toStdString();
    EXPECT_NE(FindShown(time), nullptr) << time.toStdString();
    // A row holds the two columns only: the title shows in the info box on a click.
    const QString title = first.data(258).toString();
    EXPECT_FALSE(title.isEmpty());
    // The title is in the model and must not be on the screen, as it is told by the info box after
    // a click.
    EXPECT_EQ(FindShown(title), nullptr) << title.toStdString();
    korvelle::test::Settle();
    Screenshot(QStringLiteral("simulation_event_unreachable"));
    std::ofstream(programFile()) << kProgram;
    vtl::controller::CompileTask(Ids::task);

    // The motion layer reports a move of the station's path; a click on its
    // row shows the text at the tool.
    auto* task = sdf::SdfManager::Get<vtl::task::Task>(Ids::task);
    auto* path = sdf::SdfManager::Get<vtl::task::Path>(Ids::genericPath);
    ASSERT_NE(path, nullptr);
    auto next = [] { return sdf::SdfManager::GenerateNextId(); };
    unsigned zone = 0;
    // The zone "z10" wins wherever it stands in the list: "fine" is taken only while nothing has
    // been found, and a later "z10" replaces it. With neither present the id stays 0.
    for (const vtl::task::DataItem* item : task->getDataItems())
        if (item->getName() == "z10" || (zone == 0 && item->getName() == "fine"))
            zone = item->getId();
    const unsigned target = vtl::task::RobTargetDataItem::Build(task, next(), vtl::rob::RobTarget(), "Target_10")->getId();
    // The element is built below the path's own element and given its arguments there. It is then
    // taken out again before createInstruction puts it in at the end, since the path would
    // otherwise hold it twice.
    auto element = path->getElement()->appendObject("instruction", next(), "movel");
    const std::vector<std::pair<std::string, unsigned>> args{
        {"topoint", target}, {"speed", task->getSpeedId("v100")}, {"zone", zone},
        {"tool", task->getTool0()->getId()}, {"wobj", task->getWobj0()->getId()}};
    for (const auto& [name, value] : args)
        element->appendObject("argument", next(), name)->set("value", value);
    element->removeFromParent();
    auto* move = dynamic_cast<vtl::task::MoveInst*>(path->createInstruction(unsigned(path->size()), element));
    ASSERT_NE(move, nullptr);
    // The event is reported by hand with the id of the move, so the test does not need a run in
    // which the path's move fails.
    vtl::broker::SignalBroker::reportSimulationEvent("50023", move->getId());
    // Two rows now: the first from the failed run, without an instruction, and the second from the
    // report, with one. The clicks below compare how the two behave.
    ASSERT_TRUE(QTest::qWaitFor([&] { return events->rowCount() == 2; }, 5000));
    // The text names the move's target, not the move.
    EXPECT_TRUE(events->index(1, 0).data(258).toString().contains(QStringLiteral("Target_10")));
    EXPECT_FALSE(events->index(1, 0).data(258).toString().contains(QStringLiteral("movel")))
        << events->index(1, 0).data(258).toString().toStdString();
    auto* box = vtl::gui::InfoBoxModel::Get();
    ASSERT_NE(box, nullptr);
    // The box is hidden first, so that seeing it afterwards is the work of the click.
    box->setBoxVisible(false);
    QQuickItem* row = FindByObjectName(QStringLiteral("simulationEvent_1"));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(ClickItem(row));
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->getBoxVisible(); }, 5000));
    EXPECT_TRUE(box->getText().contains(QStringLiteral("Target_10"))) << box->getText().toStdString();
    // The event keeps the place of the tool as a 3D point. It is compared with the tool's pose in
    // the physics world, with a tolerance because the two are stored in different number types.
    const auto tool = vtl::physics::GetWorldPose(task->getTool0()->getId());
    const QVector3D at = events->index(1, 0).data(259).value<QVector3D>();
    EXPECT_NEAR(at.x(), tool.pos.x, 1e-3);
    EXPECT_NEAR(at.z(), tool.pos.z, 1e-3);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("simulation_event_info_box"));
    // The first event names no instruction: its click hides the box.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("simulationEvent_0"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box->getBoxVisible(); }, 5000));
    // The move is taken off the path and the events are dropped, so the shared station is left
    // with the path as it was.
    path->removeInstruction(move);
    QMetaObject::invokeMethod(events, "reset");
    ASSERT_TRUE(QTest::qWaitFor([] { return toolEnabled("restoreStationState"); }, 5000));
    ASSERT_TRUE(clickTool("restoreStationState"));
}

TEST_F(SimulationWindowTest, TheSetupListsTheRobotsSourcesAndARecordedRunShowsInTheHistoryAndTheChart)
{
    ASSERT_TRUE(activate(window));
    ASSERT_TRUE(clickTool("signalSetup"));
    ASSERT_TRUE(QTest::qWaitFor([] { return editorTitles().contains(QStringLiteral("Signal Setup")); }, 5000));
    QQuickItem* view = FindByObjectName(QStringLiteral("signalSources"));
    ASSERT_NE(view, nullptr);
    auto* tree = qvariant_cast<QAbstractItemModel*>(view->property("model"));
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->rowCount(), 1);
    QStringList rows;
    // A lambda cannot call itself by name, so it is held in a std::function that it captures. The
    // walk is depth first and begins with the invalid index, which stands for the root.
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < tree->rowCount(parent); ++row) {
            rows << tree->index(row, 0, parent).data().toString();
            walk(tree->index(row, 0, parent));
        }
    };
    walk({});
    korvelle::test::Settle();
    Screenshot(QStringLiteral("signal_setup_open"));
    // The window's panels share the editor's height, so the lower rows show
    // once the tree is scrolled to them, as a user scrolls.
    const auto shownInTree = [&](const QString& text) {
        // The tree is moved on by half its height at a time, so a row cut off in one position is
        // whole in the next. With a content of 500 and a height of 200 the positions are 0, 100,
        // 200 and 300, and the search gives up at 300. A tree that fits is looked at once.
        const double bottom = std::max(0.0, view->property("contentHeight").toDouble() - view->height());
        for (double y = 0;; y += view->height() / 2) {
            view->setProperty("contentY", std::min(y, bottom));
            korvelle::test::Settle();
            if (FindShown(text))
                return true;
            if (y >= bottom)
                return false;
        }
    };
    for (const char* text : {"Joint", "TCP", "Orientation", "Q1 In Current Wobj", "Q4 In Current Wobj", "Position",
                             "X In Current Wobj", "Z In Current Wobj", "Robot Configuration", "cf1", "cfx"}) {
        EXPECT_TRUE(rows.contains(QString::fromLatin1(text))) << text;
        EXPECT_TRUE(shownInTree(QString::fromLatin1(text))) << text;
    }
    // The tree goes back to its top, as the check box clicked next belongs to the first row.
    view->setProperty("contentY", 0);
    const QString taskName = tree->index(0, 0).data().toString();
    // The task's check box takes every source of the robot.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("include_") + taskName)));
    QQuickItem* table = FindByObjectName(QStringLiteral("currentSetup"));
    ASSERT_NE(table, nullptr);
    auto* setupTable = qvariant_cast<QAbstractItemModel*>(table->property("model"));
    // The robot has 17 sources, and the number comes back below: 17 rows in the table of the
    // recorded run and 17 curves in its chart.
    EXPECT_TRUE(QTest::qWaitFor([&] { return setupTable->rowCount() == 17; }, 5000)) << setupTable->rowCount();
    EXPECT_NE(FindShown(QStringLiteral("MotioinSignal")), nullptr);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("signal_setup"));
    // The sources keep a tree's own row colour; the headers decide the
    // columns: dragging an edge widens the column in the header and in the
    // tree or table under it.
    EXPECT_EQ(korvelle::test::TreeRowColour(taskName), korvelle::test::ThemeColour(QStringLiteral("paneBgColor")));
    EXPECT_TRUE(korvelle::test::HeaderDragWidensColumn(FindByObjectName(QStringLiteral("signalSourcesHeader")), view, 0, 30));
    // The set-up table's columns are under the header's minimum width until
    // the separator gives the table more room.
    {
        QQuickItem* separator = FindByObjectName(QStringLiteral("setupSeparator"));
        ASSERT_NE(separator, nullptr);
        const QPoint from = korvelle::test::Centre(separator);
        // The separator is pulled 400 pixels to the left in ten moves of 40. A drag in Qt Quick
        // begins after the mouse has moved past a threshold, so a press and a single jump would
        // not be like a user's drag.
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window, from - QPoint(step * 40, 0));
        QTest::mouseRelease(window, Qt::LeftButton, {}, from - QPoint(400, 0));
    }
    EXPECT_TRUE(korvelle::test::HeaderDragWidensColumn(FindByObjectName(QStringLiteral("currentSetupHeader")), table, 0, 30));
    // A row's menu does not stay open over an action pane that comes forward.
    QQuickItem* setupCell = nullptr;
    // The search goes breadth first through the visual children, starting at the table. The cells
    // are made by the view from a delegate, and the visual tree reaches them whatever their
    // QObject parent is. The first visible item of the name ends it.
    for (QList<QQuickItem*> below{table}; !below.isEmpty() && !setupCell;) {
        QQuickItem* item = below.takeFirst();
        if (item->isVisible() && item->objectName() == QLatin1String("MotioinSignal"))
            setupCell = item;
        below.append(item->childItems());
    }
    EXPECT_TRUE(korvelle::test::MenuClosesWhenAnActionPaneComesForward(setupCell, QStringLiteral("Remove")));

    // The analyzer records the next run, live.
    ASSERT_TRUE(clickTool("signalAnalyzer"));
    ASSERT_TRUE(QTest::qWaitFor([] { return editorTitles().contains(QStringLiteral("Signal Analyzer")); }, 5000));
    QQuickItem* enabled = FindByObjectName(QStringLiteral("analyzerEnabled"));
    ASSERT_NE(enabled, nullptr);
    EXPECT_TRUE(enabled->property("checked").toBool());
    auto* history = qobject_cast<QAbstractItemModel*>(rootObject("signalHistoryModel"));
    ASSERT_NE(history, nullptr);
    // Runs of earlier tests may be in the history, so the new run is found by comparing with this
    // number.
    const int runsBefore = history->rowCount();
    ASSERT_TRUE(clickTool("startSimulation"));
    ASSERT_TRUE(waitForStatus("InMotion"));
    // Two seconds of simulated time give the live chart enough points to look at before the pause.
    EXPECT_TRUE(QTest::qWaitFor([] { return simulationTime() > 2; }, 30000));
    korvelle::test::Settle();
    Screenshot(QStringLiteral("signal_analyzer_live"));
    // During the run, paused to read them at leisure, the recording switch
    // and the run list are off, and say why.
    ASSERT_TRUE(clickTool("pauseSimulation"));
    ASSERT_TRUE(waitForStatus("Paused"));
    // Each of the disabled controls is hovered and must tell its reason. Being off without a word
    // would leave the user guessing, so the texts are compared in full.
    EXPECT_FALSE(enabled->isEnabled());
    korvelle::test::HoverAt(window, korvelle::test::Centre(enabled));
    EXPECT_NE(korvelle::test::FindShownTip(
                  QStringLiteral("Recording is switched on or off between runs, not during one")),
              nullptr);
    QQuickItem* runs = FindByObjectName(QStringLiteral("runList"));
    ASSERT_NE(runs, nullptr);
    EXPECT_FALSE(runs->isEnabled());
    korvelle::test::HoverAt(window, korvelle::test::Centre(runs));
    EXPECT_NE(korvelle::test::FindShownTip(
                  QStringLiteral("The chart shows the run going on; another run can be chosen once it ends")),
              nullptr);
    Screenshot(QStringLiteral("signal_analyzer_live_run_list_tip"));
    korvelle::test::HoverAt(window, korvelle::test::Centre(FindByObjectName(QStringLiteral("crossHairs"))));
    EXPECT_NE(korvelle::test::FindShownTip(QStringLiteral(
                  "The chart follows the run going on; its time line and views are set between runs")),
              nullptr);
    // The wheel over the curves zooms the time axis while the run goes on.
    {
        QQuickItem* chartItem = FindByObjectName(QStringLiteral("signalAnalyzerChart"));
        QQuickItem* dataArea = FindByObjectName(QStringLiteral("chartDataArea"));
        ASSERT_TRUE(chartItem && dataArea);
        // The range shown on the time axis is noted before the wheel turns; zooming in makes it
        // smaller.
        const double range = chartItem->property("displayRange").toDouble();
        const QPointF over = dataArea->mapToScene(QPointF(dataArea->width() / 2, dataArea->height() / 2));
        // An angle of 120 is one notch of a usual wheel, turned away from the user. The event is
        // built by hand because it needs the position in the window as well as on the screen.
        QWheelEvent wheel(over, window->mapToGlobal(over), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(window, &wheel);
        EXPECT_TRUE(QTest::qWaitFor([&] { return chartItem->property("displayRange").toDouble() < range; }, 3000))
            << chartItem->property("displayRange").toDouble();
    }
    // The mouse leaves the chart so that no tip covers the tools clicked next.
    QTest::mouseMove(window, QPoint(window->width() / 2, window->height() - 20));
    ASSERT_TRUE(clickTool("resumeSimulation"));
    // The wait is longer than in the other tests, as the chart is drawn during the rest of the run
    // and slows it on a loaded machine.
    ASSERT_TRUE(waitForStatus("Finished", 120000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return history->rowCount() == runsBefore + 1; }, 5000));
    const int last = history->rowCount() - 1;
    EXPECT_NE(history->index(last, 1).data().toString(), QStringLiteral("---"));
    // More than 170 recorded values means more than ten for each of the 17 signals on average, so
    // the run was sampled all along and not just at its ends.
    EXPECT_GT(history->index(last, 2).data().toString().toInt(), 17 * 10);
    QObject* analyzer = rootObject("signalAnalyzerModel");
    auto* info = qvariant_cast<QAbstractItemModel*>(analyzer->property("infoTableModel"));
    ASSERT_EQ(info->rowCount(), 17);
    // Joint 1 moved from 0 to 60 and back to 10: its recorded range shows it.
    EXPECT_GT(info->index(0, 5).data().toString().toDouble(), 50) << info->index(0, 5).data().toString().toStdString();
    auto* chart = qvariant_cast<QObject*>(analyzer->property("chartModel"));
    const QVariantList series = chart->property("lineSeriesList").toList();
    ASSERT_EQ(series.size(), 17);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("signal_analyzer_finished"));
    QQuickItem* infoTable = FindByObjectName(QStringLiteral("analyzerInfoTable"));
    EXPECT_TRUE(korvelle::test::HeaderDragWidensColumn(FindByObjectName(QStringLiteral("analyzerInfoHeader")), infoTable, 0, 30));
    // A cell shows as its item asks: a row whose check box stands in another
    // column shows it there.
    {
        auto* kinds = qobject_cast<vtl::gui::TTableModel*>(info);
        ASSERT_NE(kinds, nullptr);
        QList<QStandardItem*> row;
        // A row of eight cells is added with its check box in column 2, where the other rows have
        // it elsewhere. The cell has to be drawn by what its item asks for and not by its column.
        for (int column = 0; column < 8; ++column) {
            const auto kind = column == 2 ? vtl::gui::TTableModel::ItemType::CheckBox : vtl::gui::TTableModel::ItemType::Display;
            vtl::gui::TTableModel::createItem(row, column == 2 ? QString() : QStringLiteral("probe"), kind)
                ->setData(true, vtl::gui::TTableModel::CheckedRole);
        }
        kinds->addRow(row);
        const QString box = QStringLiteral("seriesVisible_%1").arg(kinds->rowCount() - 1);
        // A view creates the items of rows near its visible part, so the table is scrolled beyond
        // its end to have the added row made. The row is removed and the table put back
        // afterwards, as the checks below count the rows.
        infoTable->property("table").value<QQuickItem*>()->setProperty("contentY", 1e6);
        QQuickItem* shown = FindByObjectName(box);
        ASSERT_NE(shown, nullptr) << "the check box of the added row";
        EXPECT_EQ(shown->property("column").toInt(), 2);
        kinds->removeRow(kinds->rowCount() - 1);
        infoTable->property("table").value<QQuickItem*>()->setProperty("contentY", 0);
    }
    // The row's check box hides the joint's curve.
    auto* firstSeries = qvariant_cast<QObject*>(series[0].toMap().value(QStringLiteral("lineseries")));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("seriesVisible_0"))));
    EXPECT_FALSE(firstSeries->property("visible").toBool());

    // The history lists the run.
    ASSERT_TRUE(clickTool("signalHistory"));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("signalHistoryPane")) != nullptr; }, 5000));
    // A cell is named by its row and column: for row 3 the name is "historyCell_3_0". The run just
    // recorded is the last row.
    QQuickItem* nameCell = FindByObjectName(QStringLiteral("historyCell_%1_0").arg(last));
    ASSERT_NE(nameCell, nullptr);
    EXPECT_TRUE(korvelle::test::HeaderDragWidensColumn(FindByObjectName(QStringLiteral("historyHeader")),
                                                       FindByObjectName(QStringLiteral("historyTable")), 0, 30));
    EXPECT_NE(FindShown(history->index(last, 0).data().toString()), nullptr);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("signal_history"), actionDialog());
    // The run's menu does not stay open while the user goes to the main
    // window and back to the pane.
    EXPECT_TRUE(korvelle::test::MenuClosesWhenAnActionPaneComesForward(nameCell, QStringLiteral("Analyze")));
    // "Analyze" loads the run into the analyzer and shows it.
    ASSERT_TRUE(ClickItem(nameCell, Qt::RightButton));
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Analyze")));
    // The analyzer already held this run, so the row count alone proves little; the run list below
    // must show the name of the run picked in the history.
    EXPECT_TRUE(QTest::qWaitFor([&] { return info->rowCount() == 17; }, 5000));
    EXPECT_TRUE(editorTitles().contains(QStringLiteral("Signal Analyzer")));
    QQuickItem* runList = FindByObjectName(QStringLiteral("runList"));
    ASSERT_NE(runList, nullptr);
    EXPECT_EQ(runList->property("displayText").toString(), history->index(last, 0).data().toString());
    if (actionDialog() && actionDialog()->isVisible())
        QMetaObject::invokeMethod(actionDialog(), "close");
    korvelle::test::Settle();
    Screenshot(QStringLiteral("signal_analyzer_analyzed"));

    ASSERT_TRUE(QTest::qWaitFor([] { return toolEnabled("restoreStationState"); }, 5000));
    ASSERT_TRUE(clickTool("restoreStationState"));
    // Both editors opened by this test are closed, so that the 3D view is in front again.
    QObject* core = vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin();
    QMetaObject::invokeMethod(core, "removeEditor", Q_ARG(QString, QStringLiteral("Signal Analyzer")));
    QMetaObject::invokeMethod(core, "removeEditor", Q_ARG(QString, QStringLiteral("Signal Setup")));
}

// ---- A taught path, synchronised and run ----

namespace {

// What a new task's module holds: an entry routine that calls nothing.
const std::string kNewModule = "// entry point\nVOID main()\n    // TO DO: add your code here\n\nEND\n\n";

std::string readProgram()
{
    // The file is read in binary, so the text is compared byte for byte, line ends included. A
    // file that cannot be opened gives an empty string.
    std::ifstream in(programFile(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The TCP of the fixture robot's task (tool0 in wobj0).
vtl::rob::RobTarget currentTarget()
{
    // The place follows the robot's present joints, so the value changes during a run. The run
    // test below relies on this for its samples.
    return vtl::controller::GetAllControllers().front()->getRobTarget(Ids::task);
}

// The robot bent out of its zero pose, where the wrist is singular and the
// axes stand on the borders of their configuration quadrants: the targets
// are taught from there.
bool bendRobot()
{
    // All six joints are set in one call, so waiting for the first and the last of them is enough
    // to know that the whole pose has arrived.
    vtl::simulation::Simulation::inst()->setJointValues(Ids::robot,
                                                        {{1, 10}, {2, 20}, {3, -10}, {4, 20}, {5, 40}, {6, 35}});
    return QTest::qWaitFor([] { return std::abs(robotJoint(6) - 35) < 1e-6 && std::abs(robotJoint(1) - 10) < 1e-6; },
                           5000);
}

// The TCP (tool0 in wobj0) where these joints put it, with their configuration.
vtl::rob::RobTarget targetOfJoints(double j1, double j2, double j3, double j5)
{
    auto* controller = vtl::controller::GetAllControllers().front();
    vtl::rob::JointTargetA joints;
    joints.robJointA.j1 = j1;
    joints.robJointA.j2 = j2;
    joints.robJointA.j3 = j3;
    // Joints 4 and 6 keep the values that bendRobot gives them, 20 and 35, so the targets differ
    // from the bent pose in the other joints alone and stay near it.
    joints.robJointA.j4 = 20;
    joints.robJointA.j5 = j5;
    joints.robJointA.j6 = 35;
    // The present target serves as a template for the fields that are not set here. Pose and
    // configuration are both worked out from the same joints; a configuration that belongs to
    // other joints could make the pose unreachable.
    vtl::rob::RobTarget target = currentTarget();
    target.setPose(controller->getJointTargetPose(Ids::task, joints));
    target.confData = controller->getConfDataFromRobJoint(Ids::task, joints.robJointA);
    return target;
}

bool reachable(const vtl::rob::RobTarget& target)
{
    // The target is solved with the same tool and work object that addMove gives to the moves, so
    // a target that passes here is judged as the program will use it.
    auto* task = sdf::SdfManager::Get<vtl::task::Task>(Ids::task);
    const auto wobj0 = static_cast<vtl::task::WObjDataItem*>(task->getWobj0())->getWobjData();
    const auto tool0 = task->getTool0()->getValue<vtl::rob::ToolData>();
    return vtl::controller::GetAllControllers()
        .front()
        ->computeNominalRobJoint(Ids::task, target, wobj0, tool0)
        .has_value();
}

// A move of Path_1 to `target` with tool0, wobj0 and fine, at v100 as
// teaching makes one unless `speed` says otherwise.
vtl::task::MoveInst* addMove(const std::string& name, const vtl::rob::RobTarget& target, const char* kind = "MoveL",
                             const char* speed = "v100")
{
    auto* task = sdf::SdfManager::Get<vtl::task::Task>(Ids::task);
    auto* path = sdf::SdfManager::Get<vtl::task::Path>(Ids::genericPath);
    // The fixture's Operation_1 holds Path_1 as a child only: made its path.
    auto* operation = dynamic_cast<vtl::task::PathOperation*>(sdf::SdfManager::Get<vtl::task::Operation>(Ids::genericOperation));
    // The path is added to the operation once, on the first move; later calls find it there.
    if (operation && !operation->hasPath())
        operation->addPath(Ids::genericPath);
    auto next = [] { return sdf::SdfManager::GenerateNextId(); };
    // The zone named "fine" makes the robot stop at each target, so it really passes through it
    // instead of cutting the corner. The id stays 0 if the task has no such zone.
    unsigned fine = 0;
    for (const vtl::task::DataItem* item : task->getDataItems())
        if (item->getName() == "fine")
            fine = item->getId();
    // The target becomes a data item of the task with its own name, and the move refers to it by
    // id. That name is what an event about the move is expected to show.
    const unsigned targetId = vtl::task::RobTargetDataItem::Build(task, next(), target, name)->getId();
    // Named as the system's commands name a move: its kind in lower case,
    // the routine a synchronised program calls.
    auto element = path->getElement()->appendObject("instruction", next(), vtl::task::Instruction::ToLower(kind));
    const std::vector<std::pair<std::string, unsigned>> args{
        {"topoint", targetId}, {"speed", task->getSpeedId(speed)}, {"zone", fine},
        {"tool", task->getTool0()->getId()}, {"wobj", task->getWobj0()->getId()}};
    for (const auto& [arg, value] : args)
        element->appendObject("argument", next(), arg)->set("value", value);
    // The element was built below the path's element and is taken out before createInstruction
    // adds it at the end of the path. The cast gives null when the result is no move, and the
    // callers check for that.
    element->removeFromParent();
    return dynamic_cast<vtl::task::MoveInst*>(path->createInstruction(unsigned(path->size()), element));
}

// How far `p` lies from the segment from `a` to `b`.
template <typename Pos>
double distanceToSegment(const Pos& p, const Pos& a, const Pos& b)
{
    // The point is projected onto the line through a and b, and t is held between 0 and 1 so that
    // the nearest point stays on the segment. For a (0,0,0), b (10,0,0) and p (13,4,0), t is 1.3,
    // becomes 1, and the distance is 5. If a equals b, t is 0 and the distance is that to a.
    const double abx = b.x - a.x, aby = b.y - a.y, abz = b.z - a.z;
    const double length2 = abx * abx + aby * aby + abz * abz;
    double t = length2 > 0 ? ((p.x - a.x) * abx + (p.y - a.y) * aby + (p.z - a.z) * abz) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double dx = a.x + t * abx - p.x, dy = a.y + t * aby - p.y, dz = a.z + t * abz - p.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The entry routine the run starts with calls the synchronised Operation_1:
// the call typed into main in the program editor and saved with Ctrl+S,
// which compiles the task. The editor, or null when that failed.
vtl::editor::ScintillaItem* callOperationFromMain(QQuickWindow* window);

// "Synchronize Task Data" of the Home tool group, everything checked, OK;
// `whileOpen` looks at the pane before OK.
bool synchronise(const std::function<void()>& whileOpen = {})
{
    // The function goes through the steps of a user and notes a failure for each step that can go
    // wrong, with a picture where the window's state matters. It returns true once the dialog has
    // closed after OK.
    if (!korvelle::test::ClickText(QStringLiteral("Home"))) {
        ADD_FAILURE() << "no Home tool group";
        return false;
    }
    if (!korvelle::test::ClickWhenEnabled(QStringLiteral("synchronizeTaskData")) || !actionDialog()) {
        Screenshot(QStringLiteral("synchronise_no_button"));
        ADD_FAILURE() << "no Synchronize Task Data";
        return false;
    }
    QQuickWindow* dialog = actionDialog();
    // The dialog may be visible before its table is filled, so the operation's row is awaited as
    // well.
    if (!QTest::qWaitFor([&] { return dialog->isVisible() && FindShown(QStringLiteral("Operation_1")); }, 5000)) {
        Screenshot(QStringLiteral("synchronise_no_pane"));
        ADD_FAILURE() << "no synchronisation pane";
        return false;
    }
    korvelle::test::Settle();
    Screenshot(QStringLiteral("synchronise_pane"), dialog);
    // The check runs when the pane is filled and before OK, while its cells still exist.
    if (whileOpen)
        whileOpen();
    return korvelle::test::ClickWhenEnabled(QStringLiteral("syncOkButton")) &&
           QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000);
}

} // namespace

TEST_F(SynchronisedRunWindowTest, ASynchronisedPathIsCalledFromMainAndTheRobotFollowsItInARun)
{
    ASSERT_TRUE(activate(window));
    // The program starts as an empty main, so whatever moves it later contains come from the
    // synchronisation or from the call typed into it.
    std::ofstream(programFile(), std::ios::binary) << kNewModule;
    ASSERT_TRUE(vtl::controller::CompileTask(Ids::task));
    ASSERT_TRUE(bendRobot()) << robotJoint(2) << " " << robotJoint(5);
    // Three targets taught around where the tool stands: a joint move aside,
    // a linear move 80 mm down (the fixture arm keeps its reach along z), a
    // joint move back.
    std::vector<vtl::rob::RobTarget> targets{targetOfJoints(25, 20, -10, 40), {}, targetOfJoints(10, 30, -10, 40)};
    targets[1] = targets[0];
    targets[1].pos.z -= 80;
    const char* kinds[] = {"MoveJ", "MoveL", "MoveJ"};
    // The run plays in real time: the first move is slow enough to be caught
    // in motion, the others fast.
    const char* speeds[] = {"v100", "v500", "v500"};
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // The targets are checked for reach before the run. A target out of reach is then reported
        // here, and not as an error in the middle of the run.
        ASSERT_TRUE(reachable(targets[i])) << i;
        ASSERT_NE(addMove("Target_" + std::to_string(10 * (i + 1)), targets[i], kinds[i], speeds[i]), nullptr);
    }

    // The program takes every target inline: the moves' Target Var ticks
    // take no clicks and say why.
    ASSERT_TRUE(synchronise([] {
        int targetVars = 0;
        // The rows that hold moves are not known beforehand, so the first 40 are tried and those
        // without a visible tick are passed over. The count below makes sure that at least one
        // tick was examined.
        for (int row = 0; row < 40; ++row) {
            QQuickItem* cell = korvelle::test::FindByObjectNameNow(QStringLiteral("syncTargetVar_%1").arg(row));
            QQuickItem* box = cell ? cell->findChild<QQuickItem*>(QStringLiteral("cellCheckBox")) : nullptr;
            if (!box || !box->isVisible())
                continue;
            ++targetVars;
            EXPECT_FALSE(box->isEnabled()) << row;
            EXPECT_TRUE(cell->property("disabledTip").toString().contains(QStringLiteral("Target Var is not used")));
        }
        EXPECT_GT(targetVars, 0);
    }));
    const std::string program = readProgram();
    // The operation's routine must stand before main. A missing routine gives npos, the largest
    // value, and fails here as well; a missing main is caught by the next check, which compares
    // the text of main in full.
    EXPECT_LT(program.find("VOID Operation_1()"), program.find("VOID main()")) << program;
    EXPECT_NE(program.find("\nVOID main()\n    // TO DO: add your code here\n\nEND\n"), std::string::npos)
        << "main as it was:\n" << program;
    ASSERT_NE(callOperationFromMain(window), nullptr);

    ASSERT_TRUE(showSimulationTools());
    // With no run going on there is nothing to pause or stop. Both tools must be off before the
    // start and come on with it.
    EXPECT_FALSE(toolEnabled("pauseSimulation"));
    EXPECT_FALSE(toolEnabled("stopSimulation"));
    ASSERT_TRUE(clickTool("startSimulation"));
    ASSERT_TRUE(waitForStatus("InMotion"));
    EXPECT_TRUE(QTest::qWaitFor([] { return toolEnabled("pauseSimulation") && toolEnabled("stopSimulation"); }, 5000));
    // The TCP sampled while the run lasts comes by every target: each lies
    // near the line between two samples, however far apart a loaded machine
    // takes them.
    std::vector<double> nearest(targets.size(), 1e9);
    std::vector<vtl::rob::RobTarget> samples;
    double lastTime = 0;
    bool shot = false;
    const bool finished = QTest::qWaitFor(
        [&] {
            const vtl::rob::RobTarget at = currentTarget();
            samples.push_back(at);
            // Two samples are needed to make a segment, so the first one is only stored. From then
            // on each target is measured against the line from the last sample to this one.
            for (std::size_t i = 0; i < targets.size() && samples.size() > 1; ++i)
                nearest[i] = std::min(nearest[i], distanceToSegment(targets[i].pos, samples[samples.size() - 2].pos,
                                                                    at.pos));
            lastTime = std::max(lastTime, simulationTime());
            // The picture stops the sampling for a while: it is taken once the
            // path's corners are behind, on the way to the last target, where
            // the robot comes to rest.
            if (!shot && nearest[0] < 30 && nearest[1] < 30) {
                korvelle::test::Settle();
                Screenshot(QStringLiteral("synchronised_path_in_motion"));
                shot = true;
            }
            // An error ends the wait too, so the test does not sit out the full minute and can
            // print the events that explain it.
            return statusText() == QStringLiteral("Motion Status: Finished") ||
                   statusText() == QStringLiteral("Motion Status: Error");
        },
        60000);
    ASSERT_TRUE(finished) << statusText().toStdString();
    auto* events = qobject_cast<QAbstractItemModel*>(rootObject("simulationEventModel"));
    QStringList titles;
    for (int row = 0; events && row < events->rowCount(); ++row)
        titles << events->index(row, 0).data(258).toString();
    EXPECT_EQ(statusText(), QStringLiteral("Motion Status: Finished"))
        << titles.join('|').toStdString() << "\n" << readProgram();
    // The clock must have advanced by a real amount; a run that ended at once would otherwise pass
    // with the robot already near its targets.
    EXPECT_GT(lastTime, 0.5) << "the run took its time";
    for (std::size_t i = 0; i < targets.size(); ++i)
        EXPECT_LT(nearest[i], 30.0) << "Target_" << 10 * (i + 1) << " of " << samples.size() << " samples";
    (void)QTest::qWaitFor([&] { return currentTarget().pos.distance(targets[2].pos) < 0.5; }, 5000);
    EXPECT_LT(currentTarget().pos.distance(targets[2].pos), 0.5);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("synchronised_path_finished"));
    ASSERT_TRUE(QTest::qWaitFor([] { return toolEnabled("restoreStationState"); }, 5000));
    ASSERT_TRUE(clickTool("restoreStationState"));
}

namespace {

// A fresh module, and Path_1 made of two moves: to Target_10 near the bent
// robot's tool, then to Target_far, 5 m beyond its reach.
void addANearAndAFarMove()
{
    std::ofstream(programFile(), std::ios::binary) << kNewModule;
    ASSERT_TRUE(vtl::controller::CompileTask(Ids::task));
    ASSERT_TRUE(bendRobot());
    const vtl::rob::RobTarget nearby = targetOfJoints(15, 25, -10, 40);
    ASSERT_TRUE(reachable(nearby));
    // The far target is a copy moved by 5000 along x. It keeps the orientation and configuration
    // of the near one, so the distance is the reason that it cannot be reached.
    vtl::rob::RobTarget far = nearby;
    far.pos.x += 5000;
    ASSERT_NE(addMove("Target_10", nearby), nullptr);
    ASSERT_NE(addMove("Target_far", far), nullptr);
}

} // namespace

TEST_F(SynchronisedRunWindowTest, AnUnreachableSynchronisedTargetsErrorNamesTheTarget)
{
    ASSERT_TRUE(activate(window));
    ASSERT_NO_FATAL_FAILURE(addANearAndAFarMove());
    auto* events = qobject_cast<QAbstractItemModel*>(rootObject("simulationEventModel"));
    ASSERT_NE(events, nullptr);
    // The list is emptied before the run, so the titles read below belong to it and row 0 is its
    // first event.
    QMetaObject::invokeMethod(events, "reset");

    ASSERT_TRUE(synchronise());
    ASSERT_NE(callOperationFromMain(window), nullptr);
    ASSERT_TRUE(showSimulationTools());
    ASSERT_TRUE(clickTool("startSimulation"));
    ASSERT_TRUE(waitForStatus("Error", 30000)) << statusText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return events->rowCount() > 0; }, 5000));
    QStringList titles;
    for (int row = 0; row < events->rowCount(); ++row)
        titles << events->index(row, 0).data(258).toString();
    // The titles must name the target that failed. They must not name the kind of move, nor the
    // first target, which the robot can reach.
    EXPECT_TRUE(titles.join('|').contains(QStringLiteral("Target_far"))) << titles.join('|').toStdString();
    EXPECT_FALSE(titles.join('|').contains(QStringLiteral("movel"))) << "the target, not the move";
    EXPECT_FALSE(titles.join('|').contains(QStringLiteral("Target_10"))) << titles.join('|').toStdString();
    // The row's click puts the title into the info box at the tool.
    auto* box = vtl::gui::InfoBoxModel::Get();
    ASSERT_NE(box, nullptr);
    // Row 0 is clicked and its title, the first of the list, must appear in the box unchanged.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("simulationEvent_0"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->getText() == titles.front(); }, 5000))
        << box->getText().toStdString();
    korvelle::test::Settle();
    Screenshot(QStringLiteral("synchronised_path_unreachable"));
}

namespace {

using korvelle::test::clickBreakpointMargin;
using korvelle::test::markerLine;
using korvelle::test::sendTo;

// program.u opened from the controller tree, its editor given the keys.
vtl::editor::ScintillaItem* openProgramEditor(QQuickWindow* window)
{
    // Each step that fails gives null and leaves the message to the caller, which knows what it
    // wanted the editor for.
    if (!korvelle::test::ShowActivity(QStringLiteral("Controller")))
        return nullptr;
    korvelle::test::Settle();
    QQuickItem* file = FindShown(QStringLiteral("program.u"));
    if (!file || !ClickItem(file))
        return nullptr;
    auto* editor = qobject_cast<vtl::editor::ScintillaItem*>(FindByObjectName(QStringLiteral("ulvarDocEditor_0")));
    if (!editor)
        return nullptr;
    korvelle::test::Settle();
    // The click puts the editor in front. The window is then made active and the focus given to
    // the editor, because simulated keys go to the item that has the focus in the active window.
    ClickItem(editor);
    if (!activate(window))
        return nullptr;
    editor->forceActiveFocus();
    return editor;
}

vtl::editor::ScintillaItem* callOperationFromMain(QQuickWindow* window)
{
    // The editor stays open and is handed back, so a test can go on typing in it or look at its
    // markers.
    vtl::editor::ScintillaItem* editor = openProgramEditor(window);
    if (!editor) {
        ADD_FAILURE() << "no program editor";
        return nullptr;
    }
    if (!korvelle::test::typeCallAndSave(editor, "main", "Operation_1")) {
        ADD_FAILURE() << "no main in the editor:\n" << korvelle::test::textOf(editor);
        return nullptr;
    }
    // Success is judged by the file on disk, because the run uses what was saved. The save goes
    // through key events and may take a moment.
    const bool saved = QTest::qWaitFor(
        [] {
            const std::string program = readProgram();
            const std::size_t main = program.find("VOID main()");
            // The search starts at the header of main, so the operation's own routine further up
            // in the file cannot be taken for the call.
            return main != std::string::npos && program.find("    Operation_1();\n", main) != std::string::npos;
        },
        5000);
    if (!saved) {
        ADD_FAILURE() << "main does not call Operation_1:\n" << readProgram();
        return nullptr;
    }
    return editor;
}

// The 1-based line of the n-th (from 0) move call after `routine`'s header.
int moveLine(const std::string& text, const std::string& routine, int n)
{
    // A line that begins with "VOID " opens a routine and tells whether it is the wanted one. The
    // counter goes down only on move lines inside it: for n = 1 the first move makes it 0 and the
    // second is returned. A move that was commented out still counts, and 0 means that there is no
    // such move.
    std::istringstream in(text);
    int number = 0;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.rfind("VOID ", 0) == 0)
            inside = line.rfind("VOID " + routine + "(", 0) == 0;
        else if (inside && line.find("movel(") != std::string::npos && n-- == 0)
            return number;
    }
    return 0;
}

// A null model gives an empty list, so a caller may pass on what rootObject returned.
QStringList rowTitles(QAbstractItemModel* model, int role)
{
    QStringList titles;
    for (int row = 0; model && row < model->rowCount(); ++row)
        titles << model->index(row, 0).data(role).toString();
    return titles;
}

} // namespace

// The synchronised module edited by hand, its first move commented out: the
// run fails on the move the program makes, and the events name that move by
// its line rather than by the move the station holds first. The program that
// failed is then debugged, to a breakpoint on that line.
TEST_F(SynchronisedRunWindowTest, AModuleEditedByHandFailsOnTheLineItRunsAndIsDebuggedAfterTheError)
{
    ASSERT_TRUE(activate(window));
    ASSERT_NO_FATAL_FAILURE(addANearAndAFarMove());
    ASSERT_TRUE(synchronise());
    vtl::editor::ScintillaItem* editor = callOperationFromMain(window);
    ASSERT_NE(editor, nullptr);

    // The first move turned into a comment with keys, and saved with Ctrl+S.
    const std::string synchronised = readProgram();
    // The lines are found before the edit. The comment marks do not add a line, so the number of
    // the failing move is still right afterwards.
    const int first = moveLine(synchronised, "Operation_1", 0);
    const int failing = moveLine(synchronised, "Operation_1", 1);
    ASSERT_GT(first, 0) << synchronised;
    ASSERT_EQ(failing, first + 1) << synchronised;
    // Scintilla counts lines from 0, so the 1-based line is lowered by one. The caret goes to the
    // start of that line, and the two slashes are typed in front of the indentation.
    sendTo(editor, Scintilla::Message::GotoPos, Scintilla::uptr_t(sendTo(editor, Scintilla::Message::PositionFromLine,
                                                                         Scintilla::uptr_t(first - 1))));
    QTest::keyClick(window, '/');
    QTest::keyClick(window, '/');
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    // The slashes must stand at the very start of the line, before the four blanks. Waiting for
    // this in the file shows that the save has been done.
    ASSERT_TRUE(QTest::qWaitFor([] { return readProgram().find("\n//    movel(") != std::string::npos; }, 5000))
        << readProgram();
    auto* events = qobject_cast<QAbstractItemModel*>(rootObject("simulationEventModel"));
    auto* log = qobject_cast<QAbstractItemModel*>(rootObject("logPaneModel"));
    ASSERT_NE(events, nullptr);
    ASSERT_NE(log, nullptr);
    QMetaObject::invokeMethod(events, "reset");

    ASSERT_TRUE(showSimulationTools());
    ASSERT_TRUE(clickTool("startSimulation"));
    ASSERT_TRUE(waitForStatus("Error", 30000)) << statusText().toStdString();
    // The place is built from the line found in the module, so the event must name the move that
    // the program made. The station's path still has the other move first.
    const QString place = QStringLiteral("line %1 of program.u").arg(failing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowTitles(log, Qt::UserRole + 5).join('|').contains(place); }, 5000))
        << rowTitles(log, Qt::UserRole + 5).join('|').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return events->rowCount() > 0; }, 5000));
    // Titles from both lists are searched for the first target, whose move no longer runs. A
    // report that went by the station's path would show it.
    for (const QString& title : rowTitles(log, Qt::UserRole + 5) + rowTitles(events, 258))
        EXPECT_FALSE(title.contains(QStringLiteral("Target_10"))) << "the move commented out: " << title.toStdString();
    korvelle::test::Settle();
    Screenshot(QStringLiteral("edited_module_error_event"));

    // The failed run is over: its program is debugged, to a breakpoint.
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("Controller")));
    QQuickItem* start = FindByObjectName(QStringLiteral("debugStartButton"));
    ASSERT_NE(start, nullptr);
    // The debugger can start once the failed run has been wound up, so the button is awaited. Its
    // "why" text, printed on failure, tells what keeps it off.
    ASSERT_TRUE(QTest::qWaitFor([&] { return start->isVisible() && start->isEnabled(); }, 5000))
        << start->property("why").toString().toStdString();
    EXPECT_TRUE(FindByObjectName(QStringLiteral("debugRunToCursorButton"))->isEnabled());
    QObject* model = rootObject("controllerModel");
    ASSERT_NE(model, nullptr);
    // The breakpoint is set by a click in the margin and confirmed by its marker before the start,
    // so that the debugger knows of it from the beginning.
    clickBreakpointMargin(editor, failing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return markerLine(editor, vtl::editor::ScintillaItem::BreakpointMarker) == failing; },
                                3000));
    ASSERT_TRUE(ClickItem(start));
    // The numbers that the model gives for a session held at a breakpoint and for none at all;
    // they are named here because both are waited for below.
    const int breakHit = 3, stopped = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->property("debugStatus").toInt() == breakHit; }, 15000))
        << model->property("debugStatus").toInt();
    // The program pointer must stand on the line of the breakpoint, which shows that the program
    // was held before the failing move.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return markerLine(editor, vtl::editor::ScintillaItem::ProgramPointerMarker) == failing; }, 5000));
    korvelle::test::Settle();
    Screenshot(QStringLiteral("edited_module_debugged_after_error"));
    // The session is ended and its end awaited, so that no debugger is left running behind the
    // test.
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("debugStopButton")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->property("debugStatus").toInt() == stopped; }, 15000));
}

// ---- Smart components beside the robot's program ----

namespace {

vtl::smartcomp::SmartComponent* smartComponent(unsigned id)
{
    // An id of 0, an unknown id and an id of another kind of object all give null, so the result
    // of createComponent can be passed on unchecked.
    return id && sdf::SdfManager::ExistsAs<vtl::smartcomp::SmartComponent>(id)
               ? sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(id)
               : nullptr;
}

unsigned createComponent(const char* type)
{
    // The component is made by the same action that the window uses, below the station logic. The
    // helper works out which component is new and gives its id.
    return korvelle::test::InvokeAndFindComponent(
        QStringLiteral("createSmartComponent"), {vtl::smartcomp::StationLogic::inst()->getId(), QString::fromLatin1(type)});
}

// Without the component the result is -1, which is neither of the digital values. The signal's id
// must exist in the component.
int componentSignal(unsigned componentId, unsigned signalId)
{
    auto* component = smartComponent(componentId);
    return component ? component->getSignal(signalId)->getDigitalValue() : -1;
}

// The items below `item` (its visual children, theirs, ...) of that object name.
void itemsNamed(QQuickItem* item, const QString& name, QList<QQuickItem*>& found)
{
    // The visual children are searched all the way down and added in the order met, a parent
    // before its children. The starting item itself is not looked at.
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name)
            found << child;
        itemsNamed(child, name, found);
    }
}

// The shown signal button of the gate's value editor by its object name:
// the signal's name, "_" and the state the button shows.
QQuickItem* signalButton(const QString& name)
{
    // The search is limited to the property pane, since buttons of the same name could stand
    // elsewhere. Hidden ones are passed over, so the one returned can be clicked; null means that
    // the state asked for is not shown.
    QList<QQuickItem*> found;
    if (QQuickItem* pane = FindByObjectName(QStringLiteral("editPropertyPane")))
        itemsNamed(pane, name, found);
    for (QQuickItem* button : found)
        if (button->isVisible())
            return button;
    return nullptr;
}

} // namespace

TEST_F(SynchronisedRunWindowTest, AGateDrivesAMoverWhileTheRobotsProgramRunsAndItsButtonsSetItsInputs)
{
    ASSERT_TRUE(activate(window));
    const unsigned gate = createComponent("LogicGate");
    const unsigned mover = createComponent("LinearMover");
    ASSERT_TRUE(smartComponent(gate) && smartComponent(mover));
    // As an OR gate its output follows either input alone, so each of the two buttons can be tried
    // by itself.
    smartComponent(gate)->setPropertyValue(1, "OR");
    // Property 1 of the mover names the object it moves, the fixture's block. The mover stands
    // still until its Execute signal is set.
    smartComponent(mover)->setPropertyValue(1, std::to_string(Ids::block));
    smartComponent(mover)->setPropertyValue(3, "200");
    // The gate's Output drives the mover's Execute.
    vtl::smartcomp::Connection::Build(vtl::smartcomp::StationLogic::inst(), sdf::SdfManager::GenerateNextId(), gate, 13,
                                      mover, 11, 0);

    // The value editor of the gate, as its card's "Edit Properties" opens it.
    QQuickWindow* dialog = actionDialog();
    ASSERT_NE(dialog, nullptr);
    const QString name = QString::fromStdString(smartComponent(gate)->getName());
    const QVariant url = QStringLiteral("qrc:/smart/EditPropertyPane.qml");
    const QVariant arguments = QVariantList{gate};
    const QVariant properties = QVariantMap{{"componentId", gate}, {"componentName", name}};
    // The pane is opened with the address, the arguments and the properties handed over as
    // variants, because a QML function takes its parameters in that form.
    QMetaObject::invokeMethod(dialog, "openPane", Q_ARG(QVariant, url), Q_ARG(QVariant, arguments),
                              Q_ARG(QVariant, properties));
    const bool shown = QTest::qWaitFor([] { return signalButton(QStringLiteral("InputA_0")) != nullptr; }, 5000);
    if (!shown) {
        Screenshot(QStringLiteral("gate_inputs_missing"), dialog);
        // The message tells whether the pane is missing or is there without its buttons, and the
        // picture above shows it.
        FAIL() << "pane " << (FindByObjectName(QStringLiteral("editPropertyPane")) != nullptr);
    }
    korvelle::test::Settle();
    Screenshot(QStringLiteral("gate_inputs"), dialog);
    // Outside a run a press sets the input, and the button shows it.
    ASSERT_TRUE(ClickItem(signalButton(QStringLiteral("InputB_0"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return componentSignal(gate, 12) == 1; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([] { return signalButton(QStringLiteral("InputB_1")) != nullptr; }, 5000));
    EXPECT_EQ(componentSignal(gate, 13), 1);
    // The input is put back to 0, so the output is 0 when the run starts and the mover stays idle
    // until InputA is pressed.
    ASSERT_TRUE(ClickItem(signalButton(QStringLiteral("InputB_1"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return componentSignal(gate, 12) == 0; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([] { return signalButton(QStringLiteral("InputB_0")) != nullptr; }, 5000));
    EXPECT_EQ(componentSignal(gate, 13), 0);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("gate_inputs_toggled"), dialog);

    // In a run of the robot's program, a press reaches the mover through the
    // gate, and the part moves while the robot does.
    const double blockX = vtl::physics::GetWorldPose(Ids::block).pos.x;
    const double joint1 = robotJoint(1);
    ASSERT_TRUE(showSimulationTools());
    ASSERT_TRUE(clickTool("startSimulation"));
    ASSERT_TRUE(waitForStatus("InMotion"));
    // The press waits until the clock has advanced, so that it falls into a run that is under way.
    ASSERT_TRUE(QTest::qWaitFor([] { return simulationTime() > 0.2; }, 20000));
    ASSERT_TRUE(ClickItem(signalButton(QStringLiteral("InputA_0"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return componentSignal(mover, 11) == 1; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return vtl::physics::GetWorldPose(Ids::block).pos.x > blockX + 50; }, 10000))
        << vtl::physics::GetWorldPose(Ids::block).pos.x - blockX;
    // The robot and the block must both have moved while the status still reads InMotion, which
    // shows that neither holds up the other.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(robotJoint(1) - joint1) > 1; }, 10000));
    EXPECT_EQ(statusText(), QStringLiteral("Motion Status: InMotion"));
    korvelle::test::Settle();
    Screenshot(QStringLiteral("gate_mover_in_run"));
    // The program ends, and the run with it: its components stop, and the
    // event log tells that the run ended.
    ASSERT_TRUE(waitForStatus("Finished", 60000)) << statusText().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([] { return korvelle::test::EventTitles().contains(QStringLiteral("Simulation ended")); }, 5000))
        << korvelle::test::EventTitles().join(QStringLiteral("; ")).toStdString();
    // The block could be moved on by a component that did not stop with the run. The time and its
    // position are noted and compared exactly after half a second.
    const double afterRun = simulationTime();
    const double blockAfterRun = vtl::physics::GetWorldPose(Ids::block).pos.x;
    QTest::qWait(500);
    EXPECT_EQ(simulationTime(), afterRun) << "the time stands still";
    EXPECT_EQ(vtl::physics::GetWorldPose(Ids::block).pos.x, blockAfterRun) << "the mover stopped";
    korvelle::test::Settle();
    Screenshot(QStringLiteral("gate_run_finished"));
    QMetaObject::invokeMethod(dialog, "close");
    ASSERT_TRUE(QTest::qWaitFor([] { return toolEnabled("restoreStationState"); }, 5000));
    ASSERT_TRUE(clickTool("restoreStationState"));
    // Restoring covers the block as well as the robot: what the mover did in the run is taken
    // back.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(vtl::physics::GetWorldPose(Ids::block).pos.x - blockX) < 1e-6; },
                                5000));
}



// ---- A controller's signal wired in the station logic ----

namespace {

// The entries a drop-down list of the connection dialog offers.
QStringList listEntries(const QString& box)
{
    QQuickItem* list = FindByObjectName(box);
    QStringList texts;
    // The entries are read with the list's own textAt function, so the list need not be open. A
    // list that is not found gives no entries, and a comparison with the expected ones then fails.
    const int count = list ? list->property("count").toInt() : 0;
    for (int i = 0; i < count; ++i) {
        QString text;
        QMetaObject::invokeMethod(list, "textAt", Q_RETURN_ARG(QString, text), Q_ARG(int, i));
        texts << text;
    }
    return texts;
}

// Opens the drop-down list and clicks the entry, as a user does.
bool chooseEntry(const QString& box, const QString& entry)
{
    // Success means that the closed list shows the entry, not merely that a text was clicked. The
    // list is looked up again after the click, as choosing an object can change what the dialog
    // holds.
    if (!ClickItem(FindByObjectName(box)))
        return false;
    korvelle::test::Settle(4);
    const bool clicked = korvelle::test::ClickText(entry);
    korvelle::test::Settle(4);
    QQuickItem* list = FindByObjectName(box);
    return clicked && list && list->property("currentText").toString() == entry;
}

// "Add I/O Connection" with the four ends chosen as a user does, then
// Create; false as soon as a step fails.
bool addConnection(const QString& source, const QString& sourceSignal, const QString& target,
                   const QString& targetSignal)
{
    if (!korvelle::test::ClickWhenEnabled(QStringLiteral("addConnectionButton")) ||
        !QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("createConnectionPane")) != nullptr; }, 8000))
        return false;
    korvelle::test::Settle(6);
    // The order cannot be changed: the signals offered depend on the object chosen before them.
    // The chain stops at the first step that fails, so Create is not pressed on a half-filled
    // dialog.
    return chooseEntry(QStringLiteral("sourceObjectBox"), source) &&
           chooseEntry(QStringLiteral("sourceSignalBox"), sourceSignal) &&
           chooseEntry(QStringLiteral("targetObjectBox"), target) &&
           chooseEntry(QStringLiteral("targetSignalBox"), targetSignal) &&
           korvelle::test::ClickWhenEnabled(QStringLiteral("confirmConnectionButton")) &&
           QTest::qWaitFor([] { return !actionDialog() || !actionDialog()->isVisible(); }, 5000);
}

// The first wire whose two ends both match is returned, or null when there is none. It looks at
// the station logic itself, not at the table that shows it.
const vtl::smartcomp::Connection* wire(unsigned srcObject, unsigned srcSignal, unsigned dstObject, unsigned dstSignal)
{
    for (const auto* connection : vtl::smartcomp::StationLogic::inst()->connections())
        if (connection->matchSrc(srcObject, srcSignal) && connection->matchDst(dstObject, dstSignal))
            return connection;
    return nullptr;
}

// Sets doStart once the robot has made its first move, and holds on a while.
const std::string kSettingProgram = "signaldo s;\n"
                                    "VOID main()\n"
                                    "    jointtarget a; speeddata v; zonedata f; tooldata t;\n"
                                    "    v.v_tcp := 200; v.v_ori := 40; v.v_leax := 200; v.v_reax := 40;\n"
                                    "    f.finep := true;\n"
                                    "    t.robhold := true; t.tframe.rot.w := 1; t.tload.mass := 1; t.tload.aom.w := 1;\n"
                                    "    a.robax.rax_1 := 30;\n"
                                    "    moveabsj(a, v, f, t);\n"
                                    "    aliasio(s, \"doStart\");\n"
                                    "    setdo(s, 1);\n"
                                    "    WaitTime(3);\n"
                                    "END\n";

} // namespace

TEST_F(SynchronisedRunWindowTest, WiresMadeInTheStationLogicCarryAControllerOutputThroughComponentsInARunAndAreSaved)
{
    ASSERT_TRUE(activate(window));
    vtl::controller::Controller* controller = fixtureController();
    ASSERT_NE(controller, nullptr);
    const unsigned controllerId = controller->getId();
    // The names "doStart" and "diReady" matter as well as the ids: the program finds the output by
    // its name, and the lists of the dialog show both.
    const unsigned doStart = 880301, diReady = 880302;
    controller->createSignal(doStart, "doStart", vtl::SignalType::DigitalOutput, 0);
    controller->createSignal(diReady, "diReady", vtl::SignalType::DigitalInput, 0);
    const unsigned gate = createComponent("LogicGate");
    const unsigned next = createComponent("LogicGate");
    ASSERT_NE(smartComponent(gate), nullptr);
    ASSERT_NE(smartComponent(next), nullptr);
    // With the gate as an OR, InputA alone raises its output. The second gate keeps its settings,
    // since the test looks at its input and not at its output.
    smartComponent(gate)->setPropertyValue(1, "OR");
    const unsigned inputA = 11;
    std::ofstream(programFile(), std::ios::binary) << kSettingProgram;
    ASSERT_TRUE(vtl::controller::CompileTask(Ids::task));

    // Station logic, "Signals and Connections", "Add I/O Connection".
    const QString logicName = QString::fromStdString(vtl::smartcomp::StationLogic::inst()->getName());
    ASSERT_TRUE(clickTool("editStationLogic"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editorTitles().contains(logicName); }, 5000));
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Signals and Connections")));
    korvelle::test::Settle(4);
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("addConnectionButton")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("createConnectionPane")) != nullptr; }, 8000));
    korvelle::test::Settle(6);
    const QString controllerName = QString::fromStdString(controller->getName());
    const QString gateName = QString::fromStdString(smartComponent(gate)->getName());
    // A controller must be offered beside the components. The entries are printed when it is
    // missing.
    ASSERT_TRUE(listEntries(QStringLiteral("sourceObjectBox")).contains(controllerName))
        << listEntries(QStringLiteral("sourceObjectBox")).join('|').toStdString();
    ASSERT_TRUE(chooseEntry(QStringLiteral("sourceObjectBox"), controllerName));
    // As a source the controller offers its output alone; diReady, an input, must not be in the
    // list. On the other end it is the reverse.
    EXPECT_EQ(listEntries(QStringLiteral("sourceSignalBox")), QStringList{"doStart"}) << "its outputs only";
    ASSERT_TRUE(chooseEntry(QStringLiteral("targetObjectBox"), gateName));
    EXPECT_EQ(listEntries(QStringLiteral("targetSignalBox")), (QStringList{"InputA", "InputB"}));
    ASSERT_TRUE(chooseEntry(QStringLiteral("targetSignalBox"), QStringLiteral("InputA")));
    Screenshot(QStringLiteral("station_logic_controller_connection"), actionDialog());
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("confirmConnectionButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wire(controllerId, doStart, gate, inputA) != nullptr; }, 3000));

    // A component's output feeds the controller's input the other way.
    ASSERT_TRUE(QTest::qWaitFor([] { return !actionDialog() || !actionDialog()->isVisible(); }, 5000));
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("addConnectionButton")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("createConnectionPane")) != nullptr; }, 8000));
    korvelle::test::Settle(6);
    ASSERT_TRUE(chooseEntry(QStringLiteral("sourceObjectBox"), gateName));
    ASSERT_TRUE(chooseEntry(QStringLiteral("sourceSignalBox"), QStringLiteral("Output")));
    ASSERT_TRUE(chooseEntry(QStringLiteral("targetObjectBox"), controllerName));
    EXPECT_EQ(listEntries(QStringLiteral("targetSignalBox")), QStringList{"diReady"}) << "its inputs only";
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("confirmConnectionButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wire(gate, 13, controllerId, diReady) != nullptr; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([] { return !actionDialog() || !actionDialog()->isVisible(); }, 5000));

    // And one component to the next.
    const QString nextName = QString::fromStdString(smartComponent(next)->getName());
    ASSERT_TRUE(addConnection(gateName, QStringLiteral("Output"), nextName, QStringLiteral("InputA")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wire(gate, 13, next, inputA) != nullptr; }, 3000));
    korvelle::test::Settle(6);
    Screenshot(QStringLiteral("station_logic_controller_wired"));
    // The editor is closed before the run, so the window shows the cell and the tools again.
    QMetaObject::invokeMethod(vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin(), "removeEditor",
                              Q_ARG(QString, logicName));

    // In a run the program's setdo reaches the gate.
    EXPECT_EQ(componentSignal(gate, inputA), 0);
    ASSERT_TRUE(showSimulationTools());
    ASSERT_TRUE(clickTool("startSimulation"));
    ASSERT_TRUE(waitForStatus("InMotion"));
    // The program sets the output after its first move to 30, which is played in real time. That
    // is why this wait is long and the two after it are short.
    EXPECT_TRUE(QTest::qWaitFor([&] { return componentSignal(gate, inputA) == 1; }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return componentSignal(next, inputA) == 1; }, 5000)) << "through the gate";
    EXPECT_TRUE(QTest::qWaitFor([&] { return signalValue(diReady) == 1; }, 5000)) << "and back to the controller";
    // The signals must have arrived while the run was on. The program waits for 3 seconds after
    // setdo to leave time for these checks.
    EXPECT_TRUE(vtl::simulation::Simulation::inst()->isInSimulation()) << "set during the run";
    Screenshot(QStringLiteral("station_logic_controller_fired"));
    ASSERT_TRUE(clickTool("stopSimulation"));
    ASSERT_TRUE(waitForStatus("Finished", 10000));
    ASSERT_TRUE(QTest::qWaitFor([] { return toolEnabled("restoreStationState"); }, 5000));
    ASSERT_TRUE(clickTool("restoreStationState"));
    korvelle::test::Settle(4);

    // Saved, closed and opened again, both wires are there.
    const fs::path file = vtl::GetStationFile();
    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.saveStation")), QVariant(true));
    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.closeStation")), QVariant(true));
    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"),
                                                       {QString::fromStdString(file.string())}),
              QVariant(true));
    // The objects are made anew when the station opens, so pointers from before are not used. The
    // ids are kept in the file, and the wires are looked up by them.
    EXPECT_NE(wire(controllerId, doStart, gate, inputA), nullptr);
    EXPECT_NE(wire(gate, 13, controllerId, diReady), nullptr);
    EXPECT_NE(wire(gate, 13, next, inputA), nullptr);
}

// A component's output wired to a controller's input in the station logic,
// then edited from the connection table's "Property": the pane lists the
// controller's inputs with the wired one chosen, and moves the wire to another.
TEST_F(SimulationWindowTest, EditingAWireToAControllerListsItsInputsWithTheWiredOneChosen)
{
    ASSERT_TRUE(activate(window));
    vtl::controller::Controller* controller = fixtureController();
    ASSERT_NE(controller, nullptr);
    const unsigned controllerId = controller->getId();
    const unsigned diReady = 880401, diDone = 880402;
    // Two inputs are needed: the wire goes to one at first and is moved to the other. As they are
    // the controller's only inputs, the lists can be compared in full.
    controller->createSignal(diReady, "diReady", vtl::SignalType::DigitalInput, 0);
    controller->createSignal(diDone, "diDone", vtl::SignalType::DigitalInput, 0);
    const unsigned gate = createComponent("LogicGate");
    ASSERT_NE(smartComponent(gate), nullptr);
    const QString controllerName = QString::fromStdString(controller->getName());
    const QString gateName = QString::fromStdString(smartComponent(gate)->getName());

    const QString logicName = QString::fromStdString(vtl::smartcomp::StationLogic::inst()->getName());
    ASSERT_TRUE(clickTool("editStationLogic"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editorTitles().contains(logicName); }, 5000));
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Signals and Connections")));
    korvelle::test::Settle(4);
    ASSERT_TRUE(addConnection(gateName, QStringLiteral("Output"), controllerName, QStringLiteral("diReady")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wire(gate, 13, controllerId, diReady) != nullptr; }, 3000));
    korvelle::test::Settle(6);

    // The row's "Property" opens the pane on the wire.
    const auto editWire = [] {
        QQuickItem* row = FindByObjectName(QStringLiteral("connectionRow"));
        if (!row || !ClickItem(row, Qt::RightButton))
            return false;
        korvelle::test::Settle(4);
        if (!korvelle::test::ClickText(QStringLiteral("Property")))
            return false;
        if (!QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("createConnectionPane")) != nullptr; }, 8000))
            return false;
        korvelle::test::Settle(6);
        return true;
    };
    // Reads the entry that a closed list shows. The box must exist, so it is called once the pane
    // is open.
    const auto chosen = [](const char* box) {
        return FindByObjectName(QString::fromLatin1(box))->property("currentText").toString();
    };
    ASSERT_TRUE(editWire());
    ASSERT_NE(actionDialog(), nullptr);
    EXPECT_EQ(actionDialog()->property("title").toString(), QStringLiteral("Edit I/O Connection: ") + logicName);
    EXPECT_EQ(chosen("sourceObjectBox"), gateName);
    EXPECT_EQ(chosen("sourceSignalBox"), QStringLiteral("Output"));
    EXPECT_EQ(chosen("targetObjectBox"), controllerName);
    // The wired input is listed last, after the ones that are free. After the edit the order is
    // the other way round, which the second look at the list checks.
    EXPECT_EQ(listEntries(QStringLiteral("targetSignalBox")), (QStringList{"diDone", "diReady"}))
        << "its other input, then the wired one";
    EXPECT_EQ(chosen("targetSignalBox"), QStringLiteral("diReady"));
    // The list opened, as the user sees it, and closed on the same entry.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("targetSignalBox"))));
    korvelle::test::Settle(4);
    Screenshot(QStringLiteral("station_logic_controller_wire_edit"), actionDialog());
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("diReady")));
    korvelle::test::Settle(4);
    EXPECT_EQ(chosen("targetSignalBox"), QStringLiteral("diReady"));

    // Moved to the other input, the wire is edited in place.
    ASSERT_TRUE(chooseEntry(QStringLiteral("targetSignalBox"), QStringLiteral("diDone")));
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("confirmConnectionButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wire(gate, 13, controllerId, diDone) != nullptr; }, 3000));
    // The old wire must be gone and the number of wires still one. An edit that added a wire and
    // left the first would fail both checks.
    EXPECT_EQ(wire(gate, 13, controllerId, diReady), nullptr);
    EXPECT_EQ(vtl::smartcomp::StationLogic::inst()->connections().size(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([] { return !actionDialog() || !actionDialog()->isVisible(); }, 5000));
    korvelle::test::Settle(6);

    // Opened again, the pane comes with the new input chosen.
    ASSERT_TRUE(editWire());
    EXPECT_EQ(listEntries(QStringLiteral("targetSignalBox")), (QStringList{"diReady", "diDone"}));
    EXPECT_EQ(chosen("targetSignalBox"), QStringLiteral("diDone"));
    Screenshot(QStringLiteral("station_logic_controller_wire_edited"), actionDialog());
    // The pane is closed without Create, so this second look leaves the wire as it is. The editor
    // is closed after it.
    QMetaObject::invokeMethod(actionDialog(), "close");
    QMetaObject::invokeMethod(vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin(), "removeEditor",
                              Q_ARG(QString, logicName));
}
