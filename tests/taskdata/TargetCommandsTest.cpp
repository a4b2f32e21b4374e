// Target, joint-target and path-generation commands.
#include "InstructionFixture.h"

#include "plugins/taskdata/command/TargetCommands.h"

#include "esys/CommandManager.h"
#include "sdformat/Element.h"
#include "task/Operation.h"

#include <gtest/gtest.h>

namespace taskdatatest {
namespace {

using namespace plugin::taskdata;

// Commands go through the shared command manager rather than having redo and undo called on them,
// so each test covers the command as the undo stack drives it.
class TargetCommands : public InstructionTest
{
protected:
    // Takes a freshly allocated command that the tests never delete. The checks right after a push
    // count on its effect being there already.
    void push(QUndoCommand* command) { vtl::CommandManager::inst()->pushInternal(command); }
    void undo() { vtl::CommandManager::inst()->undo(); }
};

TEST_F(TargetCommands, ManipulateTargetUndoRestoresPoseAndConfiguration)
{
    vtl::task::Path* path = newPath();
    auto* target = dynamic_cast<vtl::task::RobTargetDataItem*>(addMove(path, "MoveL", pose(1, 2, 3))->getTargetItem());
    const vtl::rob::ConfData oldConf{0, 0, 0, 0};
    const vtl::rob::ConfData newConf{1, -1, 2, 3};
    // The event comes while the target still has the configuration it leaves.
    std::vector<vtl::rob::ConfData> seen;
    // The handler reads the configuration at the moment of the signal, not after the command is
    // done, which is how the test sees the order of event and write.
    auto connection = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                       &vtl::broker::SignalBrokerPrivate::updateTarget,
                                       [&](uint id) { seen.push_back(get<vtl::task::RobTargetDataItem>(id)->getConfData()); });
    push(new ManipulateTargetCommand(target->getId(), target->getPose(), pose(10, 20, 30), oldConf, newConf));
    EXPECT_EQ(target->getPose().pos.y, 20);
    EXPECT_EQ(target->getConfData(), newConf);
    undo();
    // The handler refers to the local vector, so the connection is cut before the test's end takes
    // that vector away.
    QObject::disconnect(connection);
    EXPECT_EQ(target->getPose().pos.y, 2);
    EXPECT_EQ(target->getConfData(), oldConf);
    // One entry for the push and one for the undo. Each holds the configuration being left:
    // oldConf on the way forward, newConf on the way back.
    EXPECT_EQ(seen, (std::vector<vtl::rob::ConfData>{oldConf, newConf}));
    // The id exists but names a path, not a robot target. The constructor itself throws, so
    // nothing reaches the undo stack.
    EXPECT_THROW(ManipulateTargetCommand(path->getId(), {}, {}, {}, {}), std::invalid_argument);
}

TEST_F(TargetCommands, ExternalAxesOfARobotTargetOrAJointTargetWhosePoseFollows)
{
    vtl::task::Path* path = newPath();
    auto* robTarget = dynamic_cast<vtl::task::RobTargetDataItem*>(addMove(path, "MoveL", pose(1, 2, 3))->getTargetItem());
    auto* joints = dynamic_cast<vtl::task::JointTargetDataItem*>(addMove(path, "MoveAbsJ", pose(100, 0, 0))->getTargetItem());
    vtl::rob::ExtJoint axes;
    axes.eax_f = 40;
    // Throws away the scene calls made while the moves were built, so that the later comparisons
    // see those of the commands alone.
    scene.take();

    // A robot target stores its pose itself, so new external axes leave x at 1 and the scene gets
    // no call.
    push(new ModifyExtJointCommand(robTarget->getId(), robTarget->getExtJoint(), axes));
    EXPECT_EQ(robTarget->getExtJoint().eax_f, 40);
    EXPECT_EQ(robTarget->getPose().pos.x, 1);
    EXPECT_TRUE(scene.take().empty());

    push(new ModifyExtJointCommand(joints->getId(), joints->getExtJoint(), axes));
    EXPECT_EQ(joints->getExtJoint().eax_f, 40);
    // A joint target's pose is worked out from its axes: x was 100, and eax_f = 40 brings it to
    // 140. That is why this push has to move the visual too.
    EXPECT_EQ(joints->getPose().pos.x, 140);
    EXPECT_EQ(scene.take(), (std::vector<std::string>{"setVisualPose:" + std::to_string(joints->getId())}));
    // Takes back the joint target's command alone; the robot target's change below it on the stack
    // stays.
    undo();
    EXPECT_EQ(joints->getPose().pos.x, 100);
    EXPECT_THROW(ModifyExtJointCommand(path->getId(), {}, {}), std::invalid_argument);
}

// This command takes the id of the move instruction, not of its target, and changes the target's
// name and joint values in one step.
TEST_F(TargetCommands, ModifyJointTargetRenamesAndMovesTheTargetOfAJointMoveOnly)
{
    vtl::task::Path* path = newPath();
    vtl::task::MoveInst* move = addMove(path, "MoveAbsJ", pose(10, 0, 0));
    const std::string name = move->getTargetItem()->getName();
    // A changed copy of the present value, so the joints other than j1 keep what the move had.
    vtl::rob::JointTargetA joints = move->getJointTargetA();
    joints.robJointA.j1 = 75;
    push(new ModifyJointTargetCommand(move->getId(), QStringLiteral("Home"), joints));
    EXPECT_EQ(move->getDisplayString(), "moveabsj Home");
    EXPECT_EQ(move->getJointTargetA().robJointA.j1, 75);
    // Nothing sets the pose directly; x = 75 shows that it was worked out anew from j1 = 75.
    EXPECT_EQ(move->getTargetItem()->getPose().pos.x, 75);
    undo();
    EXPECT_EQ(move->getTargetItem()->getName(), name);
    EXPECT_EQ(move->getJointTargetA().robJointA.j1, 10);
    // The id is that of a valid move, but a MoveL has a robot target and no joint target, so the
    // constructor throws.
    EXPECT_THROW(ModifyJointTargetCommand(addMove(path, "MoveL")->getId(), QStringLiteral("X"), joints),
                 std::invalid_argument);
}

TEST_F(TargetCommands, SetRobTargetsRedrawsEachPathOncePerStep)
{
    // Both targets lie in the same path, so a redraw for each target would show up as two scene
    // calls per step instead of one.
    vtl::task::Path* path = newPath();
    const unsigned a = addMove(path, "MoveL", pose(1, 0, 0))->getTargetItemId();
    const unsigned b = addMove(path, "MoveJ", pose(2, 0, 0))->getTargetItemId();
    std::vector<std::vector<uint>> announced;
    auto connection = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                       &vtl::broker::SignalBrokerPrivate::pathTargetPosesChanged,
                                       [&](std::vector<uint> ids) { announced.push_back(ids); });
    scene.take();
    // The first two lists run in parallel: a gets x = 5 and b gets x = 6. The third names the
    // paths to redraw.
    push(new SetRobTargetsCommand({a, b}, {vtl::rob::RobTarget(pose(5, 0, 0)), vtl::rob::RobTarget(pose(6, 0, 0))},
                                  {path->getId()}));
    EXPECT_EQ(get<vtl::task::RobTargetDataItem>(b)->getPose().pos.x, 6);
    undo();
    QObject::disconnect(connection);
    EXPECT_EQ(get<vtl::task::RobTargetDataItem>(a)->getPose().pos.x, 1);
    const std::string once = "updatePaths:" + std::to_string(path->getId()) + ",";
    // Two equal entries, one from the push and one from the undo. The same count holds for the
    // broker's announcements.
    EXPECT_EQ(scene.take(), (std::vector<std::string>{once, once}));
    EXPECT_EQ(announced, (std::vector<std::vector<uint>>{{path->getId()}, {path->getId()}}));
    // Two ids against one target: lists of unequal length are refused in the constructor.
    EXPECT_THROW(SetRobTargetsCommand({a, b}, {vtl::rob::RobTarget()}, {}), std::invalid_argument);
}

TEST_F(TargetCommands, PathGenerationDataChangeOnlyWhereGivenAndUndoLeavesNoTrace)
{
    vtl::task::Operation* op = operation("Generic");
    const auto element = op->getElement();
    // No "path_gen" before: undo takes it out again.
    push(new EditOperationPathGenParamsCommand(op->getId(), speed, 0, wobj0, 0));
    ASSERT_TRUE(element->exists("path_gen"));
    EXPECT_EQ(element->get("path_gen")->asUInt("speed"), speed);
    EXPECT_EQ(element->get("path_gen")->asUInt("workobject"), wobj0);
    // A 0 passed for an id means "not given". The zone was 0, so no key is written for it, not
    // even one holding 0.
    EXPECT_FALSE(element->get("path_gen")->exists("zone"));
    undo();
    EXPECT_FALSE(element->exists("path_gen"));

    // With values there: only the speed changes, and undo gives it back.
    element->touch("path_gen")->set("speed", 7u);
    // A zone that the command is not given. It must survive both the push and the undo.
    element->get("path_gen")->set("zone", zone);
    push(new EditOperationPathGenParamsCommand(op->getId(), speed, 0, 0, tool0));
    EXPECT_EQ(element->get("path_gen")->asUInt("speed"), speed);
    EXPECT_EQ(element->get("path_gen")->asUInt("zone"), zone);
    // The tool had no key before, so this push adds one beside the changed speed and the untouched
    // zone.
    EXPECT_EQ(element->get("path_gen")->asUInt("tooldata"), tool0);
    undo();
    EXPECT_EQ(element->get("path_gen")->asUInt("speed"), 7u);
    EXPECT_EQ(element->get("path_gen")->asUInt("zone"), zone);
    // Undo removes the key that the push added instead of leaving it there with a 0, while the
    // speed goes back to 7.
    EXPECT_FALSE(element->get("path_gen")->exists("tooldata"));
}

} // namespace
} // namespace taskdatatest
