// Joint moves through the SDK in the real main window with the controller
// plug-in, on the window fixture station whose robot task runs on a real
// controller with its motion task, a tilt-and-turn positioner of the model
// library beside the robot: the robot's joints, and the positioner's once it
// is an external axis of the controller, take the values.
#include "SdkTestSupport.h"
#include "support/ControllerFixtureStation.h"
#include "support/MainWindowDriver.h"
#include "support/WindowFixtureStation.h"

#include "sdk/Roads.h"
#include "sdk/vtlsdk.h"

#include "controller/Manager.h"
#include "esys/ActionManager.h"
#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "motion/Manager.h"
#include "motion/MechanicalUnit.h"
#include "physics/World.h"
#include "rob/Pose.h"
#include "rob/JointTargetA.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/Task.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>

namespace sdk_joint_move_test {
namespace {

using Ids = korvelle::test::WindowFixtureIds;
using Joints = std::array<double, 6>;

// Sends joint values through the SDK and then watches the physics world until the joints have
// them, since a move need not be finished when the call returns. The suite builds a station with a
// controller and, if the library has been built, a positioner; it saves and closes that station
// and opens it again through the vtl.openStation action. After that no pointer from the building
// is used: the tests find their objects by id or by name. The waits stop as soon as the values
// match, and fail after 5 seconds.
const auto kPositionerFile =
    std::filesystem::path(KORVELLE_BIN_DIR) / "library/devices/positioners/TiltRotate-250.vtlib";
// Used for building the device and for finding it again, so the two places must share it.
constexpr const char* kPositioner = "Positioner_1";

// Searches by name because the device was built before the station was closed and opened again.
// Answers null when there is none, as when the library file was missing, and the last one if
// several have the name.
vtl::layout::Device* positioner()
{
    vtl::layout::Device* found = nullptr;
    sdf::SdfManager::ForEach<vtl::layout::Device>([&](unsigned, vtl::layout::Device* each) {
        if (each->getName() == kPositioner)
            found = each;
    });
    return found;
}

// Reads the values from the physics world and not from what was sent, so a match proves that the
// move arrived there.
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

// True once all six joints are within 1e-6 of the wanted values at the same moment. Waiting keeps
// the event loop running, which a plain sleep would not do.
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

// Without a window nothing is built and opened stays false; SetUp() therefore looks at the window
// first and skips, before it asserts on opened.
class SdkJointMoveTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                                {QStringLiteral(CONTROLLER_PLUGIN_FILE),
                                                 QStringLiteral(TASKDATA_PLUGIN_FILE)});
        if (!window)
            return;
        // Static, so that the folder with the station file lasts as long as the tests; a local one
        // would be deleted at the end of this function.
        static QTemporaryDir folder;
        const auto file = std::filesystem::path(folder.path().toStdString()) / "Cell.msln";
        korvelle::test::OpenWindowFixtureStationWithController(file);
        // Without the library the station simply has no positioner, so the robot test can still
        // run and only the one for the external axis fails.
        if (std::filesystem::exists(kPositionerFile)) {
            vtl::rob::Pose beside;
            beside.pos = {2200, 1600, 0};
            vtl::layout::Device::Build(kPositioner, kPositionerFile, beside);
        }
        korvelle::test::SaveAndCloseFixtureStation();
        // Compared with a true QVariant, so an action that answers nothing counts as not opened.
        opened = vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"),
                                                          {QString::fromStdString(file.string())}) == QVariant(true);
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
    // Each joint differs in value from the move before, so the wait below cannot be satisfied by
    // the robot still standing where it was.
    value.robJointA.j1 = -15;
    value.robJointA.j2 = 25;
    value.robJointA.j3 = -35;
    value.robJointA.j4 = 45;
    value.robJointA.j5 = -55;
    value.robJointA.j6 = 65;
    auto* task = sdf::SdfManager::Get<vtl::task::Task>(Ids::task);
    // The item is built in the task, and the SDK's target is then made from its id alone; the
    // values travel only through that item.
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
    // Gives a move that was wrongly sent the time to show. The comparison after it is exact,
    // because nothing at all may have moved.
    QTest::qWait(200);
    EXPECT_EQ(robotJoints(), kept) << "a robot's id is no task's";
}

TEST_F(SdkJointMoveTest, AnExternalAxisMoveTurnsThePositionerThatIsAnExternalAxisOfTheTasksController)
{
    vtl::layout::Device* device = positioner();
    ASSERT_NE(device, nullptr) << "the model library is built with the modellib target";
    // Made an external unit of the robot's group, as the controller pane makes one.
    unsigned group = 0;
    // Keeps the first group id that is not 0 and passes over the rest, since 0 stands for none
    // found yet.
    for (const auto& [id, each] : vtl::motion::GetMechanicalUnitGroups(Ids::controller))
        group = group ? group : id;
    // The unit is made with this frame and looked up by it again, so both calls must use the same
    // one.
    const unsigned frame = device->getDeviceFrames().front()->getId();
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.setAsExternalAxisUnit"),
                                             {device->getId(), Ids::controller, group, frame, QStringLiteral("POS_1")});
    const vtl::motion::MechanicalUnit* unit = vtl::motion::GetMechanicalUnitByMountingFrame(Ids::controller, frame);
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->getActivated());
    ASSERT_EQ(unit->getJoints().size(), 2u) << "tilt and turn";

    // Each joint's value in the slot of its logical axis.
    const double wanted[] = {30, -45};
    vtl::ExtJoint axes;
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& joint = unit->getJoints()[i];
        // Guards the index below: the axes count from 1 and the array from 0, so axis 2 goes to
        // values[1]. An axis of 0 would wrap round to a huge index.
        ASSERT_GE(joint.logicalAxis, 1u);
        ASSERT_LE(joint.logicalAxis, 6u);
        axes.values[joint.logicalAxis - 1] = wanted[i];
        // The joint must start at 0, so that reaching 30 or -45 later is known to come from this
        // move.
        ASSERT_NEAR(vtl::physics::GetJointValue(device->getId(), joint.index), 0, 1e-6);
    }
    const Joints robotBefore = robotJoints();
    vtl::MoveExtJoint(Ids::task, axes);
    for (std::size_t i = 0; i < 2; ++i) {
        const unsigned index = unit->getJoints()[i].index;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return std::abs(vtl::physics::GetJointValue(device->getId(), index) - wanted[i]) < 1e-6; }, 5000))
            << "joint " << index << " at " << vtl::physics::GetJointValue(device->getId(), index);
    }
    // The move names the robot's task, yet only the positioner may turn.
    EXPECT_EQ(robotJoints(), robotBefore) << "the robot stays";
    korvelle::test::Settle(8);
    korvelle::test::Screenshot(QStringLiteral("sdk-ext-joint-move"));
}

} // namespace sdk_joint_move_test
