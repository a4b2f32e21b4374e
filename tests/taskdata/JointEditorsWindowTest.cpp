// The joint-target and external-axis editors on the window fixture station
// with a real controller: a joint move "moveabsj J1" and a linear move
// "movel T2" in Operation_1's path. The editors show nominal values beside
// the live joints, jog them, and write the target as one undo step.
#include "InstructionWindowFixture.h"

#include "plugins/taskdata/command/InsertInstruction.h"
#include "plugins/taskdata/command/TeachInstructionCommand.h"
#include "plugins/taskdata/model/ModifyExtJointModel.h"
#include "plugins/taskdata/model/RobExtJointEditorModel.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/Device.h"
#include "layout/Joint.h"
#include "layout/Manipulator.h"
#include "rob/JointTargetA.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Path.h"
#include "physics/World.h"
#include "task/Task.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <stdexcept>

// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace joint_editors_window_test {

namespace {

using taskdatawindow::ActionDialog;
using taskdatawindow::Ids;
using taskdatawindow::MenuEntry;
using korvelle::test::ClickItem;
using korvelle::test::FindByObjectName;
using korvelle::test::Screenshot;
using plugin::taskdata::RobExtJointEditorModel;

// What the editors show, and the targets store, for an external axis without a value. It is set
// and compared as a whole, so exact comparison works.
constexpr double kNoAxis = 9e9;

const auto kPositionerFile =
    std::filesystem::path(KORVELLE_BIN_DIR) / "library/devices/positioners/TiltRotate-250.vtlib";

// Also the library's tilt-and-turn positioner beside the robot, when the
// library is there; it becomes an external unit of the task in the last test.
void addMoves(vtl::task::Task* task, vtl::task::Path* path)
{
    // Without the library file the station is written without the positioner. The other tests
    // don't need it; the last one stops at its first assertion and says which target builds the
    // library.
    if (std::filesystem::exists(kPositionerFile)) {
        vtl::rob::Pose beside;
        beside.pos = {2200, 1600, 0};
        vtl::layout::Device::Build("Positioner_1", kPositionerFile, beside);
    }
    vtl::rob::JointTargetA joints;
    // The tests count on these values: the pane must show 10 for joint 2 and 40 for joint 5.
    const double values[] = {0, 10, 10, 20, 40, 10};
    for (unsigned axis = 1; axis <= 6; ++axis)
        joints.robJointA.setJointValue(axis, values[axis - 1]);
    const unsigned j1 = sdf::SdfManager::GenerateNextId();
    vtl::task::JointTargetDataItem::Build(task, j1, joints, "J1", {});
    // T2 is given a position and no external axis values, so its external axes read 9e9 until a
    // test stores one.
    vtl::rob::Pose at;
    at.pos = {900, 0, 1000};
    const unsigned t2 = sdf::SdfManager::GenerateNextId();
    vtl::task::RobTargetDataItem::Build(task, t2, vtl::rob::RobTarget(at), "T2");
    // The part of the id list that both moves share, in the order InsertMove takes it after the
    // target: speed, zone, tool, work object.
    const std::vector<unsigned> rest = {task->getSpeedId("v100"), taskdatawindow::DataItemNamed(task, "fine"),
                                        task->getTool0()->getId(), task->getWobj0()->getId()};
    // Puts the target in front of the shared ids: with(j1) gives {j1, v100, fine, tool0, wobj0}.
    auto with = [&](unsigned target) {
        std::vector<unsigned> ids{target};
        ids.insert(ids.end(), rest.begin(), rest.end());
        return ids;
    };
    // The joint move goes to index 0 and the linear one to index 1; move(0) and move(1) below
    // depend on that order.
    plugin::taskdata::InsertMove(path, sdf::ObjectType::MoveAbsJ, 0, sdf::SdfManager::GenerateNextId(), true, with(j1));
    plugin::taskdata::InsertMove(path, sdf::ObjectType::MoveL, 1, sdf::SdfManager::GenerateNextId(), true, with(t2));
}

// Looks the move up anew on each call, so no pointer is held across an undo. Null when the
// instruction at that index is not a move; the index itself must lie within the path.
vtl::task::MoveInst* move(unsigned index)
{
    auto* path = sdf::SdfManager::Get<vtl::task::Path>(Ids::genericPath);
    return dynamic_cast<vtl::task::MoveInst*>(path->getInstruction(index));
}

// The data item behind "moveabsj J1", or null when that move's target is of another kind.
vtl::task::JointTargetDataItem* jointTarget()
{
    return dynamic_cast<vtl::task::JointTargetDataItem*>(move(0)->getTargetItem());
}

vtl::layout::Manipulator* robot()
{
    return sdf::SdfManager::Get<vtl::task::Task>(Ids::task)->getManipulator();
}

// The number in a box of the open pane. A box that isn't there gives NaN, which equals nothing, so
// a wait goes on polling and an expectation fails instead of passing on a made-up 0.
double shown(const QString& box)
{
    QQuickItem* item = FindByObjectName(box);
    return item ? item->property("value").toDouble() : std::nan("");
}

// False when the row or its menu entry can't be clicked or no dialog shows within 5 seconds. It
// doesn't tell which pane came up, so the callers check the title.
bool openPane(const QString& row, const QString& entry)
{
    if (!MenuEntry(row, entry))
        return false;
    QQuickWindow* dialog = ActionDialog();
    return dialog && QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000);
}

// The station is opened once and stays open for the whole suite, with no reset between tests. A
// test therefore has to put back what it changes: joints, targets, commands and the open dialog.
class JointEditorsWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { window = taskdatawindow::OpenWithStation("JointEditors.msln", addMoves, opened); }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
        ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
        // Leaves the tree alone when an earlier test has already opened the operation, so it can
        // run before each test.
        ASSERT_TRUE(taskdatawindow::OpenOperation(QStringLiteral("moveabsj J1")));
        ASSERT_NE(jointTarget(), nullptr);
    }

    static inline QQuickWindow* window = nullptr;
    static inline bool opened = false;
};

} // namespace

TEST_F(JointEditorsWindowTest, TheRobotEditorShowsNominalValuesAndKeepsAxesWithoutAJoint)
{
    // These are the joints of the shared station's robot, changed directly and not by a command,
    // so no undo restores them; the end of the test does.
    vtl::layout::Joint* second = robot()->getJoint(2);
    vtl::layout::Joint* sixth = robot()->getJoint(6);
    // Reversed with a nominal zero of 10, the nominal value is minus the standard value minus 10.
    // The stored 30 shows as -40, and a nominal -50 stands for the standard 40.
    second->reversed = true;
    second->nominalZero = 10;
    sixth->active = false;
    vtl::rob::JointTargetA stored = jointTarget()->getJointTargetA();
    // A copy from before the changes, written back at the end so that the later tests find J1 as
    // addMoves built it.
    const vtl::rob::JointTargetA original = stored;
    stored.robJointA.j2 = 30;
    stored.robJointA.j6 = 55;
    // Has no effect on the robot's axes; it is there for the external mode further down.
    stored.extJoint.setJointValue(1, 12);
    jointTarget()->setJointTargetA(stored);

    std::vector<std::string> jogs;
    RobExtJointEditorModel editor;
    // Records each jog as mechanism:joint:value, so the request itself can be checked without
    // looking at the robot.
    editor.setJogger([&](unsigned mechanism, unsigned joint, double value) {
        jogs.push_back(std::to_string(mechanism) + ":" + std::to_string(joint) + ":" + std::to_string(value));
    });
    // The last argument picks the axes: false for the robot's joints, true for the external ones.
    editor.setupAxes(Ids::task, jointTarget()->getId(), false);
    ASSERT_EQ(editor.robJoint().size(), 6);
    // Two limits for each of the six joints, lower before upper. Joint n has the entries 2(n - 1)
    // and 2(n - 1) + 1, which makes 10 and 11 for joint 6.
    ASSERT_EQ(editor.limits().size(), 12);
    EXPECT_DOUBLE_EQ(editor.robJoint()[1], -40);
    // The way back to the standard value: the shown -40 gives the stored 30 again.
    EXPECT_DOUBLE_EQ(editor.getStdRobJoint()[1], 30);
    // Joint 6 is not active: no live value, no limits, and the stored value
    // goes back unchanged rather than as 0.
    EXPECT_EQ(editor.jointValues()[5], kNoAxis);
    EXPECT_EQ(editor.limits()[10], -kNoAxis);
    EXPECT_EQ(editor.limits()[11], kNoAxis);
    EXPECT_DOUBLE_EQ(editor.getStdRobJoint()[5], 55);
    EXPECT_DOUBLE_EQ(editor.getStdRobJoint()[0], 0);

    // A jog asks for the joint's standard value; an unmapped axis is refused.
    editor.setJointValue(2, -50);
    // Exactly one entry, so setting up the axes asked for no jog. The value is the standard 40 for
    // the nominal -50, and the mechanism is the robot's id.
    EXPECT_EQ(jogs, std::vector<std::string>{std::to_string(robot()->getId()) + ":2:" + std::to_string(40.0)});
    // Joint 6 was made inactive above, so it has no joint to jog.
    EXPECT_THROW(editor.setJointValue(6, 1), std::out_of_range);

    // External mode: no device in the group, so every axis is without a joint;
    // the stored values still show.
    editor.setupAxes(Ids::task, jointTarget()->getId(), true);
    EXPECT_EQ(editor.jointValues(), QList<double>(6, kNoAxis));
    // Axis 1 shows the 12 stored at the start of the test; the other five were never given a
    // value.
    EXPECT_EQ(editor.extJoint(), (QList<double>{12, kNoAxis, kNoAxis, kNoAxis, kNoAxis, kNoAxis}));
    // The robot's own values are not loaded in this mode and read as zeros.
    EXPECT_EQ(editor.robJoint(), QList<double>(6, 0.0));

    // Back to a plain joint 2 and an active joint 6. The next tests read nominal values from this
    // robot and expect them to equal the standard ones.
    second->reversed = false;
    second->nominalZero = 0;
    sixth->active = true;
    jointTarget()->setJointTargetA(original);
}

TEST_F(JointEditorsWindowTest, ModifyJointTargetJogsLiveAndWritesOneUndoStep)
{
    auto* commands = vtl::CommandManager::inst();
    ASSERT_TRUE(openPane(QStringLiteral("moveabsj J1"), QStringLiteral("Modify JointTarget")));
    QQuickWindow* dialog = ActionDialog();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return dialog->property("title").toString() == QStringLiteral("Modify JointTarget - moveabsj J1"); },
        5000))
        << dialog->property("title").toString().toStdString();
    // Joint 5 showing 40 is the sign that the target has been loaded into the boxes; joint 2 can
    // then be read without a wait.
    ASSERT_TRUE(QTest::qWaitFor([] { return shown(QStringLiteral("robJoint5")) == 40; }, 5000));
    EXPECT_EQ(shown(QStringLiteral("robJoint2")), 10);
    korvelle::test::Settle(6);
    Screenshot(QStringLiteral("modify_joint_target_opened"), dialog);

    // "←" jogs the robot's joint to the stored value.
    vtl::layout::Joint* fifth = robot()->getJoint(5);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("toLiveJoint5"))));
    // First the joint in the station, then the pane's live box, which has to follow it. Both are
    // compared with a small tolerance, since the value passes through the joint and back.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(fifth->getNominalValue() - 40) < 1e-6; }, 5000))
        << fifth->getNominalValue();
    EXPECT_TRUE(QTest::qWaitFor([] { return std::abs(shown(QStringLiteral("liveJoint5")) - 40) < 1e-6; }, 5000));

    // "Clear" stores 0 for a robot axis; Modify writes it as one undo step.
    const vtl::rob::JointTargetA before = jointTarget()->getJointTargetA();
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("clearJoint2"))));
    EXPECT_TRUE(QTest::qWaitFor([] { return shown(QStringLiteral("robJoint2")) == 0; }, 3000));
    korvelle::test::Settle(4);
    Screenshot(QStringLiteral("modify_joint_target_cleared"), dialog);
    // Taken after the jog and the "Clear", so the one step expected below comes from Modify alone.
    const int mark = commands->index();
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("modifyJointTarget"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
    EXPECT_EQ(commands->index(), mark + 1);
    EXPECT_EQ(jointTarget()->getRobJointA().j2, 0);
    // The axis that wasn't cleared keeps its value, so Modify changes no more than the box that
    // was edited.
    EXPECT_EQ(jointTarget()->getRobJointA().j5, 40);
    ASSERT_TRUE(taskdatawindow::ClickUndo());
    EXPECT_TRUE(QTest::qWaitFor([&] { return jointTarget()->getRobJointA().j2 == before.robJointA.j2; }, 3000));
}

TEST_F(JointEditorsWindowTest, ModifyExternalAxesAppliesAsOneUndoStepAndStaysOpen)
{
    auto* commands = vtl::CommandManager::inst();
    ASSERT_TRUE(openPane(QStringLiteral("movel T2"), QStringLiteral("Modify External Axes")));
    QQuickWindow* dialog = ActionDialog();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return dialog->property("title").toString() == QStringLiteral("Modify External Axes - movel T2"); },
        5000))
        << dialog->property("title").toString().toStdString();
    // Without track or positioner every row is disabled and shows 9e9.
    QQuickItem* row = nullptr;
    // The rows may come later than the dialog, so the row is searched for until it is there. The
    // lambda leaves the found item in `row`.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (row = FindByObjectName(QStringLiteral("axisRow1"))) != nullptr; }, 5000));
    EXPECT_FALSE(row->isEnabled());
    EXPECT_EQ(shown(QStringLiteral("extJoint1")), kNoAxis);
    korvelle::test::Settle(6);
    Screenshot(QStringLiteral("modify_ext_joint_opened"), dialog);

    const int mark = commands->index();
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("extJointApply"))));
    // No value was edited, and Apply still makes one undo step.
    EXPECT_TRUE(QTest::qWaitFor([&] { return commands->index() == mark + 1; }, 3000));
    // "Modify JointTarget" closes its dialog on success; this pane is meant to stay for further
    // edits.
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_TRUE(taskdatawindow::ClickUndo());
    EXPECT_TRUE(QTest::qWaitFor([&] { return commands->index() == mark; }, 3000));
    // Closed by hand because Apply doesn't do it. Left open, it would satisfy the next openPane's
    // wait for a visible dialog at once.
    QMetaObject::invokeMethod(dialog, "close");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
}

// The move goes while the pane is open (an undo takes a taught move):
// "Apply" stays on and writes nothing.
TEST_F(JointEditorsWindowTest, ApplyStaysOnAfterTheMoveWentAndWritesNothing)
{
    auto* commands = vtl::CommandManager::inst();
    auto* task = sdf::SdfManager::Get<vtl::task::Task>(Ids::task);
    unsigned fine = 0;
    for (vtl::task::DataItem* item : task->getDataItems())
        fine = item->getName() == "fine" ? item->getId() : fine;
    // The path's size as the insert index puts the taught move at the end, at index 2 behind J1
    // and T2, so the other tests' indices stay valid.
    auto* taught = new plugin::taskdata::TeachInstructionCommand(
        Ids::task, task->getWobj0()->getId(), task->getTool0()->getId(), Ids::genericPath, sdf::ObjectType::MoveL,
        task->getSpeedId("v100"), fine, unsigned(sdf::SdfManager::Get<vtl::task::Path>(Ids::genericPath)->size()));
    // The command knows its instruction's id before it is pushed. The move itself is looked up
    // after the push.
    const unsigned id = taught->instructionId();
    commands->pushInternal(taught);
    // The taught target's name is not known in advance, so the row's text is taken from the move.
    const QString row = QString::fromStdString(sdf::SdfManager::Get<vtl::task::MoveInst>(id)->getDisplayString());
    ASSERT_TRUE(openPane(row, QStringLiteral("Modify External Axes")));
    QQuickWindow* dialog = ActionDialog();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return dialog->property("title").toString() == QStringLiteral("Modify External Axes - ") + row; },
        5000));
    // Found while the move still exists and kept, so that the same button is clicked after the
    // move has gone.
    QQuickItem* apply = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (apply = FindByObjectName(QStringLiteral("extJointApply"))) != nullptr; },
                                5000));
    ASSERT_TRUE(taskdatawindow::ClickUndo());
    ASSERT_FALSE(sdf::SdfManager::ExistsAs<vtl::task::MoveInst>(id));
    QQuickItem* name = FindByObjectName(QStringLiteral("instName"));
    ASSERT_NE(name, nullptr);
    // The emptied name shows that the pane has noticed the loss. Clicking Apply earlier could test
    // a pane that still believes in its move.
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->property("text").toString().isEmpty(); }, 3000));
    // Read after the undo, which moved the index itself.
    const int mark = commands->index();
    EXPECT_TRUE(apply->isEnabled());
    ASSERT_TRUE(ClickItem(apply));
    // Nothing is expected to happen, so there is no condition to wait for. Settling gives a
    // command pushed by mistake the time to show up in the index.
    korvelle::test::Settle();
    EXPECT_EQ(commands->index(), mark);
    EXPECT_TRUE(dialog->isVisible());
    QMetaObject::invokeMethod(dialog, "close");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
}

TEST_F(JointEditorsWindowTest, ExternalAxesOfAPositionerJogLiveAndTheirEditUndoes)
{
    vtl::layout::Device* positioner = taskdatawindow::DeviceNamed("Positioner_1");
    ASSERT_NE(positioner, nullptr) << "the model library is built with the modellib target";
    auto* commands = vtl::CommandManager::inst();
    // The index to return to at the end, from before the positioner joins the mechanical-unit
    // group.
    const int withoutUnit = commands->index();
    taskdatawindow::AddExternalUnit(positioner, QStringLiteral("POS_1"));
    ASSERT_EQ(commands->index(), withoutUnit + 1);

    ASSERT_TRUE(openPane(QStringLiteral("movel T2"), QStringLiteral("Modify External Axes")));
    QQuickWindow* dialog = ActionDialog();
    // The positioner's joints are the rows of their logical axes, live
    // beside the target's values.
    unsigned axis = 0;
    // Takes the first enabled row as the positioner's axis, so the test doesn't assume a logical
    // axis number. If rows 1 and 2 are disabled and row 3 is enabled, axis becomes 3. A row not
    // there yet counts as disabled, and the scan is repeated until one qualifies.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (unsigned a = 1; a <= 6 && axis == 0; ++a) {
            QQuickItem* row = FindByObjectName(QStringLiteral("axisRow%1").arg(a));
            axis = row && row->isEnabled() ? a : 0;
        }
        return axis != 0;
    }, 5000));
    const QString n = QString::number(axis);
    // The axis has a joint now, but T2 still has no value stored for it.
    EXPECT_EQ(shown("extJoint" + n), kNoAxis);

    // A stored value typed into the target box, then "←": the positioner's
    // joint turns to it.
    QQuickItem* target = FindByObjectName("extJoint" + n);
    ASSERT_NE(target, nullptr);
    // Key events need the dialog active and the box focused. Keys sent before that could be lost
    // or land in another item.
    ASSERT_TRUE(korvelle::test::FocusWindow(dialog));
    ASSERT_TRUE(ClickItem(target));
    ASSERT_TRUE(QTest::qWaitFor([&] { return target->property("isFocused").toBool(); }, 3000));
    // Ctrl+A selects the old 9e9 so that the typed 30 replaces it and isn't added to its digits;
    // Return commits the entry.
    QTest::keyClick(dialog, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(dialog, Qt::Key_3);
    QTest::keyClick(dialog, Qt::Key_0);
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("extJoint" + n) == 30; }, 3000));
    // The box has to hold 30 before this click, as the button sends the box's value to the joint.
    ASSERT_TRUE(ClickItem(FindByObjectName("toLiveJoint" + n)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(shown("liveJoint" + n) - 30) < 1e-6; }, 5000))
        << shown("liveJoint" + n);
    korvelle::test::Settle(6);
    Screenshot(QStringLiteral("modify_ext_joint_positioner"), dialog);
    Screenshot(QStringLiteral("modify_ext_joint_positioner_view"));

    // "Apply" writes the stored value as one undo step.
    auto* item = dynamic_cast<vtl::task::RobTargetDataItem*>(move(1)->getTargetItem());
    ASSERT_NE(item, nullptr);
    // Read after typing and jogging, so neither is counted as part of Apply's step.
    const int mark = commands->index();
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("extJointApply"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return commands->index() == mark + 1; }, 3000));
    // The value is stored under the logical axis found above, exactly as it was typed.
    EXPECT_EQ(item->getExtJoint().getJointValue(axis), 30);
    ASSERT_TRUE(taskdatawindow::ClickUndo());
    // The target had no value for this axis before Apply, so undo gives 9e9 and not 0.
    EXPECT_TRUE(QTest::qWaitFor([&] { return item->getExtJoint().getJointValue(axis) == kNoAxis; }, 3000));
    QMetaObject::invokeMethod(dialog, "close");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
    // The positioner drives no axis of the group again, as the suite's other
    // tests, which share the station, expect.
    ASSERT_TRUE(taskdatawindow::ClickUndo());
    // Apply's step was undone before, so this undo takes back the external unit and the stack
    // stands where the test found it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return commands->index() == withoutUnit; }, 3000));
}

} // namespace joint_editors_window_test
