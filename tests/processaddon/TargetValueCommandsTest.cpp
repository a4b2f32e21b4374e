// Bulk edits of target values: external axes and orientations, undone and
// redone as whole lists.
#include "ProcessFixture.h"

#include "plugins/process/command/TargetValueCommands.h"

#include "rob/RobTarget.h"
#include "task/DataItem.h"

namespace processtest {
namespace {

using plugin::process::SetExtJointCommand;
using plugin::process::SetTargetOrientCommand;
using vtl::rob::ExtJoint;
using vtl::task::JointTargetDataItem;
using vtl::task::RobTargetDataItem;

ExtJoint axes(double a, double b = ExtJoint::Unused)
{
    ExtJoint value;
    value.eax_a = a;
    value.eax_b = b;
    return value;
}

void expectAxes(const ExtJoint& actual, const ExtJoint& expected)
{
    for (unsigned axis = 1; axis <= 6; ++axis)
        EXPECT_EQ(actual[axis], expected[axis]) << "axis " << axis;
}

class TargetValueCommands : public ProcessTest
{
protected:
    RobTargetDataItem* robTarget(const std::string& name, const Pose& pose, const ExtJoint& ext)
    {
        vtl::rob::RobTarget value(pose, ext);
        value.confData = vtl::rob::ConfData(1, -1, 2, 0);
        return RobTargetDataItem::Build(task, next(), value, name);
    }
    JointTargetDataItem* jointTarget(const std::string& name, const Pose& pose)
    {
        return JointTargetDataItem::Build(task, next(), vtl::rob::JointTargetA(), name, pose);
    }
    static void push(QUndoCommand* command) { vtl::CommandManager::inst()->pushInternal(command); }
};

TEST_F(TargetValueCommands, ExternalAxesOfAMixedListWithARepeatedId)
{
    const Pose where = turned(10, 20, 30, 40, Dir(0, 1, 0));
    auto* target = robTarget("T1", where, axes(5));
    auto* joints = jointTarget("J1", where);
    // The robtarget twice: the last value wins, undo still finds its first value.
    push(new SetExtJointCommand({target->getId(), joints->getId(), target->getId()},
                                {axes(1), axes(2, 3), axes(7)}));
    expectAxes(target->getExtJoint(), axes(7));
    expectAxes(joints->getExtJoint(), axes(2, 3));
    // Only the joint target is given the controller's pose for its joints.
    expectPose(target->getPose(), where);
    expectPose(joints->getPose(), Pose());

    for (int round = 0; round < 2; ++round) {
        undo();
        expectAxes(target->getExtJoint(), axes(5));
        expectAxes(joints->getExtJoint(), ExtJoint());
        redo();
        expectAxes(target->getExtJoint(), axes(7));
    }
}

TEST_F(TargetValueCommands, OrientationsTurnTargetsAndKeepTheRest)
{
    const Pose first = turned(10, 20, 30, 40, Dir(0, 1, 0));
    auto* target = robTarget("T1", first, axes(5));
    const auto turnedTo = turned(0, 0, 0, 75, Dir(1, 0, 0)).orient;
    push(new SetTargetOrientCommand({target->getId()}, {turnedTo}));
    const auto value = target->getValue<vtl::rob::RobTarget>();
    expectPose(target->getPose(), Pose(first.pos, turnedTo));
    EXPECT_EQ(value.confData.cf1, 1);
    EXPECT_EQ(value.confData.cf4, -1);
    expectAxes(value.extJoint, axes(5));
    undo();
    expectPose(target->getPose(), first);
}

TEST_F(TargetValueCommands, EmptyListsChangeNothing)
{
    push(new SetExtJointCommand({}, {}));
    push(new SetTargetOrientCommand({}, {}));
    undo();
    undo();
}

TEST_F(TargetValueCommands, WrongKindsAndLengthsAreRefusedBeforeAnyChange)
{
    auto* target = robTarget("T1", Pose(), axes(5));
    auto* joints = jointTarget("J1", Pose());
    const unsigned speedId = speed;
    EXPECT_THROW(SetExtJointCommand({target->getId(), speedId}, {axes(1), axes(2)}), std::logic_error);
    EXPECT_THROW(SetExtJointCommand({target->getId()}, {}), std::logic_error);
    EXPECT_THROW(SetExtJointCommand({999999}, {axes(1)}), std::out_of_range);
    EXPECT_THROW(SetTargetOrientCommand({joints->getId()}, {Pose().orient}), std::logic_error);
    EXPECT_THROW(SetTargetOrientCommand({target->getId(), target->getId()}, {Pose().orient}), std::logic_error);
    expectAxes(target->getExtJoint(), axes(5));
}

} // namespace
} // namespace processtest
