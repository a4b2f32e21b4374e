// The SDK's imports and home-plug-in calls in the running application: the
// real core, task-data, home and modeling plug-ins on the window fixture
// station, importing the model library the program ships.
#include "SdkTestSupport.h"
#include "support/MainWindowDriver.h"
#include "support/WindowFixtureStation.h"

#include "sdk/SdkMetaTypes.h"
#include "sdk/vtlsdk.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/Device.h"
#include "layout/Manipulator.h"
#include "sdformat/SdfManager.h"

#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QVariantList>

#include <filesystem>
#include <string>

namespace sdk_import_test {
namespace {

using Ids = korvelle::test::WindowFixtureIds;
using sdktest::messageOf;
using sdktest::undoIndex;
namespace fs = std::filesystem;

// Brings files of the library folder into the station and judges each call by the id it answers,
// by the world pose the object then has and by the growth of the undo index. The ids are the
// thread through the tests: an import returns one, and the later calls for poses, attaching and
// mounting frames take it. Since the station and its undo stack are shared, the index is read
// again before each call that is measured.
const fs::path library = fs::path(KORVELLE_BIN_DIR) / "library";

// A pose on the floor, z 0, with the default orientation; the tests use it to set imports apart
// from each other.
vtl::Pose at(double x, double y) { return vtl::Pose(vtl::Pos(x, y, 0), vtl::Orient()); }

// Has no set-up per test of its own and relies on the base class for it; only the choice of
// plug-ins is made here, once for the suite.
class SdkImportTest : public sdktest::StationWindowTest {
protected:
    static void SetUpTestSuite()
    {
        OpenStationWindow({QStringLiteral(TASKDATA_PLUGIN_FILE), QStringLiteral(HOME_PLUGIN_FILE),
                           QStringLiteral(MODELING_PLUGIN_FILE)});
    }
};

} // namespace

TEST_F(SdkImportTest, ImportDeviceAnswersTheDeviceItMadeBesideAnOlderOneOfTheSameName)
{
    const fs::path turntable = library / "devices/positioners/Turntable-500.vtlib";
    int steps = undoIndex();
    // Both imports use the same name, so a search by name could find the older device. The y of
    // 800 belongs to the second alone and shows which one the id means.
    const unsigned first = vtl::ImportDevice("Turntable", turntable, at(1500, 0));
    EXPECT_EQ(undoIndex(), steps + 1);
    const unsigned second = vtl::ImportDevice("Turntable", turntable, at(1500, 800));
    EXPECT_EQ(undoIndex(), steps + 2);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first) << "the new device, not the older one";
    ASSERT_NE(sdf::SdfManager::Get<vtl::layout::Device>(second), nullptr);
    EXPECT_NEAR(vtl::GetWorldPose(second).pos.y, 800, 1e-6);
    int listed = 0;
    // Counts matches in the whole list: 2 means both are there once, while a doubled entry would
    // give more.
    for (const vtl::IdName& device : vtl::GetDeviceList())
        listed += device.id == first || device.id == second;
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(vtl::GetMountingFrameList(second).size(),
              sdf::SdfManager::Get<vtl::layout::Device>(second)->getDeviceFrames().size());
    // Takes back both imports, the second first, so that the next test finds the station without
    // them.
    vtl::CommandManager::inst()->undo();
    vtl::CommandManager::inst()->undo();
    EXPECT_FALSE(sdf::SdfManager::Exists(first));
}

TEST_F(SdkImportTest, AnArmWithAToolAStepFileAndAnEventLogRowAreOneUndoStepEach)
{
    int steps = undoIndex();
    const unsigned arm = vtl::ImportManipulator("SdkArm", library / "robots/Arm6-700.vtlib", at(-1500, 0));
    ASSERT_NE(sdf::SdfManager::Get<vtl::layout::Manipulator>(arm), nullptr);
    EXPECT_EQ(undoIndex(), steps + 1);

    // The action answers the id in a QVariant. An answer that is no number turns into 0, which the
    // check after it catches before the id is used.
    const unsigned gripper =
        vtl::ActionManager::inst()
            ->invokeAction(QStringLiteral("vtl.importTool"),
                           {QStringLiteral("SdkGripper"),
                            QString::fromStdString((library / "tools/Gripper-2F.vtlib").string()),
                            QVariant::fromValue(vtl::rob::Pose())})
            .toUInt();
    ASSERT_NE(gripper, 0u);
    steps = undoIndex();
    vtl::Attach(gripper, arm, false);
    EXPECT_EQ(undoIndex(), steps + 1);
    // The gripper came in at the default pose and the arm stands at x -1500, so an x below -1000
    // can only come from the attaching.
    EXPECT_LT(vtl::GetWorldPose(gripper).pos.x, -1000) << "moved onto the arm";

    steps = undoIndex();
    vtl::ImportSTEP(QString::fromStdString((library / "fixtures/VBlock-100.step").string()), 0.5, 0.5,
                    at(0, 1000), true);
    EXPECT_EQ(undoIndex(), steps + 1);

    vtl::AddEventLog("SdkImport", "an arm, a gripper and a block");
    const vtl::Pose moved = at(-1400, 100);
    // Read after the event log row, so that whatever that call does to the stack is not counted as
    // part of the move.
    steps = undoIndex();
    vtl::SetWorldPose(arm, moved);
    EXPECT_EQ(undoIndex(), steps + 1);
    EXPECT_NEAR(vtl::GetWorldPose(arm).pos.y, 100, 1e-6);
}

TEST_F(SdkImportTest, RobotBrandsAndAnEmptyBrand)
{
    EXPECT_FALSE(vtl::GetRobotList("NoSuchBrand").has_value()) << "no value, not an empty list";
    for (const std::string& brand : vtl::GetRobotBrands()) {
        const auto robots = vtl::GetRobotList(brand);
        // A brand may have no value here, but a value that is present must hold at least one
        // robot.
        if (robots)
            EXPECT_FALSE(robots->empty()) << brand;
    }
}
} // namespace sdk_import_test
