/*
 * Takes the external-joint pane's model through a circular move and then a linear one in the same
 * path. Axis values are read from an editor model, changed, set back and applied to the move's
 * data items with one call, and the items are then read directly. The navigator moves the model on
 * to the next instruction.
 */
#include "InstructionFixture.h"

#include "plugins/taskdata/model/InstructionNavigatorModel.h"
#include "plugins/taskdata/model/ModifyExtJointModel.h"
#include "plugins/taskdata/model/RobExtJointEditorModel.h"

#include "qmlgui/model/IdNameModel.h"
#include "task/Operation.h"

namespace taskdatatest {
namespace {

using plugin::taskdata::ModifyExtJointModel;

class ModifyExtJoint : public InstructionTest
{
protected:
    // Axes count from 1. The item must be a robot target, as the cast is unchecked.
    static double axis(vtl::task::DataItem* item, unsigned k)
    {
        return static_cast<vtl::task::RobTargetDataItem*>(item)->getExtJoint().getJointValue(k);
    }

    ModifyExtJointModel model;
};

TEST_F(ModifyExtJoint, ACircularMoveAppliesBothPointsAsOneStepAndALinearOneItsTarget)
{
    vtl::task::Path* path = givePath(operation("Generic"));
    auto* circular = addMove(path, "MoveC", pose(1, 0, 0));
    auto* linear = addMove(path, "MoveL", pose(2, 0, 0));

    model.initData(circular->getId());
    ASSERT_EQ(model.targetList().size(), 2);
    EXPECT_TRUE(model.isMoveC());
    // Without a device every axis is free of a joint and stored as 9e9.
    EXPECT_EQ(model.extJointEditorModel()->jointValues(), QList<double>(6, 9e9));

    // The editor's list counts from 0, so values[0] is axis 1 below and values[2] of the circle
    // point is axis 3.
    auto values = model.extJointEditorModel()->extJoint();
    values[0] = 250;
    model.extJointEditorModel()->setExtJoint(values);
    values = model.cirExtJointEditorModel()->extJoint();
    values[2] = -30;
    model.cirExtJointEditorModel()->setExtJoint(values);
    auto* commands = vtl::CommandManager::inst();
    const int before = commands->count();
    model.setExtJoint();
    EXPECT_EQ(commands->count(), before + 1);
    EXPECT_EQ(axis(circular->getTargetItem(), 1), 250);
    EXPECT_EQ(axis(circular->getCircleItem(), 3), -30);
    commands->undo();
    EXPECT_EQ(axis(circular->getTargetItem(), 1), 9e9);
    EXPECT_EQ(axis(circular->getCircleItem(), 3), 9e9);

    // Stepping on to the linear move empties the target list; Apply writes
    // its target only.
    model.instNavModel()->navigateToNextInst();
    EXPECT_TRUE(model.targetList().isEmpty());
    EXPECT_FALSE(model.isMoveC());
    values = model.extJointEditorModel()->extJoint();
    values[1] = 5;
    model.extJointEditorModel()->setExtJoint(values);
    model.setExtJoint();
    EXPECT_EQ(axis(linear->getTargetItem(), 2), 5);
    // The circular move still holds its undone value, which shows that the second Apply did not
    // reach back to it.
    EXPECT_EQ(axis(circular->getTargetItem(), 1), 9e9);
}

}  // namespace
}  // namespace taskdatatest
