// The instruction editing pane in the real main window, on the window fixture
// station with two linear moves and a joint move in Operation_1's path:
// opened for one move, for a selection and for the operation, it shows the
// shared values or "Not Consistent", and "OK" is one undo step.
#include "InstructionWindowFixture.h"

#include "plugins/taskdata/command/InsertInstruction.h"
#include "plugins/taskdata/model/ExternalAxesUndo.h"
#include "plugins/taskdata/model/OperationTreeModel.h"
#include "plugins/taskdata/model/PositionerConfigurationModel.h"
#include "plugins/taskdata/model/TrackConfigurationModel.h"

#include "controller/Controller.h"
#include "controller/Manager.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/AttachmentManager.h"
#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "motion/Manager.h"
#include "motion/MechanicalUnitGroup.h"
#include "task/WObjDataItem.h"
#include "layout/Layout.h"
#include "layout/Manipulator.h"
#include "physics/World.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "task/DataItem.h"
#include "task/Manager.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace edit_instruction_window_test {

namespace {

using taskdatawindow::Ids;
using korvelle::test::ClickItem;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;

// Gives the id of the first data item with that name, or 0 when the task has none.
unsigned dataItem(vtl::task::Task* task, const std::string& name)
{
    for (vtl::task::DataItem* item : task->getDataItems()) {
        if (item->getName() == name)
            return item->getId();
    }
    return 0;
}

// In Operation_1's path, "movel T1" and "movel T2" (v100 and v500) and
// "movej T3" (v100), all with zone "fine"; T3 lies far out of the robot's
// reach.
const std::filesystem::path kDevices = std::filesystem::path(KORVELLE_BIN_DIR) / "library/devices";
const auto kTrackFile = kDevices / "tracks/Track-3m.vtlib";
const auto kPositionerFile = kDevices / "positioners/TiltRotate-250.vtlib";

// A place on the floor (z = 0) with the orientation a default pose has.
vtl::rob::Pose placedAt(double x, double y)
{
    vtl::rob::Pose pose;
    pose.pos = {x, y, 0};
    return pose;
}

// Also the library's track behind the robot and its tilt-and-turn
// positioner beside it, when the library is there.
void addMoves(vtl::task::Task* task, vtl::task::Path* path)
{
    // Both files are required: with one missing, neither device is built, and the two tests that
    // look for Track_1 and Positioner_1 stop at their first assertion. The other tests do not need
    // the devices.
    if (std::filesystem::exists(kTrackFile) && std::filesystem::exists(kPositionerFile)) {
        vtl::layout::Device::Build("Track_1", kTrackFile, placedAt(-1200, -1600));
        vtl::layout::Device::Build("Positioner_1", kPositionerFile, placedAt(2200, 1600));
    }
    // The order matters: the tests address these moves as move(0) to move(2) and expect T1, T2 and
    // T3 there.
    const struct {
        sdf::ObjectType kind;
        const char* speed;
    } moves[] = {{sdf::ObjectType::MoveL, "v100"}, {sdf::ObjectType::MoveL, "v500"}, {sdf::ObjectType::MoveJ, "v100"}};
    for (unsigned i = 0; i < 3; ++i) {
        vtl::rob::Pose at;
        // T1 and T2 stand at x = 500 and 550, T3 at x = 2200; y and z are the same for the three.
        at.pos = {i < 2 ? 500.0 + 50 * i : 2200.0, 100, 600};
        // The id is generated before the target is built because the move's arguments below have
        // to name the same target.
        const unsigned target = sdf::SdfManager::GenerateNextId();
        vtl::task::RobTargetDataItem::Build(task, target, vtl::rob::RobTarget(at), "T" + std::to_string(i + 1));
        plugin::taskdata::InsertMove(path, moves[i].kind, i, sdf::SdfManager::GenerateNextId(), true,
                                     {target, task->getSpeedId(moves[i].speed), dataItem(task, "fine"),
                                      task->getTool0()->getId(), task->getWobj0()->getId()});
    }
}

// Null while no task with the fixture's id is loaded; SetUp checks this once, so the helpers below
// use the result directly.
vtl::task::Task* fixtureTask()
{
    return sdf::SdfManager::ExistsAs<vtl::task::Task>(Ids::task) ? sdf::SdfManager::Get<vtl::task::Task>(Ids::task)
                                                                 : nullptr;
}

// Looks the path up again on each call, so a test holds no pointer across an edit or an undo. The
// cast gives null for an instruction that is not a move, and callers do not check it: keep to
// indexes 0 to 2.
vtl::task::MoveInst* move(unsigned index)
{
    auto* path = sdf::SdfManager::Get<vtl::task::Path>(Ids::genericPath);
    return dynamic_cast<vtl::task::MoveInst*>(path->getInstruction(index));
}

using taskdatawindow::ActionDialog;
using taskdatawindow::ClickUndo;
using taskdatawindow::MenuEntry;

// The pane's list of that object name (inside the zone and speed pickers
// too) and the text it shows.
QQuickItem* paneList(const char* name)
{
    QQuickItem* pane = FindByObjectName(QStringLiteral("editInstructionPane"));
    return pane ? pane->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
}

// Without a pane or list the placeholder text comes back, so a comparison fails with a readable
// value instead of a null access.
QString shown(const char* name)
{
    QQuickItem* list = paneList(name);
    return list ? list->property("displayText").toString() : QStringLiteral("<no list>");
}

// Opens the pane's list and picks the entry of that text.
bool choose(const char* list, const QString& entry)
{
    // This click opens the list; its entries can be found on screen only after that.
    if (!ClickItem(paneList(list)))
        return false;
    // The object name narrows the search to list entries, since the same text may also be shown
    // elsewhere in the window. The choice counts as made once the closed list displays the entry,
    // for which it waits up to 3 seconds.
    QQuickItem* item = FindShown(entry, QStringLiteral("listBox_Item"));
    return item && ClickItem(item) && QTest::qWaitFor([&] { return shown(list) == entry; }, 3000);
}

// Waits for the dialog to show and then for its title, up to 5 seconds each. The title tells the
// three ways of opening apart: one move, a selection, or an operation.
bool openedWithTitle(const QString& title)
{
    QQuickWindow* dialog = ActionDialog();
    return dialog && QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000) &&
           QTest::qWaitFor([&] { return dialog->property("title").toString() == title; }, 5000);
}

// Fails at once on a disabled button, so a test cannot mistake a click without effect for an
// applied edit. Success means that the dialog has closed.
bool pressOk()
{
    QQuickItem* ok = paneList("editInstructionOk");
    return ok && ok->isEnabled() && ClickItem(ok) &&
           QTest::qWaitFor([&] { return !ActionDialog()->isVisible(); }, 5000);
}

// The tests share one main window, kept in static members, while the station in it is opened anew
// whenever the previous test has closed it.
class EditInstructionWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { openStation(); }
    static void openStation() { window = taskdatawindow::OpenWithStation("Edit.msln", addMoves, opened); }

    // Each test on the fixture station as written: the last test's station
    // (its moves, data and panes) was closed unsaved after it.
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, but TearDown still runs, which is why
        // it checks the window as well.
        if (!window)
            GTEST_SKIP() << "no X display";
        // The suite's setup has already opened the station for the first test; later tests find it
        // closed by ResetWindow and open it again here.
        if (!vtl::station::IsOpen())
            openStation();
        ASSERT_TRUE(opened);
        ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
        ASSERT_NE(fixtureTask(), nullptr);
        // The tests find tree rows by their text, so the operation has to be opened far enough to
        // show its moves before a test begins.
        ASSERT_TRUE(taskdatawindow::OpenOperation(QStringLiteral("movel T1")));
        commands = vtl::CommandManager::inst();
    }

    unsigned speed(const char* name) const { return fixtureTask()->getSpeedId(name); }
    unsigned zone(const char* name) const { return dataItem(fixtureTask(), name); }

    void TearDown() override
    {
        if (window)
            EXPECT_TRUE(korvelle::test::ResetWindow());
    }

    static inline QQuickWindow* window = nullptr;
    static inline bool opened = false;
    vtl::CommandManager* commands = nullptr;
};

} // namespace

TEST_F(EditInstructionWindowTest, OneMoveChangesKindAndSpeedInOneUndoStep)
{
    // The id is kept rather than the object: it still names the move after its kind has changed
    // and after the undo.
    const unsigned id = move(0)->getId();
    ASSERT_TRUE(MenuEntry(QStringLiteral("movel T1"), QStringLiteral("Edit Instruction")));
    ASSERT_TRUE(openedWithTitle(QStringLiteral("Edit Instruction - movel T1")));
    EXPECT_EQ(shown("editMotionTypeList"), QStringLiteral("MoveL"));
    EXPECT_EQ(shown("zoneList"), QStringLiteral("fine"));
    EXPECT_EQ(shown("speedList"), QStringLiteral("v100"));
    EXPECT_EQ(shown("editToolList"), QStringLiteral("tool0"));
    EXPECT_EQ(shown("editWobjList"), QStringLiteral("wobj0"));
    // Nothing chosen yet: nothing to apply.
    EXPECT_FALSE(paneList("editInstructionOk")->isEnabled());
    korvelle::test::Settle();
    Screenshot(QStringLiteral("edit_instruction_single"), ActionDialog());

    ASSERT_TRUE(choose("editMotionTypeList", QStringLiteral("MoveJ")));
    ASSERT_TRUE(choose("speedList", QStringLiteral("v500")));
    korvelle::test::Settle();
    Screenshot(QStringLiteral("edit_instruction_single_chosen"), ActionDialog());
    // Read just before the press, so the difference is what "OK" adds: a new kind and a new speed
    // in one step.
    const int before = commands->index();
    ASSERT_TRUE(pressOk());
    EXPECT_EQ(commands->index(), before + 1);
    ASSERT_TRUE(sdf::SdfManager::IsA(id, sdf::ObjectType::MoveJ));
    EXPECT_EQ(sdf::SdfManager::Get<vtl::task::MoveInst>(id)->getSpeedItemId(), speed("v500"));
    // The row's text follows the kind, so the tree must show "movej T1" now and "movel T1" again
    // after the undo.
    EXPECT_NE(FindShown(QStringLiteral("movej T1")), nullptr);
    Screenshot(QStringLiteral("edit_instruction_single_applied"));

    ASSERT_TRUE(ClickUndo());
    ASSERT_TRUE(sdf::SdfManager::IsA(id, sdf::ObjectType::MoveL));
    EXPECT_EQ(sdf::SdfManager::Get<vtl::task::MoveInst>(id)->getSpeedItemId(), speed("v100"));
    EXPECT_NE(FindShown(QStringLiteral("movel T1")), nullptr);
}

TEST_F(EditInstructionWindowTest, ASelectionShowsNotConsistentAndChangesOnlyWhatWasChosen)
{
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("movel T1"))));
    // The Control key adds the second row to the selection. The menu is then opened on a row that
    // is part of it, so the pane gets both moves, as the plural title confirms.
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("movel T2")), Qt::LeftButton, Qt::ControlModifier));
    ASSERT_TRUE(MenuEntry(QStringLiteral("movel T2"), QStringLiteral("Edit Instruction")));
    ASSERT_TRUE(openedWithTitle(QStringLiteral("Edit Instructions")));
    EXPECT_EQ(shown("editMotionTypeList"), QStringLiteral("MoveL"));
    EXPECT_EQ(shown("zoneList"), QStringLiteral("fine"));
    EXPECT_EQ(shown("speedList"), QStringLiteral("Not Consistent"));
    korvelle::test::Settle();
    Screenshot(QStringLiteral("edit_instruction_selection"), ActionDialog());

    // Only the zone is chosen. T3 is outside the selection and must keep "fine", although it lies
    // in the same path.
    ASSERT_TRUE(choose("zoneList", QStringLiteral("z1")));
    const int before = commands->index();
    ASSERT_TRUE(pressOk());
    EXPECT_EQ(commands->index(), before + 1);
    EXPECT_EQ(move(0)->getZoneItemId(), zone("z1"));
    EXPECT_EQ(move(1)->getZoneItemId(), zone("z1"));
    EXPECT_EQ(move(2)->getZoneItemId(), zone("fine"));
    // The speeds were "Not Consistent" and stay as they were.
    EXPECT_EQ(move(0)->getSpeedItemId(), speed("v100"));
    EXPECT_EQ(move(1)->getSpeedItemId(), speed("v500"));

    ASSERT_TRUE(ClickUndo());
    EXPECT_EQ(move(0)->getZoneItemId(), zone("fine"));
    EXPECT_EQ(move(1)->getZoneItemId(), zone("fine"));
}

TEST_F(EditInstructionWindowTest, AnOperationsMovesAndItsPathGenerationFollowOneEdit)
{
    auto* operation = sdf::SdfManager::Get<vtl::task::Operation>(Ids::genericOperation);
    // Noted before the edit because the edit may create "path_gen"; the undo must then remove the
    // element again, not merely reset its values.
    const bool hadPathGen = operation->getElement()->get("path_gen") != nullptr;
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("Operation_1"))));
    ASSERT_TRUE(MenuEntry(QStringLiteral("Operation_1"), QStringLiteral("Edit Instructions")));
    ASSERT_TRUE(openedWithTitle(QStringLiteral("Edit Operation Instructions - Operation_1")));
    // MoveL and MoveJ share no kind.
    EXPECT_EQ(shown("editMotionTypeList"), QStringLiteral("Keep Original"));
    EXPECT_EQ(shown("speedList"), QStringLiteral("Not Consistent"));
    EXPECT_EQ(shown("zoneList"), QStringLiteral("fine"));
    // "Keep Original" is a kind other than the moves' (they share none): OK is on.
    EXPECT_TRUE(paneList("editInstructionOk")->isEnabled());
    korvelle::test::Settle();
    Screenshot(QStringLiteral("edit_instruction_operation"), ActionDialog());

    // v50 is neither of the speeds in use (v100 and v500), so each of the three moves has to
    // change for the loop below to pass.
    ASSERT_TRUE(choose("speedList", QStringLiteral("v50")));
    const int before = commands->index();
    ASSERT_TRUE(pressOk());
    EXPECT_EQ(commands->index(), before + 1);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(move(i)->getSpeedItemId(), speed("v50")) << i;
    // With "Keep Original" left in place, the joint move stays a joint move while its speed
    // changes.
    EXPECT_TRUE(sdf::SdfManager::IsA(move(2)->getId(), sdf::ObjectType::MoveJ));
    const auto pathGen = operation->getElement()->get("path_gen");
    ASSERT_NE(pathGen, nullptr);
    EXPECT_EQ(pathGen->asUInt("speed"), speed("v50"));
    // The zone was not touched, yet the operation's settings are expected to hold the value the
    // moves share.
    EXPECT_EQ(pathGen->asUInt("zone"), zone("fine"));

    ASSERT_TRUE(ClickUndo());
    EXPECT_EQ(move(1)->getSpeedItemId(), speed("v500"));
    EXPECT_EQ(move(2)->getSpeedItemId(), speed("v100"));
    EXPECT_EQ(operation->getElement()->get("path_gen") != nullptr, hadPathGen);
}

TEST_F(EditInstructionWindowTest, AFailedJumpShowsACopyOfTheToolAtTheTarget)
{
    // The block stands in for a tool on the robot's wrist.
    auto* attachments = vtl::layout::AttachmentManager::inst();
    const unsigned wrist = fixtureTask()->getWristId();
    vtl::rob::Pose onFlange;
    onFlange.pos = {0, 0, 40};
    // The block sits 40 along the wrist's z axis. The same offset is needed again below to work
    // out where its copy should stand.
    attachments->attach(Ids::block, wrist, onFlange);
    auto* scene = vtl::visual::Scene::Get();
    ASSERT_NE(scene, nullptr);
    {
        // The braces end the tree model's life before the wait that follows them, which checks
        // that the copy disappears with the model.
        plugin::taskdata::OperationTreeModel tree;
        tree.setRootOperation(sdf::SdfManager::Get<vtl::task::Operation>(Ids::genericOperation));
        // Selecting the target asks for a jump the robot cannot make, because T3 is out of reach;
        // that is what brings up the copy.
        tree.selectedItem(move(2)->getTargetItemId());
        EXPECT_TRUE(QTest::qWaitFor([&] { return scene->isCopiedVisualVisible(); }, 10000));
        // The copy stands where the tool would be with the flange at T3.
        const auto ghost = plugin::taskdata::OperationTreeModel::toolGhost(move(2)->getId());
        ASSERT_TRUE(ghost.has_value());
        EXPECT_EQ(ghost->sourceId, Ids::block);
        const auto target = vtl::physics::GetWorldPose(move(2)->getTargetItemId());
        // Read from left to right: the target's world pose, back through the tool frame to where
        // the flange would be, then out to the block. With an identity tool frame, the copy stands
        // 40 from the target along the target's own z axis.
        const auto expected = target * move(2)->getToolData().tframe.inverse() * onFlange;
        EXPECT_NEAR(ghost->pose.pos.x, expected.pos.x, 1e-6);
        EXPECT_NEAR(ghost->pose.pos.z, expected.pos.z, 1e-6);
        // The view turns to the target, where the copy stands.
        ASSERT_TRUE(MenuEntry(QStringLiteral("movej T3"), QStringLiteral("Focus")));
        korvelle::test::Settle(12);
        Screenshot(QStringLiteral("tool_ghost_failed_jump"));
    }
    // The model takes its copy away with it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scene->isCopiedVisualVisible(); }, 5000));
    attachments->detachSource(Ids::block, vtl::rob::Pose());
}

TEST_F(EditInstructionWindowTest, TheTrackAndPositionerFoldsLoadAndHideWithoutTheirDevice)
{
    // The window's own engine creates the folds, so they load in the same QML environment as in
    // the running program.
    QQmlEngine* engine = qmlEngine(window->contentItem());
    ASSERT_NE(engine, nullptr);
    // Both models are declared outside the loop and so outlive the QML objects, which are given
    // plain pointers to them.
    plugin::taskdata::TrackConfigurationModel track;
    plugin::taskdata::PositionerConfigurationModel positioner;
    track.init(Ids::task);
    positioner.init(Ids::task, fixtureTask()->getWobj0()->getId());
    const std::pair<const char*, QObject*> folds[] = {
        {"qrc:/taskdata/TrackConfigurationLayout.qml", &track},
        {"qrc:/taskdata/PositionerConfiguration.qml", &positioner},
    };
    for (const auto& [url, model] : folds) {
        QQmlComponent component(engine, QUrl(QString::fromLatin1(url)));
        // create() returns null when the QML does not load, and the component then holds the
        // reason, which the assertion prints.
        std::unique_ptr<QObject> fold(component.create());
        ASSERT_NE(fold, nullptr) << component.errorString().toStdString();
        // An undeclared property reads as an invalid QVariant. That tells the two layouts apart,
        // so one loop can hand each the model it expects.
        fold->setProperty(fold->property("trackConfig").isValid() ? "trackConfig" : "positionerConfig",
                          QVariant::fromValue(model));
        // The fixture's robot stands on no track; wobj0 sits on no positioner.
        EXPECT_FALSE(fold->property("visible").toBool()) << url;
    }
}

namespace {


// The targets come in path order, so targets[i] belongs to move(i).
std::vector<vtl::task::DataItem*> pathTargets()
{
    std::vector<vtl::task::DataItem*> targets;
    for (unsigned i = 0; i < 3; ++i)
        targets.push_back(move(i)->getTargetItem());
    return targets;
}

// The cast is unchecked: pass only robot targets, such as those addMoves builds. The axis is the
// logical number the configuration models report, which the tests require to be at least 1.
double axisValue(vtl::task::DataItem* target, unsigned axis)
{
    return static_cast<vtl::task::RobTargetDataItem*>(target)->getExtJoint().getJointValue(axis);
}

} // namespace

// Puts the robot on the track, lets the model calculate a track value for each target, then drives
// the carriage to the stored values and measures whether the frame really ends up level with the
// target.
TEST_F(EditInstructionWindowTest, ARobotOnTheLibrarysTrackGetsEachTargetsTrackValue)
{
    auto* track = taskdatawindow::DeviceNamed("Track_1");
    ASSERT_NE(track, nullptr) << "the model library is built with the modellib target";
    // The device's first frame serves as the mounting frame: the robot is attached to it, and its
    // world pose is what the test measures.
    const unsigned frame = track->getDeviceFrames().front()->getId();
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.attachManipulatorToExternalAxis"),
                                             {Ids::robot, frame, false});

    plugin::taskdata::TrackConfigurationModel model;
    model.init(Ids::task);
    ASSERT_TRUE(model.hasTrack());
    EXPECT_EQ(model.trackAxisCount(), 1);
    const unsigned axis = model.trackLogicalAxis();
    ASSERT_GE(axis, 1u);
    // An offset other than 0 makes the stored value differ from the carriage's travel, so the
    // calculation has to take it into account.
    model.setTrackOffset(50);
    auto targets = pathTargets();
    const double unset = axisValue(targets[0], axis);
    // The values must be captured before the calculation overwrites them; the undo step is later
    // made from the difference.
    const auto axesBefore = plugin::taskdata::CaptureExternalAxes(targets);
    model.calculateTrack(targets);

    // Driving the carriage by a target's value less the offset brings the
    // mounting frame level with the target along the track.
    const auto zero = vtl::physics::GetWorldPose(frame).pos;
    for (unsigned i = 0; i < 2; ++i) {
        // The stored value includes the offset: a value of 650 would mean a travel of 600.
        const double travel = axisValue(targets[i], axis) - 50;
        vtl::physics::SetJointValues(track->getId(), {{1, travel}});
        // The new joint value may take a moment to show in the world pose, so the pose is polled
        // for up to 5 seconds. Distance has no sign, hence the comparison with the absolute
        // travel.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return std::abs(vtl::physics::GetWorldPose(frame).pos.distance(zero) - std::abs(travel)) < 1e-3; },
            5000))
            << "target " << i << " travel " << travel;
        const auto moved = vtl::physics::GetWorldPose(frame).pos;
        // The track's direction is taken from the movement itself, so the test does not depend on
        // how the track is turned in the station. This needs a travel other than 0.
        const vtl::rob::Vec3Template<double> along = (moved - zero).normalized();
        const auto target = vtl::physics::GetWorldPose(targets[i]->getId()).pos;
        // The target may lie well to the side of the track or above it; only the part of the gap
        // that runs along the track has to vanish.
        EXPECT_NEAR((target - moved).dot(along), 0, 1e-3) << "target " << i;
    }
    vtl::physics::SetJointValues(track->getId(), {{1, 0}});
    korvelle::test::Settle(8);
    Screenshot(QStringLiteral("track_robot_calculated"));
    // Recorded as the calculation records them, one undo step gives the
    // targets their axes back.
    EXPECT_EQ(plugin::taskdata::PushExternalAxesChanges(axesBefore), 3);
    // An exact comparison is right after this undo: the old value is put back, not calculated
    // again.
    ASSERT_TRUE(ClickUndo());
    EXPECT_EQ(axisValue(targets[0], axis), unset);
}

TEST_F(EditInstructionWindowTest, AWorkObjectOnTheLibrarysTiltRotatePositionerGetsBothAxes)
{
    auto* positioner = taskdatawindow::DeviceNamed("Positioner_1");
    ASSERT_NE(positioner, nullptr) << "the model library is built with the modellib target";
    // The unit's name has to equal the work object's ufmec below, because that name is the link
    // between the two.
    taskdatawindow::AddExternalUnit(positioner, QStringLiteral("POS_1"));
    vtl::rob::WObjData data;
    // In RAPID work object data, false means that the user frame is moved by the mechanical unit
    // named in ufmec instead of being fixed by the program.
    data.ufprog = false;
    data.ufmec = "POS_1";
    const unsigned wobj =
        vtl::task::WObjDataItem::Build(fixtureTask(), sdf::SdfManager::GenerateNextId(), data, "Workobject_P", 0)
            ->getId();

    plugin::taskdata::PositionerConfigurationModel model;
    model.init(Ids::task, wobj);
    ASSERT_TRUE(model.hasPositioner());
    EXPECT_EQ(model.jointCount(), 2);
    EXPECT_FALSE(model.joint1IsPrismatic());
    EXPECT_FALSE(model.onlyExternalAxisMode());
    EXPECT_DOUBLE_EQ(model.joint1SoftLower(), -135);
    EXPECT_DOUBLE_EQ(model.joint1SoftUpper(), 135);
    const unsigned axis1 = model.logicalAxis1();
    const unsigned axis2 = model.logicalAxis2();
    // The two axes need separate places in the target's external joints; with a shared one, the
    // second value would overwrite the first.
    ASSERT_GE(axis1, 1u);
    ASSERT_NE(axis1, axis2);

    auto targets = pathTargets();
    // In this mode the two entered values go to each target unchanged. 10 and -20 differ in size
    // and sign, so swapped axes would be noticed.
    model.setPositionerCalcType(plugin::taskdata::PositionerConfigurationModel::PositionerCalcType::ExternalAxis);
    model.setAxis1Value(10);
    model.setAxis2Value(-20);
    model.calculatePositioner(targets);
    for (auto* target : targets) {
        EXPECT_DOUBLE_EQ(axisValue(target, axis1), 10);
        EXPECT_DOUBLE_EQ(axisValue(target, axis2), -20);
    }
    // Target normals up: both axes within their limits.
    model.setPositionerCalcType(plugin::taskdata::PositionerConfigurationModel::PositionerCalcType::TargetNormal);
    // Runs on the same targets and replaces the fixed values from above. Only the limits are
    // checked, with a small allowance for rounding: 135 is the first axis's soft limit read
    // earlier, 360 the bound used for the second.
    model.calculatePositioner(targets);
    for (auto* target : targets) {
        EXPECT_LE(std::abs(axisValue(target, axis1)), 135.0 + 1e-6);
        EXPECT_LE(std::abs(axisValue(target, axis2)), 360.0 + 1e-6);
    }
    korvelle::test::Settle(8);
    Screenshot(QStringLiteral("positioner_calculated"));
}

} // namespace edit_instruction_window_test
