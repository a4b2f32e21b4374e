// Argument, comment, pose, configuration and jump commands, reached as the
// other plug-ins reach them: the invokables by name and the named actions.
#include "InstructionFixture.h"

#include "plugins/taskdata/command/InstructionCommands.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/CommandManager.h"
#include "physics/World.h"
#include "task/Operation.h"

#include <gtest/gtest.h>

#include <QMetaObject>
#include <QSignalSpy>

namespace taskdatatest {
namespace {

// Exercises the task data commands through the add-on's invokables and through named actions, then
// checks what they did to the model. Tests that look at side effects first empty the scene
// recorder, so that the requests made while building a path are not mistaken for those of the
// edit. Undo goes through the CommandManager singleton, whose count() tells whether an edit left
// an undo step: refused input must leave it as it was. Commands are also constructed directly
// where the exception itself matters, since the invokable does not pass it on.
class InstructionCommands : public InstructionTest
{
protected:
    // As the process plug-in's path table calls it: by name, automatic connection.
    bool setArgument(unsigned id, const std::string& name, const QString& value)
    {
        // The result says only that Qt found and called an invokable of this name and these
        // argument types, not that the edit was accepted. Add-on and test share a thread, so the
        // automatic connection calls directly and the effect is visible on return.
        return QMetaObject::invokeMethod(addon.get(), "setInstructionArgumentValue", Qt::AutoConnection,
                                         Q_ARG(uint, id), Q_ARG(std::string, name), Q_ARG(QString, value));
    }
    int count() const { return vtl::CommandManager::inst()->count(); }
};

// Changing the frame of a move must not move its points: the stored poses are recalculated for the
// new work object while the world poses stay. MoveC is used because it has two such points, the
// end point and the circle point.
TEST_F(InstructionCommands, ANewWorkObjectKeepsTheTargetsWorldPosesAndRehangsTheVisual)
{
    const vtl::rob::WObjData value(false, true, "", pose(400, 100, 30, 0.7071067811865476, 0, 0, 0.7071067811865476),
                                   pose(0, 0, 50));
    auto* wobj = vtl::task::WObjDataItem::Build(task, next(), value, "Workobject_1", 0);
    vtl::task::Path* path = newPath();
    vtl::task::MoveInst* move = addMove(path, "MoveC", pose(200, 50, 10));
    const unsigned id = move->getId();
    const unsigned to = move->getTargetItemId();
    const unsigned via = move->getCircleItemId();
    const Pose toWorld = vtl::physics::GetWorldPose(to);
    const Pose viaWorld = vtl::physics::GetWorldPose(via);
    InstructionEvents events;
    // Drops the requests made while building the move, so the later take() holds those of the edit
    // alone.
    scene.take();
    const int before = count();

    // Item references travel as the decimal text of their id.
    ASSERT_TRUE(setArgument(id, "wobj", QString::number(wobj->getId())));
    EXPECT_EQ(count(), before + 1);
    EXPECT_EQ(move->getWObjItemId(), wobj->getId());
    expectNear(vtl::physics::GetWorldPose(to), toWorld);
    expectNear(vtl::physics::GetWorldPose(via), viaWorld);
    // The stored pose must really have changed, or equal world poses would prove nothing. With
    // wobj0 at the task origin, the new frame sits at (400, 100, 80), turned 90 degrees about z;
    // the offset (-200, -50, -70) turned back gives (-50, 200, -70), so x goes from 200 to -50.
    EXPECT_GT(std::abs(get<vtl::task::RobTargetDataItem>(to)->getPose().pos.x - 200), 1);
    // The whole list is compared: a single request that hangs the visual on the new object frame,
    // and no redraw beside it.
    EXPECT_EQ(scene.take(), (std::vector<std::string>{"parent:" + std::to_string(id) + ":" +
                                                      std::to_string(wobj->getOframeId())}));
    // One event for the move, although the argument and two targets changed.
    EXPECT_EQ(events.take(), (std::vector<std::string>{"changed:" + std::to_string(id) + ":" +
                                                       std::to_string(path->getId())}));

    // A single undo has to restore the argument, both targets and the parent of the visual,
    // matching the single step counted above.
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(move->getWObjItemId(), wobj0);
    expectNear(get<vtl::task::RobTargetDataItem>(to)->getPose(), pose(200, 50, 10));
    expectNear(vtl::physics::GetWorldPose(via), viaWorld);
    EXPECT_EQ(scene.take(), (std::vector<std::string>{"parent:" + std::to_string(id) + ":" +
                                                      std::to_string(get<vtl::task::WObjDataItem>(wobj0)->getOframeId())}));
}

// A joint target holds axis values and no pose in a work object, so a new wobj on MoveAbsJ needs
// no recalculation and no new parent for the visual. The empty scene list checks that for the zone
// edit as well.
TEST_F(InstructionCommands, OtherArgumentsAndJointMovesChangeOnlyTheValue)
{
    const unsigned wobj = vtl::task::WObjDataItem::Build(task, next(), vtl::rob::WObjData(), "Workobject_1", 0)->getId();
    vtl::task::Path* path = newPath();
    vtl::task::MoveInst* joints = addMove(path, "MoveAbsJ", pose(1, 2, 3));
    const unsigned fine = tasktest::itemNamed<vtl::task::DataItem>(*task, "fine")->getId();
    scene.take();
    ASSERT_TRUE(setArgument(joints->getId(), "wobj", QString::number(wobj)));
    ASSERT_TRUE(setArgument(joints->getId(), "zone", QString::number(fine)));
    EXPECT_EQ(joints->getWObjItemId(), wobj);
    EXPECT_EQ(joints->getZoneItemId(), fine);
    EXPECT_TRUE(scene.take().empty());
    // The zone was edited last, so one undo is enough to bring it back.
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(joints->getZoneItemId(), zone);

    // An action instruction's texts change the same way.
    auto element = tasktest::appendAction(path->getElement(), next(), "Open", "SetDO do1, 1;");
    // Index 1 puts the action behind the move, which holds index 0.
    auto* action = path->createInstruction(1, tasktest::detached(element));
    ASSERT_TRUE(setArgument(action->getId(), "display", QStringLiteral("Close")));
    EXPECT_EQ(action->getDisplayString(), "Close");
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(action->getDisplayString(), "Open");
}

// Three refusals in turn: an argument name the move does not have, a text that is no id, and a
// fresh id that was never given to an item.
TEST_F(InstructionCommands, UnknownArgumentsIdsAndValuesLeaveNoUndoStep)
{
    vtl::task::Path* path = newPath();
    vtl::task::MoveInst* move = addMove(path, "MoveL");
    const int before = count();
    // The invokable reports and swallows what it refuses.
    EXPECT_TRUE(setArgument(move->getId(), "colour", QStringLiteral("red")));
    EXPECT_TRUE(setArgument(move->getId(), "speed", QStringLiteral("not a number")));
    EXPECT_TRUE(setArgument(next(), "speed", QString::number(speed)));
    EXPECT_EQ(count(), before);
    // Construction alone throws, before there is anything to push, which is why a refused edit
    // cannot leave a step behind.
    EXPECT_THROW(plugin::taskdata::SetInstructionArgumentValueCommand(move->getId(), "colour", "red"),
                 std::invalid_argument);
    EXPECT_EQ(move->getSpeedItemId(), speed);
}

TEST_F(InstructionCommands, CommentsOfInstructionsAndOperationsUndo)
{
    vtl::task::Path* path = newPath();
    vtl::task::MoveInst* move = addMove(path, "MoveL");
    vtl::task::Operation* op = operation("Generic");
    // Gives undo a non-empty text to bring back; the operation covers the case of an empty one.
    move->setComment("old");
    ASSERT_TRUE(QMetaObject::invokeMethod(addon.get(), "setInstructionComment", Q_ARG(uint, move->getId()),
                                          Q_ARG(std::string, "new")));
    ASSERT_TRUE(QMetaObject::invokeMethod(addon.get(), "setOperationComment", Q_ARG(uint, op->getId()),
                                          Q_ARG(std::string, "roughing")));
    EXPECT_EQ(move->getComment(), "new");
    EXPECT_EQ(op->getComment(), "roughing");
    // Two edits, two steps: the operation's comment goes back first, then the instruction's.
    vtl::CommandManager::inst()->undo();
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(move->getComment(), "old");
    EXPECT_EQ(op->getComment(), "");
    // The id of an operation is no instruction.
    const int before = count();
    // Still true, since the invokable exists and ran; the refusal shows in the unchanged count.
    ASSERT_TRUE(QMetaObject::invokeMethod(addon.get(), "setInstructionComment", Q_ARG(uint, op->getId()),
                                          Q_ARG(std::string, "x")));
    EXPECT_EQ(count(), before);
}

// Redrawn once, and announced once, so that a plan of the path goes too.
TEST_F(InstructionCommands, TargetPosesOfOnePathRedrawItOnce)
{
    vtl::task::Path* path = newPath();
    const unsigned a = addMove(path, "MoveL", pose(1, 0, 0))->getTargetItemId();
    const unsigned b = addMove(path, "MoveJ", pose(2, 0, 0))->getTargetItemId();
    scene.take();
    // Created after the moves were added, so it counts the pose edits alone.
    QSignalSpy announced(vtl::broker::SignalBrokerPrivate::inst(),
                         &vtl::broker::SignalBrokerPrivate::pathTargetPosesChanged);
    // The two lists run in parallel: poses[0] belongs to targets[0], poses[1] to targets[1].
    const std::vector<uint> targets{a, b};
    const std::vector<vtl::rob::Pose> poses{pose(10, 0, 0), pose(20, 0, 0)};
    ASSERT_TRUE(QMetaObject::invokeMethod(addon.get(), "setTargetsPose", Q_ARG(std::vector<uint>, targets),
                                          Q_ARG(std::vector<vtl::rob::Pose>, poses)));
    // The recorder writes a comma after each id, so a path listed twice would read "7,7," instead
    // of "7," and fail the comparison.
    const std::vector<std::string> once{"updatePaths:" + std::to_string(path->getId()) + ","};
    EXPECT_EQ(scene.take(), once);
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.front().at(0).value<std::vector<uint>>(), std::vector<uint>{path->getId()});
    EXPECT_EQ(get<vtl::task::RobTargetDataItem>(b)->getPose().pos.x, 20);
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(scene.take(), once);
    // The spy is not emptied in between: one announcement from the edit plus one from the undo.
    EXPECT_EQ(announced.count(), 2);
    EXPECT_EQ(get<vtl::task::RobTargetDataItem>(a)->getPose().pos.x, 1);
    EXPECT_EQ(get<vtl::task::RobTargetDataItem>(b)->getPose().pos.x, 2);

    // Both lists must have the same length, and each id must be a target; the path's id in the
    // next line exists but is of another kind.
    EXPECT_THROW(plugin::taskdata::SetTargetsPoseCommand({a, b}, {pose(0, 0, 0)}), std::invalid_argument);
    EXPECT_THROW(plugin::taskdata::SetTargetsPoseCommand({path->getId()}, {pose(0, 0, 0)}), std::invalid_argument);
}

TEST_F(InstructionCommands, SetRobTargetConfReplacesOnlyTheConfiguration)
{
    vtl::task::Path* path = newPath();
    auto* target = dynamic_cast<vtl::task::RobTargetDataItem*>(addMove(path, "MoveL", pose(5, 6, 7))->getTargetItem());
    // The four numbers are given in the order in which ConfData takes them.
    invoke("vtl.setRobTargetConf", {target->getId(), QVariantList{-1, 0, 2, 1}});
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(target->getConfData(), (vtl::rob::ConfData{-1, 0, 2, 1}));
    EXPECT_EQ(target->getPose().pos.x, 5);
    vtl::CommandManager::inst()->undo();
    // addMove() builds the target from a pose alone, so the configuration before the edit was the
    // default one.
    EXPECT_EQ(target->getConfData(), vtl::rob::ConfData());
    invoke("vtl.setRobTargetConf", {target->getId(), QStringLiteral("nonsense")});
    EXPECT_FALSE(failure.isEmpty());
}

// Jumps are edits with an undo step: a linear move jumps to its robot target, MoveAbsJ to its
// joint target, and undo returns to the joints the robot had before.
TEST_F(InstructionCommands, JumpMovesTheRobotAndUndoBringsItBack)
{
    vtl::task::Path* path = newPath();
    const unsigned linear = addMove(path, "MoveL", pose(250, 0, 0))->getId();
    const unsigned joints = addMove(path, "MoveAbsJ", pose(45, 0, 0))->getId();
    // The position the fake controller reports as current. Jumps do not alter it, so it is still
    // -30 when the second jump is made.
    controller->standing.robJointA.j1 = -30;
    const std::string taskId = std::to_string(task->getId());

    invoke("jumpToInstruction", {linear, task->getId()});
    invoke("jumpToInstruction", {joints, task->getId()});
    // std::to_string prints a double with six decimals, hence "250.000000".
    EXPECT_EQ(controller->jumps, (std::vector<std::string>{"target:" + taskId + ":" + std::to_string(linear) + ":250.000000",
                                                           "joints:" + taskId + ":" + std::to_string(joints) + ":45.000000"}));
    controller->jumps.clear();
    vtl::CommandManager::inst()->undo();
    // Undoing the second jump is itself a joint jump, under the same instruction id but to j1 =
    // -30.
    EXPECT_EQ(controller->jumps,
              (std::vector<std::string>{"joints:" + taskId + ":" + std::to_string(joints) + ":-30.000000"}));

    // No move, or a task not the move's: refused before anything is pushed.
    auto element = tasktest::appendAction(path->getElement(), next(), "Open", "");
    // Inserted in front of the moves; an action has no target to jump to.
    const unsigned action = path->createInstruction(0, tasktest::detached(element))->getId();
    const int before = count();
    invoke("jumpToInstruction", {action, task->getId()});
    EXPECT_FALSE(failure.isEmpty());
    // An id other than that of the task the move belongs to.
    invoke("jumpToInstruction", {linear, task->getId() + 1000});
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_EQ(count(), before);
}

} // namespace
} // namespace taskdatatest
