// Linear jogging over a real robot and controller: the pane model offers the
// frames the robot holds, a typed value becomes one wrist request solved by
// the controller, and an unreachable request reports the robot's joints (a
// held tool) or the requested pose (a held work object) and moves nothing.
#include "ControllerFixture.h"

#include "plugins/controller/model/JogLinearModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"
#include "esys/MethodAction.h"
#include "layout/Wrist.h"
#include "physics/World.h"
#include "qmlgui/model/IdNameModel.h"
#include "rob/RobJoint.h"
#include "rob/ToolData.h"
#include "rob/WObjData.h"
#include "task/DataItem.h"
#include "task/WObjDataItem.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using plugin::controller::JogLinearModel;
using Pose = vtl::rob::PoseTemplate<double>;
using Pos = vtl::rob::PosTemplate<double>;
using Orient = vtl::rob::OrientTemplate<double>;
using Axis = JogLinearModel::AxisKind;

constexpr double kDegree = 3.141592653589793 / 180;

Orient aboutX(double degrees)
{
    return Orient(std::cos(degrees * kDegree / 2), std::sin(degrees * kDegree / 2), 0, 0);
}

bool sameJoints(const vtl::rob::RobJointA& a, const vtl::rob::RobJointA& b)
{
    for (unsigned i = 1; i <= 6; ++i)
        if (std::abs(a.getJointValue(i) - b.getJointValue(i)) > 1e-6)
            return false;
    return true;
}

class JogLinearTest : public RobotControllerTest {
protected:
    void SetUp() override
    {
        RobotControllerTest::SetUp();
        task = controller->getRobotTask(controller->getId());
        // What the home plug-in's "vtl.setWristPose" does, without its undo step.
        vtl::ActionManager::inst()->registerSlot(QStringLiteral("vtl.setWristPose"), &wristAction, [this] {
            ++wristRequests;
            controller->jogLinear(task->getId(), vtl::MethodAction::GetArgs(&wristAction, 2).value<Pose>());
        });
        using B = vtl::broker::SignalBrokerPrivate;
        connect = QObject::connect(B::inst(), &B::reportEvent, &wristAction,
                                   [this](std::string code, std::string text, std::string, std::string) {
                                       events.emplace_back(std::move(code), std::move(text));
                                   });
        QObject::connect(B::inst(), &B::jogLinearSucceeded, &wristAction, [this] { ++succeeded; });
        QObject::connect(B::inst(), &B::jogLinearFailed, &wristAction, [this](int, const Pose& wrist) {
            ++failed;
            lastFailedWrist = wrist;
        });
        // Away from the wrist's singular stretch, as a robot usually stands.
        vtl::ActionManager::inst()->invokeAction(
            "vtl.setRobJoint", {arm->getId(), QVariant::fromValue(vtl::rob::RobJoint(10, 20, -15, 5, 30, 45)),
                                QVariant::fromValue(vtl::physics::GetRobJoint(arm->getId()).toRobJoint())});
        ASSERT_TRUE(simtest::waitUntil([&] { return std::abs(vtl::physics::GetJointValue(arm->getId(), 5) - 30) < 1e-6; }));
        // The joints change before the link poses follow: a wrist pose read
        // in between is still the start's (a singular wrist under load).
        simtest::drain();
    }

    // The frame's world pose as the robot holds it now.
    Pose heldFrame(const Pose& offset) const { return vtl::physics::GetWristWorldPose(arm->getId()) * offset; }

    std::vector<std::string> referenceNames(const JogLinearModel& model) const
    {
        std::vector<std::string> names;
        for (const vtl::gui::IdNameModel* entry : model.robholdObjects())
            names.push_back(entry->property("name").toString().toStdString());
        return names;
    }

    vtl::task::Task* task = nullptr;
    QObject wristAction;
    QMetaObject::Connection connect;
    int wristRequests = 0;
    int succeeded = 0;
    int failed = 0;
    Pose lastFailedWrist;
    std::vector<std::pair<std::string, std::string>> events;
};

TEST(JogLinearTexts, JointsInOneDecimalAndPosesReadBack)
{
    vtl::rob::RobJointA joints;
    for (unsigned i = 1; i <= 6; ++i)
        joints.setJointValue(i, i * 10.04 - 35);
    EXPECT_EQ(plugin::controller::JointsFailureText(joints), "J1=-25.0 J2=-14.9 J3=-4.9 J4=5.2 J5=15.2 J6=25.2");
    // Positions in the shortest text that reads back, the quaternion in six digits.
    const Pose pose(Pos(1.5, -2, 0.1 + 0.2), aboutX(30));
    EXPECT_EQ(plugin::controller::PoseFailureText(pose), "{{1.5, -2, 0.30000000000000004}, {0.965926, 0.258819, 0, 0}}");
}

TEST_F(JogLinearTest, OnlyHeldFramesAreOfferedInTheTasksOrderAndTheFirstIsChosen)
{
    const Pose tframe(Pos(0, 0, 150), aboutX(30));
    auto* fixedTool = vtl::task::ToolDataItem::Build(task, sdf::SdfManager::GenerateNextId(),
                                                     vtl::rob::ToolData(false, tframe, {}), "fixedTool");
    auto* heldWobj = vtl::task::WObjDataItem::Build(
        task, sdf::SdfManager::GenerateNextId(), vtl::rob::WObjData(true, true, "", Pose(Pos(10, 20, 30), {}), {}),
        "heldWobj", 0);
    auto* heldTool = vtl::task::ToolDataItem::Build(task, sdf::SdfManager::GenerateNextId(),
                                                    vtl::rob::ToolData(true, tframe, {}), "heldTool");
    vtl::task::WObjDataItem::Build(task, sdf::SdfManager::GenerateNextId(),
                                   vtl::rob::WObjData(false, true, "", Pose(Pos(1, 2, 3), {}), {}), "fixedWobj", 0);
    (void)fixedTool;

    JogLinearModel model;
    model.onOpenPane({arm->getId()});
    const auto names = referenceNames(model);
    ASSERT_GE(names.size(), 2u);
    // The task's own default tool is held too; the new items follow in their order.
    const std::vector<std::string> tail(names.end() - 2, names.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"heldWobj", "heldTool"}));
    for (const std::string& name : names)
        EXPECT_TRUE(name != "fixedTool" && name != "fixedWobj") << name;
    EXPECT_EQ(model.getReferenceObjId(), model.robholdObjects().front()->property("id").toUInt());

    // Switching shows the new frame where the robot holds it.
    model.setReferenceObjId(heldWobj->getId());
    EXPECT_NEAR(model.getJogX(), heldFrame(Pose(Pos(10, 20, 30), {})).pos.x, 1e-6);
    model.setReferenceObjId(heldTool->getId());
    const Pose tcp = heldFrame(tframe);
    EXPECT_NEAR(model.getJogX(), tcp.pos.x, 1e-6);
    EXPECT_NEAR(model.getJogY(), tcp.pos.y, 1e-6);
    EXPECT_NEAR(model.getJogZ(), tcp.pos.z, 1e-6);
    const auto euler = tcp.rotation().toEulerDegree();
    EXPECT_NEAR(model.getJogRX(), euler.x, 1e-6);
    EXPECT_NEAR(model.getJogRZ(), euler.z, 1e-6);
    EXPECT_EQ(model.confString().count(' '), 3);
}

TEST_F(JogLinearTest, TypedValuesMoveTheFrameAlongTheWorldAndAboutItsOwnAxes)
{
    const Pose tframe(Pos(0, 0, 150), aboutX(30));
    auto* tool = vtl::task::ToolDataItem::Build(task, sdf::SdfManager::GenerateNextId(),
                                                vtl::rob::ToolData(true, tframe, {}), "heldTool");
    JogLinearModel model;
    model.onOpenPane({arm->getId()});
    model.setReferenceObjId(tool->getId());

    // X + 4 in world coordinates: only X changes. (Small steps, as a drag
    // makes them: this arm's wrist is solved numerically from where it is.)
    const Pose before = heldFrame(tframe);
    model.translateToNewPose(Axis::X, model.getJogX() + 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return succeeded + failed == 1; }, 5000));
    ASSERT_EQ(succeeded, 1) << (events.empty() ? std::string("no event") : events.back().first + " " + events.back().second)
                            << " joints " << vtl::physics::GetRobJoint(arm->getId()).toRobJoint().toString();
    EXPECT_EQ(wristRequests, 1);
    ASSERT_TRUE(simtest::waitUntil([&] { return std::abs(heldFrame(tframe).pos.x - before.pos.x - 4) < 1e-3; }))
        << heldFrame(tframe).toString();
    EXPECT_NEAR(heldFrame(tframe).pos.y, before.pos.y, 1e-3);
    EXPECT_NEAR(heldFrame(tframe).pos.z, before.pos.z, 1e-3);
    EXPECT_NEAR(model.getJogX(), before.pos.x + 4, 1e-3);

    // RX + 3 while RX shows its value: 3 degrees about the frame's own X.
    const Pose turnedFrom = heldFrame(tframe);
    model.rotateAroundAxis(Axis::RX, model.getJogRX() + 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return succeeded + failed == 2; }, 5000));
    ASSERT_EQ(succeeded, 2);
    const Pose expected = turnedFrom * Pose(Pos(), aboutX(3));
    ASSERT_TRUE(simtest::waitUntil([&] { return heldFrame(tframe).rotation().isApprox(expected.rotation()); }))
        << heldFrame(tframe).toString() << " vs " << expected.toString();
    EXPECT_LT(heldFrame(tframe).pos.distance(turnedFrom.pos), 1e-3);
    // The shown angles are those of the reached orientation.
    const auto euler = heldFrame(tframe).rotation().toEulerDegree();
    EXPECT_NEAR(model.getJogRX(), euler.x, 1e-3);
    EXPECT_NEAR(model.getJogRY(), euler.y, 1e-3);
    EXPECT_NEAR(model.getJogRZ(), euler.z, 1e-3);
    // Not about the world's X: that would be a different orientation.
    EXPECT_FALSE((Pose(Pos(), aboutX(3)) * turnedFrom).rotation().isApprox(expected.rotation()));
}

// The task frame off the robot's base, and moved again while the pane is
// open (the robot staying where it stands): typed positions are still world
// positions.
TEST_F(JogLinearTest, TypedPositionsAreWorldPositionsWhateverTheTaskFrame)
{
    const Pose tframe(Pos(0, 0, 150), {});
    auto* tool = vtl::task::ToolDataItem::Build(task, sdf::SdfManager::GenerateNextId(),
                                                vtl::rob::ToolData(true, tframe, {}), "heldTool");
    const Orient aboutZ30(std::cos(15 * kDegree), 0, 0, std::sin(15 * kDegree));
    const Pose robotBase = controller->getTaskFramePose() * controller->getBasePose(task->getId());
    controller->setTaskFrame(Pose(Pos(0, -700, 0), aboutZ30) * robotBase, true);
    JogLinearModel model;
    model.onOpenPane({arm->getId()});
    model.setReferenceObjId(tool->getId());

    const auto jog = [&](Axis axis, double by, const char* what) {
        const Pose before = heldFrame(tframe);
        const int done = succeeded + failed;
        const double from = axis == Axis::X ? model.getJogX() : model.getJogY();
        model.translateToNewPose(axis, from + by);
        ASSERT_TRUE(QTest::qWaitFor([&] { return succeeded + failed == done + 1; }, 5000)) << what;
        ASSERT_EQ(failed, 0) << what;
        const Pos want(before.pos.x + (axis == Axis::X ? by : 0), before.pos.y + (axis == Axis::Y ? by : 0),
                       before.pos.z);
        ASSERT_TRUE(simtest::waitUntil([&] { return heldFrame(tframe).pos.distance(want) < 1e-3; }))
            << what << ": " << heldFrame(tframe).toString() << " from " << before.toString();
        EXPECT_TRUE(heldFrame(tframe).rotation().isApprox(before.rotation())) << what;
        EXPECT_NEAR(axis == Axis::X ? model.getJogX() : model.getJogY(), from + by, 1e-3) << what;
    };
    jog(Axis::X, 4, "X + 4");
    jog(Axis::Y, -3, "Y - 3");

    // The task frame turns again while the pane stays open.
    controller->setTaskFrame(Pose(Pos(250, 100, -40), aboutZ30) * controller->getTaskFramePose(), true);
    jog(Axis::X, 4, "X + 4 after the task frame moved");
}

// A joint change announced after a typed value was sent (an earlier move's,
// late under load) still shows the robot before it: the next value typed
// before the answer must not start from there and undo the first.
TEST_F(JogLinearTest, AnAnnouncementReadBeforeATypedValueIsAnsweredDoesNotUndoIt)
{
    const Pose tframe(Pos(0, 0, 150), {});
    auto* tool = vtl::task::ToolDataItem::Build(task, sdf::SdfManager::GenerateNextId(),
                                                vtl::rob::ToolData(true, tframe, {}), "heldTool");
    JogLinearModel model;
    model.onOpenPane({arm->getId()});
    model.setReferenceObjId(tool->getId());
    const Pose start = heldFrame(tframe);

    model.translateToNewPose(Axis::Y, start.pos.y - 3);
    emit vtl::broker::SignalBrokerPrivate::inst()->jointValueChanged(arm->getId());
    model.translateToNewPose(Axis::X, start.pos.x + 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return succeeded + failed == 2; }, 5000));
    ASSERT_EQ(failed, 0);
    const Pos want(start.pos.x + 4, start.pos.y - 3, start.pos.z);
    EXPECT_TRUE(simtest::waitUntil([&] { return heldFrame(tframe).pos.distance(want) < 1e-3; }))
        << heldFrame(tframe).toString() << " from " << start.toString();
}

TEST_F(JogLinearTest, AnUnreachableRequestMovesNothingAndReportsWhatThePaneNeeds)
{
    const Pose tframe(Pos(0, 0, 150), {});
    auto* tool = vtl::task::ToolDataItem::Build(task, sdf::SdfManager::GenerateNextId(),
                                                vtl::rob::ToolData(true, tframe, {}), "heldTool");
    const Pose uframe(Pos(10, 20, 30), aboutX(45));
    auto* wobj = vtl::task::WObjDataItem::Build(task, sdf::SdfManager::GenerateNextId(),
                                                vtl::rob::WObjData(true, true, "", uframe, {}), "heldWobj", 0);
    JogLinearModel model;
    model.onOpenPane({arm->getId()});
    const auto joints = vtl::physics::GetRobJoint(arm->getId());

    // A held tool: the joints in the text; the boxes show the requested pose.
    model.setReferenceObjId(tool->getId());
    const double y = model.getJogY();
    model.translateToNewPose(Axis::X, 50000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.empty(); }, 5000));
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(events.back().second.rfind("J1=", 0), 0u) << events.back().second;
    EXPECT_EQ(events.back().second, plugin::controller::JointsFailureText(joints));
    EXPECT_GE(std::stoi(events.back().first), 50001);
    EXPECT_LE(std::stoi(events.back().first), 50022);
    EXPECT_NEAR(model.getJogX(), 50000, 0.05) << "the pose that was asked for";
    EXPECT_NEAR(model.getJogY(), y, 0.05);
    simtest::drain();
    EXPECT_TRUE(sameJoints(vtl::physics::GetRobJoint(arm->getId()), joints));
    // Nothing is attached to the wrist: no copy of a tool to show.
    EXPECT_FALSE(model.isCopiedVisualShown());

    // A held work object: its requested pose in the task frame, boxes unchanged.
    model.setReferenceObjId(wobj->getId());
    const double shownX = model.getJogX();
    model.translateToNewPose(Axis::Z, model.getJogZ() + 40000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() == 2; }, 5000));
    EXPECT_EQ(events.back().second, plugin::controller::PoseFailureText(lastFailedWrist * uframe));
    EXPECT_NEAR((controller->getTaskFramePose() * lastFailedWrist * uframe).pos.z, model.getJogZ() + 40000, 1e-2);
    EXPECT_EQ(model.getJogX(), shownX);
    EXPECT_TRUE(sameJoints(vtl::physics::GetRobJoint(arm->getId()), joints));
}

// A typed value starts from the drag handle, which stays at a pose the robot
// could not reach: the next value typed into another box asks for the
// refused one again.
TEST_F(JogLinearTest, AValueTypedAfterARefusedOneStartsFromTheHandle)
{
    const Pose tframe(Pos(0, 0, 150), {});
    auto* tool = vtl::task::ToolDataItem::Build(task, sdf::SdfManager::GenerateNextId(),
                                                vtl::rob::ToolData(true, tframe, {}), "heldTool");
    auto* wobj = vtl::task::WObjDataItem::Build(task, sdf::SdfManager::GenerateNextId(),
                                                vtl::rob::WObjData(true, true, "", Pose(Pos(10, 20, 30), {}), {}),
                                                "heldWobj", 0);
    const struct {
        const char* what;
        unsigned reference;
        Pose offset;
    } cases[] = {{"a held tool", tool->getId(), tframe}, {"a held work object", wobj->getId(), Pose(Pos(10, 20, 30), {})}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        JogLinearModel model;
        model.onOpenPane({arm->getId()});
        model.setReferenceObjId(each.reference);
        const double x = model.getJogX();
        const int refusedBefore = failed, movedBefore = succeeded;
        model.translateToNewPose(Axis::X, x + 50000);
        ASSERT_TRUE(QTest::qWaitFor([&] { return failed == refusedBefore + 1; }, 5000));
        simtest::drain();
        const double y = model.getJogY();
        model.translateToNewPose(Axis::Y, y + 3);
        ASSERT_TRUE(QTest::qWaitFor([&] { return succeeded + failed == movedBefore + refusedBefore + 2; }, 5000));
        EXPECT_EQ(failed, refusedBefore + 2) << "the refused X is asked for again";
        EXPECT_EQ(succeeded, movedBefore);
        const Pose asked = controller->getTaskFramePose() * lastFailedWrist * each.offset;
        EXPECT_NEAR(asked.pos.x, x + 50000, 0.05);
        EXPECT_NEAR(asked.pos.y, y + 3, 0.05);
    }
}

TEST_F(JogLinearTest, WithoutAHeldFrameNothingIsOfferedAndTypedValuesDoNothing)
{
    // Every held frame of the task let go of.
    std::vector<unsigned> held;
    for (vtl::task::DataItem* item : task->getDataItems())
        if (auto* tool = dynamic_cast<vtl::task::ToolDataItem*>(item); tool && tool->getToolDataAsIs().robhold)
            held.push_back(item->getId());
    for (const unsigned id : held) {
        auto* tool = sdf::SdfManager::Get<vtl::task::ToolDataItem>(id);
        auto data = tool->getToolDataAsIs();
        data.robhold = false;
        tool->setValue(data);
    }
    JogLinearModel model;
    model.onOpenPane({arm->getId()});
    EXPECT_TRUE(model.robholdObjects().isEmpty());
    EXPECT_EQ(model.getReferenceObjId(), 0u);
    model.translateToNewPose(Axis::X, 100);
    model.rotateAroundAxis(Axis::RZ, 10);
    EXPECT_EQ(wristRequests, 0);
    EXPECT_EQ(model.getJogX(), 0);
}

} // namespace
