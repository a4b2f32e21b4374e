// Joint jogging over a real robot and controller: the slider model jogs at
// once and records one undo step per release, the pane model shows the
// chosen tool's TCP, and a parallel-link arm's coupled joints narrow each
// other's ranges.
#include "ControllerFixture.h"

#include "plugins/controller/model/JogJointModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"
#include "layout/Joint.h"
#include "layout/Wrist.h"
#include "physics/World.h"
#include "qmlgui/model/IdNameModel.h"
#include "rob/RobJoint.h"
#include "rob/ToolData.h"
#include "task/DataItem.h"

#include <QTest>

#include <gtest/gtest.h>

namespace jog_joint_test {
namespace {

using plugin::controller::JogJointModel;
using plugin::controller::JogJointSliderModel;
using Pose = vtl::rob::PoseTemplate<double>;

vtl::CommandManager& commands()
{
    return *vtl::CommandManager::inst();
}

// Jobs posted so far have run and their announcements reached the models.
void settle()
{
    simtest::drain();
    QTest::qWait(20);
}

bool valueBecomes(const JogJointSliderModel& model, int i, double value)
{
    return QTest::qWaitFor([&] { return model.getValues().size() > i && std::abs(model.getValues()[i] - value) < 1e-6; },
                           5000);
}

class JogJointTest : public RobotControllerTest {
protected:
    void SetUp() override
    {
        RobotControllerTest::SetUp();
        taskId = robotTaskOf(controller);
    }

    unsigned taskId = 0;
};

TEST_F(JogJointTest, SlidersJogAtOnceAndEachReleaseIsOneUndoStepBackToThePress)
{
    // Joint 2 counts the other way round from 90: the sliders are nominal.
    arm->joints[1]->reversed = true;
    arm->joints[1]->nominalZero = 90;
    JogJointSliderModel sliders;
    sliders.initData(arm->getId());
    ASSERT_EQ(sliders.getValues().size(), 6);
    ASSERT_EQ(sliders.getLimits().size(), 12);
    const auto [lower2, upper2] = arm->joints[1]->getNominalLimits();
    EXPECT_EQ(sliders.getLimits()[2], lower2);
    EXPECT_EQ(sliders.getLimits()[3], upper2);
    EXPECT_EQ(sliders.getVariableLimits(), sliders.getLimits());
    const double start = sliders.getValues()[1];

    // A drag: every move jogs, nothing is recorded until the release.
    const int index = commands().index();
    sliders.initJogging(start);
    for (const double v : {start + 5, start + 10, start + 20})
        EXPECT_TRUE(sliders.setJointValue(2, v));
    ASSERT_TRUE(valueBecomes(sliders, 1, start + 20)) << sliders.getValues()[1];
    EXPECT_NEAR(arm->joints[1]->value, arm->joints[1]->convertToStdRobCfgValue(start + 20), 1e-9);
    EXPECT_EQ(commands().index(), index);
    sliders.setJointValueWithCmd(2, start + 20);
    EXPECT_EQ(commands().index(), index + 1);

    // Undo goes back to the value at the press, not the last move's.
    commands().undo();
    ASSERT_TRUE(valueBecomes(sliders, 1, start)) << sliders.getValues()[1];
    commands().redo();
    ASSERT_TRUE(valueBecomes(sliders, 1, start + 20));

    // A stored pose equal within 1e-6 moves nothing; a real change does.
    int moved = 0;
    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    auto connection = QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::jointValueChanged, broker,
                                       [&](uint) { ++moved; }, Qt::DirectConnection);
    QList<double> same = sliders.getValues();
    for (double& v : same)
        v += 5e-7;
    sliders.setJointValues(same);
    settle();
    EXPECT_EQ(moved, 0);
    QList<double> other = sliders.getValues();
    other[0] += 15;
    sliders.setJointValues(other);
    EXPECT_TRUE(valueBecomes(sliders, 0, other[0]));
    EXPECT_EQ(moved, 1);
    QObject::disconnect(connection);
    EXPECT_EQ(commands().index(), index + 1) << "applying a pose records nothing";
}

TEST_F(JogJointTest, ThePaneShowsTheChosenToolsTcpAndAStationaryToolStays)
{
    JogJointModel pane;
    EXPECT_EQ(pane.confString(), "0 0 0 0");
    QMetaObject::invokeMethod(&pane, "onOpenPane", Q_ARG(QVariantList, QVariantList{arm->getId()}));
    EXPECT_EQ(pane.getMechanismId(), arm->getId());
    EXPECT_TRUE(pane.getIsManip());
    EXPECT_EQ(pane.getTaskId(), taskId);
    auto axes = pane.extAxisList();
    EXPECT_EQ(axes.count(&axes), 0) << "the group has no external-axis unit";

    // No tool chosen: nothing to show.
    pane.updateTcpPose();
    EXPECT_EQ(pane.getTcpX(), 0);
    EXPECT_EQ(pane.getTcpZ(), 0);

    auto* task = sdf::SdfManager::Get<vtl::task::Task>(taskId);
    const Pose tframe(vtl::rob::PosTemplate<double>(0, 0, 150), {});
    auto* held = vtl::task::ToolDataItem::Build(task, sdf::SdfManager::GenerateNextId(),
                                                vtl::rob::ToolData(true, tframe, {}), "held");
    auto tcpOf = [&] { return vtl::physics::GetWorldPose(arm->getWrist()->getId()) * tframe; };
    pane.setTooldataId(held->getId());
    pane.updateTcpPose();
    EXPECT_NEAR(pane.getTcpX(), tcpOf().pos.x, 1e-3);
    EXPECT_NEAR(pane.getTcpY(), tcpOf().pos.y, 1e-3);
    EXPECT_NEAR(pane.getTcpZ(), tcpOf().pos.z, 1e-3);

    // A jog: the TCP follows on the announcement.
    JogJointSliderModel sliders;
    sliders.initData(arm->getId());
    sliders.initJogging(sliders.getValues()[0]);
    sliders.setJointValueWithCmd(1, 40);
    ASSERT_TRUE(valueBecomes(sliders, 0, 40));
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(pane.getTcpY() - tcpOf().pos.y) < 1e-3; }, 5000))
        << pane.getTcpY() << " vs " << tcpOf().pos.y;
    EXPECT_NEAR(pane.getTcpX(), tcpOf().pos.x, 1e-3);

    // A stationary tool stands in the task frame, whatever the joints do.
    auto* fixed = vtl::task::ToolDataItem::Build(task, sdf::SdfManager::GenerateNextId(),
                                                 vtl::rob::ToolData(false, tframe, {}), "fixed");
    pane.setTooldataId(fixed->getId());
    pane.updateTcpPose();
    const Pose standing = controller->getTaskFramePose() * tframe;
    EXPECT_NEAR(pane.getTcpX(), standing.pos.x, 1e-6);
    sliders.setJointValueWithCmd(1, -40);
    ASSERT_TRUE(valueBecomes(sliders, 0, -40));
    settle();
    EXPECT_NEAR(pane.getTcpX(), standing.pos.x, 1e-6);
    EXPECT_NEAR(pane.getTcpZ(), standing.pos.z, 1e-6);
}

TEST_F(JogJointTest, TheJointActionsAreOneUndoStepEach)
{
    auto* actions = vtl::ActionManager::inst();
    const auto before = vtl::physics::GetRobJoint(arm->getId());
    vtl::rob::RobJoint target(10, 20, -15, 5, 30, 45);
    const int index = commands().index();
    actions->invokeAction("vtl.setRobJoint",
                          {arm->getId(), QVariant::fromValue(target), QVariant::fromValue(before.toRobJoint())});
    EXPECT_EQ(commands().index(), index + 1);
    auto jointsAre = [&](const vtl::rob::RobJointA& want) {
        return simtest::waitUntil([&] {
            const auto now = vtl::physics::GetRobJoint(arm->getId());
            for (unsigned i = 1; i <= 6; ++i)
                if (std::abs(now.getJointValue(i) - want.getJointValue(i)) > 1e-6)
                    return false;
            return true;
        });
    };
    EXPECT_TRUE(jointsAre(target.toRobJointA())) << vtl::physics::GetRobJoint(arm->getId()).toString();
    commands().undo();
    EXPECT_TRUE(jointsAre(before));

    // Several joints of the mechanism; undo restores every joint as it stood.
    actions->invokeAction("vtl.setJointValues",
                          {arm->getId(), QVariantList{QVariantList{1u, 25.0}, QVariantList{4u, -30.0}}});
    EXPECT_EQ(commands().index(), index + 1);
    vtl::rob::RobJointA moved = before;
    moved.j1 = 25;
    moved.j4 = -30;
    EXPECT_TRUE(jointsAre(moved));
    commands().undo();
    EXPECT_TRUE(jointsAre(before));
}

// A parallel-link arm: joint 7's limits bound joint 3 minus joint 2.
class ParallelLinkTest : public ControllerAddonTest {};

// A device whose joint indices leave gaps: joint 1, an inactive joint 2 and
// joint 4. Slider k stands for the k-th active joint, so slider 2 is joint 4.
TEST_F(ParallelLinkTest, SlidersOfAMechanismWithGapsInItsJointIndicesJogTheActiveJointsInOrder)
{
    const unsigned id = 530000;
    auto joints = physicstest::chain(id, 3);
    joints[0].lower = -90;
    joints[0].upper = 90;
    joints[1].active = false;
    joints[2].index = 4;
    joints[2].lower = -45;
    joints[2].upper = 135;
    ControllerCell::model(device(physicstest::mechanismXml("device", id, physicstest::chainLinks(3), joints)));
    const auto valueOf = [&](unsigned index) { return vtl::physics::GetJointValue(id, index); };
    const auto becomes = [&](unsigned index, double value) {
        return QTest::qWaitFor([&] { return std::abs(valueOf(index) - value) < 1e-6; }, 5000);
    };

    JogJointSliderModel sliders;
    sliders.initData(id);
    ASSERT_EQ(sliders.getValues().size(), 2);
    EXPECT_EQ(sliders.getLimits(), (QList<double>{-90, 90, -45, 135}));

    // A drag and a release of slider 2 move joint 4; undo puts it back.
    const int index = commands().index();
    sliders.initJogging(0);
    EXPECT_TRUE(sliders.setJointValue(2, 60));
    EXPECT_TRUE(becomes(4, 60)) << valueOf(4);
    sliders.setJointValueWithCmd(2, 60);
    EXPECT_EQ(commands().index(), index + 1);
    EXPECT_TRUE(valueBecomes(sliders, 1, 60));
    commands().undo();
    EXPECT_TRUE(becomes(4, 0)) << valueOf(4);
    EXPECT_EQ(valueOf(2), 0) << "the inactive joint never moves";

    // A stored pose: the k-th value for the k-th active joint.
    sliders.setJointValues({-30, 100});
    EXPECT_TRUE(becomes(1, -30)) << valueOf(1);
    EXPECT_TRUE(becomes(4, 100)) << valueOf(4);
    EXPECT_TRUE(valueBecomes(sliders, 1, 100));
    EXPECT_EQ(valueOf(2), 0);

    // A slider the mechanism has no joint for is refused and records nothing.
    const int before = commands().index();
    EXPECT_FALSE(sliders.setJointValue(3, 10));
    EXPECT_FALSE(sliders.setJointValue(0, 10));
    sliders.setJointValueWithCmd(3, 10);
    EXPECT_EQ(commands().index(), before);
    settle();
    EXPECT_EQ(valueOf(1), -30);
    EXPECT_EQ(valueOf(4), 100);
}

TEST_F(ParallelLinkTest, JointThreeNarrowsJointTwosRangeAndBackWhileTheLimitsStay)
{
    const unsigned id = 510000;
    auto joints = physicstest::chain(id, 7);
    for (auto& joint : joints) {
        joint.lower = -100;
        joint.upper = 100;
    }
    joints[6].lower = -20;
    joints[6].upper = 60;
    const std::string extra = "<kinematic_configuration>RRRRRR_P</kinematic_configuration><wrist id=\"" +
                              std::to_string(id + 40) + "\"><name>Wrist</name><parent>" + std::to_string(id + 8) +
                              "</parent><pose>0 0 0 1 0 0 0</pose></wrist>";
    auto* arm = manipulator(physicstest::mechanismXml("manipulator", id, physicstest::chainLinks(7), joints, extra));
    JogJointSliderModel sliders;
    sliders.initData(arm->getId());
    ASSERT_EQ(sliders.getValues().size(), 7);
    const QList<double> limits = sliders.getLimits();
    // Both at 0: joint 2 within (0 - 60, 0 + 20), joint 3 within (0 - 20, 0 + 60).
    EXPECT_EQ(sliders.getVariableLimits().mid(2, 4), (QList<double>{-60, 20, -20, 60}));

    auto jog = [&](unsigned index, double value) {
        arm->getJoint(index)->setValue(value);
        emit vtl::broker::SignalBrokerPrivate::inst()->jointValueChanged(arm->getId());
    };
    jog(3, 50);
    EXPECT_EQ(sliders.getVariableLimits().mid(2, 4), (QList<double>{-10, 70, -20, 60}));
    jog(2, 30);
    EXPECT_EQ(sliders.getVariableLimits().mid(2, 4), (QList<double>{-10, 70, 10, 90}));
    jog(3, 0);
    jog(2, 0);
    EXPECT_EQ(sliders.getVariableLimits().mid(2, 4), (QList<double>{-60, 20, -20, 60}));
    EXPECT_EQ(sliders.getLimits(), limits);
}

} // namespace

namespace {

// A mechanism taken out of the station while its slider group and pane live:
// both look it up again, so nothing jogs or reads the object that went.
TEST_F(ParallelLinkTest, AMechanismRemovedWhileItsSlidersLiveIsNoLongerJoggedOrRead)
{
    const unsigned id = 520000;
    auto joints = physicstest::chain(id, 6);
    const std::string extra = "<wrist id=\"" + std::to_string(id + 40) + "\"><name>Wrist</name><parent>" +
                              std::to_string(id + 7) + "</parent><pose>0 0 0 1 0 0 0</pose></wrist>";
    auto* arm = manipulator(physicstest::mechanismXml("manipulator", id, physicstest::chainLinks(6), joints, extra));
    JogJointSliderModel sliders;
    sliders.initData(arm->getId());
    ASSERT_EQ(sliders.getValues().size(), 6);
    JogJointModel pane;
    QMetaObject::invokeMethod(&pane, "onOpenPane", Q_ARG(QVariantList, QVariantList{arm->getId()}));
    ASSERT_TRUE(pane.isManipulator());

    sdf::SdfManager::Remove(arm->getId());
    const double before = arm->getJoint(1)->value;
    emit vtl::broker::SignalBrokerPrivate::inst()->jointValueChanged(arm->getId());
    EXPECT_TRUE(sliders.getValues().isEmpty());
    EXPECT_TRUE(sliders.getLimits().isEmpty());
    EXPECT_FALSE(sliders.setJointValue(1, 30));
    const int index = commands().index();
    sliders.initJogging(0);
    sliders.setJointValueWithCmd(1, 30);
    EXPECT_EQ(commands().index(), index) << "a jog of a removed mechanism records nothing";
    EXPECT_EQ(arm->getJoint(1)->value, before);
    EXPECT_FALSE(pane.isManipulator());
    EXPECT_FALSE(pane.hasTcp());
    pane.updateTcpPose();
}

} // namespace
} // namespace jog_joint_test
