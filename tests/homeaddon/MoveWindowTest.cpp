// Moving objects in the real main window with the shipped models: a gripper
// stepped, turned and typed into place through the manipulation pane, a
// robot moved with its task frame, a robot and the gripper translated
// together, the gripper placed by points, frames created from the "Create
// Frame" tool, the gripper moved frame to frame, and a part dragged twice by
// the handle's arrow with the mouse. Each change one undo step.
#include "TreeDrag.h"
#include "support/HandlePick.h"
#include "support/CameraFlight.h"
#include "support/MainWindowDriver.h"
#include "support/QuickItems.h"
#include "support/ViewClick.h"

#include "plugins/home/command/ImportGeometryCommands.h"

#include "app/vantrel/LibrarySeed.h"
#include "controller/ControllerInterface.h"
#include "esys/CommandManager.h"
#include "layout/Frame.h"
#include "layout/Link.h"
#include "layout/Wrist.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Path.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"
#include "layout/Body.h"
#include "layout/Manipulator.h"
#include "layout/Part.h"
#include "physics/World.h"
#include "qmlgui/MouseHandler.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "rob/Pose.h"
#include "sdformat/SdfManager.h"
#include "selection/Result.h"
#include "selection/VisualSelection.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "visual/DragHandle.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <QQuaternion>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QVector3D>
#include <QWindow>

#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace move_window_test {

namespace {

namespace fs = std::filesystem;
using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::FindShownNow;
using korvelle::test::Screenshot;
using korvelle::test::ClickWhenEnabled;
using korvelle::test::Settle;
using Pose = vtl::rob::PoseTemplate<double>;

bool choose(const QString& box, const QString& text)
{
    return hometest::ChooseEntry(box, text);
}

// The box is found by object name and its QML function is called by name, with each coordinate
// wrapped in a QVariant because functions declared in QML take QVariant parameters. ASSERT_NE
// returns from this helper alone: a missing box is recorded as a fatal failure, but the calling
// test goes on with its next line.
void setXYZ(const QString& box, const QVector3D& p)
{
    QQuickItem* item = FindByObjectName(box);
    ASSERT_NE(item, nullptr) << box.toStdString();
    QMetaObject::invokeMethod(item, "setXYZ", Q_ARG(QVariant, p.x()), Q_ARG(QVariant, p.y()), Q_ARG(QVariant, p.z()));
}

// The pose comes back by value, so a result kept as "before" stays as it was while the object
// moves on, and a new call is needed to see the new place.
Pose worldPose(unsigned id)
{
    return vtl::physics::GetWorldPose(id);
}

// For a turn by an angle a about Z the quaternion has q1 = cos(a/2) and q4 = sin(a/2), so twice
// their atan2 gives a back. A quarter turn has both at 0.7071: atan2 gives 45 degrees, doubled 90.
// This holds for turns about Z alone, as q2 and q3 are not looked at, and the negated quaternion
// of the same turn would read as -270.
double turnAboutZ(const Pose& pose)
{
    return 2 * std::atan2(pose.orient.q4, pose.orient.q1) * 180 / 3.141592653589793;
}

// The signal asks whatever action pane is open to close, and the wait keeps the event loop running
// for 200 ms so that the closing is handled before the test opens the next pane or sends keys.
void closePane()
{
    emit vtl::gui::SignalAssistant::Get()->closeActionDialog();
    QTest::qWait(200);
}

// Opens the manipulation pane's translation step editor by its button.
bool startStepEditing()
{
    // A missing title or button makes the result false instead of a crash. The last lambda reads
    // the title without a check of its own, which holds because the button can be found only
    // through a title that exists.
    QQuickItem* title = FindByObjectName(QStringLiteral("translationTitle"));
    QQuickItem* button = title ? title->findChild<QQuickItem*>(QStringLiteral("stepBtn")) : nullptr;
    return button && ClickItem(button) && QTest::qWaitFor([title] { return title->property("editing").toBool(); }, 3000);
}

// Gives the window a pane is shown in, so that a screenshot can be taken of that window instead of
// the main one. The result is null when no item of that name is found.
QQuickWindow* paneWindow(const QString& pane)
{
    QQuickItem* item = FindByObjectName(pane);
    return item ? item->window() : nullptr;
}


// All tests of the suite share one main window, opened once before the first of them, because the
// window and its plug-ins are process-wide. What separates the tests is a folder of their own, a
// new station in it, and the reset after each. The helpers are static, as they work on the window
// and the application's singletons and keep nothing per test.
class MoveWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Function-local statics live until the process ends, so both temporary folders outlast
        // every test of the suite. As plain locals they would be deleted on return, with the
        // window still using the library and the tests still writing stations below the other one.
        static QTemporaryDir library;
        static QTemporaryDir work;
        // The variable and the seeded library folder have to be in place before the window is
        // opened, since the plug-ins loaded with it run in this process and see the environment as
        // it is then.
        qputenv("KORVELLE_LIBRARY", library.path().toUtf8());
        vtl::startup::SeedLibrary(fs::path(KORVELLE_BIN_DIR) / "library", library.path().toStdString());
        stations = work.path();
        // A null result here is no failure of its own: SetUp reads it as a missing display and
        // skips each test.
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                                {QStringLiteral(HOME_PLUGIN_FILE),
                                                 QStringLiteral(CONTROLLER_PLUGIN_FILE),
                                                 QStringLiteral(MODELING_PLUGIN_FILE),
                                                 QStringLiteral(TASKDATA_PLUGIN_FILE)});
    }

    void SetUp() override
    {
        // The skip returns from SetUp and keeps the test body from running, but GoogleTest still
        // calls TearDown, which therefore checks the window again.
        if (!window)
            GTEST_SKIP() << "no X display";
        // The keys go to the main window, not to a dialog an earlier test closed.
        EXPECT_TRUE(korvelle::test::FocusWindow(window));
        // A new folder for each test lets a station be created and saved under its name without
        // meeting the files of an earlier test.
        workFolder = korvelle::test::FreshFolder(stations);
    }

    // Each test starts its own new station in the window as it first
    // showed: no pane open (it would keep the keys), the side pane closed,
    // and the station it changed closed unsaved, as the next new station
    // would ask first.
    void TearDown() override
    {
        // The reset is checked with EXPECT so that a window that does not come back to its first
        // state is reported against the test that left it so, and not against the next one.
        if (window)
            EXPECT_TRUE(korvelle::test::ResetWindow());
    }


    // Imports a model the way a user does: the tool opens its gallery, the tile opens the pane,
    // the position goes into the pose editor and the button starts the import. True means that the
    // last button was clicked, not that the object exists, so callers wait afterwards until the
    // station lists it.
    static bool importFromGallery(const QString& tool, const QString& tile, const QString& editor,
                                  const QVector3D& at, const QString& button)
    {
        if (!ClickWhenEnabled(tool))
            return false;
        QQuickItem* item = FindByObjectName(QStringLiteral("galleryTile_") + tile);
        if (!item)
            return false;
        // The gallery has just been opened by the click on the tool. The short wait lets it take
        // its final place, as a click goes to a position on the screen and not to the item itself.
        QTest::qWait(100);
        if (!ClickItem(item))
            return false;
        QQuickItem* pose = FindByObjectName(editor);
        if (!pose)
            return false;
        // The position is in millimetres and travels as one QVector3D inside a QVariant. Just the
        // position is set; the orientation stays as the editor shows it.
        QMetaObject::invokeMethod(pose, "setPos", Q_ARG(QVariant, QVariant::fromValue(at)));
        return ClickWhenEnabled(button);
    }

    // The row's context menu entry, clicked.
    static bool fromTreeMenu(const QString& row, const QString& entry)
    {
        // The entry is the last part of the menu item's object name: "manipulate" stands for
        // "layoutMenu_manipulate". The row has to be on screen already, so the layout tree must be
        // shown before this is called.
        if (!ClickText(row, Qt::RightButton))
            return false;
        return ClickWhenEnabled(QStringLiteral("layoutMenu_") + entry);
    }

    // An entry of the "Create Frame" tool's menu, clicked: its pane opens.
    static bool openFrameMenuEntry(const QString& entry, const QString& pane)
    {
        if (!ClickWhenEnabled(QStringLiteral("createFrame")))
            return false;
        // The menu opens after the click on the tool, and a click on an entry while it is still
        // opening could be lost.
        QTest::qWait(300);
        if (!ClickItem(FindShown(entry, QStringLiteral("toolActionMenuItem"))))
            return false;
        // The pane is loaded after the click, so its object name is polled for up to 5 seconds
        // with the event loop running, which the loading needs.
        return QTest::qWaitFor([pane] { return FindByObjectName(pane) != nullptr; }, 5000);
    }

    // Callers use this before they look for pixels in the 3D view or take pictures. The camera
    // flies to its new place, and a pixel worked out during the flight would point at something
    // else once it ends, so the function returns after the camera rests and some more frames have
    // gone by.
    static void viewAll()
    {
        vtl::gui::StationDataModel::Get()->viewAll();
        EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
        Settle(10);
    }

    // A new station with an arm at the origin, once its task is there.
    static vtl::layout::Manipulator* stationWithArm(const QString& name)
    {
        vtl::layout::Manipulator* robot = nullptr;
        // The ASSERT macros return without a value and so cannot stand in a function that returns
        // a pointer; inside a lambda called on the spot they can. A failure leaves the lambda
        // early and the function still returns: null before the robot was found, but a usable
        // pointer if a later wait failed. ASSERT_NO_FATAL_FAILURE around the call catches both
        // cases.
        [&] {
            ASSERT_TRUE(korvelle::test::NewStation(name, workFolder));
            ASSERT_TRUE(QTest::qWaitFor([] { return vtl::GetStationElem() != nullptr; }, 5000));
            ASSERT_TRUE(ClickText(QStringLiteral("Home")));
            ASSERT_TRUE(importFromGallery(QStringLiteral("importRobot"), QStringLiteral("Arm6"),
                                          QStringLiteral("robotPoseEditor"), {0, 0, 0}, QStringLiteral("importRobotButton")));
            auto robots = [] { return sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Manipulator); };
            // Exactly one robot is expected because the station is new and empty; this also makes
            // the first entry of the list the imported arm.
            ASSERT_TRUE(QTest::qWaitFor([&] { return robots().size() == 1; }, 5000));
            robot = dynamic_cast<vtl::layout::Manipulator*>(robots().front().second);
            ASSERT_NE(robot, nullptr);
            // The task arrives after the robot object itself. Tests read the wrist's task right
            // after this function returns and use it without a null check, so the wait belongs
            // here.
            ASSERT_TRUE(QTest::qWaitFor([&] { return robot->getWrist()->getTask() != nullptr; }, 5000));
            ASSERT_TRUE(korvelle::test::ShowLayoutTree());
            Settle(6);
        }();
        return robot;
    }

    // Set once for the suite and null without a display. The two folders below differ in life: the
    // first is fixed for the suite, while the second is replaced in SetUp before each test.
    static inline QQuickWindow* window = nullptr;
    static inline QString stations;
    static inline QString workFolder;
};

// The shown message box's button of that text, clicked.
bool answer(const QString& button)
{
    // The predicate assigns the button it finds to this variable, so after a successful wait it
    // points to the item to be clicked. The object name is built from the text as well: "Yes" has
    // to be found as "messageBoxButton_Yes", which keeps a like-named text elsewhere in the window
    // out.
    QQuickItem* item = nullptr;
    if (!QTest::qWaitFor([&] { return (item = FindShown(button, QStringLiteral("messageBoxButton_") + button)); }, 5000))
        return false;
    // The picture is taken before the click, because the answer closes the box.
    Screenshot(QStringLiteral("layout_edit_question"), item->window());
    return ClickItem(item);
}

// The station file's last write, or the epoch when there is none.
fs::file_time_type written()
{
    // The overload with an error code does not throw when the station has not been saved yet. Such
    // a station gives the epoch, so a first save shows as a changed time in the same comparison
    // that detects a later one.
    std::error_code error;
    const fs::file_time_type at = fs::last_write_time(vtl::GetStationFile(), error);
    return error ? fs::file_time_type() : at;
}

} // namespace

// The sections build on one another: each starts with the gripper, robot and frames as the section
// before left them. The drag, the 12.5 mm step, the robot's step and the common translation are
// undone again, while the typed pose, the placement by a point pair and the frame-to-frame move
// remain. Changing one section therefore changes the start of those after it.
TEST_F(MoveWindowTest, AGripperAndARobotAreMovedPlacedAndFramedThroughThePanes)
{
    ASSERT_TRUE(korvelle::test::NewStation(QStringLiteral("MoveCell"), workFolder));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::GetStationElem() != nullptr; }, 5000));
    ASSERT_TRUE(ClickText(QStringLiteral("Home")));
    auto objects = [](sdf::ObjectType type) { return sdf::SdfManager::inst()->getObjects(type); };
    ASSERT_TRUE(importFromGallery(QStringLiteral("importRobot"), QStringLiteral("Arm6"), QStringLiteral("robotPoseEditor"),
                                  {0, 0, 0}, QStringLiteral("importRobotButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return objects(sdf::ObjectType::Manipulator).size() == 1; }, 5000));
    auto* robot = dynamic_cast<vtl::layout::Manipulator*>(objects(sdf::ObjectType::Manipulator).front().second);
    ASSERT_TRUE(QTest::qWaitFor([robot] { return robot->getController() != nullptr; }, 5000));
    ASSERT_TRUE(importFromGallery(QStringLiteral("importTool"), QStringLiteral("Gripper-2F"),
                                  QStringLiteral("toolPoseEditor"), {1000, 800, 0}, QStringLiteral("importToolButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return objects(sdf::ObjectType::Tool).size() == 1; }, 5000));
    // The names are read from the objects because the tree's rows are found by the text they show.
    // The id is used for pose queries through the rest of the test.
    const auto [toolId, tool] = objects(sdf::ObjectType::Tool).front();
    const QString toolName = QString::fromStdString(tool->getName());
    const QString robotName = QString::fromStdString(robot->getName());
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    viewAll();
    auto* commands = vtl::CommandManager::inst();

    // Manipulate: a step of 100 mm along X, a quarter turn, a typed pose.
    ASSERT_TRUE(fromTreeMenu(toolName, QStringLiteral("manipulate")));
    ASSERT_NE(FindByObjectName(QStringLiteral("manipulatePoseEditor")), nullptr);
    // The index is the position in the undo history: one more for each pushed command, one less
    // for each undo. Measured against this fixed start, each of the three changes below must add
    // exactly one.
    int steps = commands->index();
    // Neither an axis nor a step size has been chosen yet, so this uses what a newly opened pane
    // offers: X and 100 mm, which takes the gripper from 1000 to 1100.
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("translationForwardButton")));
    EXPECT_NEAR(worldPose(toolId).pos.x, 1100, 1e-6);
    EXPECT_EQ(commands->index(), steps + 1);
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("axis_RZ")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("rotationForwardButton")));
    EXPECT_NEAR(turnAboutZ(worldPose(toolId)), 90, 1e-6);
    EXPECT_EQ(commands->index(), steps + 2);
    Settle(10);
    Screenshot(QStringLiteral("move_manipulate_stepped"));
    Screenshot(QStringLiteral("move_manipulate_pane"), paneWindow(QStringLiteral("manipulateObjectPane")));
    // This fills the pane's fields, and the button below then applies them as a whole. Position
    // changes in X, Y and Z thus make one undo step together and not three.
    QMetaObject::invokeMethod(FindByObjectName(QStringLiteral("manipulatePoseEditor")), "setPos",
                              Q_ARG(QVariant, QVariant::fromValue(QVector3D(1500, 500, 200))));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("applyPoseButton")));
    EXPECT_NEAR(worldPose(toolId).pos.distance({1500, 500, 200}), 0, 1e-3);
    EXPECT_EQ(commands->index(), steps + 3);
    // The undo takes back just the typed pose, so the gripper is again at 1100, the result of the
    // first step. The redo then puts it at (1500, 500, 200), from where the following sections
    // start.
    commands->undo();
    EXPECT_NEAR(worldPose(toolId).pos.x, 1100, 1e-6);
    commands->redo();

    // A drag on the handle's X arrow in the 3D view: the gripper slides along
    // X only, and the whole drag is one undo step.
    Settle(10);
    QQuickItem* view = FindByObjectName(QStringLiteral("ogreitemMouseArea"));
    ASSERT_NE(view, nullptr);
    // The handle is there because the manipulation pane is still open. The result is a pixel in
    // the view's own coordinates, with a negative x when the arrow cannot be found, and it is
    // valid as long as neither camera nor gripper moves.
    const QPointF arrow = korvelle::test::HandlePart(view, vtl::visual::DragHandle::HandleType::X);
    ASSERT_GE(arrow.x(), 0) << "the handle's X arrow is not in view";
    const Pose beforeDrag = worldPose(toolId);
    steps = commands->index();
    // What the 3D view's mouse area hands the mouse handler, in view coordinates.
    auto* mouse = vtl::gui::MouseHandler::Get();
    const float x = float(arrow.x());
    const float y = float(arrow.y());
    // The pointer has to hover first: the open hand shows that the handle was recognised under it.
    // Without that a press at this place could begin something other than a drag of the arrow.
    mouse->onMouseMove(x, y, 0, 0);
    ASSERT_EQ(view->property("cursorShape").toInt(), int(Qt::OpenHandCursor)) << "hovering the handle";
    mouse->onMousePress(x, y, Qt::LeftButton, 0);
    // Six moves of 10 pixels to the side, each with a third of that downwards, so the last one is
    // at (60, 20) from the start, where the button is released. The slanted path matters: the
    // mouse leaves the arrow's line, yet the gripper must keep its Y and Z.
    for (int dx = 10; dx <= 60; dx += 10) {
        mouse->onMouseMove(x + dx, y + dx / 3.0f, Qt::LeftButton, 0);
        QTest::qWait(30);
    }
    mouse->onMouseRelease(x + 60, y + 20, Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_EQ(commands->index(), steps + 1) << "one drag, one step";
    // How many millimetres a pixel is worth, and the sign along X, depend on where the camera
    // stands. So the test asks for a visible movement and not for a certain distance.
    EXPECT_GT(std::abs(worldPose(toolId).pos.x - beforeDrag.pos.x), 1);
    EXPECT_NEAR(worldPose(toolId).pos.y, beforeDrag.pos.y, 1e-3);
    EXPECT_NEAR(worldPose(toolId).pos.z, beforeDrag.pos.z, 1e-3);
    Settle(10);
    Screenshot(QStringLiteral("move_dragged"));
    // A single undo has to bring back the pose from before the press, not that of the last mouse
    // move but one.
    commands->undo();
    EXPECT_NEAR(worldPose(toolId).pos.distance(beforeDrag.pos), 0, 1e-3);

    // The step editor of the translation title: a text that is no number
    // ("-") keeps the editor open and the step; "12,5" is 12.5 mm, and the
    // next step moves by it, never to a pose of NaNs.
    QQuickItem* title = FindByObjectName(QStringLiteral("translationTitle"));
    ASSERT_NE(title, nullptr);
    auto part = [title](const char* name) { return title->findChild<QQuickItem*>(QString::fromLatin1(name)); };
    auto typeStep = [&](const QString& text) {
        // The field is looked up at each call. The asserts in here leave just this lambda, so
        // after a failure the test itself continues.
        QQuickItem* input = part("input");
        ASSERT_NE(input, nullptr);
        ASSERT_TRUE(ClickItem(input));
        input->forceActiveFocus();
        // Select all and Backspace remove the old number, since typed characters would otherwise
        // be added to it. The keys go to the window the field is in, which need not be the main
        // window.
        QTest::keyClick(input->window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(input->window(), Qt::Key_Backspace);
        for (const QChar c : text)
            QTest::keyClick(input->window(), c.toLatin1());
        ASSERT_TRUE(ClickItem(part("apply")));
    };
    // The axis is chosen before the step editor opens, because the pane's other controls are
    // disabled while a step is being edited.
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("axis_X")));
    ASSERT_TRUE(ClickItem(part("stepBtn")));
    ASSERT_TRUE(QTest::qWaitFor([title] { return title->property("editing").toBool(); }, 3000));
    EXPECT_FALSE(FindByObjectName(QStringLiteral("translationForwardButton"))->isEnabled()) << "waits for the step";
    typeStep(QStringLiteral("-"));
    EXPECT_TRUE(title->property("editing").toBool()) << "no number: the editor stays open";
    Settle(4);
    Screenshot(QStringLiteral("move_step_refused"), paneWindow(QStringLiteral("manipulateObjectPane")));
    typeStep(QStringLiteral("12,5"));
    ASSERT_TRUE(QTest::qWaitFor([title] { return !title->property("editing").toBool(); }, 3000));
    // The comma was typed as the decimal separator and the label shows a point: the text was read
    // as the number 12.5 and written anew, not copied.
    EXPECT_EQ(part("stepBtn")->property("text").toString(), QStringLiteral("Step Size: 12.5mm"));
    const Pose beforeStep = worldPose(toolId);
    steps = commands->index();
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("translationForwardButton")));
    EXPECT_EQ(commands->index(), steps + 1);
    // The length of the whole displacement is compared, so an unwanted movement along another axis
    // would be noticed too.
    EXPECT_NEAR(worldPose(toolId).pos.distance(beforeStep.pos), 12.5, 1e-6);
    EXPECT_TRUE(std::isfinite(worldPose(toolId).pos.x));
    Settle(4);
    Screenshot(QStringLiteral("move_step_applied"), paneWindow(QStringLiteral("manipulateObjectPane")));
    commands->undo();
    closePane();

    // The robot: nothing moves until the user says its data follow; then one
    // step moves the base and the task frame, and one undo restores both.
    const Pose taskFrame = robot->getController()->getTaskFramePose();
    ASSERT_TRUE(fromTreeMenu(robotName, QStringLiteral("manipulate")));
    // For a robot the pane has one more question than for the gripper, and the step button stays
    // disabled until it is answered.
    EXPECT_FALSE(FindByObjectName(QStringLiteral("translationForwardButton"))->isEnabled());
    ASSERT_TRUE(choose(QStringLiteral("moveFollowingRobotList"), QStringLiteral("True")));
    steps = commands->index();
    // The newly opened pane steps by 100 mm again; the 12.5 mm entered for the gripper does not
    // carry over.
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("translationForwardButton")));
    EXPECT_EQ(commands->index(), steps + 1);
    EXPECT_NEAR(worldPose(robot->getId()).pos.x, 100, 1e-6);
    // The task frame has to move by the same 100 mm as the base, so that its place relative to the
    // robot stays the same. Comparing with the frame read at the start of this section works
    // wherever the controller had put it.
    EXPECT_NEAR(robot->getController()->getTaskFramePose().pos.x, taskFrame.pos.x + 100, 1e-6);
    Settle(10);
    Screenshot(QStringLiteral("move_robot_stepped"));
    commands->undo();
    EXPECT_NEAR(worldPose(robot->getId()).pos.x, 0, 1e-6);
    EXPECT_NEAR(robot->getController()->getTaskFramePose().pos.x, taskFrame.pos.x, 1e-6);
    // While a step is edited every other control waits, the follow list too.
    EXPECT_TRUE(FindByObjectName(QStringLiteral("moveFollowingRobotList"))->isEnabled());
    ASSERT_TRUE(startStepEditing());
    EXPECT_FALSE(FindByObjectName(QStringLiteral("moveFollowingRobotList"))->isEnabled());
    closePane();

    // The robot and the gripper translated together, one step.
    auto* selection = vtl::gui::TreeSelectionModel::Get();
    ASSERT_TRUE(ClickText(robotName));
    // A shift click extends the selection to this row. The count of 2 awaited next also shows that
    // no other row between the two was taken in.
    ASSERT_TRUE(ClickItem(FindShown(toolName), Qt::LeftButton, Qt::ShiftModifier));
    ASSERT_TRUE(QTest::qWaitFor([selection] { return selection->getSelectedIds().size() == 2; }, 3000))
        << selection->getSelectedIds().size();
    // The right click lands on a row that is already selected and must keep the selection of both,
    // as the translation below has to move the robot and the gripper.
    ASSERT_TRUE(ClickItem(FindShown(toolName), Qt::RightButton));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("layoutMenu_translate")));
    // Until the user says whether the robot's data follow, the steps wait and say so.
    QQuickItem* forward = nullptr;
    // The step button is looked up by its text and object name together and kept in the variable,
    // since the next lines check its state and its tip while it is still disabled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (forward = FindShown(QStringLiteral(">"), QStringLiteral("translateForwardButton"))) != nullptr; }, 5000));
    EXPECT_FALSE(forward->isEnabled());
    EXPECT_EQ(testsupport::TipOver(forward), QStringLiteral("Choose first whether the robot's data follow it"));
    Screenshot(QStringLiteral("move_translate_waits"), forward->window());
    ASSERT_TRUE(choose(QStringLiteral("translateMoveDataBox"), QStringLiteral("True")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("translateAxis_Y")));
    const Pose toolBefore = worldPose(toolId);
    steps = commands->index();
    // One step of 100 mm along Y: the robot goes from 0 to 100, the gripper from 500 to 600, and
    // the task frame by 100 from where it was. All three changes belong to a single undo step.
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("translateForwardButton")));
    EXPECT_EQ(commands->index(), steps + 1);
    EXPECT_NEAR(worldPose(robot->getId()).pos.y, 100, 1e-6);
    EXPECT_NEAR(worldPose(toolId).pos.y, toolBefore.pos.y + 100, 1e-6);
    EXPECT_NEAR(robot->getController()->getTaskFramePose().pos.y, taskFrame.pos.y + 100, 1e-6);
    Settle(10);
    Screenshot(QStringLiteral("move_translate_pane"), paneWindow(QStringLiteral("translateObjectsPane")));
    commands->undo();
    closePane();
    // Two rows are still selected after the pane has closed. Clearing them makes the next context
    // menu one for the gripper alone.
    selection->clearSelection();

    // Placed by one point pair: 200 mm along Y only (X unchecked).
    ASSERT_TRUE(fromTreeMenu(toolName, QStringLiteral("placeOnePoint")));
    // From and To are equal, which gives a displacement of zero. The pane has to refuse this and
    // say why, instead of pushing an undo step that changes nothing.
    setXYZ(QStringLiteral("primaryFromBox"), {0, 0, 0});
    setXYZ(QStringLiteral("primaryToBox"), {0, 0, 0});
    QQuickItem* placeApply = FindByObjectName(QStringLiteral("placeApplyButton"));
    ASSERT_NE(placeApply, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([placeApply] { return !placeApply->isEnabled(); }, 2000));
    EXPECT_EQ(testsupport::TipOver(placeApply), QStringLiteral("Enter a To point other than the From point"));
    Screenshot(QStringLiteral("move_place_refused"), placeApply->window());
    // The point pair gives a displacement of (300, 200, 0). The click on the X box below switches
    // that axis off, leaving (0, 200, 0), so the gripper goes from y 500 to 700 and keeps its x.
    setXYZ(QStringLiteral("primaryToBox"), {300, 200, 0});
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("alongX"))));
    const Pose beforePlace = worldPose(toolId);
    steps = commands->index();
    Screenshot(QStringLiteral("move_place_pane"), paneWindow(QStringLiteral("placeObjectPane")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("placeApplyButton")));
    EXPECT_EQ(commands->index(), steps + 1);
    EXPECT_NEAR(worldPose(toolId).pos.x, beforePlace.pos.x, 1e-6);
    EXPECT_NEAR(worldPose(toolId).pos.y, beforePlace.pos.y + 200, 1e-6);
    closePane();

    // Frames from the "Create Frame" tool: a typed pose, then three points.
    auto frames = [&] { return objects(sdf::ObjectType::Frame); };
    ASSERT_TRUE(openFrameMenuEntry(QStringLiteral("Create Frame"), QStringLiteral("createFramePane")));
    setXYZ(QStringLiteral("framePositionInput"), {500, -500, 0});
    steps = commands->index();
    Screenshot(QStringLiteral("move_create_frame_pane"), paneWindow(QStringLiteral("createFramePane")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createFrameButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames().size() == 1; }, 3000));
    EXPECT_EQ(commands->index(), steps + 1);
    const unsigned frameA = frames().front().first;
    EXPECT_NEAR(worldPose(frameA).pos.distance({500, -500, 0}), 0, 1e-6);
    QTest::qWait(200);

    ASSERT_TRUE(openFrameMenuEntry(QStringLiteral("Create Frame From Points"), QStringLiteral("createFrameFromPointsPane")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("frameThreePointsMode")));
    // The three points have y = 1000 and z = 0 in common and differ in x alone. Points on one line
    // determine no plane, hence no orientation, so the button has to stay disabled.
    setXYZ(QStringLiteral("framePoint1"), {0, 1000, 0});
    setXYZ(QStringLiteral("framePoint2"), {100, 1000, 0});
    setXYZ(QStringLiteral("framePoint3"), {200, 1000, 0});
    QTest::qWait(100);
    EXPECT_FALSE(FindByObjectName(QStringLiteral("createFrameFromPointsButton"))->isEnabled()) << "collinear";
    EXPECT_EQ(testsupport::TipOver(FindByObjectName(QStringLiteral("createFrameFromPointsButton"))),
              QStringLiteral("The three points must be apart and not on one line"));
    Screenshot(QStringLiteral("move_frame_points_refused"), FindByObjectName(QStringLiteral("createFrameFromPointsButton"))->window());
    // The first two points span the line y = 1000 parallel to X. The perpendicular from (40, 1300,
    // 0) meets it at (40, 1000, 0), which is the origin expected for the new frame. It differs
    // from all three points, so taking one of them as the origin would fail.
    setXYZ(QStringLiteral("framePoint3"), {40, 1300, 0});
    Screenshot(QStringLiteral("move_frame_points_pane"), paneWindow(QStringLiteral("createFrameFromPointsPane")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createFrameFromPointsButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames().size() == 2; }, 3000));
    unsigned frameB = 0;
    // The second frame is found as the one that is not the first, so the test does not depend on
    // the order in which the station lists its objects.
    for (const auto& [id, object] : frames())
        if (id != frameA)
            frameB = id;
    EXPECT_NEAR(worldPose(frameB).pos.distance({40, 1000, 0}), 0, 1e-4) << "the foot of the perpendicular";
    QTest::qWait(200);
    viewAll();
    Screenshot(QStringLiteral("move_frames"));

    // Frame to frame: the gripper moves by the displacement from A to B.
    const QString nameA = QString::fromStdString(frames().size() ? sdf::SdfManager::Get(frameA)->getName() : "");
    const QString nameB = QString::fromStdString(sdf::SdfManager::Get(frameB)->getName());
    // Read from right to left: the inverse of A expresses the gripper's pose in frame A, and B
    // then puts that same relative pose back into the world. With neither frame turned, the
    // displacement is (40, 1000, 0) minus (500, -500, 0), so (-460, 1500, 0) takes a gripper at
    // (1500, 700, 200) to (1040, 2200, 200). It has to be computed before the move, as it uses the
    // gripper's old pose.
    const Pose expected = worldPose(frameB) * worldPose(frameA).inverse() * worldPose(toolId);
    ASSERT_TRUE(fromTreeMenu(toolName, QStringLiteral("frameToFrame")));
    QQuickItem* fromInput = FindByObjectName(QStringLiteral("fromFrameInput"));
    QQuickItem* toInput = FindByObjectName(QStringLiteral("toFrameInput"));
    ASSERT_TRUE(fromInput && toInput);
    // A checked field takes what is clicked next in the tree. Each field is therefore switched on
    // directly before the click on the frame meant for it; in another order the frame would land
    // in the wrong field or in none.
    fromInput->setProperty("checked", true);
    ASSERT_TRUE(ClickText(nameA));
    toInput->setProperty("checked", true);
    ASSERT_TRUE(ClickText(nameB));
    Screenshot(QStringLiteral("move_frame_to_frame_pane"), paneWindow(QStringLiteral("frameToFramePane")));
    steps = commands->index();
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("frameToFrameApplyButton")));
    EXPECT_EQ(commands->index(), steps + 1);
    EXPECT_NEAR(worldPose(toolId).pos.distance(expected.pos), 0, 1e-3);
    QTest::qWait(300);
    viewAll();
    Screenshot(QStringLiteral("move_done"));

    // A circle-points frame anchored to the gripper follows it when it moves.
    ASSERT_TRUE(openFrameMenuEntry(QStringLiteral("Create Frame From Circle Points"),
                                   QStringLiteral("createFrameCirclePointsPane")));
    const Pose gripper = worldPose(toolId);
    // The three points lie 100 mm from the gripper in +X, +Y and -X, at its height. They determine
    // a circle of radius 100 whose centre is the gripper's position. QVector3D stores floats, so
    // the centre is compared to within 1e-3 and not 1e-6.
    setXYZ(QStringLiteral("framePoint1"), QVector3D(gripper.pos.x + 100, gripper.pos.y, gripper.pos.z));
    setXYZ(QStringLiteral("framePoint2"), QVector3D(gripper.pos.x, gripper.pos.y + 100, gripper.pos.z));
    setXYZ(QStringLiteral("framePoint3"), QVector3D(gripper.pos.x - 100, gripper.pos.y, gripper.pos.z));
    QQuickItem* anchorInput = FindByObjectName(QStringLiteral("circleAnchorInput"));
    ASSERT_NE(anchorInput, nullptr);
    anchorInput->setProperty("checked", true);
    ASSERT_TRUE(ClickText(toolName));
    // The tree click reaches the field through the selection, so the test waits until the anchor's
    // name stands in it. Creating the frame earlier could leave it without an anchor.
    ASSERT_TRUE(QTest::qWaitFor([] {
        QQuickItem* field = FindByObjectName(QStringLiteral("selectAnchor"));
        return field && !field->property("text").toString().isEmpty();
    }, 3000));
    Screenshot(QStringLiteral("move_circle_frame_pane"), paneWindow(QStringLiteral("createFrameCirclePointsPane")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createFrameCircleButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames().size() == 3; }, 3000));
    unsigned circle = 0;
    // Both frames made before are left out, so what remains is the one created from the circle.
    for (const auto& [id, object] : frames())
        if (id != frameA && id != frameB)
            circle = id;
    auto* circleFrame = sdf::SdfManager::Get<vtl::layout::Frame>(circle);
    EXPECT_EQ(circleFrame->getVisParentId(), toolId);
    EXPECT_NEAR(worldPose(circle).pos.distance(gripper.pos), 0, 1e-3) << "the circle's centre";
    QTest::qWait(200);
    selection->clearSelection();
    ASSERT_TRUE(fromTreeMenu(toolName, QStringLiteral("manipulate")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("axis_Z")));
    // Just the gripper is moved, by 100 mm along Z. The frame is no part of the command, so its
    // rise by the same amount shows that its pose is taken relative to its parent.
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("translationForwardButton")));
    EXPECT_NEAR(worldPose(circle).pos.z, gripper.pos.z + 100, 1e-3) << "the frame follows its anchor";
    closePane();
    Settle(10);
    Screenshot(QStringLiteral("move_anchored_frame"));
}

// The handle dragged with the mouse in the 3D view, as a user drags it: the
// part follows along the arrow's axis while the button is down, the pane's
// fields show its pose, the release selects nothing else, and a second drag
// moves it again.
TEST_F(MoveWindowTest, APartFollowsTheHandlesArrowDragAfterDrag)
{
    ASSERT_TRUE(korvelle::test::NewStation(QStringLiteral("DragCell"), workFolder));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::GetStationElem() != nullptr; }, 5000));
    auto* commands = vtl::CommandManager::inst();
    // The part is made directly by the command and not through the gallery, as this test is about
    // the handle. Its id is asked for before the push, and the command's pointer is not used again
    // afterwards.
    auto* stl = new plugin::home::ImportSTLCommand(
        nullptr, QString::fromStdString((fs::path(KORVELLE_TEST_DATA_DIR) / "geometry/crate.stl").string()),
        QVector3D(300, 200, 0), QQuaternion());
    const unsigned partId = stl->partId();
    commands->pushInternal(stl);
    const QString partName = QString::fromStdString(sdf::SdfManager::Get(partId)->getName());
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(partName) != nullptr; }, 5000));
    // Selecting the part at the start gives the last check of each round its meaning: the part
    // must still be the selected object after the button is released.
    ASSERT_TRUE(ClickText(partName));
    ASSERT_TRUE(fromTreeMenu(partName, QStringLiteral("manipulate")));
    QQuickItem* fields = FindByObjectName(QStringLiteral("manipulatePoseEditor"));
    ASSERT_NE(fields, nullptr);
    viewAll();

    QQuickItem* view = FindByObjectName(QStringLiteral("ogreitemMouseArea"));
    ASSERT_NE(view, nullptr);
    auto* selection = vtl::gui::TreeSelectionModel::Get();
    ASSERT_NE(selection, nullptr);
    // The second round starts where the first one ended. It shows that the handle went along with
    // the part and can be taken hold of again, so the arrow's pixel, the pose and the undo index
    // are all read anew in each round.
    for (int drag = 1; drag <= 2; ++drag) {
        SCOPED_TRACE(drag);
        Settle(10);
        const QPointF arrow = korvelle::test::HandlePart(view, vtl::visual::DragHandle::HandleType::X);
        ASSERT_GE(arrow.x(), 0) << "the handle's X arrow is not in view";
        // The arrow's pixel is in the view's coordinates, whereas QTest sends mouse events in
        // window coordinates as whole pixels. Without the mapping the events would be off by the
        // view's place in the window.
        const QPoint at = view->mapToScene(arrow).toPoint();
        const Pose before = worldPose(partId);
        const int steps = commands->index();
        window->requestActivate();
        // On the arrow's own pixel: one aside may miss the thin arrow.
        QTest::mouseMove(window, at + QPoint(0, 1));
        // Arriving from one pixel below makes the move onto the arrow a real change of position,
        // also if the pointer was there already, so that the view gets a hover event.
        Settle(2);
        QTest::mouseMove(window, at);
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->property("cursorShape").toInt() == int(Qt::OpenHandCursor); }, 3000))
            << "hovering the handle";
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        // Back along the arrow, so the release is off the part, over the floor.
        QPoint to = at;
        for (int step = 1; step <= 6; ++step) {
            // The six moves go up and to the left, by 10 and 3 pixels each, and end 60 and 18
            // pixels from the start. The end point is kept for the release below, so that letting
            // go adds no movement of its own.
            to = at - QPoint(10 * step, 3 * step);
            QTest::mouseMove(window, to);
            QTest::qWait(20);
        }
        // While the button is down the part follows, along X alone.
        const Pose held = worldPose(partId);
        EXPECT_GT(std::abs(held.pos.x - before.pos.x), 1) << "the part follows the drag";
        EXPECT_NEAR(held.pos.y, before.pos.y, 1e-3);
        EXPECT_NEAR(held.pos.z, before.pos.z, 1e-3);
        // The fields are updated through the event loop after the pose has changed, so they are
        // polled. They hold floats, which is why a difference below 0.01 mm counts as equal.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QVector3D shown = fields->property("pos").value<QVector3D>();
            return std::abs(shown.x() - held.pos.x) < 0.01 && std::abs(shown.y() - held.pos.y) < 0.01;
        }, 3000)) << "the fields show the pose";
        Settle(4);
        Screenshot(QStringLiteral("move_part_dragging_") + QString::number(drag));
        QTest::mouseRelease(window, Qt::LeftButton, {}, to);
        Settle(4);
        // The six mouse moves changed the pose several times while the button was down, yet they
        // may leave just one entry in the undo history, made up to the release.
        EXPECT_EQ(commands->index(), steps + 1) << "one drag, one step";
        EXPECT_NEAR(worldPose(partId).pos.x, held.pos.x, 1e-3) << "the part stays where it was dropped";
        EXPECT_EQ(selection->getSelectedId(), partId) << "the release deselects nothing";
    }
    Screenshot(QStringLiteral("move_part_dragged_twice"));
    closePane();
    // A binding error in the pane's QML would not fail the checks above by itself. Taking the
    // collected warnings at the end turns any such message into a failure that prints its text.
    const QStringList warnings = korvelle::test::TakeQmlWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

// A robot's targets, in wobj0 and in a work object of its own, where the
// world has them while the robot moves through the manipulation pane: with
// "Move Data Objects Following the Robot" False they stay, with True they
// move with it.
TEST_F(MoveWindowTest, TargetsStayInTheWorldWhenTheRobotMovesWithoutItsData)
{
    vtl::layout::Manipulator* robot = nullptr;
    ASSERT_NO_FATAL_FAILURE(robot = stationWithArm(QStringLiteral("StayCell")));
    vtl::task::Task* task = robot->getWrist()->getTask();
    const auto turned = [](double x, double y, double z, double degrees) {
        // Half the angle in radians: degrees times pi, divided by 180 and again by 2. For 20
        // degrees this is 0.1745, giving the quaternion (0.985, 0, 0, 0.174).
        const double half = degrees * M_PI / 360;
        return Pose(vtl::rob::PosTemplate<double>(x, y, z),
                    vtl::rob::OrientTemplate<double>(std::cos(half), 0, 0, std::sin(half)));
    };
    // The work object is both moved and turned. A target at (300, -200, 400) in it therefore lies
    // at about (1150.3, 14.7, 450) in the coordinates the work object is given in, so mixing up
    // its frame with wobj0 would show clearly in the compared positions.
    const vtl::rob::WObjData table(false, true, "", turned(800, 100, 50, 20), Pose());
    auto* wobj = vtl::task::WObjDataItem::Build(task, sdf::SdfManager::GenerateNextId(), table, "table", 0);
    auto* path = vtl::task::Path::Build(task, sdf::SdfManager::GenerateNextId(), task->getId());
    unsigned zone = 0;
    // The name of this zone depends on the task's kind of controller, so either of the two is
    // accepted and its id is taken for the moves below.
    for (vtl::task::DataItem* item : task->getDataItems())
        if (item->getName() == "z10" || item->getName() == "CNT10")
            zone = item->getId();
    std::vector<unsigned> targets;
    for (const unsigned frame : {task->getWobj0()->getId(), wobj->getId()}) {
        // Both targets get the same local pose, and the name is made from the count so far: "t0"
        // for wobj0 and "t1" for the work object.
        auto* target = vtl::task::RobTargetDataItem::Build(task, sdf::SdfManager::GenerateNextId(),
                                                           vtl::rob::RobTarget(turned(300, -200, 400, 45)),
                                                           "t" + std::to_string(targets.size()));
        // The target's own data name no work object. It is the move instruction that pairs the
        // target with a frame, so each target needs a move of its own. The path's current size as
        // the index appends it at the end.
        path->insertInstruction<vtl::task::MoveL>(unsigned(path->size()), sdf::SdfManager::GenerateNextId(), false,
                                                  target->getId(), task->getSpeedId("v100"), zone,
                                                  task->getTool0()->getId(), frame);
        targets.push_back(target->getId());
    }
    // Drawn as the work-object and path commands draw them.
    if (auto* scene = vtl::visual::Scene::Get()) {
        scene->addWObj(wobj);
        scene->addPath(path);
    }
    // The world poses are kept before the robot moves for the first time. The same list serves
    // three comparisons: without the data, with the data, and after the last undo.
    std::vector<Pose> before;
    for (const unsigned id : targets)
        before.push_back(worldPose(id));
    const QString robotName = QString::fromStdString(robot->getName());
    auto* commands = vtl::CommandManager::inst();

    // False: one step along X; the robot goes, the targets stay.
    ASSERT_TRUE(fromTreeMenu(robotName, QStringLiteral("manipulate")));
    ASSERT_TRUE(choose(QStringLiteral("moveFollowingRobotList"), QStringLiteral("False")));
    // One command has to cover the robot's move and whatever is needed to keep the targets in
    // place, so the index may rise by one here as well.
    const int steps = commands->index();
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("translationForwardButton")));
    EXPECT_EQ(commands->index(), steps + 1);
    const double moved = worldPose(robot->getId()).pos.x;
    EXPECT_GT(moved, 99) << "the robot moved";
    for (std::size_t i = 0; i < targets.size(); ++i)
        EXPECT_LT(worldPose(targets[i]).pos.distance(before[i].pos), 1e-6) << "target " << i << " stays";
    Settle(10);
    Screenshot(QStringLiteral("move_robot_without_data"));
    // The second half measures the robot's shift as its x in the world, which is right only if the
    // robot is back at the origin first.
    commands->undo();
    closePane();

    // True: the targets move with the robot.
    ASSERT_TRUE(fromTreeMenu(robotName, QStringLiteral("manipulate")));
    ASSERT_TRUE(choose(QStringLiteral("moveFollowingRobotList"), QStringLiteral("True")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("translationForwardButton")));
    // The robot started at x = 0, so its position is the distance it moved, and each target must
    // have gone the same way from its first place.
    const double shift = worldPose(robot->getId()).pos.x;
    for (std::size_t i = 0; i < targets.size(); ++i)
        EXPECT_NEAR(worldPose(targets[i]).pos.x, before[i].pos.x + shift, 1e-6) << "target " << i << " follows";
    commands->undo();
    for (std::size_t i = 0; i < targets.size(); ++i)
        EXPECT_LT(worldPose(targets[i]).pos.distance(before[i].pos), 1e-6) << "target " << i << " back";
    closePane();
}

// The pane of a target has three pickers that take the tree's selection, the
// move instruction, the reference frame (a target is a frame too) and the
// alignment object: only one is on at a time, so one click in the tree never
// fills two of them.
TEST_F(MoveWindowTest, ThePickersOfATargetsPaneAreOnOneAtATime)
{
    vtl::layout::Manipulator* robot = nullptr;
    ASSERT_NO_FATAL_FAILURE(robot = stationWithArm(QStringLiteral("PickerCell")));
    vtl::task::Task* task = robot->getWrist()->getTask();
    auto* path = vtl::task::Path::Build(task, sdf::SdfManager::GenerateNextId(), task->getId());
    auto* target = vtl::task::RobTargetDataItem::Build(
        task, sdf::SdfManager::GenerateNextId(),
        vtl::rob::RobTarget(Pose(vtl::rob::PosTemplate<double>(300, -200, 400), vtl::rob::OrientTemplate<double>())),
        "picked");
    unsigned zone = 0;
    for (vtl::task::DataItem* item : task->getDataItems())
        if (item->getName() == "fine")
            zone = item->getId();
    // The pane's first picker is about the target's move instruction, so the target needs a move
    // that uses it before the pane is opened.
    path->insertInstruction<vtl::task::MoveL>(0, sdf::SdfManager::GenerateNextId(), false, target->getId(),
                                              task->getSpeedId("v100"), zone,
                                              task->getTool0()->getId(), task->getWobj0()->getId());
    // As the task tree's "Manipulate Target" opens it.
    QObject* dialog = korvelle::test::ActionDialog();
    ASSERT_NE(dialog, nullptr);
    // The pane is opened through the dialog's QML function, with its address, a list of the ids it
    // works on and an empty map of further values. The result of the call is asserted, as a wrong
    // function name or argument count would otherwise go by with a warning.
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "openPane", Q_ARG(QVariant, QStringLiteral("qrc:/home/ManipulateObjectPane.qml")),
                                          Q_ARG(QVariant, QVariantList{target->getId()}), Q_ARG(QVariant, QVariantMap())));
    QQuickItem* targetInput = nullptr;
    // The input has to be visible as well as present, since the pane also serves other objects and
    // the test goes on to click it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (targetInput = korvelle::test::FindByObjectNameNow(QStringLiteral("selectTargetInput"))) && targetInput->isVisible(); },
        5000));

    // The automation knows the target's list by its name (shown for a
    // circular move's targets only).
    QQuickItem* manipulatePane = FindByObjectName(QStringLiteral("manipulateObjectPane"));
    ASSERT_NE(manipulatePane, nullptr);
    // The search starts at this pane, so a list of the same name elsewhere in the window cannot be
    // taken for it.
    QQuickItem* targetList = manipulatePane->findChild<QQuickItem*>(QStringLiteral("selectTargetList"));
    ASSERT_NE(targetList, nullptr);
    EXPECT_EQ(targetList->property("currentText").toString(), QStringLiteral("To Target"));
    ASSERT_TRUE(ClickItem(targetInput));
    ASSERT_TRUE(QTest::qWaitFor([&] { return targetInput->property("checked").toBool(); }, 2000));
    // Nobody clicks the frame picker here: choosing the entry switches it on by itself. That is a
    // second way in which two pickers could be on together, besides clicking one after the other.
    ASSERT_TRUE(choose(QStringLiteral("referenceFrameBox"), QStringLiteral("Select Frame")));
    // Shown only once "Select Frame" is chosen.
    QQuickItem* frameField = FindByObjectName(QStringLiteral("selectFrame"));
    ASSERT_NE(frameField, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frameField->property("checked").toBool(); }, 2000));
    EXPECT_FALSE(targetInput->property("checked").toBool()) << "the frame picker turned the target picker off";
    Settle(6);
    Screenshot(QStringLiteral("manipulate_target_frame_picker_on"), paneWindow(QStringLiteral("manipulateObjectPane")));

    // Now the opposite direction: the target picker is clicked while the frame picker is on, and
    // has to switch that one off.
    ASSERT_TRUE(ClickItem(targetInput));
    ASSERT_TRUE(QTest::qWaitFor([&] { return targetInput->property("checked").toBool(); }, 2000));
    EXPECT_FALSE(frameField->property("checked").toBool()) << "the target picker turned the frame picker off";

    QQuickItem* alignment = FindByObjectName(QStringLiteral("alignmentObjInput"));
    ASSERT_NE(alignment, nullptr);
    // The third picker is tried with the target picker still on from the step before, so each of
    // the three has now been switched on while another was active.
    ASSERT_TRUE(ClickItem(alignment));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alignment->property("checked").toBool(); }, 2000));
    EXPECT_FALSE(targetInput->property("checked").toBool()) << "the alignment picker turned the target picker off";
    // While a step is edited the target picker waits like every other control.
    EXPECT_TRUE(targetInput->isEnabled());
    ASSERT_TRUE(startStepEditing());
    EXPECT_FALSE(targetInput->isEnabled());
    closePane();
}

// Importing a robot is one undo step, and its new controller has the station
// saved (again when a redo brings it back); the layout tree's
// "Delete" takes the robot out, saving nothing, after its question and the Delete key a box
// part, each one undo step that brings the object back under its id.
TEST_F(MoveWindowTest, RobotsAndPartsAreDeletedFromTheLayoutTreeAndImportsAreUndone)
{
    auto* commands = vtl::CommandManager::inst();
    ASSERT_TRUE(korvelle::test::NewStation(QStringLiteral("DeleteCell"), workFolder));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::GetStationElem() != nullptr; }, 5000));
    // Taken before the import, so that the first save made for the new controller shows as a
    // different time.
    const fs::file_time_type fresh = written();
    const int start = commands->index();
    ASSERT_TRUE(ClickText(QStringLiteral("Home")));
    ASSERT_TRUE(importFromGallery(QStringLiteral("importRobot"), QStringLiteral("Arm6"), QStringLiteral("robotPoseEditor"),
                                  {0, 0, 0}, QStringLiteral("importRobotButton")));
    auto robots = [] { return sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Manipulator); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return robots().size() == 1; }, 5000));
    auto* robot = dynamic_cast<vtl::layout::Manipulator*>(robots().front().second);
    ASSERT_NE(robot, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return robot->getWrist()->getTask() != nullptr; }, 5000));
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    const unsigned robotId = robot->getId();
    const unsigned taskId = robot->getWrist()->getTask()->getId();
    const QString robotName = QString::fromStdString(robot->getName());
    EXPECT_EQ(commands->index(), start + 1) << "the import is one undo step";
    // The geometry on each link, which must come back with the robot.
    const auto geometry = [robotId] {
        // The robot is looked up by its id at each call and not through a captured pointer,
        // because undo removes the object and redo brings it back. The result is the number of
        // children on each link, in the order of the links, or an empty list when there is no
        // robot.
        std::vector<std::size_t> counts;
        if (auto* arm = sdf::SdfManager::Exists(robotId) ? sdf::SdfManager::Get<vtl::layout::Manipulator>(robotId) : nullptr)
            for (const auto* link : arm->links)
                counts.push_back(link->getChildren().size());
        return counts;
    };
    const std::vector<std::size_t> onLinks = geometry();
    ASSERT_FALSE(onLinks.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return written() != fresh; }, 5000)) << "the new controller saves the station";
    // The new starting point for the redo check: the station must be written once more after this
    // time.
    const fs::file_time_type imported = written();

    // Undo and redo of the import, through the window's buttons.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    // The button's work is awaited through the robot's id. From here on the earlier robot pointer
    // must not be used; it is fetched anew after the redo.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sdf::SdfManager::Exists(robotId); }, 5000));
    EXPECT_FALSE(sdf::SdfManager::Exists(taskId));
    Settle(6);
    Screenshot(QStringLiteral("layout_import_undone"));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("redoButton"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sdf::SdfManager::Exists<vtl::layout::Manipulator>(robotId); }, 5000));
    robot = sdf::SdfManager::Get<vtl::layout::Manipulator>(robotId);
    ASSERT_TRUE(QTest::qWaitFor([&] { return robot->getWrist()->getTask() != nullptr; }, 5000));
    // Whatever refers to the task does so by its id, so after a redo it has to come back under the
    // same one and not as a new task.
    EXPECT_EQ(robot->getWrist()->getTask()->getId(), taskId) << "the same task comes back";
    EXPECT_EQ(geometry(), onLinks) << "the links' geometry comes back";
    EXPECT_TRUE(QTest::qWaitFor([&] { return vtl::visual::Scene::Get()->HasVisual(robotId); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return written() != imported; }, 5000)) << "the controller is back and saved";

    // "Delete" in the robot's menu asks first; No keeps it, Yes deletes it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(robotName) != nullptr; }, 5000));
    ASSERT_TRUE(ClickText(robotName, Qt::RightButton));
    Settle(4);
    Screenshot(QStringLiteral("layout_delete_menu"));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("layoutMenu_delete")));
    ASSERT_TRUE(answer(QStringLiteral("No")));
    // A deletion started by mistake would happen after the click is handled, so the test lets some
    // time pass before it looks whether the robot is still there.
    QTest::qWait(200);
    EXPECT_TRUE(sdf::SdfManager::Exists(robotId));
    ASSERT_TRUE(ClickText(robotName, Qt::RightButton));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("layoutMenu_delete")));
    // The index and the file time are read while the question is still open. What differs
    // afterwards was caused by the answer "Yes".
    const int beforeDelete = commands->index();
    const fs::file_time_type beforeDeleteWritten = written();
    ASSERT_TRUE(answer(QStringLiteral("Yes")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sdf::SdfManager::Exists(robotId); }, 5000));
    EXPECT_EQ(commands->index(), beforeDelete + 1);
    // That nothing is saved cannot be waited for as an event. The pause gives an unwanted save
    // time to reach the file before the two times are compared.
    QTest::qWait(300);
    EXPECT_EQ(written(), beforeDeleteWritten) << "the deletion saved the station";
    Settle(6);
    Screenshot(QStringLiteral("layout_robot_deleted"));
    commands->undo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sdf::SdfManager::Exists<vtl::layout::Manipulator>(robotId); }, 5000));
    // The robot can exist before its controller has given it a task again, so robot, task and task
    // id are asked for together until all are there.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* back = sdf::SdfManager::Get<vtl::layout::Manipulator>(robotId);
        return back && back->getWrist()->getTask() && back->getWrist()->getTask()->getId() == taskId;
    }, 5000));
    EXPECT_EQ(geometry(), onLinks) << "the links' geometry comes back";
    viewAll();
    Screenshot(QStringLiteral("layout_robot_back"));

    // A box from the modeling tools, deleted with the Delete key.
    ASSERT_TRUE(ClickText(QStringLiteral("Modeling")));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createSolid"))));
    ASSERT_TRUE(ClickText(QStringLiteral("Box")));
    QQuickItem* boxName = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (boxName = FindByObjectName(QStringLiteral("partNameInput"))); }, 5000));
    // The name the pane proposes is read before creating. It is used twice later: to find the new
    // part in the station and to find its row in the tree.
    const QString boxText = boxName->property("text").toString();
    // Searches the items shown in the pane's window, depth first, and returns a visible
    // "createButton", passing over hidden ones of the same name. It is a std::function because the
    // lambda has to call itself.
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
    QTest::qWait(100);
    ASSERT_TRUE(ClickItem(create));
    unsigned partId = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const auto& [id, object] : sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Part))
            if (QString::fromStdString(object->getName()) == boxText)
                partId = id;
        return partId != 0;
    }, 5000));
    // An open pane would keep the keys, and the Delete key below is meant for the row selected in
    // the tree.
    closePane();
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(boxText) != nullptr; }, 5000));
    ASSERT_TRUE(ClickText(boxText));
    QTest::qWait(100);
    const int beforeKey = commands->index();
    QTest::keyClick(window, Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sdf::SdfManager::Exists(partId); }, 5000)) << "the Delete key";
    EXPECT_EQ(commands->index(), beforeKey + 1);
    Settle(6);
    Screenshot(QStringLiteral("layout_part_deleted"));
    commands->undo();
    EXPECT_TRUE(sdf::SdfManager::Exists(partId));
}

// Two robots selected in the layout tree and the Delete key: one question,
// and on Yes both robots go, with their tasks; nothing else is deleted.
TEST_F(MoveWindowTest, TwoRobotsSelectedInTheLayoutTreeGoWithTheDeleteKeyAfterOneQuestion)
{
    vtl::layout::Manipulator* first = stationWithArm(QStringLiteral("TwoArmsCell"));
    ASSERT_NE(first, nullptr);
    // The second arm stands 1500 mm from the first along X, so the two do not stand in one place
    // in the pictures.
    ASSERT_TRUE(importFromGallery(QStringLiteral("importRobot"), QStringLiteral("Arm6"), QStringLiteral("robotPoseEditor"),
                                  {1500, 0, 0}, QStringLiteral("importRobotButton")));
    auto robots = [] { return sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Manipulator); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return robots().size() == 2; }, 5000));
    std::vector<unsigned> ids;
    std::vector<unsigned> tasks;
    QStringList names;
    // The ids, task ids and names are gathered in one pass, so the same index means the same robot
    // in all three lists. The undo check at the end depends on it, and the pointers are of no use
    // after the deletion.
    for (const auto& [id, object] : robots()) {
        auto* arm = dynamic_cast<vtl::layout::Manipulator*>(object);
        ASSERT_NE(arm, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return arm->getWrist()->getTask() != nullptr; }, 5000));
        ids.push_back(id);
        tasks.push_back(arm->getWrist()->getTask()->getId());
        names << QString::fromStdString(arm->getName());
    }
    // The rows are clicked by their text, so two equal names would make both clicks hit the same
    // robot.
    ASSERT_NE(names[0], names[1]);
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    ASSERT_TRUE(ClickText(names[0]));
    QQuickItem* second = FindShown(names[1]);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(ClickItem(second, Qt::LeftButton, Qt::ControlModifier));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::gui::TreeSelectionModel::Get()->getSelectedIds().size() == 2; }, 3000));
    Settle(4);
    Screenshot(QStringLiteral("layout_two_robots_selected"));
    // The key is sent to the main window, which has to have the focus for the tree's selection to
    // receive it.
    ASSERT_TRUE(korvelle::test::FocusWindow(window));
    QTest::keyClick(window, Qt::Key_Delete);
    // Just one question is answered. If a second one followed, a robot would remain behind it and
    // the wait below would run out.
    ASSERT_TRUE(answer(QStringLiteral("Yes")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return robots().empty(); }, 5000)) << "the Delete key";
    for (const unsigned task : tasks)
        EXPECT_FALSE(sdf::SdfManager::Exists(task)) << "a robot's task stays";
    EXPECT_EQ(korvelle::test::FindShownNow(QStringLiteral("object 0 is no robot")), nullptr);
    Settle(6);
    Screenshot(QStringLiteral("layout_two_robots_deleted"));
    // Each robot's deletion is undone on its own, its task with it.
    auto* commands = vtl::CommandManager::inst();
    // Two undos for two robots. The order in which they come back does not matter, as both are
    // looked for after the second undo.
    commands->undo();
    commands->undo();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return sdf::SdfManager::Exists<vtl::layout::Manipulator>(ids[i]); }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] {
            auto* back = sdf::SdfManager::Get<vtl::layout::Manipulator>(ids[i]);
            return back && back->getWrist()->getTask() && back->getWrist()->getTask()->getId() == tasks[i];
        }, 5000));
    }
}

// "Create Wobjdata" of the "Home" tools opens the pane the task-data tree's
// "Create Workobject" opens, on the station's task, and creates the work
// object.
// Set Normal to Face picks its face with a click on it in the 3D view, also
// after another pane left the view in its edge mode.
TEST_F(MoveWindowTest, SetNormalToFaceTakesAFaceClickedInTheView)
{
    ASSERT_TRUE(korvelle::test::NewStation(QStringLiteral("NormalCell"), workFolder));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::GetStationElem() != nullptr; }, 5000));
    ASSERT_TRUE(ClickText(QStringLiteral("Modeling")));
    // Under load a click can land while the last pane is still closing: the menu is opened again.
    QQuickItem* boxPane = nullptr;
    for (int attempt = 0; attempt < 3 && !boxPane; ++attempt) {
        ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createSolid")));
        // The menu shows a frame or two after the click; clicking the tool
        // again before that would close it.
        QQuickItem* entry = nullptr;
        // If the entry does not appear in time, the next attempt clicks the tool again. By then a
        // menu that was only slow has had 3 seconds to open.
        if (!QTest::qWaitFor([&] { return (entry = FindShown(QStringLiteral("Box"), QStringLiteral("toolActionMenuItem"))) != nullptr; }, 3000))
            continue;
        // A click that lands while the menu is still opening is lost: the
        // entry, still shown, is clicked again. The pane's first load
        // compiles it, which takes seconds under load.
        for (int click = 0; click < 5 && !boxPane; ++click) {
            // Looks at what is shown at this moment. When the entry is gone, an earlier click was
            // taken, and the loop just goes on waiting for the pane.
            if (QQuickItem* shown = FindShownNow(QStringLiteral("Box"), QStringLiteral("toolActionMenuItem")))
                ClickItem(shown);
            (void)QTest::qWaitFor([&] { return (boxPane = FindByObjectName(QStringLiteral("createBoxPane"))) != nullptr; }, 3000);
        }
    }
    Screenshot(QStringLiteral("normal_to_face_box_pane"));
    ASSERT_NE(boxPane, nullptr);
    // Searched below the box pane, because other panes have a button with this object name as
    // well.
    QQuickItem* create = boxPane->findChild<QQuickItem*>(QStringLiteral("createButton"));
    ASSERT_NE(create, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return create->isEnabled(); }, 3000));
    ASSERT_TRUE(ClickItem(create));
    const auto parts = [] { return sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Part); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return parts().size() == 1; }, 5000));
    const auto* part = dynamic_cast<vtl::layout::Part*>(parts().front().second);
    ASSERT_NE(part, nullptr);
    const QString partName = QString::fromStdString(part->getName());
    const unsigned body = part->getBodies().front()->getId();
    // Puts the view into edge mode on purpose. The face picked later shows that the face field
    // switches the mode itself and does not rely on what was set before.
    vtl::gui::GeometryToolsModel::Get()->setSelectMode(vtl::gui::GeometrySelectModel::Edge);
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(partName) != nullptr; }, 5000));
    ASSERT_TRUE(fromTreeMenu(partName, QStringLiteral("normalToFace")));
    QQuickItem* apply = FindByObjectName(QStringLiteral("normalApplyButton"));
    ASSERT_NE(apply, nullptr);
    EXPECT_FALSE(apply->isEnabled());
    // Switches on the face field, so that the next click in the view counts as a choice of face
    // for this pane.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("selectFace"))));
    viewAll();

    QQuickItem* view = korvelle::test::StationViewArea();
    // The pixel is looked for after the camera has come to rest in viewAll, since it is valid for
    // this camera position alone. A negative x means that no face of the body was found in view.
    const QPointF onFace = korvelle::test::FacePixel(view, body);
    ASSERT_GE(onFace.x(), 0) << "the box shows in the view";
    // The same pixel is picked directly first, to learn which face the click is going to hit. The
    // pane must then show that number unchanged: for a part "Box" and face 3 the text is "Box -
    // Face(3)".
    const unsigned face = vtl::gui::ViewPicking::Get().pick(float(onFace.x()), float(onFace.y())).faceIndex;
    ASSERT_TRUE(korvelle::test::ClickInView(view, onFace));
    const QString faceName = QStringLiteral("%1 - Face(%2)").arg(partName).arg(face);
    EXPECT_TRUE(QTest::qWaitFor([&] { return FindShown(faceName) != nullptr; }, 3000)) << faceName.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return apply->isEnabled(); }, 3000));
    Screenshot(QStringLiteral("normal_to_face_picked"));
    // The number of commands in the history. Nothing has been undone in this test, so a pushed
    // command raises it by exactly one.
    const int steps = vtl::CommandManager::inst()->count();
    ASSERT_TRUE(ClickItem(apply));
    EXPECT_TRUE(QTest::qWaitFor([&] { return vtl::CommandManager::inst()->count() == steps + 1; }, 3000));
}

// A tool data row's Pose menu opens Set Normal to Face on that tool data.
TEST_F(MoveWindowTest, TheToolDataPoseMenuOpensSetNormalToFace)
{
    vtl::layout::Manipulator* robot = nullptr;
    ASSERT_NO_FATAL_FAILURE(robot = stationWithArm(QStringLiteral("ToolNormalCell")));
    vtl::task::Task* task = robot->getWrist()->getTask();
    const std::size_t items = task->getDataItems().size();
    ASSERT_TRUE(ClickText(QStringLiteral("Home")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createTooldata")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("createTooldataPane")) != nullptr; }, 5000));
    // The pane is applied with the values it opens with, as the test needs just any tool data to
    // open the menu on.
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("tooldataApplyButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return task->getDataItems().size() == items + 1; }, 5000));
    // New items are appended to the task's list, so the last one is the tool data just created,
    // and its name is what the tree shows.
    const QString name = QString::fromStdString(task->getDataItems().back()->getName());
    closePane();

    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
    QQuickItem* row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (row = FindShown(name, QString())) != nullptr; }, 5000)) << name.toStdString();
    ASSERT_TRUE(ClickItem(row, Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("Pose")));
    ASSERT_TRUE(ClickText(QStringLiteral("Set Normal to Face")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("setNormalToFacePane")) != nullptr; }, 5000));
    QObject* dialog = window->findChild<QObject*>(QStringLiteral("actionDialog"));
    ASSERT_NE(dialog, nullptr);
    // The title may be set after the pane itself has been found, so it is polled and not read
    // once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString() == QStringLiteral("Set Normal to Face"); }, 3000));
    Settle(6);
    Screenshot(QStringLiteral("tooldata_pose_normal_to_face"), paneWindow(QStringLiteral("setNormalToFacePane")));
    closePane();
}

// The arm's task is the one the pane has to work on without being told: the new item is looked for
// in that task's list, which must grow by one with a single undo step.
TEST_F(MoveWindowTest, TheHomeToolCreatesAWorkObjectInTheTreesPane)
{
    vtl::layout::Manipulator* robot = nullptr;
    ASSERT_NO_FATAL_FAILURE(robot = stationWithArm(QStringLiteral("WobjCell")));
    vtl::task::Task* task = robot->getWrist()->getTask();
    const std::size_t items = task->getDataItems().size();
    ASSERT_TRUE(ClickText(QStringLiteral("Home")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createWobjdata")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("createWorkObjectPane")) != nullptr; }, 5000));
    QObject* dialog = window->findChild<QObject*>(QStringLiteral("actionDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Create Workobject"));
    QQuickItem* name = FindByObjectName(QStringLiteral("wobjNameInput"));
    if (name)
        EXPECT_EQ(name->property("text").toString(), QStringLiteral("Workobject_1"));
    Settle(6);
    Screenshot(QStringLiteral("home_create_wobjdata"), paneWindow(QStringLiteral("createWorkObjectPane")));
    auto* commands = vtl::CommandManager::inst();
    const int steps = commands->index();
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createWobjButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return task->getDataItems().size() == items + 1; }, 5000));
    EXPECT_EQ(commands->index(), steps + 1);
    // The count alone would accept any kind of data item. The cast shows that the one appended
    // last is a work object.
    EXPECT_NE(dynamic_cast<vtl::task::WObjDataItem*>(task->getDataItems().back()), nullptr);
    closePane();
}

} // namespace move_window_test
