// Mechanical units in the real main window, on the window fixture station
// with a real controller for its robot and two of the library's tracks: the
// controller tree's menus open the unit, group and task-frame panes, the
// Layout pane's device menu the external-axis pane, and a robot mounted on a
// track rides along with it.
#include "support/QuickItems.h"
#include "support/CameraFlight.h"
#include "support/ControllerFixtureStation.h"
#include "support/HandlePick.h"
#include "support/MainWindowDriver.h"
#include "support/WindowFixtureStation.h"

#include "controller/Controller.h"
#include "controller/Manager.h"
#include <fstream>
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/AttachmentManager.h"
#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "layout/Layout.h"
#include "layout/Manipulator.h"
#include "motion/Manager.h"
#include "physics/World.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "task/DataItem.h"
#include "task/Manager.h"
#include "task/Task.h"
#include "broker/SignalBrokerPrivate.h"
#include "layout/Wrist.h"
#include "qmlgui/MouseHandler.h"
#include "rob/RobJoint.h"
#include "rob/ToolData.h"
#include "selection/VisualSelection.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeModel.h"
#include "qmlgui/model/TreeController.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeStorage.h"
#include "visual/Camera.h"
#include "visual/DragHandle.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <sstream>


// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace unit_window_test {

namespace {

using Ids = korvelle::test::WindowFixtureIds;
using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;
using Pose = vtl::rob::PoseTemplate<double>;
namespace fs = std::filesystem;

// Path of the library's track model. The model is built separately, so the suite checks that the
// file exists before it writes a station, and SetUp asserts it again to report its absence by
// name.
const fs::path kTrack = fs::path(KORVELLE_BIN_DIR) / "library/devices/tracks/Track-3m.vtlib";

// A pose on the floor: z is 0 and the rotation keeps its default, so a track placed with it is not
// turned.
Pose at(double x, double y)
{
    return Pose(vtl::rob::PosTemplate<double>(x, y, 0), {});
}

// The fixture station with a controller of the plug-in's own kind for its
// robot, running the robot's task, and two tracks behind it.
void writeStation(const fs::path& file)
{
    // The order matters: the helper leaves the station open, the two tracks are then built into
    // it, and the last call saves and closes it. The tracks lie parallel, 1600 to either side of y
    // = 0, so their centre lines are 3200 apart.
    korvelle::test::OpenWindowFixtureStationWithController(file);
    vtl::layout::Device::Build("Track_1", kTrack, at(-1200, -1600));
    vtl::layout::Device::Build("Track_2", kTrack, at(-1200, 1600));
    korvelle::test::SaveAndCloseFixtureStation();
}

// Walks through the devices of the open station and compares names. The walk does not stop at a
// match, so with duplicate names the last one visited is returned; without a match the result is
// null.
vtl::layout::Device* device(const std::string& name)
{
    vtl::layout::Device* found = nullptr;
    sdf::SdfManager::ForEach<vtl::layout::Device>([&](unsigned, vtl::layout::Device* d) {
        if (d->getName() == name)
            found = d;
    });
    return found;
}

// Id of the track's first device frame, which is where a mechanical unit or a robot is mounted. A
// missing track gives 0; a track that exists must have at least one frame, since front() is called
// unchecked.
unsigned mountingFrame(const std::string& name)
{
    auto* track = device(name);
    return track ? track->getDeviceFrames().front()->getId() : 0u;
}

// Returns the first group of the fixture's controller, or null when it has none. The loop is a
// short way to take the first entry of the map; the fixture has a single group, as the task
// configuration test confirms by its count.
vtl::motion::MechanicalUnitGroup* group()
{
    for (const auto& [id, g] : vtl::motion::GetMechanicalUnitGroups(Ids::controller))
        return g;
    return nullptr;
}

// Asks whether the id exists with this type before getting it, so a station that failed to load
// gives null, which SetUp turns into a readable assertion.
vtl::controller::Controller* controller()
{
    return sdf::SdfManager::ExistsAs<vtl::controller::Controller>(Ids::controller)
               ? sdf::SdfManager::Get<vtl::controller::Controller>(Ids::controller)
               : nullptr;
}

// Finds a unit by the frame it is mounted on, not by its name, so it works whatever the unit is
// called. The tests call it afresh after a command, undo or redo and do not hold the pointer,
// because those steps remove units and bring them back.
vtl::motion::MechanicalUnit* unitOn(const std::string& track)
{
    return vtl::motion::GetMechanicalUnitByMountingFrame(Ids::controller, mountingFrame(track));
}

// The window that hosts the panes. The same window is used again for one pane after another, so
// its title and the items in it change while the pointer stays valid.
QQuickWindow* actionDialog()
{
    return korvelle::test::ActionDialog();
}

// The tests count undo steps with index(): they note it before an action and expect it to be one
// higher after, which shows that the action was recorded as a single step.
vtl::CommandManager& commands()
{
    return *vtl::CommandManager::inst();
}

// Opens a pane from a tree row's menu and waits for the dialog.
QQuickWindow* openFromMenu(const QString& row, const QString& entry)
{
    // A tree that was just shown may still rebuild its rows: let it settle and
    // take the row it ends with, or the click lands on a delegate being destroyed.
    if (!QTest::qWaitFor([&] { return FindShown(row) != nullptr; }, 5000))
        return nullptr;
    korvelle::test::Settle();
    QQuickItem* item = FindShown(row);
    if (!item || !ClickItem(item, Qt::RightButton) || !ClickText(entry))
        return nullptr;
    // Visibility is waited for here, but the title and the contents may follow a moment later.
    // That is why callers wait again for the title or for proposed texts before they rely on them.
    QQuickWindow* dialog = actionDialog();
    if (!dialog || !QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000))
        return nullptr;
    korvelle::test::Settle();
    return dialog;
}

// Types into a field of the dialog as a user does (below).
bool typeText(QQuickWindow* dialog, const QString& field, const QString& text);

// Hovers a button that is off and waits for its tip to say why.
bool tipShows(QQuickWindow* dialog, const char* button, const QString& tip)
{
    // A button that is enabled fails the check at once, so a true result proves two things: the
    // button is off, and the tip with exactly this reason is shown.
    QQuickItem* item = FindByObjectName(QString::fromLatin1(button));
    if (!item || item->isEnabled())
        return false;
    // The mouse first goes to the window's corner. When the same button is checked twice in a row,
    // the pointer would otherwise rest on it already, and no new hover would begin to bring up the
    // changed tip.
    QTest::mouseMove(dialog, QPoint(2, 2));
    korvelle::test::HoverAt(dialog, korvelle::test::Centre(item));
    return korvelle::test::FindShownTip(tip) != nullptr;
}

// Buttons turn on through their bindings, which can take a moment after the input that allows
// them. The wait covers that; a button that stays off for five seconds gives false instead of a
// click without effect.
bool clickButton(const char* objectName)
{
    QQuickItem* button = FindByObjectName(QString::fromLatin1(objectName));
    return button && QTest::qWaitFor([&] { return button->isEnabled(); }, 5000) && ClickItem(button);
}

// Holds one main window and one station for the whole suite. Changes a test makes to the station
// stay for the tests after it, so a new test has to find its starting values by reading them, not
// by assuming a fresh fixture.
class UnitWindowTest : public ::testing::Test {
protected:
    // Nothing is asserted here: a problem leaves window null or opened false, and SetUp then
    // reports it for the test that is about to run.
    static void SetUpTestSuite()
    {
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                                {QStringLiteral(CONTROLLER_PLUGIN_FILE),
                                                 QStringLiteral(TASKDATA_PLUGIN_FILE), QStringLiteral(HOME_PLUGIN_FILE)});
        if (!window || !fs::exists(kTrack))
            return;
        // Static, so that the folder outlives this function: QTemporaryDir deletes its directory
        // when it is destroyed, and the station opened from it stays in use until the last test.
        static QTemporaryDir folder;
        const auto file = fs::path(folder.path().toStdString()) / "Cell.msln";
        writeStation(file);
        // The station goes through the same action the program uses to open a file, with the main
        // window already up, so the trees and panes are filled by the normal loading path.
        opened = vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"),
                                                          {QString::fromStdString(file.string())}) == QVariant(true);
    }

    // The checks run from cause to effect: no window skips the test, a missing track model fails
    // with a hint on how to get it, and only then is the opened station checked. In another order
    // a missing model would show up as a station that did not open.
    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(fs::exists(kTrack)) << "the model library is built with the modellib target";
        ASSERT_TRUE(opened);
        ASSERT_NE(controller(), nullptr);
        ASSERT_NE(group(), nullptr);
    }
    // The suite's tests share the station; an editor a test opened (the
    // program, the signals) would hide the 3D view from the next.
    void TearDown() override
    {
        // GoogleTest calls TearDown also after SetUp has skipped the test, so the case without a
        // window has to be handled here too.
        if (window)
            EXPECT_TRUE(korvelle::test::CloseEditors());
    }

    // Stays null when no window could be opened; SetUp takes that as the sign to skip.
    static inline QQuickWindow* window = nullptr;
    // True once the open action has reported success. It stays false when the set-up returns
    // early.
    static inline bool opened = false;
};

} // namespace

// The steps build on each other: one station, one session.
TEST_F(UnitWindowTest, UnitsGroupsTaskFrameAndAMountedRobot)
{
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("Controller")));
    korvelle::test::Settle();

    // "Create Mechanical Unit" for the first track: its mounting frame and its one joint.
    QQuickWindow* dialog = openFromMenu(QStringLiteral("Mechanical Unit"), QStringLiteral("Create Mechanical Unit"));
    ASSERT_NE(dialog, nullptr);
    // The title is set when the pane has loaded, which can be after the window became visible,
    // hence the wait before the boxes are read.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString() == "Create Mechanical Unit"; }, 5000));
    QQuickItem* frames = FindByObjectName(QStringLiteral("mountingFrameBox"));
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->property("currentText").toString(), QStringLiteral("Mounting"));
    // The pane opens with a choice already made: the first track and its frame. The creation below
    // relies on this, since the test does not pick either of them.
    EXPECT_EQ(FindByObjectName(QStringLiteral("externalAxisBox"))->property("currentText").toString(), "Track_1");
    QQuickItem* joints = FindByObjectName(QStringLiteral("jointTable"));
    ASSERT_NE(joints, nullptr);
    EXPECT_EQ(joints->property("rows").toInt(), 1);
    // The joint's axis list goes by the joint's number for the automation,
    // and the header decides the columns: a drag widens the axis column.
    EXPECT_NE(FindByObjectName(QStringLiteral("joint1")), nullptr);
    EXPECT_TRUE(korvelle::test::HeaderDragWidensColumn(FindByObjectName(QStringLiteral("jointTableHeader")), joints, 1, 30));
    Screenshot(QStringLiteral("controller_create_unit_pane"), dialog);
    // Without a name "Create" is off and says why.
    const QString unitName = FindByObjectName(QStringLiteral("unitNameInput"))->property("text").toString();
    EXPECT_TRUE(korvelle::test::FocusWindow(dialog));
    // The name the pane proposed was kept just above. The field is emptied to see the button go
    // off, and the kept name is typed back before "Create", which is why the new unit is later
    // expected to be MechanismUnit_1.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("unitNameInput"))));
    QTest::keyClick(dialog, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(dialog, Qt::Key_Backspace);
    EXPECT_TRUE(tipShows(dialog, "mechanicalUnitButton", QStringLiteral("The unit needs a name")));
    EXPECT_TRUE(tipShows(dialog, "useRobotRadio",
                         QStringLiteral("The robot's own unit comes with its controller: a unit made here is moved by "
                                        "an external axis")));
    ASSERT_TRUE(typeText(dialog, QStringLiteral("unitNameInput"), unitName));
    // Read right before the click, so typing, clearing and hovering in the pane cannot be counted
    // as part of the step.
    int index = commands().index();
    ASSERT_TRUE(clickButton("mechanicalUnitButton"));
    ASSERT_TRUE(QTest::qWaitFor([] { return unitOn("Track_1") != nullptr; }, 5000));
    EXPECT_EQ(commands().index(), index + 1);
    EXPECT_EQ(unitOn("Track_1")->getName(), "MechanismUnit_1");
    // The pane's joint list reached the unit.
    ASSERT_EQ(unitOn("Track_1")->getJoints().size(), 1u);
    EXPECT_EQ(unitOn("Track_1")->getJoints()[0].type, vtl::motion::JointType::Prismatic);
    EXPECT_DOUBLE_EQ(unitOn("Track_1")->getJoints()[0].softUpper, 2200);
    EXPECT_NE(FindShown(QStringLiteral("MechanismUnit_1")), nullptr);

    // "Add Mechanical Unit" puts it in the group, which activates it.
    dialog = openFromMenu(QStringLiteral("mecha_unit_group_1"), QStringLiteral("Add Mechanical Unit"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(FindByObjectName(QStringLiteral("mechanicalUnitBox"))->property("currentText").toString(),
              "MechanismUnit_1");
    Screenshot(QStringLiteral("controller_add_unit_pane"), dialog);
    index = commands().index();
    ASSERT_TRUE(clickButton("addMechanicalUnitButton"));
    // A unit outside any group has a null group pointer, so a non-null one shows that the command
    // has run. It is activated as the first external unit of the group; the second track's unit,
    // added later, stays inactive.
    ASSERT_TRUE(QTest::qWaitFor([] { return unitOn("Track_1")->group != nullptr; }, 5000));
    EXPECT_TRUE(unitOn("Track_1")->getActivated());
    EXPECT_EQ(commands().index(), index + 1);
    // Nothing is left to add: "Add" is off and says why.
    dialog = openFromMenu(QStringLiteral("mecha_unit_group_1"), QStringLiteral("Add Mechanical Unit"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(tipShows(dialog, "addMechanicalUnitButton",
                         QStringLiteral("Every mechanical unit of the controller is in a group already")));
    Screenshot(QStringLiteral("controller_add_unit_pane_none_free"), dialog);
    // Closed without applying. The settle that follows lets the window finish closing before the
    // next menu entry opens another pane in the same window.
    QMetaObject::invokeMethod(dialog, "close");
    korvelle::test::Settle();

    // The group pane lists it with its dot; without a name "Apply" is off and says why.
    dialog = openFromMenu(QStringLiteral("mecha_unit_group_1"), QStringLiteral("Edit Mechanical Unit Group"));
    ASSERT_NE(dialog, nullptr);
    // List entries carry the unit's name in their object name, so this finds the row of one
    // particular unit. The same pattern is used below to select Track_2_1.
    EXPECT_NE(FindByObjectName(QStringLiteral("extaxUnit_MechanismUnit_1")), nullptr);
    Screenshot(QStringLiteral("controller_group_pane"), dialog);
    // The name typed here belongs to a mechanical unit, not to a group. The tip shows that a group
    // cannot take it either: the two kinds share their names.
    ASSERT_TRUE(typeText(dialog, QStringLiteral("groupNameInput"), QStringLiteral("MechanismUnit_1")));
    EXPECT_TRUE(tipShows(dialog, "applyGroupButton", QStringLiteral("The input already exists.")));
    // The field needs no new click: tipShows only moves the mouse, so the keyboard focus is still
    // in the name field and Ctrl+A followed by Backspace empties it.
    QTest::keyClick(dialog, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(dialog, Qt::Key_Backspace);
    EXPECT_TRUE(tipShows(dialog, "applyGroupButton", QStringLiteral("The group needs a name")));
    Screenshot(QStringLiteral("controller_group_pane_no_name"), dialog);
    // The pane is left without "Apply", so the group keeps its name. Later steps find its row as
    // mecha_unit_group_1 again.
    QMetaObject::invokeMethod(dialog, "close");

    // The Layout pane's menu on the second track: "Set as External Axis Unit"
    // creates the unit and adds it, one step.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("activityButton_core.layout"))));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindShown(QStringLiteral("Track_2")) != nullptr; }, 5000));
    dialog = openFromMenu(QStringLiteral("Track_2"), QStringLiteral("Set as External Axis Unit"));
    ASSERT_NE(dialog, nullptr);
    QQuickItem* name = FindByObjectName(QStringLiteral("externalAxisUnitNameInput"));
    ASSERT_NE(name, nullptr);
    // The proposed name is the device's name with a number behind it, and it arrives after the
    // pane is shown. Reading it at once could catch the field while it is still empty.
    EXPECT_TRUE(QTest::qWaitFor([&] { return name->property("text").toString() == "Track_2_1"; }, 5000))
        << name->property("text").toString().toStdString();
    Screenshot(QStringLiteral("controller_set_external_axis_pane"), dialog);
    // A name the controller holds keeps "Create" off, and its tip says so.
    ASSERT_TRUE(typeText(dialog, QStringLiteral("externalAxisUnitNameInput"), QStringLiteral("MechanismUnit_1")));
    EXPECT_TRUE(tipShows(dialog, "createExternalAxisUnitButton", QStringLiteral("The input already exists.")));
    ASSERT_TRUE(typeText(dialog, QStringLiteral("externalAxisUnitNameInput"), QStringLiteral("Track_2_1")));
    index = commands().index();
    ASSERT_TRUE(clickButton("createExternalAxisUnitButton"));
    ASSERT_TRUE(QTest::qWaitFor([] { return unitOn("Track_2") != nullptr; }, 5000));
    // Creating the unit and putting it into the group are one command. The index rises by one, and
    // the single undo below takes the whole unit away, not just its place in the group.
    EXPECT_EQ(unitOn("Track_2")->group, group());
    EXPECT_FALSE(unitOn("Track_2")->getActivated()) << "Track_1's unit is active already";
    EXPECT_EQ(commands().index(), index + 1);
    commands().undo();
    EXPECT_EQ(unitOn("Track_2"), nullptr);
    commands().redo();
    ASSERT_NE(unitOn("Track_2"), nullptr);

    // The group pane activates it, which switches the first one off; "Apply" is one step.
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("Controller")));
    dialog = openFromMenu(QStringLiteral("mecha_unit_group_1"), QStringLiteral("Edit Mechanical Unit Group"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("extaxUnit_Track_2_1"))));
    korvelle::test::Settle();
    // The menu acts on the selected list entry, so the click on Track_2_1 has to come first and be
    // processed before the menu is opened.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("extaxUnitMenuButton"))));
    ASSERT_TRUE(ClickText(QStringLiteral("Set as Activated")));
    korvelle::test::Settle();
    Screenshot(QStringLiteral("controller_group_pane_activated"), dialog);
    // Taken after "Set as Activated", so the one step counted below belongs to "Apply". That step
    // holds both changes, Track_2's unit on and Track_1's off, and one undo reverses the two
    // together.
    index = commands().index();
    ASSERT_TRUE(clickButton("applyGroupButton"));
    EXPECT_TRUE(unitOn("Track_2")->getActivated());
    EXPECT_FALSE(unitOn("Track_1")->getActivated());
    EXPECT_EQ(commands().index(), index + 1);
    commands().undo();
    EXPECT_FALSE(unitOn("Track_2")->getActivated());
    EXPECT_TRUE(unitOn("Track_1")->getActivated());

    // "Modify Task Frame" with X + 500: a joint target of the task keeps its world place.
    korvelle::test::Settle();
    // A copy of the frame from before the change. It is needed after the command for the expected
    // X, for the world place of the target and for the check of the undo.
    const Pose old = controller()->getTaskFramePose();
    auto* task = sdf::SdfManager::Get<vtl::task::Task>(Ids::task);
    // The target is given relative to the task frame. To stay in place in the world it has to be
    // recomputed when the frame moves: with an unrotated frame shifted by +500 in X, its local X
    // goes from 300 to -200 and the other two values stay.
    const Pose targetPose(vtl::rob::PosTemplate<double>(300, 100, 500), {});
    auto* target =
        vtl::task::JointTargetDataItem::Build(task, sdf::SdfManager::GenerateNextId(), {}, "jtarget", targetPose);
    dialog = openFromMenu(QString::fromStdString(controller()->getName()), QStringLiteral("Modify Task Frame"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(korvelle::test::FocusWindow(dialog));
    // No field is clicked first: the keys go to the field that has the focus when the pane opens,
    // which is X. If the pane started in another field, the X check below would fail.
    QTest::keyClick(dialog, Qt::Key_A, Qt::ControlModifier);
    // Three decimals are typed, so the entered value is at most 0.0005 away from the exact one,
    // which stays inside the tolerance of 1e-3 used below.
    for (const QChar c : QString::number(old.pos.x + 500, 'f', 3))
        QTest::keyClick(dialog, c.toLatin1());
    QTest::keyClick(dialog, Qt::Key_Return);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("controller_task_frame_pane"), dialog);
    index = commands().index();
    ASSERT_TRUE(clickButton("modifyTaskFrameButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(controller()->getTaskFramePose().pos.x - old.pos.x - 500) < 1e-3; },
                                5000))
        << controller()->getTaskFramePose().toString();
    EXPECT_NEAR(controller()->getTaskFramePose().pos.y, old.pos.y, 1e-3);
    // World place of the target before the change: the old frame times the local pose. The next
    // line compares it with the new frame times the target's present pose, so it passes if the two
    // changes cancel out.
    const Pose targetWorld = old * targetPose;
    EXPECT_LT((controller()->getTaskFramePose() * target->getPose()).pos.distance(targetWorld.pos), 1e-3);
    EXPECT_EQ(commands().index(), index + 1);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("controller_task_frame_moved"));
    commands().undo();
    // Tighter than the check after "Apply": the undo brings back the stored frame, and no typed,
    // rounded number is involved.
    EXPECT_NEAR(controller()->getTaskFramePose().pos.x, old.pos.x, 1e-6);

    // The robot mounted on Track_1 (as the home plug-in asks for it): one undo
    // step, and the robot rides along with the carriage.
    index = commands().index();
    // Index is read just before, and it is not read again until the detaching is done. Attaching
    // is therefore expected at index + 1 and detaching at index + 2.
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.attachManipulatorToExternalAxis"),
                                             {Ids::robot, mountingFrame("Track_1"), false});
    EXPECT_EQ(commands().index(), index + 1);
    // The robot's own unit refers to its carrier by the id of that unit. The value 0 means that
    // nothing moves the base, which is what the second undo below brings back.
    ASSERT_EQ(group()->manipulatorUnit->baseFrameMovedBy, unitOn("Track_1")->getId());
    EXPECT_TRUE(unitOn("Track_1")->getActivated());
    const unsigned trackId = device("Track_1")->getId();
    // Taken after mounting, so the ride is measured from where the robot stands on the carriage
    // and not from its place on the floor.
    const Pose mounted = vtl::physics::GetWorldPose(Ids::robot);
    // Joint 1 is the carriage, and 1500 is below the soft upper limit of 2200. The track is not
    // turned, so the carriage runs along the world's X and the robot's X has to grow by the same
    // 1500.
    vtl::physics::SetJointValues(trackId, {{1, 1500}});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::abs(vtl::physics::GetWorldPose(Ids::robot).pos.x - mounted.pos.x - 1500) < 1e-3; }, 5000))
        << vtl::physics::GetWorldPose(Ids::robot).toString();
    korvelle::test::Settle(10);
    Screenshot(QStringLiteral("controller_robot_on_track"));
    // The carriage goes back to its start before the robot is detached, so the shift of 1500 does
    // not carry over into the steps that follow.
    vtl::physics::SetJointValues(trackId, {{1, 0}});

    // Detaching also removes the mechanical unit that carried the robot, in the same command. The
    // two undos run backwards: the first brings the unit back, the second takes the mounting back
    // and leaves the unit, which the edit below still needs.
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.detachManipulator"), {Ids::robot, true});
    EXPECT_EQ(commands().index(), index + 2);
    EXPECT_FALSE(vtl::layout::AttachmentManager::inst()->isAttached(Ids::robot));
    EXPECT_EQ(unitOn("Track_1"), nullptr) << "detaching deletes the carrier";
    commands().undo();
    EXPECT_NE(unitOn("Track_1"), nullptr);
    commands().undo();
    EXPECT_FALSE(vtl::layout::AttachmentManager::inst()->isAttached(Ids::robot));
    EXPECT_EQ(group()->manipulatorUnit->baseFrameMovedBy, 0u);

    // Editing the unit: a soft lower limit above the upper one is stored as typed.
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("Controller")));
    korvelle::test::Settle();
    Screenshot(QStringLiteral("controller_before_edit"));
    dialog = openFromMenu(QStringLiteral("MechanismUnit_1"), QStringLiteral("Edit Mechanical Unit"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString() == "Modify Mechanical Unit"; }, 5000));
    // Differs from typeText in that it confirms with Return, which these number fields need to
    // take over the value, and that it does not compare the text afterwards, since a field may
    // format the number. The stored limits are checked after applying.
    auto type = [&](const char* field, const QString& text) {
        QQuickItem* box = FindByObjectName(QString::fromLatin1(field));
        if (!box || !ClickItem(box))
            return false;
        QTest::keyClick(dialog, Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : text)
            QTest::keyClick(dialog, c.toLatin1());
        QTest::keyClick(dialog, Qt::Key_Return);
        korvelle::test::Settle();
        return true;
    };
    EXPECT_TRUE(korvelle::test::FocusWindow(dialog));
    // The upper limit goes from 2200 to 100 first, then the lower one to 500, so the pair ends up
    // inverted. Neither field may clamp its value to the other, or the stored numbers at the end
    // would differ from those typed.
    ASSERT_TRUE(type("softUpper_1", QStringLiteral("100")));
    ASSERT_TRUE(type("softLower_1", QStringLiteral("500")));
    Screenshot(QStringLiteral("controller_modify_unit_inverted_limits"), dialog);
    QQuickItem* button = FindByObjectName(QStringLiteral("mechanicalUnitButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    QQuickItem* warning = FindByObjectName(QStringLiteral("mechanicalUnitWarning"));
    // Both forms of "no warning" count: the item may be absent from the pane or present but
    // hidden.
    EXPECT_TRUE(!warning || !warning->isVisible());
    index = commands().index();
    ASSERT_TRUE(clickButton("mechanicalUnitButton"));
    EXPECT_EQ(commands().index(), index + 1);
    EXPECT_DOUBLE_EQ(unitOn("Track_1")->getJoints()[0].softLower, 500);
    EXPECT_DOUBLE_EQ(unitOn("Track_1")->getJoints()[0].softUpper, 100);
}

namespace {

// Items of that object name under `root`, in the order they are laid out.
void collect(QQuickItem* root, const QString& objectName, QList<QQuickItem*>& found)
{
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == objectName)
            found << child;
        collect(child, objectName, found);
    }
}

// Presses a slider's handle, drags it `dx` pixels in small steps and lets go.
void dragHandle(QQuickItem* slider, int dx)
{
    QList<QQuickItem*> handles;
    collect(slider, QStringLiteral("handle"), handles);
    // Falls back to the slider itself when it has no item called "handle"; the press then lands in
    // the slider's middle.
    QQuickItem* handle = handles.value(0, slider);
    QQuickWindow* window = slider->window();
    // QTest wants window coordinates. Scene coordinates are the same thing for a QQuickWindow, so
    // mapping the handle's centre to the scene is enough.
    const QPoint start = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    // Ten moves, multiplied before dividing so that integer rounding does not add up: 60 gives 6,
    // 12 up to 60, and -30 gives -3, -6 down to -30. A single jump could be missed as a drag; the
    // short waits let the events be handled as they would be with a real mouse.
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(window, start + QPoint(dx * step / 10, 0));
        QTest::qWait(20);
    }
    // Released at the point of the last move, so letting go adds no further motion.
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(dx, 0));
}

} // namespace

TEST_F(UnitWindowTest, TheJointJogPaneTurnsTheRobotAndEachReleaseIsOneUndoStep)
{
    QQuickWindow* dialog = actionDialog();
    ASSERT_NE(dialog, nullptr);
    // The Layout pane's menu on the robot's row opens it.
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    const QString robotName = QString::fromStdString(sdf::SdfManager::Get(Ids::robot)->getName());
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(robotName) != nullptr; }, 5000));
    // Comparing with the window fetched before covers two cases at once: a null result fails, and
    // so does a pane that opened in some other window.
    ASSERT_EQ(openFromMenu(robotName, QStringLiteral("Jog Joint")), dialog);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString().startsWith("Joint Jog - "); }, 5000))
        << dialog->property("title").toString().toStdString();
    QQuickItem* panel = FindByObjectName(QStringLiteral("jogJointSliders"));
    ASSERT_NE(panel, nullptr);
    QList<QQuickItem*> sliders;
    // The pane builds its sliders after it opens. The list is emptied on each try because collect
    // appends; without that the sliders of two tries would add up and the count of six could be
    // missed for good.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            sliders.clear();
            collect(panel, QStringLiteral("slider"), sliders);
            return sliders.size() == 6;
        },
        5000));
    QQuickItem* tcp = FindByObjectName(QStringLiteral("tcpText"));
    ASSERT_NE(tcp, nullptr);
    // The task's first tool is chosen: its TCP stands at the robot's flange.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tcp->property("text").toString() != "0.00 ,  0.00 ,  0.00"; }, 5000));
    // Three blanks separate four numbers, the parts of the robot's configuration.
    EXPECT_EQ(FindByObjectName(QStringLiteral("confText"))->property("text").toString().count(' '), 3);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("controller_joint_jog_pane"), dialog);

    // Kept as text, because the check after the undos compares exactly what the user reads.
    const QString tcpBefore = tcp->property("text").toString();
    const double j1 = vtl::physics::GetJointValue(Ids::robot, 1);
    const int index = commands().index();
    EXPECT_TRUE(korvelle::test::FocusWindow(dialog));
    // The sliders were collected in layout order, so the first one belongs to joint 1.
    dragHandle(sliders[0], 60);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(vtl::physics::GetJointValue(Ids::robot, 1) - j1) > 1; }, 5000))
        << "joint 1 stays at " << j1;
    // The ten moves of the drag change the joint many times over, yet they are recorded together
    // when the handle is let go.
    EXPECT_EQ(commands().index(), index + 1) << "a drag is one step";
    EXPECT_TRUE(QTest::qWaitFor([&] { return tcp->property("text").toString() != tcpBefore; }, 5000));
    // The joint catches up with the slider on the simulation thread: it is
    // read once it stands where the handle was let go.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return std::abs(vtl::physics::GetJointValue(Ids::robot, 1) - sliders[0]->property("value").toDouble()) < 0.01;
    }, 5000));
    // This is the value the first undo has to return to within 1e-6. If it were read while the
    // joint was still on its way, the comparison after that undo would be made against a passing
    // value.
    const double turned = vtl::physics::GetJointValue(Ids::robot, 1);
    EXPECT_NEAR(sliders[0]->property("value").toDouble(), turned, 0.01);
    korvelle::test::Settle(10);
    Screenshot(QStringLiteral("controller_joint_jog_dragged"), dialog);
    Screenshot(QStringLiteral("controller_joint_jog_robot_turned"));

    // A second drag, then two undos: the press values come back in turn.
    dragHandle(sliders[0], -30);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(vtl::physics::GetJointValue(Ids::robot, 1) - turned) > 1; }, 5000));
    EXPECT_EQ(commands().index(), index + 2);
    commands().undo();
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(vtl::physics::GetJointValue(Ids::robot, 1) - turned) < 1e-6; }, 5000));
    commands().undo();
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(vtl::physics::GetJointValue(Ids::robot, 1) - j1) < 1e-6; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tcp->property("text").toString() == tcpBefore; }, 5000));
    korvelle::test::Settle(10);
    Screenshot(QStringLiteral("controller_joint_jog_undone"));
    QMetaObject::invokeMethod(dialog, "close");
}

TEST_F(UnitWindowTest, ConfigureShowsTheTaskAndItsGroup)
{
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("Controller")));
    korvelle::test::Settle();
    // The task's row under "Task" stands above its source folder of the same name.
    const QString taskName = QString::fromStdString(sdf::SdfManager::Get<vtl::task::Task>(Ids::task)->getName());
    QList<QQuickItem*> rows;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            rows.clear();
            // A std::function because the walk calls itself. Hidden branches are cut off whole.
            // Items without a text property give an empty string and do not match the task's name,
            // so they need no special case.
            std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
                if (!item->isVisible())
                    return;
                if (item->property("text").toString() == taskName && item->width() > 0)
                    rows << item;
                for (QQuickItem* child : item->childItems())
                    walk(child);
            };
            walk(window->contentItem());
            return !rows.isEmpty();
        },
        5000)) << "the task's row is shown";
    ASSERT_FALSE(rows.isEmpty()) << taskName.toStdString();
    // The task's row and its source folder carry the same text, so the match is decided by height
    // in the window: the smaller y is the upper row. The assertion before it keeps min_element
    // from returning the end of an empty list.
    QQuickItem* row = *std::min_element(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    ASSERT_TRUE(ClickItem(row, Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("Configure")));
    QQuickWindow* dialog = actionDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString() == "Task Configuration"; }, 5000));
    QQuickItem* name = FindByObjectName(QStringLiteral("taskNameInput"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->property("text").toString(), taskName);
    EXPECT_FALSE(name->isEnabled());
    // tipShows works for any item that is off, not just for buttons; here it is the name field,
    // which is shown for reading.
    EXPECT_TRUE(tipShows(dialog, "taskNameInput", QStringLiteral("The task is renamed from its row in the Controller tree")));
    QQuickItem* groups = FindByObjectName(QStringLiteral("taskGroupBox"));
    ASSERT_NE(groups, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return groups->property("currentText").toString() == "mecha_unit_group_1"; }, 5000))
        << groups->property("currentText").toString().toStdString();
    EXPECT_EQ(groups->property("count").toInt(), 1);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("controller_task_config_pane"), dialog);
    QMetaObject::invokeMethod(dialog, "close");
}

TEST_F(UnitWindowTest, AProgramFileOpensAsAnEditorTabMarkedWhenEdited)
{
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("Controller")));
    korvelle::test::Settle();
    QQuickItem* file = FindShown(QStringLiteral("program.u"));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(ClickItem(file));
    // The tab and the close button are named after the file, while the editor is named by its
    // position. Number 0 fits because TearDown closes the editors a test opened, so this one is
    // the first.
    QQuickItem* tab = FindByObjectName(QStringLiteral("ulvarDocTab_program.u"));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->property("text").toString(), "program.u");
    QQuickItem* editor = FindByObjectName(QStringLiteral("ulvarDocEditor_0"));
    ASSERT_NE(editor, nullptr);
    korvelle::test::Settle();
    ASSERT_TRUE(ClickItem(editor));
    // Key events sent to the window reach the editor only if the window is active and the editor
    // holds the focus, so both are set explicitly after the click.
    window->requestActivate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isActive(); }, 3000)) << "the window takes the focus";
    editor->forceActiveFocus();
    // One blank is enough to change the text. The star behind the file name in the tab marks the
    // unsaved change.
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tab->property("text").toString() == "program.u*"; }, 5000))
        << tab->property("text").toString().toStdString();
    korvelle::test::Settle();
    Screenshot(QStringLiteral("controller_program_edited"));
    // Undone in the editor, the file is as saved: closing the only tab
    // closes the editor without a question.
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tab->property("text").toString() == "program.u"; }, 5000));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("ulvarDocClose_program.u"))));
    EXPECT_TRUE(QTest::qWaitFor([] { return korvelle::test::FindShownNow(QStringLiteral("program.u*")) == nullptr; }, 3000));
}

// The controller tree opens its nodes as they appear, wherever they come
// into the tree: a module added under a task shows its files at once.
TEST_F(UnitWindowTest, ANodeThatComesIntoTheControllerTreeOpensAsItAppears)
{
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("Controller")));
    korvelle::test::Settle();
    auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")));
    ASSERT_NE(engine, nullptr);
    // The model is reached through the QML context, as the tree view reaches it. A missing
    // property or another type makes the cast give null, which the assertion catches.
    auto* tree = qobject_cast<vtl::gui::TreeModel*>(
        qvariant_cast<QObject*>(engine->rootContext()->contextProperty(QStringLiteral("controllerModel"))));
    ASSERT_NE(tree, nullptr);
    // This local variable hides the helper function of the same name for the rest of the test.
    vtl::gui::TreeItem* controller = tree->storage().findById(Ids::controller);
    ASSERT_NE(controller, nullptr);
    // The source folder is taken by its position, the fifth child of the controller, so at least
    // five children are required. If the order of the folders under a controller changes, this
    // index has to change with it.
    ASSERT_GT(controller->childCount(), 4);
    vtl::gui::TreeItem* sources = controller->child(4);
    ASSERT_GT(sources->childCount(), 0);
    // An id made up for the test; the file below it takes the next number, 4242422. The two must
    // not meet an id of the station, because rows are found and removed by id.
    constexpr uint spare = 4242421;
    // The rows are put straight into the model, without a command and without files on disk, so
    // there is nothing to undo. The test removes the module itself at the end, since the station
    // is shared.
    vtl::gui::TreeItem* module = tree->appendItem(sources->child(0), QStringLiteral("spare_module"),
                                                  vtl::gui::TreeItemType::UlvarModule, spare);
    tree->appendItem(module, QStringLiteral("spare.u"), vtl::gui::TreeItemType::UlvarFile, spare + 1);
    EXPECT_NE(FindShown(QStringLiteral("spare.u")), nullptr) << "the new module shows its file";
    tree->controller().removeItem(*tree, spare);
    EXPECT_TRUE(QTest::qWaitFor([] { return korvelle::test::FindShownNow(QStringLiteral("spare_module")) == nullptr; }, 3000));
}

TEST_F(UnitWindowTest, DeletingTheModuleFromTheTreeIsOneUndoStepThatRestoresEveryFile)
{
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("Controller")));
    ASSERT_FALSE(vtl::controller::GetModules(Ids::task).empty());
    // A module is a folder on disk. The path is copied, because the list it comes from is a
    // temporary and the module will be deleted below.
    const fs::path module = vtl::controller::GetModules(Ids::task).front();
    // Two more files, one of them not a program file, so the undo has to bring back the whole
    // folder and not just the files the program knows about. The unnamed streams close at the end
    // of their lines, so both files are written before the folder is listed.
    std::ofstream(module / "notes.txt") << "kept";
    std::ofstream(module / "extra.u") << "VOID extra()\nEND\n";
    std::vector<fs::path> before;
    // Bare file names are kept and compared, not the contents. A directory is listed in no
    // particular order, so both lists are sorted before the comparison.
    for (const auto& entry : fs::directory_iterator(module))
        before.push_back(entry.path().filename());
    const QString name = QString::fromStdString(module.filename().string());
    korvelle::test::Settle();
    const int index = commands().index();
    QQuickItem* row = FindShown(name);
    ASSERT_NE(row, nullptr) << name.toStdString();
    ASSERT_TRUE(ClickItem(row, Qt::RightButton));
    Screenshot(QStringLiteral("controller_module_menu"));
    ASSERT_TRUE(ClickText(QStringLiteral("Delete")));
    // Deleting removes the folder from disk and not just the row from the tree, so the disk is
    // what is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fs::exists(module); }, 5000));
    EXPECT_EQ(commands().index(), index + 1);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("controller_module_deleted"));

    // Undone with the main window's own button, while other tests call the command manager, so the
    // path from the button to the command is covered too.
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("Undo"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(module / "notes.txt"); }, 5000));
    std::vector<fs::path> after;
    for (const auto& entry : fs::directory_iterator(module))
        after.push_back(entry.path().filename());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_NE(FindShown(name), nullptr) << "the module is back in the tree";
    // The row of the program file is looked for as well, since a restored folder could show up in
    // the tree without its children.
    EXPECT_TRUE(QTest::qWaitFor([] { return FindShown(QStringLiteral("program.u")) != nullptr; }, 3000))
        << "its program file shows again";
    korvelle::test::Settle();
    Screenshot(QStringLiteral("controller_module_restored"));
}

namespace {


// Types a value into a spin box of the pane and confirms it with Return.
bool typeInto(QQuickWindow* dialog, const QString& box, double value)
{
    QQuickItem* item = FindByObjectName(box);
    if (!item)
        return false;
    QQuickItem* input = nullptr;
    // The box is made of several items; the one named "input" takes the text. It has to get the
    // focus itself, or the keys would go to the box around it.
    for (QQuickItem* child : item->findChildren<QQuickItem*>(QStringLiteral("input")))
        input = child;
    if (!input || !ClickItem(input))
        return false;
    input->forceActiveFocus();
    QTest::keyClick(dialog, Qt::Key_A, Qt::ControlModifier);
    // The value is typed with two decimals, so what arrives is rounded. A caller that compares
    // more closely than that has to round its expected value in the same way.
    for (const QChar c : QString::number(value, 'f', 2))
        QTest::keyClick(dialog, c.toLatin1());
    QTest::keyClick(dialog, Qt::Key_Return);
    korvelle::test::Settle();
    return true;
}

// Compares the six robot joints, which are numbered from 1, and stops at the first one that
// differs by more than the tolerance.
bool jointsEqual(const vtl::rob::RobJointA& a, const vtl::rob::RobJointA& b, double tolerance = 1e-6)
{
    for (unsigned i = 1; i <= 6; ++i)
        if (std::abs(a.getJointValue(i) - b.getJointValue(i)) > tolerance)
            return false;
    return true;
}

} // namespace

TEST_F(UnitWindowTest, LinearJogMovesTheToolByTypedValuesAndByTheHandle)
{
    auto* task = sdf::SdfManager::Get<vtl::task::Task>(Ids::task);
    auto* robot = sdf::SdfManager::Get<vtl::layout::Manipulator>(Ids::robot);
    // Away from the stretched-out pose, where the wrist cannot turn freely.
    vtl::ActionManager::inst()->invokeAction(
        "vtl.setRobJoint", {Ids::robot, QVariant::fromValue(vtl::rob::RobJoint(0, 10, 20, 0, 40, 0)),
                            QVariant::fromValue(vtl::physics::GetRobJoint(Ids::robot).toRobJoint())});
    // Joint values are reached with some delay, so the test waits for joint 5. Poses read before
    // that would belong to the old posture.
    ASSERT_TRUE(QTest::qWaitFor([] { return std::abs(vtl::physics::GetJointValue(Ids::robot, 5) - 40) < 1e-6; }, 5000));
    // A torch the robot holds, 200 mm beyond the flange, its body on the wrist.
    const Pose tframe(vtl::rob::PosTemplate<double>(0, 0, 200), {});
    auto* torch = vtl::task::ToolDataItem::Build(task, sdf::SdfManager::GenerateNextId(),
                                                 vtl::rob::ToolData(true, tframe, {}), "torch");
    // The block is fixed to the wrist to give the torch a body. The copy that is shown later for
    // an unreachable pose needs something to copy.
    vtl::layout::AttachmentManager::inst()->attach(Ids::block, robot->getWrist()->getId(), Pose());
    // The task frame is off the robot's base, and the controller gives the
    // wrist where the robot holds it.
    ASSERT_FALSE(controller()->getTaskFramePose().isApprox(vtl::physics::GetWorldPose(Ids::robot)));
    const Pose wristInTaskFrame = controller()->getRobTarget(Ids::task).getPose();
    EXPECT_LT((controller()->getTaskFramePose() * wristInTaskFrame).pos.distance(vtl::physics::GetWristWorldPose(Ids::robot).pos),
              1e-3);
    EXPECT_TRUE((controller()->getTaskFramePose() * wristInTaskFrame)
                    .rotation()
                    .isApprox(vtl::physics::GetWristWorldPose(Ids::robot).rotation()));
    std::vector<std::pair<std::string, std::string>> events;
    using B = vtl::broker::SignalBrokerPrivate;
    // Declared after the list of events on purpose: locals are destroyed in reverse order, so the
    // listener goes first and its connection with it. The lambda, which refers to the list, can
    // then no longer be called, also when an assertion leaves the test early.
    QObject listener;
    QObject::connect(B::inst(), &B::reportEvent, &listener,
                     [&](std::string code, std::string text, std::string, std::string) { events.emplace_back(code, text); });

    // The Layout pane's menu on the robot's row opens the pane.
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    const QString robotName = QString::fromStdString(robot->getName());
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(robotName) != nullptr; }, 5000));
    QQuickWindow* dialog = openFromMenu(robotName, QStringLiteral("Jog Linear"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString() == "Linear Jog - " + robotName; }, 5000))
        << dialog->property("title").toString().toStdString();
    QQuickItem* references = FindByObjectName(QStringLiteral("jogReferenceBox"));
    ASSERT_NE(references, nullptr);
    EXPECT_EQ(references->property("currentText").toString(), "tool0");

    // The torch: its TCP in the boxes.
    ASSERT_TRUE(ClickItem(references));
    korvelle::test::Settle();
    ASSERT_TRUE(ClickText(QStringLiteral("torch")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return references->property("currentText").toString() == "torch"; }, 3000));
    // The true tool centre point, computed on each call from the wrist's world pose and the tool
    // frame, 200 along the wrist's Z. The numbers in the pane are checked against this independent
    // value.
    auto tcp = [&] { return vtl::physics::GetWristWorldPose(Ids::robot) * tframe; };
    auto shown = [](const char* box) {
        return FindByObjectName(QStringLiteral("jogBox_") + QLatin1String(box))->property("value").toDouble();
    };
    // The boxes show two decimals, so a comparison with them allows 0.01, while the robot itself
    // is held to 1e-3.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(shown("X") - tcp().pos.x) < 0.01; }, 3000)) << shown("X");
    korvelle::test::Settle(10);
    Screenshot(QStringLiteral("controller_linear_jog_pane"), dialog);
    EXPECT_TRUE(korvelle::test::PaneAreaIsDark(dialog)) << "light labels on a white frame";
    Screenshot(QStringLiteral("controller_linear_jog_opened"));

    // X + 50: the torch moves along the world's X, one undo step.
    EXPECT_TRUE(korvelle::test::FocusWindow(dialog));
    const Pose before = tcp();
    const auto jointsBefore = vtl::physics::GetRobJoint(Ids::robot);
    int index = commands().index();
    // The box takes two decimals.
    const double wantX = QString::number(before.pos.x + 50, 'f', 2).toDouble();
    ASSERT_TRUE(typeInto(dialog, QStringLiteral("jogBox_X"), wantX));
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(tcp().pos.x - wantX) < 1e-3; }, 5000))
        << tcp().toString() << " from " << before.toString();
    // The other two coordinates must stay, which shows that the tool moved in a straight line
    // along X and was not merely brought to the right X.
    EXPECT_NEAR(tcp().pos.y, before.pos.y, 1e-3);
    EXPECT_NEAR(tcp().pos.z, before.pos.z, 1e-3);
    EXPECT_EQ(commands().index(), index + 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(shown("X") - wantX) < 0.01; }, 3000)) << shown("X");
    korvelle::test::Settle(10);
    Screenshot(QStringLiteral("controller_linear_jog_x50"));
    commands().undo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tcp().pos.distance(before.pos) < 1e-3; }, 5000)) << tcp().toString();
    commands().redo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(tcp().pos.x - wantX) < 1e-3; }, 5000));

    // Out of reach: an event with the joints, nothing moves, the torch's copy shows where it was asked to go.
    const auto jointsAt = vtl::physics::GetRobJoint(Ids::robot);
    // Emptied first, so the event waited for below must come from this entry and not from an
    // earlier step.
    events.clear();
    ASSERT_TRUE(typeInto(dialog, QStringLiteral("jogBox_Z"), tcp().pos.z + 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.empty(); }, 5000));
    // rfind with start position 0 tests for a prefix: it gives 0 when the text begins with "J1="
    // and npos otherwise.
    EXPECT_EQ(events.back().second.rfind("J1=", 0), 0u) << events.back().second;
    EXPECT_TRUE(jointsEqual(vtl::physics::GetRobJoint(Ids::robot), jointsAt));
    EXPECT_TRUE(QTest::qWaitFor([] { return vtl::visual::Scene::Get()->isCopiedVisualVisible(); }, 3000));
    // The box shows the pose that was asked for.
    const double askedZ = tcp().pos.z + 3000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(shown("Z") - askedZ) < 0.01; }, 3000)) << shown("Z");
    korvelle::test::Settle(6);
    Screenshot(QStringLiteral("controller_linear_jog_unreachable_pane"), dialog);
    // The view steps back to show the copy high above the robot, then returns.
    auto* stations = vtl::gui::StationDataModel::Get();
    auto* camera = vtl::visual::Camera::Get();
    ASSERT_TRUE(stations && camera);
    const auto cameraBefore = camera->getWorldPose();
    vtl::rob::PosTemplate<float> eye, ahead;
    // The ray through the middle of the viewport gives the direction the camera looks in. Moving
    // 5000 against it widens the view without turning the camera, and 1500 more in Z brings the
    // raised copy into the picture.
    camera->cameraToViewportRay(camera->viewportWidth() / 2.0f, camera->viewportHeight() / 2.0f, eye, ahead);
    auto steppedBack = cameraBefore;
    steppedBack.pos = {cameraBefore.pos.x - 5000 * ahead.x, cameraBefore.pos.y - 5000 * ahead.y,
                       cameraBefore.pos.z - 5000 * ahead.z + 1500};
    stations->animateCameraTo(steppedBack);
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    korvelle::test::Settle(10);
    Screenshot(QStringLiteral("controller_linear_jog_unreachable"));
    stations->animateCameraTo(cameraBefore);
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    // Back in reach: the copy goes, and the handle comes back to the torch.
    ASSERT_TRUE(typeInto(dialog, QStringLiteral("jogBox_Z"), std::round(tcp().pos.z - 20)));
    EXPECT_TRUE(QTest::qWaitFor([] { return !vtl::visual::Scene::Get()->isCopiedVisualVisible(); }, 5000));
    // The handle had gone along to the requested pose or lagged behind it; being within 1 of the
    // tool shows that it is back. The drag below needs this, as it looks for the handle's arrow on
    // the screen.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Pose(vtl::visual::DragHandle::Get()->getWorldPose()).pos.distance(tcp().pos) < 1; }, 5000))
        << Pose(vtl::visual::DragHandle::Get()->getWorldPose()).toString() << " vs " << tcp().toString();

    // A drag of the handle's Z arrow in the 3D view: one undo step back to the press.
    korvelle::test::Settle(10);
    QQuickItem* view = FindByObjectName(QStringLiteral("ogreitemMouseArea"));
    ASSERT_NE(view, nullptr);
    // A negative x means that this part of the handle cannot be hit in the current view, which is
    // caught by the next assertion before any mouse event is sent.
    const QPointF arrow = korvelle::test::HandlePart(view, vtl::visual::DragHandle::HandleType::Z);
    ASSERT_GE(arrow.x(), 0) << "the handle's Z arrow is not in view";
    const auto atPress = vtl::physics::GetRobJoint(Ids::robot);
    const Pose pressed = tcp();
    index = commands().index();
    auto* mouse = vtl::gui::MouseHandler::Get();
    const float x = float(arrow.x());
    const float y = float(arrow.y());
    // The pointer has to hover first: the open hand proves that the handle is under it. A press
    // beside the handle would work on the view instead, and the drag would say nothing about the
    // jog.
    mouse->onMouseMove(x, y, 0, 0);
    ASSERT_EQ(view->property("cursorShape").toInt(), int(Qt::OpenHandCursor)) << "hovering the handle";
    mouse->onMousePress(x, y, Qt::LeftButton, 0);
    // Six moves of 4 pixels, upwards because y grows downwards on the screen. The waits give the
    // robot time to follow during the drag, which is checked before the button is let go.
    for (int dy = 4; dy <= 24; dy += 4) {
        mouse->onMouseMove(x, y - dy, Qt::LeftButton, 0);
        QTest::qWait(40);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return tcp().pos.distance(pressed.pos) > 1; }, 5000)) << "the drag moved nothing";
    korvelle::test::Settle(10);
    Screenshot(QStringLiteral("controller_linear_jog_dragging"));
    // Let go at the position of the last move, 24 pixels above the press, so the release itself
    // adds no motion.
    mouse->onMouseRelease(x, y - 24, Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_EQ(commands().index(), index + 1) << "one drag, one step";
    // Along the torch's own Z axis, which the handle's Z arrow shows.
    const auto moved = tcp().pos - pressed.pos;
    const auto axis = pressed.rotation() * vtl::rob::Vec3Template<double>(0, 0, 1);
    EXPECT_LT(moved.cross(axis).length(), 0.05) << tcp().toString() << " from " << pressed.toString();
    // The undo goes back to the joints at the press, not to one of the positions passed during the
    // drag.
    commands().undo();
    EXPECT_TRUE(QTest::qWaitFor([&] { return jointsEqual(vtl::physics::GetRobJoint(Ids::robot), atPress); }, 5000));
    korvelle::test::Settle(10);
    Screenshot(QStringLiteral("controller_linear_jog_drag_undone"));
    (void)jointsBefore;
    QMetaObject::invokeMethod(dialog, "close");
}

TEST_F(UnitWindowTest, SynchronizeTaskDataWritesTheCheckedRowsIntoTheProgram)
{
    ASSERT_FALSE(vtl::controller::GetModules(Ids::task).empty());
    const fs::path program = vtl::controller::GetModules(Ids::task).front() / "program.u";
    // The program gets a known text, so the exact checks below do not depend on what earlier tests
    // left. Binary mode keeps the line ends as they are, and the file is read back in the same
    // way.
    std::ofstream(program, std::ios::binary) << "// the robot program\n\nVOID main()\nEND\n";
    // The Home tool group's "Synchronize Task Data".
    ASSERT_TRUE(ClickText(QStringLiteral("Home")));
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("synchronizeTaskData")));
    QQuickWindow* dialog = actionDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString() == "Synchronize to Ulvar"; }, 5000))
        << dialog->property("title").toString().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([] { return FindShown(QStringLiteral("Workobject_1")) != nullptr; }, 5000));
    EXPECT_NE(FindShown(QStringLiteral("Compound_1")), nullptr);
    // The helper returns a description of what is wrong with the header. Comparing it with an
    // empty text puts that description into the failure message.
    EXPECT_EQ(testsupport::HeaderFault(FindByObjectName(QStringLiteral("synchronizeToUlvarPane")),
                                       {QStringLiteral("Name"), QStringLiteral("Synchronize"),
                                        QStringLiteral("Target Var"), QStringLiteral("Module")})
                  .toStdString(),
              "");
    // The rows show: a built-in one would show among them by now.
    korvelle::test::Settle(1);
    // That something is missing can be checked only once the list is filled, so the visible rows
    // are waited for first.
    EXPECT_EQ(korvelle::test::FindShownNow(QStringLiteral("wobj0")), nullptr) << "built-in data are not offered";
    // The data rows offer the task's module.
    EXPECT_TRUE(QTest::qWaitFor([] { return FindShown(QStringLiteral("module1")) != nullptr; }, 3000));
    // The work object's row unchecked by its box: the first run leaves it out.
    // The cell of the column `prefix` beside the row that shows `label`.
    const auto cellBeside = [](const char* prefix, const QString& label) -> QQuickItem* {
        QQuickItem* shown = FindShown(label);
        if (!shown)
            return nullptr;
        const qreal y = shown->mapToScene(QPointF(0, shown->height() / 2)).y();
        // Forty is just an upper bound for the search. Numbers without a cell and hidden cells are
        // skipped and do not end the loop, since the cells in view need not start at 0.
        for (int row = 0; row < 40; ++row) {
            QQuickItem* cell = korvelle::test::FindByObjectNameNow(QString::fromLatin1(prefix) + QString::number(row));
            if (!cell || !cell->isVisible())
                continue;
            const qreal top = cell->mapToScene(QPointF()).y();
            // The lower edge is excluded, so a height right on the border between two rows belongs
            // to one of them, not to both.
            if (y >= top && y < top + cell->height())
                return cell;
        }
        return nullptr;
    };
    // The module column: a list box of the task's modules on the data rows
    // only, at the index the row gives; the cells in the pane's colour.
    QQuickItem* wobjModule = cellBeside("syncModule_", QStringLiteral("Workobject_1"));
    ASSERT_NE(wobjModule, nullptr);
    QQuickItem* moduleBox = wobjModule->findChild<QQuickItem*>(QStringLiteral("cellListBox"));
    ASSERT_NE(moduleBox, nullptr);
    EXPECT_TRUE(moduleBox->isVisible());
    EXPECT_EQ(moduleBox->property("currentText").toString(), QStringLiteral("module1"));
    EXPECT_EQ(wobjModule->property("color").value<QColor>(), korvelle::test::ThemeColour(QStringLiteral("paneBgColor")));
    QQuickItem* compoundModule = cellBeside("syncModule_", QStringLiteral("Compound_1"));
    // The list box exists in this cell too but is hidden, so its visibility is tested and not its
    // presence.
    ASSERT_NE(compoundModule, nullptr);
    EXPECT_FALSE(compoundModule->findChild<QQuickItem*>(QStringLiteral("cellListBox"))->isVisible())
        << "an operation names no module";
    QQuickItem* wobjCell = cellBeside("syncCheck_", QStringLiteral("Workobject_1"));
    QQuickItem* wobjBox = wobjCell ? wobjCell->findChild<QQuickItem*>(QStringLiteral("cellCheckBox")) : nullptr;
    ASSERT_NE(wobjBox, nullptr);
    ASSERT_TRUE(ClickItem(wobjBox));
    EXPECT_TRUE(QTest::qWaitFor([&] { return wobjBox->property("checkState").toInt() == Qt::Unchecked; }, 3000));
    korvelle::test::Settle(10);
    Screenshot(QStringLiteral("controller_synchronize_pane"), dialog);

    // Reads the whole file afresh on each call, so the texts from the different runs can be
    // compared.
    auto read = [&] {
        std::ifstream in(program, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    auto count = [](const std::string& text, const std::string& piece) {
        std::size_t n = 0;
        // Goes on one character after each hit and not after the whole piece, so overlapping hits
        // would count too. For the texts searched here this makes no difference.
        for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
            ++n;
        return n;
    };
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("syncOkButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000)) << "the pane closes after writing";
    const std::string first = read();
    // The unchecked row must leave no trace at all, neither a declaration nor a use, hence the
    // search for the bare name.
    EXPECT_EQ(count(first, "Workobject_1"), 0u) << first;
    // The compound's procedure; an operation without a path writes nothing.
    EXPECT_EQ(count(first, "VOID Compound_1()"), 1u) << first;
    // The procedure is put before the entry routine. Its presence was checked on the line before;
    // the position of a missing text would be npos, the largest value, and fail here as well.
    EXPECT_LT(first.find("VOID Compound_1()"), first.find("VOID main()")) << first;
    // The entry routine stays as the user wrote it.
    EXPECT_NE(first.find("\nVOID main()\nEND\n"), std::string::npos) << first;
    // The procedure is defined but no call to it is added: the user decides what main runs.
    EXPECT_EQ(count(first, "Compound_1();"), 0u) << first;
    EXPECT_EQ(count(first, "Operation_1"), 0u) << first;

    // Once more, everything checked: the work object added, the rest replaced.
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("synchronizeTaskData")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindShown(QStringLiteral("Workobject_1")) != nullptr; }, 5000));
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("syncOkButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
    const std::string second = read();
    EXPECT_EQ(count(second, "CONST wobjdata Workobject_1 :="), 1u) << second;
    // A count of exactly one shows that the block from the first run was replaced. Adding it a
    // second time would give two.
    EXPECT_EQ(count(second, "VOID Compound_1()"), 1u) << second;
    EXPECT_EQ(count(second, "VOID main()"), 1u) << second;
    EXPECT_NE(second.find("\nVOID main()\nEND\n"), std::string::npos) << second;
    // And again: nothing changes.
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("synchronizeTaskData")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindShown(QStringLiteral("Workobject_1")) != nullptr; }, 5000));
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("syncOkButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
    // With the same rows checked, a further run must give the same file to the last byte, so
    // repeated use does not let blank lines or declarations pile up.
    EXPECT_EQ(read(), second);
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("Controller")));
    korvelle::test::Settle();
    ASSERT_TRUE(QTest::qWaitFor([] { return FindShown(QStringLiteral("program.u")) != nullptr; }, 5000));
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("program.u"))));
    // The editor tab shows the written file.
    QQuickItem* editor = FindByObjectName(QStringLiteral("ulvarDocEditor_0"));
    ASSERT_NE(editor, nullptr);
    // The path tells which file the editor has loaded; the editor's name alone gives just its
    // position among the tabs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->property("path").toString().endsWith("program.u"); }, 5000))
        << editor->property("path").toString().toStdString();
    korvelle::test::Settle(10);
    Screenshot(QStringLiteral("controller_synchronized_program"));
}

namespace {

// The signal editor's table model, as the editor shows it.
QAbstractItemModel* signalTable()
{
    // Gives null when the editor is not open or its model is of another kind, so callers can
    // assert on the result.
    QQuickItem* table = FindByObjectName(QStringLiteral("signalTable"));
    return table ? qobject_cast<QAbstractItemModel*>(qvariant_cast<QObject*>(table->property("model"))) : nullptr;
}

// The texts of one row from left to right, as the table displays them, ready to be compared with a
// list in one check.
QStringList tableRow(QAbstractItemModel* table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column)
        texts << table->index(row, column).data().toString();
    return texts;
}

// Types into one of the pane's text fields as a user does: click, select all, type.

bool typeText(QQuickWindow* dialog, const QString& field, const QString& text)
{
    // Characters are sent as Latin-1 keys, so the text must stay within that set. The last line
    // reads the field back: one that refuses or alters a character gives false, and a true result
    // means that exactly this text stands in it.
    QQuickItem* item = FindByObjectName(field);
    if (!item || !ClickItem(item))
        return false;
    QTest::keyClick(dialog, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text)
        QTest::keyClick(dialog, c.toLatin1());
    korvelle::test::Settle();
    return item->property("text").toString() == text;
}

} // namespace

TEST_F(UnitWindowTest, SignalsAreCreatedEditedDeletedAndRestoredFromTheSignalEditor)
{
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("Controller")));
    korvelle::test::Settle();
    const QString title = QString::fromStdString(controller()->getName()) + QStringLiteral(" signals");

    // A click on the controller's "Signal" folder opens its signal editor.
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("Signal"))));
    ASSERT_NE(FindShown(title), nullptr) << title.toStdString();
    QAbstractItemModel* table = signalTable();
    ASSERT_NE(table, nullptr);
    // The count before the test is the base for the later ones, so signals already in the station
    // do not matter. It is also the row of the new signal: rows count from 0 and a new one is
    // added at the end.
    const int before = table->rowCount();

    // "New Signal": a digital output "do1" with the value 0.
    QQuickWindow* dialog = openFromMenu(QStringLiteral("Signal"), QStringLiteral("New Signal"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString() == "New Signal"; }, 5000));
    korvelle::test::Settle(10);
    Screenshot(QStringLiteral("controller_new_signal_empty"), dialog);
    // The name field's hint is read whole, also in a wider font.
    QQuickItem* nameHint = FindShown(QStringLiteral("Signal name must start with a letter"));
    ASSERT_NE(nameHint, nullptr);
    EXPECT_FALSE(nameHint->property("truncated").toBool());
    QQuickItem* nameField = nameHint->parentItem();
    ASSERT_NE(nameField, nullptr);
    // A font is sized either in pixels or in points, and the unit not in use reads as -1. So the
    // one in use is enlarged by a quarter in either case: 16 pixels become 20, 10 points become
    // 12.5.
    QFont wider = nameField->property("font").value<QFont>();
    if (wider.pixelSize() > 0)
        wider.setPixelSize(wider.pixelSize() * 5 / 4);
    else
        wider.setPointSizeF(wider.pointSizeF() * 1.25);
    nameField->setProperty("font", wider);
    korvelle::test::Settle(5);
    EXPECT_FALSE(nameHint->property("truncated").toBool());
    // The implicit width is what the text needs. Having at least that much room means that the
    // hint is not squeezed, in addition to not being cut off.
    EXPECT_GE(nameHint->width(), nameHint->implicitWidth());
    Screenshot(QStringLiteral("controller_new_signal_wider_font"), dialog);
    EXPECT_TRUE(korvelle::test::FocusWindow(dialog));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("signalTypeBox"))));
    ASSERT_TRUE(ClickText(QStringLiteral("Digital Output")));
    ASSERT_TRUE(typeText(dialog, QStringLiteral("signalNameInput"), QStringLiteral("do1")));
    EXPECT_EQ(FindByObjectName(QStringLiteral("signalValueInput"))->property("text").toString(), "0");
    Screenshot(QStringLiteral("controller_new_signal_pane"), dialog);
    int index = commands().index();
    ASSERT_TRUE(clickButton("signalApplyButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
    EXPECT_EQ(commands().index(), index + 1);
    ASSERT_EQ(table->rowCount(), before + 1);
    const int row = before;
    EXPECT_EQ(tableRow(table, row), (QStringList{"do1", "DigitalOutput", "0"}));
    // The signals are ordered by id and the newest has the highest, so the last entry is the one
    // just created. The id is kept to check that the undo of the deletion restores it.
    const uint id = controller()->getSignals().rbegin()->first;
    ASSERT_NE(FindShown(QStringLiteral("do1")), nullptr);
    korvelle::test::Settle(10);
    Screenshot(QStringLiteral("controller_signal_created"));

    // The name again: the field warns; "Create" is refused by the model, and
    // the pane closes all the same.
    dialog = openFromMenu(QStringLiteral("Signal"), QStringLiteral("New Signal"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(korvelle::test::FocusWindow(dialog));
    // The name field has the focus when the pane opens, so it can be emptied without a click.
    QTest::keyClick(dialog, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(dialog, Qt::Key_Backspace);
    EXPECT_TRUE(
        tipShows(dialog, "signalApplyButton", QStringLiteral("The signal needs a name that starts with a letter")));
    ASSERT_TRUE(typeText(dialog, QStringLiteral("signalNameInput"), QStringLiteral("do1")));
    QQuickItem* warning = FindShown(QStringLiteral("The input already exists."));
    ASSERT_NE(warning, nullptr);
    Screenshot(QStringLiteral("controller_new_signal_name_taken"), dialog);
    // Unlike the unit and group panes, a name already in use does not switch the button off here.
    // It can be clicked, and the refusal happens afterwards.
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("signalApplyButton"))->isEnabled(); }, 3000));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("signalApplyButton"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
    // Index still dates from before the first creation, so one step in total means that the
    // refused signal left nothing on the undo stack.
    EXPECT_EQ(commands().index(), index + 1);
    EXPECT_EQ(table->rowCount(), before + 1);
    korvelle::test::Settle();

    // "Edit" on the row: the value to 1.
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("do1")), Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("Edit")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString() == "Edit Signal: do1"; }, 5000))
        << dialog->property("title").toString().toStdString();
    // The type is shown but cannot be changed for an existing signal. Entry 1 of the list is the
    // digital output chosen when it was created.
    EXPECT_EQ(FindByObjectName(QStringLiteral("signalTypeBox"))->property("currentIndex").toInt(), 1);
    EXPECT_FALSE(FindByObjectName(QStringLiteral("signalTypeBox"))->isEnabled());
    EXPECT_TRUE(korvelle::test::FocusWindow(dialog));
    ASSERT_TRUE(typeText(dialog, QStringLiteral("signalValueInput"), QStringLiteral("1")));
    Screenshot(QStringLiteral("controller_edit_signal_pane"), dialog);
    index = commands().index();
    ASSERT_TRUE(clickButton("signalApplyButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
    EXPECT_EQ(commands().index(), index + 1);
    EXPECT_EQ(tableRow(table, row), (QStringList{"do1", "DigitalOutput", "1"}));
    // The table shows what the editor displays; this reads the value from the controller's signal
    // itself, so the two are known to agree.
    EXPECT_EQ(controller()->getSignal(id)->getDigitalValue(), 1);
    korvelle::test::Settle(10);
    Screenshot(QStringLiteral("controller_signal_edited"));

    // "Delete" on the row, then the main window's Undo.
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("do1")), Qt::RightButton));
    Screenshot(QStringLiteral("controller_signal_menu"));
    ASSERT_TRUE(ClickText(QStringLiteral("Delete")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->rowCount() == before; }, 5000));
    EXPECT_EQ(controller()->getSignals().count(id), 0u);
    korvelle::test::Settle(10);
    Screenshot(QStringLiteral("controller_signal_deleted"));
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("Undo"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->rowCount() == before + 1; }, 5000));
    // The value is 1, the edited one: undoing the deletion brings the signal back as it was when
    // deleted, not as it was created.
    EXPECT_EQ(tableRow(table, row), (QStringList{"do1", "DigitalOutput", "1"}));
    EXPECT_EQ(controller()->getSignals().count(id), 1u) << "back under its id";
    korvelle::test::Settle(10);
    Screenshot(QStringLiteral("controller_signal_restored"));
}

} // namespace unit_window_test
