// Bulk edits of target values: external axes and orientations, undone and
// redone as whole lists.
#include "ProcessFixture.h"

#include "plugins/process/command/TargetValueCommands.h"
#include "plugins/process/model/InterpolationModels.h"

#include "qmlgui/model/TargetRangeSelectionModel.h"

#include "rob/RobTarget.h"
#include "task/DataItem.h"

namespace processtest {
namespace {

using plugin::process::SetExtJointCommand;
using plugin::process::SetTargetOrientCommand;
using vtl::rob::ExtJoint;
using vtl::task::JointTargetDataItem;
using vtl::task::RobTargetDataItem;

// Sets the first two axes; the other four keep what a default ExtJoint holds. Leaving out b marks
// the second axis as unused.
ExtJoint axes(double a, double b = ExtJoint::Unused)
{
    ExtJoint value;
    value.eax_a = a;
    value.eax_b = b;
    return value;
}

void expectAxes(const ExtJoint& actual, const ExtJoint& expected)
{
    // The index operator counts axes from 1. Unused axes are compared as well, so a value turning
    // up on an axis that should have none is reported.
    for (unsigned axis = 1; axis <= 6; ++axis)
        EXPECT_EQ(actual[axis], expected[axis]) << "axis " << axis;
}

// Builds targets straight into the fixture's task and pushes commands on the shared command
// manager. The tests expect a command's effect as soon as push returns.
class TargetValueCommands : public ProcessTest
{
protected:
    RobTargetDataItem* robTarget(const std::string& name, const Pose& pose, const ExtJoint& ext)
    {
        vtl::rob::RobTarget value(pose, ext);
        // The configuration is set to values the tests can recognise: the first argument is read
        // back as cf1 and the second as cf4, to show that an edit of the axes or the orientation
        // leaves them alone.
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
    // Values go to ids by position: T1 gets 1, J1 gets 2 and 3, then T1 gets 7.
    expectAxes(target->getExtJoint(), axes(7));
    expectAxes(joints->getExtJoint(), axes(2, 3));
    // Only the joint target is given the controller's pose for its joints.
    expectPose(target->getPose(), where);
    // It was built at the pose where, so a default pose here can only come from the command.
    expectPose(joints->getPose(), Pose());

    // The second round shows that redo leaves the remembered values intact. Were the 1 that T1
    // gets in passing taken as its old value, undo would give 1 instead of 5.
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
    // Only the orientation of this pose is used; its zero position must not reach the target.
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
    const Pose where = turned(10, 20, 30, 40, Dir(0, 1, 0));
    auto* target = robTarget("T1", where, axes(5));
    auto* commands = vtl::CommandManager::inst();
    // Nothing is undone at this point, so the count is also the current index. Two pushes and two
    // undos must balance and bring the index back to it.
    const int steps = commands->count();
    push(new SetExtJointCommand({}, {}));
    push(new SetTargetOrientCommand({}, {}));
    expectAxes(target->getExtJoint(), axes(5));
    expectPose(target->getPose(), where);
    undo();
    undo();
    EXPECT_EQ(commands->index(), steps);
    expectAxes(target->getExtJoint(), axes(5));
    expectPose(target->getPose(), where);
    EXPECT_EQ(target->getValue<vtl::rob::RobTarget>().confData.cf4, -1);
}

TEST_F(TargetValueCommands, WrongKindsAndLengthsAreRefusedBeforeAnyChange)
{
    auto* target = robTarget("T1", Pose(), axes(5));
    auto* joints = jointTarget("J1", Pose());
    const unsigned speedId = speed;
    // The valid target comes first in the list, so a command that wrote while still checking would
    // already have changed T1. The check at the end of the test rules that out.
    EXPECT_THROW(SetExtJointCommand({target->getId(), speedId}, {axes(1), axes(2)}), std::logic_error);
    EXPECT_THROW(SetExtJointCommand({target->getId()}, {}), std::logic_error);
    // An unknown id gives std::out_of_range, which is itself a std::logic_error, so this line asks
    // for more than the ones around it.
    EXPECT_THROW(SetExtJointCommand({999999}, {axes(1)}), std::out_of_range);
    // Joint targets are refused here although SetExtJointCommand accepts them: this command edits
    // robtargets.
    EXPECT_THROW(SetTargetOrientCommand({joints->getId()}, {Pose().orient}), std::logic_error);
    EXPECT_THROW(SetTargetOrientCommand({target->getId(), target->getId()}, {Pose().orient}), std::logic_error);
    expectAxes(target->getExtJoint(), axes(5));
}

// Five targets turned about Z by 0, 10, 20, 30 and 40 degrees in the
// caller's list, with the external axes 3 and 4 as given.
class Interpolation : public TargetValueCommands
{
protected:
    Interpolation()
    {
        for (int i = 0; i < 5; ++i) {
            ExtJoint ext;
            // Axis 3 runs 0, 10, 20, 30, 100. The jump at the end makes interpolated values, 25
            // apart, differ from the ones given here.
            ext.eax_c = i == 4 ? 100 : 10 * i;
            // Axis 4 is in use on the first target alone, so a pair of end keys has a value at one
            // side only.
            ext.eax_d = i == 0 ? 50 : ExtJoint::Unused;
            ids.push_back(robTarget("P" + std::to_string(i), turned(i, 0, 0, 10 * i, Dir(0, 0, 1)), ext)->getId());
        }
    }
    double degreesAboutZ(unsigned index) const
    {
        // For a turn about Z, q1 is the cosine and q4 the sine of half the angle. At 80 degrees
        // atan2 gives 40, which is doubled. With a turn about another axis the result would mean
        // nothing.
        const auto orient = sdf::Get<RobTargetDataItem>(ids[index])->getPose().orient;
        return 2 * std::atan2(orient.q4, orient.q1) * 180 / std::numbers::pi;
    }
    static void pick(vtl::gui::TargetRangeSelectionModel* range, const std::vector<unsigned>& ids,
                     std::vector<std::uint64_t> keys)
    {
        // Fills the selection directly, without a user picking. The keys are indices into the list
        // of targets, not target ids.
        range->targets = ids;
        range->keyTargetIndices = std::move(keys);
    }
    std::vector<unsigned> ids;
};

TEST_F(Interpolation, OrientationsBetweenKeysAreSlerpedInOneUndoStep)
{
    // The end key is turned to 80 degrees, so the fractions show directly.
    sdf::Get<RobTargetDataItem>(ids[4])->setOrient(turned(0, 0, 0, 80, Dir(0, 0, 1)).orient);
    // The expected degrees follow from even steps between neighbouring keys. With keys 0 and 4 the
    // step is 80 / 4 = 20; a key at 2 keeps its own 20 degrees, giving steps of 10 before it and
    // 30 after it. The order in which the keys are listed makes no difference.
    struct Case {
        const char* what;
        std::vector<std::uint64_t> keys;
        std::vector<double> degrees;
    } const cases[] = {
        {"ends", {0, 4}, {0, 20, 40, 60, 80}},
        {"a middle key", {0, 2, 4}, {0, 10, 20, 50, 80}},
        {"keys out of order", {4, 0, 2}, {0, 10, 20, 50, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plugin::process::InterpolateTargetOrientationModel page;
        pick(page.targetRangeSelectionModel(), ids, c.keys);
        page.interpolate();
        for (unsigned i = 0; i < 5; ++i)
            EXPECT_NEAR(degreesAboutZ(i), c.degrees[i], 1e-9) << i;
        // One undo takes back every target the page changed, which also gives the next case the
        // same start. The end key stays at 80, as it was turned before the page ran.
        undo();
        EXPECT_NEAR(degreesAboutZ(1), 10, 1e-9);
        EXPECT_NEAR(degreesAboutZ(3), 30, 1e-9);
    }
}

TEST_F(Interpolation, ExternalAxesSetAtBothKeysOnly)
{
    plugin::process::InterpolateExternalAxisModel page;
    pick(page.targetRangeSelectionModel(), ids, {0, 4});
    page.interpolate();
    // Only the targets between the keys are examined. Axis 3 becomes 25, 50 and 75, while axis 4
    // stays unused because the last key has no value for it.
    for (unsigned i = 1; i < 4; ++i) {
        const ExtJoint ext = sdf::Get<RobTargetDataItem>(ids[i])->getExtJoint();
        EXPECT_DOUBLE_EQ(ext.eax_c, 25.0 * i) << i;
        EXPECT_FALSE(ExtJoint::valid(ext.eax_d)) << i;
    }
    // A single undo is enough here too: target 2 returns to its 10 * 2 = 20.
    undo();
    EXPECT_DOUBLE_EQ(sdf::Get<RobTargetDataItem>(ids[2])->getExtJoint().eax_c, 20.0);
}

} // namespace
} // namespace processtest
