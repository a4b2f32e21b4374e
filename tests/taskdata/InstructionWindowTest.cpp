// Instructions in the real main window, on the window fixture station with a
// real controller for its robot and three joint moves in Operation_1's path:
// jumping to a move (and undoing it), converting a move, and creating,
// editing and deleting an action instruction through its pane.
#include "InstructionWindowFixture.h"

#include "plugins/taskdata/command/InsertInstruction.h"
#include "plugins/taskdata/command/TargetCommands.h"

#include "controller/Controller.h"
#include "controller/Manager.h"
#include "controller/MotionTask.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/Layout.h"
#include "layout/Manipulator.h"
#include "motion/MotionController.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "task/ActionInst.h"
#include "task/DataItem.h"
#include "task/WObjDataItem.h"
#include "task/Manager.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <array>

// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace instruction_window_test {

namespace {

using Ids = korvelle::test::WindowFixtureIds;
using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::FindShownNow;
using korvelle::test::Screenshot;
using Joints = std::array<double, 6>;

// The three moves' joint values, far enough apart to tell in a picture.
const std::array<Joints, 3> kMoves = {{{0, 10, 10, 0, 40, 0}, {60, 25, -20, 0, 50, 30}, {-50, 5, 30, 20, -40, 0}}};

// Three joint moves in Operation_1's path.
void addMoves(vtl::task::Task* task, vtl::task::Path* path)
{
    const unsigned speed = task->getSpeedId("v100");
    // Stays 0 when no data item is called "fine". An item of another name hands the id found so
    // far on unchanged.
    unsigned zone = 0;
    for (vtl::task::DataItem* item : task->getDataItems())
        zone = item->getName() == "fine" ? item->getId() : zone;
    // The index is also the insert position, so the path keeps the order of kMoves. For i = 1 the
    // joints {60, 25, -20, 0, 50, 30} become "JointTarget_2" and its move lands at index 1, which
    // the tests rely on when they pair a row with kMoves[1].
    for (unsigned i = 0; i < kMoves.size(); ++i) {
        vtl::rob::JointTargetA joints;
        // Robot axes count from 1, the array from 0.
        for (unsigned axis = 1; axis <= 6; ++axis)
            joints.robJointA.setJointValue(axis, kMoves[i][axis - 1]);
        // The target needs its id first: the data item is built under it and the move then names
        // it.
        const unsigned target = sdf::SdfManager::GenerateNextId();
        vtl::task::JointTargetDataItem::Build(task, target, joints, "JointTarget_" + std::to_string(i + 1), {});
        // The ids go in the order target, speed, zone, tool, work object. The joint editor tests
        // build their list in the same order.
        plugin::taskdata::InsertMove(path, sdf::ObjectType::MoveAbsJ, i, sdf::SdfManager::GenerateNextId(), true,
                                     {target, speed, zone, task->getTool0()->getId(), task->getWobj0()->getId()});
    }
}

// Reads the joints from the motion controller behind the fixture's task, not from the drawn robot.
// Without a motion task the result is six zeros.
Joints robotJoints()
{
    Joints values{};
    if (auto* task = vtl::controller::GetMotionTask(Ids::task)) {
        const auto joints = task->getMotionController().getRobJoint();
        for (unsigned axis = 1; axis <= 6; ++axis)
            values[axis - 1] = joints.getJointValue(axis);
    }
    return values;
}

// Compares axis by axis with an absolute tolerance: at the default, 60.0005 still counts as 60
// while 60.002 does not. One axis out of tolerance is enough to fail.
bool near(const Joints& a, const Joints& b, double tolerance = 1e-3)
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    }
    return true;
}

// Joint values in one line, for the message of a failed expectation.
std::string text(const Joints& joints)
{
    std::string out;
    for (double value : joints)
        out += std::to_string(value) + " ";
    return out;
}

// Reads the joints anew on each poll while Qt's events go on being handled, so a jump that takes
// effect over several event rounds can finish. False when the robot is not there within 10
// seconds.
bool waitForJoints(const Joints& expected)
{
    return QTest::qWaitFor([&] { return near(robotJoints(), expected); }, 10000);
}

// Asks whether the id exists as a path before getting it, so that SetUp can report a station
// without the path as a failed assertion on null.
vtl::task::Path* fixturePath()
{
    return sdf::SdfManager::ExistsAs<vtl::task::Path>(Ids::genericPath)
               ? sdf::SdfManager::Get<vtl::task::Path>(Ids::genericPath)
               : nullptr;
}

QQuickWindow* actionDialog() { return taskdatawindow::ActionDialog(); }
bool clickUndo() { return taskdatawindow::ClickUndo(); }
bool menuEntry(const QString& row, const QString& entry) { return taskdatawindow::MenuEntry(row, entry); }
// Names the first move's row as addMoves builds it. The shared helper uses that row to tell
// whether the operation is open already.
bool openOperation() { return taskdatawindow::OpenOperation(QStringLiteral("moveabsj JointTarget_1")); }

// GoogleTest makes a new fixture object for each test, so the window and the result of opening the
// station are static. The window serves the whole suite, while the station is opened again for a
// test that finds none open.
class InstructionWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { openStation(); }
    // Runs for the suite and again from SetUp. Each run writes Cell.msln afresh before opening it,
    // so edits of an earlier test can't come back from disk. Without a display it returns null and
    // leaves `opened` false.
    static void openStation() { window = taskdatawindow::OpenWithStation("Cell.msln", addMoves, opened); }

    // Each test on the fixture station as written: the last test's station
    // (its moves, data and panes) was closed unsaved after it.
    void SetUp() override
    {
        // Skipping here keeps the test body from running, but GoogleTest still calls TearDown,
        // which therefore checks the window too.
        if (!window)
            GTEST_SKIP() << "no X display";
        // The first test finds the station that SetUpTestSuite opened. Later ones come here after
        // TearDown's reset and open it again, which also sets `opened` anew for the assertion
        // below.
        if (!vtl::station::IsOpen())
            openStation();
        ASSERT_TRUE(opened);
        ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
        ASSERT_NE(fixturePath(), nullptr);
        // The tests take instructions 0 to 2 without checking the range, so the path has to hold
        // the three moves before a body starts.
        ASSERT_EQ(fixturePath()->size(), 3u);
    }

    void TearDown() override
    {
        if (window)
            EXPECT_TRUE(korvelle::test::ResetWindow());
    }

    static inline QQuickWindow* window = nullptr;
    static inline bool opened = false;
};

} // namespace

TEST_F(InstructionWindowTest, JumpToInstructionMovesTheRobotAndUndoReturnsIt)
{
    // The tree opens collapsed down to the operation: open it to the moves.
    ASSERT_TRUE(openOperation());
    Screenshot(QStringLiteral("instruction_tree"));
    ASSERT_NE(FindShown(QStringLiteral("moveabsj JointTarget_2")), nullptr);
    // Undo is compared with this reading rather than with zeros, so the test doesn't depend on the
    // pose in which the robot comes up.
    const Joints start = robotJoints();
    korvelle::test::Settle();
    Screenshot(QStringLiteral("instruction_jump_before"));

    // Taken right before the jump, so that the jump alone accounts for the one command expected
    // below.
    const int before = vtl::CommandManager::inst()->count();
    ASSERT_TRUE(menuEntry(QStringLiteral("moveabsj JointTarget_2"), QStringLiteral("Jump To Instruction")));
    EXPECT_TRUE(waitForJoints(kMoves[1])) << text(robotJoints());
    EXPECT_EQ(vtl::CommandManager::inst()->count(), before + 1);
    korvelle::test::Settle(8);
    Screenshot(QStringLiteral("instruction_jump_after"));

    ASSERT_TRUE(clickUndo());
    EXPECT_TRUE(waitForJoints(start)) << text(robotJoints());
    korvelle::test::Settle(8);
    Screenshot(QStringLiteral("instruction_jump_undone"));

    // A joint move made a linear one takes the target its joints reach: the
    // jump to it gives the same joints back.
    const unsigned third = fixturePath()->getInstruction(2)->getId();
    // The conversion keeps the instruction's id: the same id is checked as a MoveL now and as a
    // MoveAbsJ after the undos.
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("modifyInstType"), {third, uint(sdf::ObjectType::MoveL)});
    ASSERT_TRUE(sdf::SdfManager::IsA(third, sdf::ObjectType::MoveL));
    const auto* linear = sdf::SdfManager::Get<vtl::task::MoveInst>(third);
    // The row's text is the move's kind and its target's name. The name is read back from the
    // converted move, as the linear move no longer uses the joint target that named the old row.
    const QString row = QStringLiteral("movel ") + QString::fromStdString(linear->getTargetName());
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(row) != nullptr; }, 5000)) << row.toStdString();
    ASSERT_TRUE(menuEntry(row, QStringLiteral("Jump To Instruction")));
    // A Cartesian pose can often be reached with more than one set of joints. Getting exactly
    // {-50, 5, 30, 20, -40, 0} back shows that the arm configuration survived the conversion along
    // with the pose.
    EXPECT_TRUE(waitForJoints(kMoves[2])) << text(robotJoints());
    korvelle::test::Settle(8);
    Screenshot(QStringLiteral("instruction_jump_converted"));
    // Undo runs backwards: the first click takes back the jump, the second the conversion. After
    // one click the instruction would still be a MoveL.
    ASSERT_TRUE(clickUndo());
    ASSERT_TRUE(clickUndo());
    EXPECT_TRUE(sdf::SdfManager::IsA(third, sdf::ObjectType::MoveAbsJ));
}

TEST_F(InstructionWindowTest, AnActionInstructionIsCreatedEditedAndDeletedThroughItsPane)
{
    ASSERT_TRUE(openOperation());
    vtl::task::Path* path = fixturePath();
    // Remembered to show later that the new action went behind this move and did not take its
    // place.
    const unsigned first = path->getInstruction(0)->getId();
    auto* commands = vtl::CommandManager::inst();

    ASSERT_TRUE(menuEntry(QStringLiteral("moveabsj JointTarget_1"), QStringLiteral("Create Succeeding Action")));
    QQuickWindow* dialog = actionDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000));
    // The title is waited for on its own, since the window may be visible before its content has
    // changed to this pane.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString() == "Create Action Instruction"; },
                                5000));
    QQuickItem* display = FindByObjectName(QStringLiteral("actionDisplayInput"));
    QQuickItem* content = FindByObjectName(QStringLiteral("actionContentInput"));
    ASSERT_NE(display, nullptr);
    ASSERT_NE(content, nullptr);
    // The texts are set as properties instead of typed, so this part needs no keyboard focus.
    display->setProperty("text", QStringLiteral("Open gripper"));
    content->setProperty("text", QStringLiteral("SetDO doGrip, 1;"));
    Screenshot(QStringLiteral("action_create_pane"), dialog);
    // The base for both index checks: creating the action gives before + 1, editing it before + 2.
    // It is read after the pane is filled, so filling it can't be mistaken for the effect of
    // Apply.
    const int before = commands->index();
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("actionApplyButton"))));
    // Instruction 1 may be read only once the path has grown from 3 to 4. Until then index 1 is
    // still the second move.
    ASSERT_TRUE(QTest::qWaitFor([&] { return path->size() == 4; }, 5000));
    EXPECT_EQ(commands->index(), before + 1);
    // The order is now first move, action, second move, third move. The cast gives null if
    // anything but an action sits at index 1.
    auto* action = dynamic_cast<vtl::task::ActionInst*>(path->getInstruction(1));
    ASSERT_NE(action, nullptr);
    // The later steps find the action by this id and not through `action`, because deleting the
    // instruction and undoing that can leave the pointer stale.
    const unsigned id = action->getId();
    EXPECT_EQ(path->getInstruction(0)->getId(), first);
    EXPECT_EQ(action->getDisplayString(), "Open gripper");
    EXPECT_EQ(action->getContent(), "SetDO doGrip, 1;");
    // The pane has to be gone before "Edit Instruction" is clicked, or the wait for a visible
    // dialog there would be met by this one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(QStringLiteral("Open gripper")) != nullptr; }, 5000));
    Screenshot(QStringLiteral("action_created"));

    // "Edit Instruction" loads its texts; Apply is one undo step.
    ASSERT_TRUE(menuEntry(QStringLiteral("Open gripper"), QStringLiteral("Edit Instruction")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000));
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Edit Action Instruction"));
    // Looked up again because the pane was reopened; the item found the first time need not be the
    // one on show.
    display = FindByObjectName(QStringLiteral("actionDisplayInput"));
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->property("text").toString(), QStringLiteral("Open gripper"));
    EXPECT_EQ(FindByObjectName(QStringLiteral("actionContentInput"))->property("text").toString(),
              QStringLiteral("SetDO doGrip, 1;"));
    // The content field is left alone, so the edit concerns the display text and the content can
    // be checked unchanged after the delete is undone.
    display->setProperty("text", QStringLiteral("Close gripper"));
    Screenshot(QStringLiteral("action_edit_pane"), dialog);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("actionApplyButton"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sdf::SdfManager::Get<vtl::task::ActionInst>(id)->getDisplayString() ==
                                             "Close gripper"; }, 5000));
    EXPECT_EQ(commands->index(), before + 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return FindShown(QStringLiteral("Close gripper")) != nullptr; }, 5000));
    ASSERT_TRUE(clickUndo());
    EXPECT_EQ(sdf::SdfManager::Get<vtl::task::ActionInst>(id)->getDisplayString(), "Open gripper");

    // Deleted from its menu, and back with Undo at its place.
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(QStringLiteral("Open gripper")) != nullptr; }, 5000));
    // The undo of the edit gave the row its old text back, so the menu is opened on "Open gripper"
    // and not on "Close gripper".
    ASSERT_TRUE(menuEntry(QStringLiteral("Open gripper"), QStringLiteral("Delete")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sdf::SdfManager::Exists(id); }, 5000));
    EXPECT_EQ(path->size(), 3u);
    Screenshot(QStringLiteral("action_deleted"));
    ASSERT_TRUE(clickUndo());
    // Undo has to bring the action back under its old id, at index 1 between the first two moves,
    // and with its content.
    ASSERT_TRUE(sdf::SdfManager::ExistsAs<vtl::task::ActionInst>(id));
    EXPECT_EQ(path->instructionIndex(id), 1u);
    EXPECT_EQ(sdf::SdfManager::Get<vtl::task::ActionInst>(id)->getContent(), "SetDO doGrip, 1;");
    EXPECT_TRUE(QTest::qWaitFor([&] { return FindShown(QStringLiteral("Open gripper")) != nullptr; }, 5000));
    Screenshot(QStringLiteral("action_restored"));
}

// "Jump To Instruction", "Modify External Axes" and "Focus" show for moves,
// "Modify JointTarget" for joint moves only; an action instruction's menu
// shows none of them.
TEST_F(InstructionWindowTest, TheInstructionMenuShowsTheEntriesOfItsRowsKind)
{
    ASSERT_TRUE(openOperation());
    vtl::task::Path* path = fixturePath();
    const unsigned first = path->getInstruction(0)->getId();
    // Both ids are read before the action goes in. Afterwards the third move sits at index 3, and
    // index 2 would give the second one.
    const unsigned third = path->getInstruction(2)->getId();
    auto* actions = vtl::ActionManager::inst();
    actions->invokeAction(QStringLiteral("vtl.createActionInstruction"),
                          {first, true, QStringLiteral("Open gripper"), QStringLiteral("SetDO doGrip, 1;")});
    // With this the path holds one row of each kind the cases need: a joint move, a linear move
    // and an action.
    actions->invokeAction(QStringLiteral("modifyInstType"), {third, uint(sdf::ObjectType::MoveL)});
    ASSERT_TRUE(sdf::SdfManager::IsA(third, sdf::ObjectType::MoveL));
    const QString linear =
        QStringLiteral("movel ") + QString::fromStdString(sdf::SdfManager::Get<vtl::task::MoveInst>(third)->getTargetName());

    const QStringList forMoves = {QStringLiteral("Jump To Instruction"), QStringLiteral("Modify External Axes"),
                                  QStringLiteral("Focus")};
    const QString jointTarget = QStringLiteral("Modify JointTarget");
    // One row to open the menu on: `move` tells whether the entries for moves are expected,
    // `joint` whether "Modify JointTarget" is.
    struct Case
    {
        QString row;
        bool move;
        bool joint;
    };
    for (const Case& c : {Case{QStringLiteral("moveabsj JointTarget_1"), true, true}, Case{linear, true, false},
                          Case{QStringLiteral("Open gripper"), false, false}}) {
        // Names the row in a failure message, as the three rounds share the same assertions.
        SCOPED_TRACE(c.row.toStdString());
        QQuickItem* row = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (row = FindShown(c.row)) != nullptr; }, 5000));
        ASSERT_TRUE(ClickItem(row, Qt::RightButton));
        // "Teach Instruction" is the entry expected on all three kinds of row, so it serves to
        // find the open menu. The search may give an item inside the entry, hence the climb to the
        // QQuickMenuItem, which knows its menu. Without such a parent the loop ends on null.
        QQuickItem* teach = FindShown(QStringLiteral("Teach Instruction"));
        while (teach && !teach->inherits("QQuickMenuItem"))
            teach = teach->parentItem();
        ASSERT_NE(teach, nullptr);
        // A QPointer turns null when its object is destroyed, so the close below can't reach a
        // menu that has gone in the meantime.
        QPointer<QObject> menu = teach->property("menu").value<QObject*>();
        ASSERT_NE(menu, nullptr);
        const QStringList shown = korvelle::test::ShownMenuEntries(QStringLiteral("Teach Instruction"));
        // An empty list would let the action's round pass, since that round expects the entries to
        // be absent.
        ASSERT_FALSE(shown.isEmpty());
        // Comparing with the flag checks both ways: an entry missing on a move fails, and so does
        // one present on the action.
        for (const QString& entry : forMoves)
            EXPECT_EQ(shown.contains(entry), c.move) << entry.toStdString();
        EXPECT_EQ(shown.contains(jointTarget), c.joint);
        Screenshot(QStringLiteral("instruction_menu_") + (c.move ? (c.joint ? "absj" : "movel") : "action"));
        if (menu)
            QMetaObject::invokeMethod(menu, "close");
        // The next round finds its menu by the same entry, so the old menu must be off the screen
        // first or its entries would be read again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !FindShownNow(QStringLiteral("Teach Instruction")); }, 3000));
    }
}

TEST_F(InstructionWindowTest, ARenamedJointTargetRenamesItsMovesRow)
{
    ASSERT_TRUE(openOperation());
    const unsigned first = fixturePath()->getInstruction(0)->getId();
    // Starts from the move's present joints, so that j1 is the one value that differs, 15 instead
    // of 0.
    vtl::rob::JointTargetA joints = sdf::SdfManager::Get<vtl::task::MoveInst>(first)->getJointTargetA();
    joints.robJointA.j1 = 15;
    // One command changes both the name and the joints, so the single undo below has to restore
    // both.
    vtl::CommandManager::inst()->pushInternal(
        new plugin::taskdata::ModifyJointTargetCommand(first, QStringLiteral("Home"), joints));
    EXPECT_NE(FindShown(QStringLiteral("moveabsj Home")), nullptr);
    Screenshot(QStringLiteral("joint_target_renamed"));
    ASSERT_TRUE(clickUndo());
    EXPECT_NE(FindShown(QStringLiteral("moveabsj JointTarget_1")), nullptr);
    // Compared exactly: undo puts back the stored 0 and doesn't compute it.
    EXPECT_EQ(sdf::SdfManager::Get<vtl::task::MoveInst>(first)->getJointTargetA().robJointA.j1, kMoves[0][0]);
}

} // namespace instruction_window_test
