// The pose pane in the real main window, opened from a device's row in the
// Layout tree: a pose added, a name refused, the home pose edited with the
// joint sliders, and undo and redo followed by the list.
#include "ModelingWindowFixture.h"

#include "plugins/modeling/command/CreatePartCommand.h"
#include "plugins/modeling/command/MechanismCommands.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/Manipulator.h"
#include "layout/MechanismTestSupport.h"
#include "layout/Device.h"
#include "layout/Part.h"
#include "physics/World.h"
#include "sdformat/Element.h"
#include "sdformat/SDF.h"
#include "simulation/Simulation.h"

#include <BRepPrimAPI_MakeBox.hxx>

#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::FindShownNow;
using korvelle::test::Screenshot;
using korvelle::test::Settle;
using modelingtest::actionDialog;
using Pose = vtl::rob::PoseTemplate<double>;

unsigned addBox(const QString& name, double dx, double dy, double dz, double x, double y, double z)
{
    auto* command = new plugin::modeling::CreatePartMultiBodyCommand(
        name, {BRepPrimAPI_MakeBox(dx, dy, dz).Shape()}, Pose(vtl::rob::PosTemplate<double>(x, y, z)));
    const unsigned part = command->getPartId();
    vtl::CommandManager::inst()->pushInternal(command);
    return part;
}

// A turntable with a lifting head: a base box, an arm turning about the
// vertical through the base's middle (joint 1) and a head sliding up the
// arm (joint `liftIndex`), each link carrying its box named after the
// device. Returns the device's id.
unsigned addTurntable(const std::string& name = "Turntable", unsigned liftIndex = 2)
{
    const QString boxes = name == "Turntable" ? QStringLiteral("Table") : QString::fromStdString(name);
    const unsigned base = addBox(boxes + QStringLiteral("_base"), 200, 200, 100, -100, -100, 0);
    const unsigned arm = addBox(boxes + QStringLiteral("_arm"), 400, 60, 40, 0, -30, 100);
    const unsigned head = addBox(boxes + QStringLiteral("_head"), 60, 60, 60, 340, -30, 140);
    // Drawn one by one: the operands of one expression have no order.
    std::string ids[6];
    for (std::string& id : ids)
        id = std::to_string(sdf::SdfManager::GenerateNextId());
    const auto& [id, l0, l1, l2, j1, j2] = ids;
    const std::string xml =
        "<device id=\"" + id + "\"><name>" + name + "</name>"
        "<link id=\"" + l0 + "\"><name>L0</name><child>" + std::to_string(base) + "</child></link>"
        "<link id=\"" + l1 + "\"><name>L1</name><child>" + std::to_string(arm) + "</child></link>"
        "<link id=\"" + l2 + "\"><name>L2</name><child>" + std::to_string(head) + "</child></link>"
        "<joint id=\"" + j1 + "\"><name>J1</name><index>1</index><parent>" + l0 + "</parent><child>" + l1 +
        "</child><axis><xyz>0 0 1</xyz><limit><lower>-170</lower><upper>170</upper></limit></axis></joint>"
        "<joint id=\"" + j2 + "\"><name>J2</name><type>prismatic</type><index>" + std::to_string(liftIndex) +
        "</index><parent>" + l1 +
        "</parent><child>" + l2 + "</child><pose>370 0 140 1 0 0 0</pose><axis><xyz>0 0 1</xyz>"
        "<limit><lower>0</lower><upper>200</upper></limit></axis></joint></device>";
    auto document = sdf::SDF::ReadSdfFromString("<?xml version=\"1.0\"?><sdf version=\"1.0\"><station>" + xml +
                                                 "</station></sdf>");
    auto element = document->Root()->get("station")->get("device");
    element->removeFromParent();
    vtl::CommandManager::inst()->pushInternal(new plugin::modeling::CreateMechanismCommand(element));
    return unsigned(std::stoul(id));
}

// The text field inside a pane's input of that name.
QQuickItem* field(const QString& objectName)
{
    QQuickItem* input = FindByObjectName(objectName);
    if (!input)
        return nullptr;
    if (auto* inner = input->findChild<QQuickItem*>(objectName))
        return inner;
    return input;
}

// Types into the field as a user does: a click, select all, the keys.
bool typeInto(QQuickItem* input, const QString& text, bool enter = false)
{
    if (!korvelle::test::TypeInto(input, text, enter))
        return false;
    Settle(2);
    return true;
}

// The first item of that name under `root` in the item tree (a repeater's
// rows are no QObject children of the item they show in).
QQuickItem* itemBelow(QQuickItem* root, const QString& objectName)
{
    if (!root)
        return nullptr;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == objectName)
            return child;
        if (QQuickItem* found = itemBelow(child, objectName))
            return found;
    }
    return nullptr;
}

// A joint's value box in the pose pane's sliders.
QQuickItem* jointBox(int joint)
{
    QQuickItem* sliders = FindByObjectName(QStringLiteral("poseJointSliders"));
    return itemBelow(itemBelow(sliders, QStringLiteral("Joint%1SpinBox").arg(joint)), QStringLiteral("input"));
}

// Pixels that differ between two frames of the 3D view.
int changedPixels(const QImage& before, const QImage& after)
{
    if (before.size() != after.size())
        return -1;
    int changed = 0;
    for (int y = 130; y < std::min(before.height(), 560); ++y)
        for (int x = 340; x < before.width(); ++x)
            changed += before.pixel(x, y) != after.pixel(x, y);
    return changed;
}

QQuickItem* listRow(const QString& name)
{
    return FindShown(name, QStringLiteral("poseNameText"));
}

bool rowShows(const QString& name, const QString& value)
{
    return QTest::qWaitFor(
        [&] {
            QQuickItem* row = FindShownNow(name, QStringLiteral("poseNameText"));
            QQuickItem* values = row ? row->parentItem()->findChild<QQuickItem*>(QStringLiteral("poseValueText")) : nullptr;
            return values && values->property("text").toString() == value;
        },
        5000);
}

// Opens the pose pane of that mechanism from its row in the Layout tree, as
// a user does; the action dialog once it shows the pane, else null.
QQuickWindow* openPoses(const QString& name)
{
    if (!korvelle::test::ShowLayoutTree())
        return nullptr;
    Settle(6);
    QQuickItem* row = FindShown(name, QStringLiteral("nodeText"));
    if (!row || !ClickItem(row, Qt::RightButton) || !ClickText(QStringLiteral("Mechanism Poses")))
        return nullptr;
    QQuickWindow* dialog = actionDialog();
    const QString title = QStringLiteral("Manage Mechanism Poses - ") + name;
    const bool shown = QTest::qWaitFor(
        [&] { return dialog->isVisible() && dialog->property("title").toString() == title; }, 5000);
    return shown ? dialog : nullptr;
}

// The last common pose stored in the mechanism's element, or null.
std::shared_ptr<sdf::Element> lastCommonPose(unsigned mechanismId)
{
    auto poses = sdf::SdfManager::Get<vtl::layout::Mechanism>(mechanismId)->getElement()->get("mechanism_poses");
    std::shared_ptr<sdf::Element> last;
    if (poses)
        for (const auto& common : poses->children("common_pose"))
            last = common;
    return last;
}

class PosesWindowTest : public modelingtest::ModelingWindow
{
protected:
    static void SetUpTestSuite() { OpenStation(QStringLiteral("PosesWindow")); }
};

TEST_F(PosesWindowTest, APoseIsAddedADuplicateNameRefusedAndTheEditedHomePoseMovesTheDeviceAndUndoes)
{
    const unsigned device = addTurntable();
    ASSERT_TRUE(sdf::SdfManager::ExistsAs<vtl::layout::Device>(device));
    const unsigned head = modelingtest::named<vtl::layout::Part>("Table_head");
    QQuickWindow* dialog = openPoses(QStringLiteral("Turntable"));
    ASSERT_NE(dialog, nullptr);
    // A device with no stored poses: its empty home pose.
    ASSERT_TRUE(rowShows(QStringLiteral("HomePose"), QStringLiteral("[]")));
    EXPECT_FALSE(FindByObjectName(QStringLiteral("editPoseButton"))->isEnabled());
    EXPECT_FALSE(FindByObjectName(QStringLiteral("removePoseButton"))->isEnabled());
    Screenshot(QStringLiteral("poses_opened"), dialog);
    const int steps = vtl::CommandManager::inst()->count();

    // Add: Pose_1 proposed, joint 1 turned to 30 in its box, OK.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("addPoseButton"))));
    ASSERT_NE(FindByObjectName(QStringLiteral("poseEditArea")), nullptr);
    EXPECT_EQ(field(QStringLiteral("poseNameInput"))->property("text").toString(), QStringLiteral("Pose_1"));
    EXPECT_FALSE(FindByObjectName(QStringLiteral("poseList"))->isEnabled()) << "no list while adding";
    ASSERT_TRUE(typeInto(jointBox(1), QStringLiteral("30"), true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(vtl::physics::GetJointValue(device, 1) - 30) < 1e-6; }, 5000));
    Screenshot(QStringLiteral("poses_adding"), dialog);
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("poseOkButton")));
    ASSERT_TRUE(rowShows(QStringLiteral("Pose_1"), QStringLiteral("[30.00, 0.00]")));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), steps + 1) << "one undo step";
    EXPECT_TRUE(QTest::qWaitFor([] { return !korvelle::test::FindByObjectNameNow(QStringLiteral("poseEditArea")); }, 3000))
        << "the edit area closes";

    // The home pose's name cannot be given to a common pose.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("addPoseButton"))));
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return field(QStringLiteral("poseNameInput"))->property("text").toString() == QStringLiteral("Pose_2"); }, 3000));
    ASSERT_TRUE(typeInto(field(QStringLiteral("poseNameInput")), QStringLiteral("HomePose")));
    EXPECT_TRUE(QTest::qWaitFor([] { return !FindByObjectName(QStringLiteral("poseOkButton"))->isEnabled(); }, 3000));
    EXPECT_NE(FindShown(QStringLiteral("The input already exists.")), nullptr);
    Screenshot(QStringLiteral("poses_name_refused"), dialog);
    ASSERT_TRUE(typeInto(field(QStringLiteral("poseNameInput")), QStringLiteral("Pose_1")));
    EXPECT_FALSE(FindByObjectName(QStringLiteral("poseOkButton"))->isEnabled()) << "a common pose's name too";
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("poseCancelButton"))));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), steps + 1);

    // Edit the home pose: its name stays; the sliders move the device.
    const Pose headBefore = vtl::physics::GetWorldPose(head);
    Settle(8);
    Screenshot(QStringLiteral("poses_home_before"));
    const QImage viewBefore = korvelle::test::MainWindow()->grabWindow();
    ASSERT_TRUE(ClickItem(listRow(QStringLiteral("HomePose"))));
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("editPoseButton")));
    EXPECT_FALSE(FindByObjectName(QStringLiteral("removePoseButton"))->isEnabled()) << "the home pose stays";
    EXPECT_FALSE(field(QStringLiteral("poseNameInput"))->isEnabled());
    ASSERT_TRUE(typeInto(jointBox(1), QStringLiteral("90"), true));
    ASSERT_TRUE(typeInto(jointBox(2), QStringLiteral("120"), true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(vtl::physics::GetJointValue(device, 2) - 120) < 1e-6; }, 5000));
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("poseOkButton")));
    ASSERT_TRUE(rowShows(QStringLiteral("HomePose"), QStringLiteral("[90.00, 120.00]")));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), steps + 2);
    const Pose headAfter = vtl::physics::GetWorldPose(head);
    EXPECT_GT(std::hypot(headAfter.pos.x - headBefore.pos.x, headAfter.pos.y - headBefore.pos.y), 100) << "the head turned";
    EXPECT_NEAR(headAfter.pos.z - headBefore.pos.z, 120, 1e-6);
    Settle(8);
    Screenshot(QStringLiteral("poses_home_edited"));
    EXPECT_GT(changedPixels(viewBefore, korvelle::test::MainWindow()->grabWindow()), 500)
        << "the device's boxes move in the view, not only in the kinematic world";
    Screenshot(QStringLiteral("poses_home_edited_pane"), dialog);

    // Undo and Redo of the main window: the list follows each step.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_TRUE(rowShows(QStringLiteral("HomePose"), QStringLiteral("[]"))) << "the empty home pose it was";
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_TRUE(QTest::qWaitFor([] { return FindShownNow(QStringLiteral("Pose_1"), QStringLiteral("poseNameText")) == nullptr; },
                                5000));
    Screenshot(QStringLiteral("poses_undone"), dialog);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("redoButton"))));
    EXPECT_TRUE(rowShows(QStringLiteral("Pose_1"), QStringLiteral("[30.00, 0.00]")));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("redoButton"))));
    EXPECT_TRUE(rowShows(QStringLiteral("HomePose"), QStringLiteral("[90.00, 120.00]")));
    const auto home = sdf::SdfManager::Get<vtl::layout::Device>(device)->getElement()->get("mechanism_poses/home_pose");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->count(), 2u);

    // Remove the common pose; undo brings it back at its row.
    ASSERT_TRUE(ClickItem(listRow(QStringLiteral("Pose_1"))));
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("removePoseButton")));
    EXPECT_TRUE(QTest::qWaitFor([] { return FindShownNow(QStringLiteral("Pose_1"), QStringLiteral("poseNameText")) == nullptr; },
                                5000));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_TRUE(rowShows(QStringLiteral("Pose_1"), QStringLiteral("[30.00, 0.00]")));
    Screenshot(QStringLiteral("poses_final"), dialog);
    // The pointer leaves the tool bar, whose tool tip would outlive the window.
    QTest::mouseMove(korvelle::test::MainWindow(), QPoint(640, 500));
    QTest::mouseMove(dialog, QPoint(5, 5));
    Settle(4);

    const QStringList warnings = korvelle::test::TakeQmlWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

// A robot of the library: joint 2 is reversed with nominal zero 90, so the
// pane lists and stores its nominal value, and the robot stands at the
// standard one.
TEST_F(PosesWindowTest, ARobotsPoseIsStoredAsStandardValuesAndListedAsNominalOnes)
{
    QTemporaryDir folder;
    const auto library = layouttest::makeLibrary(folder.path().toStdString(), "PoseArm.vtlib", "manipulator",
                                                 layouttest::robotXml(11, "<kinematic_configuration>RRRRRR</kinematic_configuration>"));
    const unsigned robot = vtl::ActionManager::inst()
                               ->invokeAction(QStringLiteral("vtl.importManipulator"),
                                              {QStringLiteral("PoseArm"), QString::fromStdString(library.string()),
                                               QVariantList{0, 0, 0, 1, 0, 0, 0}})
                               .toUInt();
    ASSERT_TRUE(sdf::SdfManager::ExistsAs<vtl::layout::Manipulator>(robot));
    QQuickWindow* dialog = openPoses(QStringLiteral("PoseArm"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(listRow(QStringLiteral("HomePose")), nullptr);

    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("addPoseButton"))));
    ASSERT_TRUE(typeInto(jointBox(2), QStringLiteral("30"), true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(vtl::physics::GetJointValue(robot, 2) + 120) < 1e-6; }, 5000))
        << "nominal 30 is standard -30 - 90";
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("poseOkButton")));
    ASSERT_TRUE(rowShows(QStringLiteral("Pose_1"), QStringLiteral("[0.00, 30.00, 0.00, 0.00, 0.00, 0.00]")));
    Screenshot(QStringLiteral("poses_robot"), dialog);
    const auto stored = lastCommonPose(robot);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->count(), 7u) << "its name and six joint states";
    EXPECT_EQ(stored->elements()[2]->asUInt("joint_index"), 2u);
    EXPECT_DOUBLE_EQ(stored->elements()[2]->asDouble("value"), -120);

    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_TRUE(QTest::qWaitFor([] { return FindShownNow(QStringLiteral("Pose_1"), QStringLiteral("poseNameText")) == nullptr; },
                                5000));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("redoButton"))));
    EXPECT_TRUE(rowShows(QStringLiteral("Pose_1"), QStringLiteral("[0.00, 30.00, 0.00, 0.00, 0.00, 0.00]")));
    QTest::mouseMove(korvelle::test::MainWindow(), QPoint(640, 500));
    const QStringList warnings = korvelle::test::TakeQmlWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

// A device whose joints are 1 and 3: the pane's second slider and the
// second value of a pose are joint 3's.
TEST_F(PosesWindowTest, ADeviceWithJointsOneAndThreeIsJoggedAndPosedByItsActiveJointsInOrder)
{
    const unsigned device = addTurntable("Gapped", 3);
    ASSERT_TRUE(sdf::SdfManager::ExistsAs<vtl::layout::Device>(device));
    QQuickWindow* dialog = openPoses(QStringLiteral("Gapped"));
    ASSERT_NE(dialog, nullptr);
    const auto jointIs = [&](unsigned index, double value) {
        return QTest::qWaitFor([&] { return std::abs(vtl::physics::GetJointValue(device, index) - value) < 1e-6; },
                               5000);
    };

    // The second slider lifts the head: joint 3, with joint 1 left alone.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("addPoseButton"))));
    ASSERT_TRUE(typeInto(jointBox(2), QStringLiteral("120"), true));
    EXPECT_TRUE(jointIs(3, 120)) << vtl::physics::GetJointValue(device, 3);
    ASSERT_TRUE(typeInto(jointBox(1), QStringLiteral("45"), true));
    EXPECT_TRUE(jointIs(1, 45));
    EXPECT_TRUE(jointIs(3, 120));
    Screenshot(QStringLiteral("poses_gapped_adding"), dialog);
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("poseOkButton")));
    ASSERT_TRUE(rowShows(QStringLiteral("Pose_1"), QStringLiteral("[45.00, 120.00]")));
    const auto stored = lastCommonPose(device);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->count(), 3u) << "its name and two joint states";
    EXPECT_EQ(stored->elements()[2]->asUInt("joint_index"), 3u);

    // The device moved elsewhere; a click on the pose's row brings it back.
    vtl::simulation::Simulation::inst()->setJointValues(device, {{1, -20}, {3, 10}});
    ASSERT_TRUE(jointIs(3, 10));
    Settle(4);
    ASSERT_TRUE(ClickItem(listRow(QStringLiteral("Pose_1"))));
    EXPECT_TRUE(jointIs(1, 45)) << vtl::physics::GetJointValue(device, 1);
    EXPECT_TRUE(jointIs(3, 120)) << vtl::physics::GetJointValue(device, 3);
    Settle(8);
    Screenshot(QStringLiteral("poses_gapped_row_clicked"));
    QTest::mouseMove(korvelle::test::MainWindow(), QPoint(640, 500));
    const QStringList warnings = korvelle::test::TakeQmlWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

} // namespace
