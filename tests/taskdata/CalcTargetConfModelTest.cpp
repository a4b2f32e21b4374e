/*
 * Checks the pane model that collects an operation's targets, calculates their configurations and
 * shows the selected target's values as text. The tests build a path, put one solution into the
 * fixture's controller where values matter, and then open the model on the operation's id. Texts
 * depend on two things together, a finished calculation and a selected target; when either is
 * missing, dashes stand in for the numbers.
 */
#include "InstructionFixture.h"

#include "plugins/taskdata/model/CalcTargetConfModel.h"
#include "plugins/taskdata/model/ConfDataConfigurationModel.h"

#include "qmlgui/model/TTableModel.h"
#include "task/Operation.h"

namespace taskdatatest {
namespace {

using plugin::taskdata::CalcTargetConfModel;

class CalcTargetConf : public InstructionTest
{
protected:
    CalcTargetConfModel model;
};

TEST_F(CalcTargetConf, TargetsFollowThePathWithCirclePointsBeforeTheirTargets)
{
    vtl::task::Operation* op = operation("Generic");
    vtl::task::Path* path = givePath(op);
    // Four instructions give four targets: the circular move adds two, its circle point first, and
    // the action instruction adds none.
    auto* line = addMove(path, "MoveL");
    auto* circle = addMove(path, "MoveC");
    ASSERT_TRUE(invoke("createActionInstruction", {op->getId(), false, "Open", "SetDO do1, 1;"}).isValid())
        << failure.toStdString();
    auto* joint = addMove(path, "MoveAbsJ");
    EXPECT_EQ(CalcTargetConfModel::collectTargets(op),
              (std::vector<vtl::task::DataItem*>{line->getTargetItem(), circle->getCircleItem(),
                                                  circle->getTargetItem(), joint->getTargetItem()}));
}

TEST_F(CalcTargetConf, TheSelectedTargetShowsItsJointsExternalAxesAndConfiguration)
{
    vtl::rob::RobJointA joints;
    const double values[] = {10.5, 20, 30, 40, 50, 60.126};
    for (unsigned axis = 1; axis <= 6; ++axis)
        joints.setJointValue(axis, values[axis - 1]);
    // Joints and configurations are parallel lists, so entry 0 of one belongs to entry 0 of the
    // other.
    controller->solutions.joints = {joints};
    controller->solutions.confs = {vtl::rob::ConfData(0, -1, 2, 0)};

    vtl::task::Operation* op = operation("Generic");
    vtl::task::Path* path = givePath(op);
    auto* first = addMove(path, "MoveL", pose(1, 0, 0));
    addMove(path, "MoveL", pose(2, 0, 0));
    auto* item = static_cast<vtl::task::RobTargetDataItem*>(first->getTargetItem());
    vtl::rob::ExtJoint axes;
    // Axes 1 and 3 are set and axis 2 is not, so the text has lines for E1 and E3 but none for E2.
    axes[1] = 12.5;
    axes[3] = -3;
    item->setExtJoint(axes);

    model.init(op->getId());
    // An empty conversion lets the controller's joint values through unchanged; 60.126 then
    // differs from the expected 60.13 by rounding to two decimals alone.
    model.confDataConfigurationModel()->calculator().setNominalConversion([](vtl::rob::RobJointA&) {});
    auto* commands = vtl::CommandManager::inst();
    model.calculate();
    // Two targets are calculated, yet one command is pushed for both.
    EXPECT_EQ(commands->count(), 1);
    model.setCurrValueByTargetId(item->getId());
    EXPECT_EQ(model.jointValueText(),
              "J1: 10.50\nJ2: 20.00\nJ3: 30.00\nJ4: 40.00\nJ5: 50.00\nJ6: 60.13\nE1: 12.50\nE3: -3.00");
    EXPECT_EQ(model.confDataText(), "cf1: 0\ncf4: -1\ncf6: 2\ncfx: 0");
    EXPECT_EQ(model.targetName(), QString::fromStdString(item->getName()));

    // Each calculation is its own undo step; the selected target's texts
    // come back once the calculation is announced.
    model.calculate();
    EXPECT_EQ(commands->count(), 2);
    EXPECT_EQ(model.confDataText(), "cf1: 0\ncf4: -1\ncf6: 2\ncfx: 0");

    const QString noJoints = "J1: --\nJ2: --\nJ3: --\nJ4: --\nJ5: --\nJ6: --";
    const QString noConf = "cf1: --\ncf4: --\ncf6: --\ncfx: --";
    // An operation row is no target.
    model.setCurrValueByTargetId(op->getId());
    EXPECT_EQ(model.targetName(), "No Target Selected");
    EXPECT_EQ(model.jointValueText(), noJoints);

    // Another elbow empties the table and the texts until the next calculation.
    model.setCurrValueByTargetId(item->getId());
    // The real target is selected again first, so the dashes checked below come from the elbow
    // change and not from a missing selection.
    auto* conf = model.confDataConfigurationModel();
    conf->setIsArmUp(false);
    conf->updateCfx();
    EXPECT_EQ(model.jointValueText(), noJoints);
    EXPECT_EQ(model.confDataText(), noConf);
    EXPECT_EQ(conf->configTableModel()->rowCount(), 0);
}

TEST_F(CalcTargetConf, AnOpeningWithoutExactlyOneIdIsIgnored)
{
    vtl::task::Operation* op = operation("Generic");
    addMove(givePath(op), "MoveL");
    // No id and two ids both leave the target list empty, although the first of the two is a
    // usable operation, as the last call shows.
    model.onOpenPane({});
    model.onOpenPane({op->getId(), 2});
    EXPECT_TRUE(model.targets().empty());
    model.onOpenPane({op->getId()});
    EXPECT_EQ(model.targets().size(), 1u);
}

}  // namespace
}  // namespace taskdatatest
