// Teaching a move where the robot stands: the new target and move, their
// ids, name and pose across undo and redo, and the segments redrawn.
#include "InstructionFixture.h"

#include "plugins/taskdata/command/TeachInstructionCommand.h"

#include "esys/CommandManager.h"
#include "physics/World.h"

#include <gtest/gtest.h>

namespace taskdatatest {
namespace {

using plugin::taskdata::TeachInstructionCommand;
using Type = sdf::ObjectType;

// The tests push a real command on the shared command stack, keep the ids it gives out, and look
// the objects up by id after each undo and redo, because an undo deletes the target and the move.
class TeachInstruction : public InstructionTest
{
protected:
    // Pushing runs the command, so the ids can be read from the returned pointer at once. The
    // pointer is not deleted here, and the joint test reads it again after an undo and a redo, so
    // it may be used only while the command stays on the stack.
    TeachInstructionCommand* teach(unsigned pathId, Type kind, unsigned index, unsigned wobj, unsigned tool)
    {
        auto* command = new TeachInstructionCommand(task->getId(), wobj, tool, pathId, kind, speed, zone, index);
        vtl::CommandManager::inst()->pushInternal(command);
        return command;
    }
    // The id must name a live item, since the lookup's result is used without a null check.
    std::string name(unsigned id) { return get<vtl::task::DataItem>(id)->getName(); }
};

TEST_F(TeachInstruction, RedoAfterUndoBringsBackTheSameIdsNameAndPoseAndRedrawsTheNextSegment)
{
    // A stationary tool and a fixed work object under the turned task frame.
    const unsigned tool = vtl::task::ToolDataItem::Build(
        task, next(), vtl::rob::ToolData(false, pose(500, 100, 80), {}), "Fixed")->getId();
    // The quaternion is a quarter turn about Z. With the second pose 50 up, the object frame's
    // origin lies at (400, 100, 80), so the tool at (500, 100, 80) is exactly (100, 0, 0) away
    // from it before the turn is undone.
    const vtl::rob::WObjData frame(false, true, "", pose(400, 100, 30, 0.7071067811865476, 0, 0, 0.7071067811865476),
                                   pose(0, 0, 50));
    const unsigned wobj = vtl::task::WObjDataItem::Build(task, next(), frame, "Workobject_1", 0)->getId();
    // The expected pose below has no trace of this 12: with a stationary tool and a fixed work
    // object, where the wrist stands does not enter the target.
    controller->standing.robJointA.j1 = 12;
    vtl::task::Path* path = newPath();
    const unsigned first = addMove(path, "MoveL")->getId();
    const unsigned second = addMove(path, "MoveL")->getId();
    // Drops the calls recorded while the two moves were added, so the comparisons below see those
    // of the teach alone.
    scene.take();
    InstructionEvents events;

    // Index 1 puts the new move between the two existing ones, so the second move's segment gets a
    // new start and has to be redrawn.
    auto* command = teach(path->getId(), Type::MoveL, 1, wobj, tool);
    const unsigned id = command->instructionId();
    const unsigned target = command->targetId();
    const std::string targetName = name(target);
    EXPECT_EQ(targetName.rfind("Target_", 0), 0u);
    const std::string added = "added:" + std::to_string(id) + ":" + std::to_string(path->getId()) + ":1";
    // The order counts: the new move's visual is built before it is updated, and the move after it
    // is updated last.
    const std::vector<std::string> redoCalls{"build:" + std::to_string(id), "updateInstruction:" + std::to_string(id),
                                             "updateInstruction:" + std::to_string(second)};
    // Runs after the first push and again after the redo with the same expected values, so a redo
    // that gave out new ids or drew another name would fail. Each take() empties its recorder,
    // which lets the second run expect the same lists.
    auto check = [&] {
        EXPECT_EQ(ids(path), (std::vector<unsigned>{first, id, second}));
        auto* move = get<vtl::task::MoveInst>(id);
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->getType(), Type::MoveL);
        EXPECT_EQ(move->getTargetItemId(), target);
        EXPECT_EQ(move->getToolItemId(), tool);
        EXPECT_EQ(move->getWObjItemId(), wobj);
        EXPECT_EQ(move->getSpeedItemId(), speed);
        EXPECT_EQ(move->getZoneItemId(), zone);
        EXPECT_EQ(move->getElement()->asString("source"), "user");
        EXPECT_EQ(name(target), targetName);
        // The TCP in the work object's object frame: (100, 0, 0) turned back by 90 degrees about Z.
        expectNear(get<vtl::task::RobTargetDataItem>(target)->getPose(),
                   pose(0, -100, 0, 0.7071067811865476, 0, 0, -0.7071067811865476));
        EXPECT_EQ(scene.take(), redoCalls);
        EXPECT_EQ(events.take(), std::vector<std::string>{added});
    };
    check();

    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(ids(path), (std::vector<unsigned>{first, second}));
    EXPECT_EQ(get<vtl::task::DataItem>(target), nullptr);
    EXPECT_EQ(get<vtl::task::MoveInst>(id), nullptr);
    // The second move follows the first one directly again, so its segment is updated once the
    // undone move's visual is gone.
    EXPECT_EQ(scene.take(), (std::vector<std::string>{"removeVisual:" + std::to_string(id),
                                                      "updateInstruction:" + std::to_string(second)}));
    EXPECT_EQ(events.take(), (std::vector<std::string>{"removed:" + std::to_string(id) + ":" +
                                                       std::to_string(path->getId())}));

    vtl::CommandManager::inst()->redo();
    check();

    // The next teach draws a new number; the undone one was not drawn again.
    auto* later = teach(path->getId(), Type::MoveJ, 3, wobj, tool);
    EXPECT_NE(name(later->targetId()), targetName);
    // The path holds three moves after the redo, so index 3 appends.
    EXPECT_EQ(ids(path).back(), later->instructionId());
}

TEST_F(TeachInstruction, AnAbsoluteJointMoveTakesTheStandingJointsUnderTheNextJointTargetName)
{
    controller->standing.robJointA.j1 = 30;
    controller->standing.robJointA.j2 = 40;
    controller->standing.robJointA.j3 = 0;
    vtl::task::Path* path = newPath();
    addMove(path, "MoveAbsJ", pose(1, 2, 3));  // named "T1", no JointTarget_ yet
    // The new name counts on from this number: 4 gives JointTarget_5.
    vtl::task::JointTargetDataItem::Build(task, next(), {}, "JointTarget_4", {});

    auto* command = teach(path->getId(), Type::MoveAbsJ, 1, wobj0, tool0);
    auto* item = get<vtl::task::JointTargetDataItem>(command->targetId());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getName(), "JointTarget_5");
    EXPECT_EQ(item->getJointTargetA().robJointA.j1, 30);
    // The pose the controller gives the joints: the wrist at (j1, j2, j3).
    expectNear(item->getPose(), pose(30, 40, 0, 0.7071067811865476, 0, 0, 0.7071067811865476));
    EXPECT_EQ(get<vtl::task::MoveInst>(command->instructionId())->getType(), Type::MoveAbsJ);

    vtl::CommandManager::inst()->undo();
    vtl::CommandManager::inst()->redo();
    // The item is fetched again by id, because the pointer taken before the undo belongs to an
    // object the undo removed.
    EXPECT_EQ(get<vtl::task::DataItem>(command->targetId())->getName(), "JointTarget_5");
}

TEST_F(TeachInstruction, WithTheRobotHoldingTheWorkObjectTheStationaryTcpIsTakenInTheMovingObjectFrame)
{
    const unsigned tool = vtl::task::ToolDataItem::Build(
        task, next(), vtl::rob::ToolData(false, pose(300, 0, 0), {}), "Fixed")->getId();
    // The leading true marks the work object as held by the robot. Its user frame sits 100 above
    // the wrist and is turned a quarter about Z.
    const vtl::rob::WObjData held(true, true, "", pose(0, 0, 100, 0.7071067811865476, 0, 0, 0.7071067811865476),
                                  pose(0, 0, 0));
    auto* wobj = vtl::task::WObjDataItem::Build(task, next(), held, "Workobject_1", 0);
    // The wrist stands at the task frame's origin here.
    wobj->setVisualParent(s.controllerId);
    vtl::task::Path* path = newPath();

    // Worked through: (300, 0, 0) less the frame's origin (0, 0, 100) is (300, 0, -100), and
    // turning that back by 90 degrees about Z gives (0, -300, -100). Index 0 is the one valid
    // place in an empty path.
    auto* command = teach(path->getId(), Type::MoveL, 0, wobj->getId(), tool);
    // The tool 300 mm out along the task frame's X lies along the turned
    // object frame's -Y, 100 mm below it.
    expectNear(get<vtl::task::RobTargetDataItem>(command->targetId())->getPose(),
               pose(0, -300, -100, 0.7071067811865476, 0, 0, -0.7071067811865476));
}

// The constructor itself throws, so no command exists that could reach the stack. The first case
// fails on the kind, the second on a path id that names no path.
TEST_F(TeachInstruction, KindsThatCannotBeTaughtAreRefusedBeforeAnyPush)
{
    vtl::task::Path* path = newPath();
    EXPECT_THROW(TeachInstructionCommand(task->getId(), wobj0, tool0, path->getId(), Type::MoveC, speed, zone, 0),
                 std::invalid_argument);
    EXPECT_THROW(TeachInstructionCommand(task->getId(), wobj0, tool0, 999999, Type::MoveL, speed, zone, 0),
                 std::invalid_argument);
}

} // namespace
} // namespace taskdatatest
