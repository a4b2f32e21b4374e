// Joint moves through the SDK in the real main window with the controller
// plug-in, on the window fixture station whose robot task runs on a real
// controller with its motion task: the robot's joints take the values.
#include "SdkTestSupport.h"
#include "support/ControllerFixtureStation.h"
#include "support/MainWindowDriver.h"
#include "support/WindowFixtureStation.h"

#include "sdk/Roads.h"
#include "sdk/vtlsdk.h"

#include "controller/Manager.h"
#include "physics/World.h"
#include "rob/JointTargetA.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/Task.h"

#include <gtest/gtest.h>

#include <QTest>

#include <array>
#include <cmath>
#include <string>

namespace sdk_joint_move_test {
namespace {

using Ids = korvelle::test::WindowFixtureIds;
using Joints = std::array<double, 6>;

Joints robotJoints()
{
    const vtl::rob::RobJointA now = vtl::physics::GetRobJoint(Ids::robot);
    return {now.j1, now.j2, now.j3, now.j4, now.j5, now.j6};
}

std::string text(const Joints& joints)
{
    std::string line;
    for (const double value : joints)
        line += std::to_string(value) + " ";
    return line;
}

bool robotAt(const Joints& wanted)
{
    return QTest::qWaitFor(
        [&] {
            const Joints now = robotJoints();
            for (std::size_t i = 0; i < now.size(); ++i)
                if (std::abs(now[i] - wanted[i]) > 1e-6)
                    return false;
            return true;
        },
        5000);
}

class SdkJointMoveTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                                {QStringLiteral(CONTROLLER_PLUGIN_FILE),
                                                 QStringLiteral(TASKDATA_PLUGIN_FILE)});
        if (!window)
            return;
        opened = korvelle::test::OpenControllerFixtureStation();
    }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
        ASSERT_NE(vtl::controller::GetMotionTask(Ids::task), nullptr) << "the robot's task runs on its controller";
    }

    static inline QQuickWindow* window = nullptr;
    static inline bool opened = false;
};

} // namespace

TEST_F(SdkJointMoveTest, JointMovesTakeTheTasksRobotToTheJointValues)
{
    vtl::MoveRobJoint(Ids::task, vtl::RobJoint(10, -20, 30, 40, 50, 60));
    EXPECT_TRUE(robotAt({10, -20, 30, 40, 50, 60})) << text(robotJoints());

    // A joint target of the task, read through its view at the call.
    vtl::rob::JointTargetA value;
    value.robJointA.j1 = -15;
    value.robJointA.j2 = 25;
    value.robJointA.j3 = -35;
    value.robJointA.j4 = 45;
    value.robJointA.j5 = -55;
    value.robJointA.j6 = 65;
    auto* task = sdf::SdfManager::Get<vtl::task::Task>(Ids::task);
    auto* item = vtl::task::JointTargetDataItem::Build(task, sdf::SdfManager::GenerateNextId(), value, "jt_sdk", {});
    const vtl::JointTarget target = vtl::sdk::Access::Make<vtl::JointTarget>(item->getId());
    vtl::MoveJointTarget(Ids::task, target);
    EXPECT_TRUE(robotAt({-15, 25, -35, 45, -55, 65})) << text(robotJoints());
    korvelle::test::Settle(8);
    korvelle::test::Screenshot(QStringLiteral("sdk-joint-move"));

    const Joints kept = robotJoints();
    EXPECT_EQ(sdktest::messageOf<std::runtime_error>(
                  [] { vtl::MoveRobJoint(Ids::robot, vtl::RobJoint(1, 2, 3, 4, 5, 6)); }),
              "action vtl.moveRobJoint failed: object 100 is not a task");
    QTest::qWait(200);
    EXPECT_EQ(robotJoints(), kept) << "a robot's id is no task's";
}
} // namespace sdk_joint_move_test
