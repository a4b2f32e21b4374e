// Mechanical units, their groups, the task frame and robots mounted on
// external axes, each through the controller plug-in's commands and actions
// with undo and redo, over a robot with its real controller and a track.
#include "ControllerFixture.h"

#include "plugins/controller/ControllerAddon.h"
#include "plugins/controller/command/ModifyTaskFrameCommand.h"
#include "plugins/controller/command/Mounting.h"
#include "plugins/controller/command/UnitCommands.h"
#include "plugins/controller/model/GroupModels.h"
#include "plugins/controller/model/JogJointModel.h"
#include "plugins/controller/model/MechanicalUnitModel.h"
#include "plugins/controller/model/TaskModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/AttachmentManager.h"
#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "layout/Joint.h"
#include "layout/Wrist.h"
#include "controller/UlvarTask.h"
#include "motion/Manager.h"
#include "physics/World.h"
#include "qmlgui/model/IdNameModel.h"
#include "sdformat/Element.h"
#include "task/DataItem.h"
#include "task/Manager.h"
#include "task/MoveInst.h"
#include "task/Path.h"
#include "task/WObjDataItem.h"

#include <cmath>

#include <QQmlListReference>

#include <gtest/gtest.h>

namespace {

using namespace plugin::controller;
using vtl::motion::MechanicalUnit;
using vtl::motion::MechanicalUnitGroup;
using Pose = vtl::rob::PoseTemplate<double>;

// Station poses pass through text and single rotations; a looser bound than
// the kinematic tests'.
::testing::AssertionResult samePose(const Pose& actual, const Pose& expected)
{
    // The first bound is the distance allowed between the positions, in millimetres; the second
    // covers the difference in orientation.
    return physicstest::samePose(actual, expected, 1e-6, 1e-5);
}

// The manager is a singleton, so the tests read the same undo stack that the actions push to.
// Comparing index() before and after an action shows how many undo steps it made: one more means a
// single step, no change means that nothing was pushed.
vtl::CommandManager& commands()
{
    return *vtl::CommandManager::inst();
}

// One reported event: its code and up to three arguments, kept as text. The defaulted comparison
// lets a test compare a whole recorded list in one expectation, which also fails on an extra or a
// missing event.
struct Event {
    std::string code, a, b, c;
    bool operator==(const Event&) const = default;
};

// Records the broker's events while it lives.
class Events {
public:
    // The direct connection runs the lambda inside the emitting call, so the list is complete as
    // soon as an action returns, without an event loop. The lambda holds this, so the object has
    // to stay where it was built.
    Events()
    {
        auto* broker = vtl::broker::SignalBrokerPrivate::inst();
        connection = QObject::connect(
            broker, &vtl::broker::SignalBrokerPrivate::reportEvent, broker,
            [this](std::string code, std::string a, std::string b, std::string c) { list.push_back({code, a, b, c}); },
            Qt::DirectConnection);
    }
    // The connection's context object is the broker, which outlives this recorder. Without the
    // disconnect a later event would write into a destroyed list.
    ~Events() { QObject::disconnect(connection); }
    std::vector<Event> list;

private:
    QMetaObject::Connection connection;
};

// Adds mechanical devices, units and the robot's unit group to the controller fixture. Its helpers
// build devices straight into the scene, but create and group units through commands, so each
// createUnit or addToGroup call counts as one undo step of its own.
class MechanicalUnitTest : public RobotControllerTest {
protected:
    void SetUp() override
    {
        RobotControllerTest::SetUp();
        // The loop keeps the last group it visits, which is the group when the controller has one.
        // If none is found the pointer stays null and the assertion below ends the set-up; the
        // test body then does not run.
        for (const auto& [id, g] : vtl::motion::GetMechanicalUnitGroups(ctrl))
            group = g;
        ASSERT_NE(group, nullptr);
        ASSERT_NE(group->manipulatorUnit, nullptr);
    }

    void TearDown() override
    {
        // The undo stack goes first, while the units and devices its commands refer to still
        // exist. Attachments come next, and the base class takes the cell down last.
        commands().clear();
        // The attachments are copied into a vector, so detaching inside the loop cannot disturb
        // the container being walked.
        for (const auto& [id, attachment] :
             std::vector(vtl::layout::AttachmentManager::inst()->getSourceAttachments().begin(),
                         vtl::layout::AttachmentManager::inst()->getSourceAttachments().end()))
            vtl::layout::AttachmentManager::inst()->detachSource(id, {});
        RobotControllerTest::TearDown();
    }

    // A track: the carriage (link id+2) slides along x on joint 1, with the
    // mounting frame id+40 on it and a frame id+41 that mounts nothing.
    vtl::layout::Device* track(const std::string& pose = "2000 -1500 0 1 0 0 0", double nominalZero = 0,
                               bool reversed = false)
    {
        // The id is the base of a block of 100 that belongs to this device: for 300100 the links
        // are 300101 and 300102 and the frames 300140 and 300141.
        const unsigned id = nextDevice();
        physicstest::JointSpec slide;
        slide.index = 1;
        slide.parentLink = id + 1;
        slide.childLink = id + 2;
        slide.revolute = false;
        slide.axis = "1 0 0";
        slide.lower = -100;
        slide.upper = 100;
        // The frame order matters to callers: frameOf(device) gives the mounting frame and
        // frameOf(device, 1) the plain one. The mounting frame is offset by 400 and 180 from the
        // carriage, so mounting a robot on it visibly moves the robot.
        const std::string frames = frameXml(id + 40, id + 2, true, "400 0 180 1 0 0 0") +
                                   frameXml(id + 41, id + 2, false, "0 0 0 1 0 0 0");
        auto* device = this->device(
            physicstest::mechanismXml("device", id, {"0 0 0 1 0 0 0", "0 0 0 1 0 0 0"}, {slide}, frames, pose));
        // Both values are set on the built joint, not in its XML. They change how the limits are
        // presented, while the joint's own lower and upper stay at -100 and 100.
        device->joints.front()->nominalZero = nominalZero;
        device->joints.front()->reversed = reversed;
        ControllerCell::model(device);
        return device;
    }

    // A chain of four joints, joint 2 inactive, with the mounting frame id+40
    // on the last link and a second mounting frame id+41 on the first link.
    vtl::layout::Device* chainDevice(unsigned joints = 4)
    {
        const unsigned id = nextDevice();
        auto specs = physicstest::chain(id, joints);
        // Index 1 is joint 2. Leaving it out of the active joints makes joint numbers and row
        // numbers differ, so a mix-up between the two shows in the tests: the second active joint
        // is joint 3.
        if (joints >= 2)
            specs[1].active = false;
        // A chain of n joints has links id+1 to id+1+n. With four joints the first frame hangs on
        // link id+5, behind the whole chain, and the second on link id+2, behind joint 1 alone.
        const std::string frames = frameXml(id + 40, id + 1 + joints, true, "0 0 100 1 0 0 0") +
                                   frameXml(id + 41, id + 2, true, "0 0 50 1 0 0 0");
        auto* device =
            this->device(physicstest::mechanismXml("device", id, physicstest::chainLinks(joints), specs, frames));
        ControllerCell::model(device);
        return device;
    }

    static std::string frameXml(unsigned id, unsigned link, bool mounting, const std::string& pose)
    {
        return "<device_frame id=\"" + std::to_string(id) + "\"><name>Frame_" + std::to_string(id) +
               "</name><parent_link>" + std::to_string(link) + "</parent_link><mounting>" +
               (mounting ? "true" : "false") + "</mounting><pose>" + pose + "</pose></device_frame>";
    }

    // The counter is shared by the tests of one process and never goes back, so two devices cannot
    // get overlapping id blocks. The first device gets 300100.
    static unsigned nextDevice()
    {
        static unsigned next = 300000;
        next += 100;
        return next;
    }

    // The index follows the order in which the device lists its frames; at() throws if there is no
    // such frame, so a wrong index does not go unnoticed.
    static unsigned frameOf(const vtl::layout::Device* device, std::size_t k = 0)
    {
        return device->getDeviceFrames().at(k)->getId();
    }

    // Looks the unit up afresh on every call. Undo and redo delete and rebuild units, so a pointer
    // kept across them may dangle, while the id stays valid; a null result is how the tests see
    // that a unit is gone.
    MechanicalUnit* unit(unsigned id) { return vtl::motion::GetMechanicalUnit(ctrl, id); }

    // A unit of the device's frame pushed as the pane would, with these
    // (joint, logical axis) pairs and the joints' own limits.
    unsigned createUnit(vtl::layout::Device* device, unsigned frame, const std::vector<std::pair<unsigned, unsigned>>& axes,
                        const QString& name = "EA")
    {
        // The limits go in as nominal values, the form a user sees. Note the order of the fields:
        // a joint configuration takes the upper limit before the lower one, whereas JointModel
        // takes the lower one first.
        JointConfigs joints;
        for (const auto& [index, axis] : axes) {
            const auto [lower, upper] = device->getJoint(index)->getNominalLimits();
            joints.push_back({index, axis, upper, lower});
        }
        // The id is fixed when the command is built, so it can be read before the push hands the
        // command to the stack. A frame of 0 creates a unit without a mounting frame, which lets
        // several units use the same device.
        auto* command = new CreateMechanicalUnitCommand(ctrl, true, device->getId(), name, joints, frame);
        const unsigned id = command->unitId();
        commands().pushInternal(command);
        return id;
    }

    // Besides joining the group, the unit is switched on if the activation rule allows it. The
    // first unit added to an empty group therefore ends up active, a second non-moving one does
    // not.
    void addToGroup(unsigned unitId) { commands().pushInternal(new AddMechanicalUnitToGroupCommand(ctrl, group->getId(), unitId)); }

    // Reads the ids from the group's element and not from its members in memory, so the tests
    // check what would be saved, including the order.
    std::vector<unsigned> deviceUnitIds() const
    {
        std::vector<unsigned> ids;
        for (const auto& element : group->getElement()->children("device_unit"))
            ids.push_back(element->Get<unsigned>());
        return ids;
    }

    // Found in SetUp and not owned by the fixture.
    MechanicalUnitGroup* group = nullptr;
};

// Runs the way from the pane to the stored unit twice, for a shifted and for a reversed joint. The
// pane has to show converted limits, and the created unit has to hold the joint's own -100 and 100
// again.
TEST_F(MechanicalUnitTest, ThePaneShowsNominalLimitsAndTheUnitStoresStandardOnes)
{
    struct Case {
        double nominalZero;
        bool reversed;
        double shownLower, shownUpper;
    };
    // The joint's own range is -100 to 100. A nominal zero of 10 shifts both ends: -100 + 10 = -90
    // and 100 + 10 = 110. Reversing negates the ends and swaps them, which for this symmetric
    // range gives -100 and 100 again.
    for (const Case& c : {Case{10, false, -90, 110}, Case{0, true, -100, 100}}) {
        auto* device = track("2000 -1500 0 1 0 0 0", c.nominalZero, c.reversed);
        MechanicalUnitModel pane;
        pane.setControllerId(ctrl);
        pane.init();
        EXPECT_TRUE(pane.getIsCreateMode());
        // The number is 1 in both passes, because the undo at the end of the first pass removed
        // its unit.
        EXPECT_EQ(pane.getName(), "MechanismUnit_1");
        const auto& devices = pane.devices();
        // The position is looked up by id, since the device of the first pass is still in the
        // scene during the second and the pane's methods take a list index.
        auto at = std::find_if(devices.begin(), devices.end(),
                               [&](auto* entry) { return entry->property("id").toUInt() == device->getId(); });
        ASSERT_NE(at, devices.end());
        const int index = static_cast<int>(at - devices.begin());
        // Choosing a device fills the frame list and also the joint table for the frame selected
        // first, so this call has to come before the checks on either.
        pane.updateMountingFrameList(index);
        // The mounting frame, then "None"; the frame that mounts nothing is not offered.
        ASSERT_EQ(pane.frames().size(), 2);
        EXPECT_EQ(pane.frames()[0]->property("id").toUInt(), frameOf(device));
        EXPECT_EQ(pane.frames()[1]->property("name").toString(), "None");
        auto* table = pane.getJointTableModel();
        ASSERT_EQ(table->rowCount(), 1);
        const QModelIndex row = table->index(0, 0);
        EXPECT_EQ(row.data(JointTableModel::JointIndexRole).toInt(), 1);
        EXPECT_EQ(row.data(JointTableModel::LogicalAxisRole).toInt(), 1);
        EXPECT_DOUBLE_EQ(row.data(JointTableModel::SoftLowerRole).toDouble(), c.shownLower);
        EXPECT_DOUBLE_EQ(row.data(JointTableModel::SoftUpperRole).toDouble(), c.shownUpper);
        EXPECT_DOUBLE_EQ(row.data(JointTableModel::MechUpperRole).toDouble(), c.shownUpper);

        // "Create" hands the table's list to the action.
        QQmlListReference list(table, "jointList");
        // The list travels as a QQmlListReference, the type QML hands over for a list property.
        // The modify test passes a plain list of objects, so the actions have to take both forms.
        vtl::ActionManager::inst()->invokeAction(
            "vtl.createMechanicalUnit", {ctrl, true, device->getId(), pane.getName(), QVariant::fromValue(list),
                                         frameOf(device)});
        MechanicalUnit* created = vtl::motion::GetMechanicalUnitByMountingFrame(ctrl, frameOf(device));
        ASSERT_NE(created, nullptr);
        ASSERT_EQ(created->getJoints().size(), 1u);
        // The conversion undone: in the shifted case the pane's -90 and 110 come back as -90 - 10
        // = -100 and 110 - 10 = 100.
        EXPECT_DOUBLE_EQ(created->getJoints()[0].softLower, -100);
        EXPECT_DOUBLE_EQ(created->getJoints()[0].softUpper, 100);
        EXPECT_EQ(created->getJoints()[0].type, vtl::motion::JointType::Prismatic);
        EXPECT_TRUE(created->useExternalAxis());
        // The frame now serves a unit: a new pane offers only "None".
        pane.updateMountingFrameList(index);
        // A frame serves at most one unit, so the frame drops out of the list. The remaining entry
        // has id 0, the value that stands for no mounting frame.
        ASSERT_EQ(pane.frames().size(), 1);
        EXPECT_EQ(pane.frames()[0]->property("id").toUInt(), 0u);
        // Frees the mounting frame and the name, so the next pass starts without any created unit.
        commands().undo();
    }
}

// Checks which joints a frame brings into the table, then the duplicate check, whose arguments are
// a joint number and the axis that joint would get.
TEST_F(MechanicalUnitTest, TheJointTableFlagsDuplicateAxes)
{
    auto* device = chainDevice();
    MechanicalUnitModel pane;
    pane.setControllerId(ctrl);
    pane.init();
    const auto& devices = pane.devices();
    const int index = static_cast<int>(
        std::find_if(devices.begin(), devices.end(),
                     [&](auto* entry) { return entry->property("id").toUInt() == device->getId(); }) -
        devices.begin());
    pane.updateMountingFrameList(index);
    // The frame on the last link: the active joints 1, 3, 4, base first.
    auto* table = pane.getJointTableModel();
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->rows()[0]->jointIndex, 1);
    EXPECT_EQ(table->rows()[1]->jointIndex, 3);
    EXPECT_EQ(table->rows()[2]->jointIndex, 4);
    // "None": every joint, the inactive one too.
    pane.updateJointList(index, static_cast<int>(pane.frames().size()) - 1);
    // With "None" there is no frame to trace back to the base, so the table is not limited to the
    // joints that carry one. "None" is the last entry, hence the size minus one above.
    EXPECT_EQ(table->rowCount(), 4);

    // Axis 5 is used by no other row, whereas axis 3 already belongs to another joint.
    EXPECT_FALSE(table->hasDuplicateLogicalAxis(1, 5));
    EXPECT_TRUE(table->hasDuplicateLogicalAxis(1, 3));
    // The setter accepts a duplicate and stores it. Reporting the clash is left to
    // hasDuplicateLogicalAxis, which a caller has to ask.
    table->setJointLogicalAxis(1, 3);
    EXPECT_EQ(table->rows()[0]->logicalAxis, 3);
    EXPECT_FALSE(table->hasDuplicateLogicalAxis(3, 6));
}

// The unit is destroyed by undo and rebuilt by redo, so the test keeps its XML text and not its
// element. Equal text after redo means that id, joints, limits, mounting frame and base frame all
// came back as they were.
TEST_F(MechanicalUnitTest, CreateRedoUndoRedoKeepsTheIdAndElement)
{
    auto* device = track();
    const unsigned id = createUnit(device, frameOf(device), {{1, 1}}, "Track_1");
    ASSERT_NE(unit(id), nullptr);
    auto element = unit(id)->getElement();
    EXPECT_EQ(element->asString("type"), "Device");
    EXPECT_EQ(element->asUInt("mounting_frame"), frameOf(device));
    EXPECT_FALSE(element->asBool("activated"));
    // The device's world pose in the task frame.
    EXPECT_TRUE(samePose(element->asPose("base_frame"),
                                       controller->getTaskFramePose().inverse() * vtl::physics::GetWorldPose(device->getId())));
    const std::string text = element->toXMLString();
    EXPECT_NE(item(id), nullptr);

    commands().undo();
    EXPECT_EQ(unit(id), nullptr);
    EXPECT_EQ(item(id), nullptr);
    // The id must also leave the object registry; otherwise redo could not register a new unit
    // under the same id.
    EXPECT_FALSE(sdf::SdfManager::ExistsAs<sdf::SdfObject>(id));
    commands().redo();
    ASSERT_NE(unit(id), nullptr);
    EXPECT_EQ(unit(id)->getName(), "Track_1");
    EXPECT_EQ(unit(id)->getElement()->toXMLString(), text);
    EXPECT_NE(item(id), nullptr);
}

// Undoing a deletion does not restore the exact earlier state: the unit returns to its group, but
// at the end of the list and switched off. Code that relies on order or activation must not take
// this undo for a full restore.
TEST_F(MechanicalUnitTest, ADeletedActivatedGroupedUnitComesBackDeactivatedAndLast)
{
    auto* first = track();
    auto* second = track("2000 1500 0 1 0 0 0");
    const unsigned a = createUnit(first, frameOf(first), {{1, 1}});
    const unsigned b = createUnit(second, frameOf(second), {{1, 2}});
    addToGroup(a);
    addToGroup(b);
    // The first unit found nothing active and was switched on as it was added; the second then met
    // an active non-moving unit.
    ASSERT_TRUE(unit(a)->getActivated());
    EXPECT_FALSE(unit(b)->getActivated()) << "a second non-moving unit stays off";
    EXPECT_EQ(deviceUnitIds(), (std::vector<unsigned>{a, b}));

    vtl::ActionManager::inst()->invokeAction("vtl.deleteMechanicalUnit", {ctrl, a});
    EXPECT_EQ(unit(a), nullptr);
    EXPECT_EQ(deviceUnitIds(), std::vector<unsigned>{b});
    EXPECT_EQ(item(a), nullptr);
    commands().undo();
    ASSERT_NE(unit(a), nullptr);
    EXPECT_FALSE(unit(a)->getActivated());
    EXPECT_EQ(unit(a)->group, group);
    // The list was a, b before the deletion. The unit is appended when it comes back, which gives
    // b, a.
    EXPECT_EQ(deviceUnitIds(), (std::vector<unsigned>{b, a}));
    EXPECT_NE(item(a), nullptr);
    commands().redo();
    EXPECT_EQ(unit(a), nullptr);
}

// Changes name, axes and limits in a single action, then checks that one undo puts all of them
// back.
TEST_F(MechanicalUnitTest, ModifyUndoRestoresNameAxesAndSoftLimits)
{
    auto* device = chainDevice();
    const unsigned id = createUnit(device, frameOf(device), {{1, 1}, {3, 2}, {4, 3}}, "Chain");
    // A copy of the configuration taken before the change, since the unit's own joints are
    // overwritten by the action.
    const auto before = unit(id)->getJointConfig();
    // Nominal limits in: joint 3 narrowed to (-50, 60), axes swapped. The
    // rows belong to the pane that hands them over, as QML's do.
    JointModel rows[] = {{1, 3, -10, 10}, {3, 1, -50, 60}, {4, 2, -1, 1}};
    vtl::ActionManager::inst()->invokeAction(
        "vtl.modifyMechanicalUnit",
        {ctrl, true, id, "Renamed", QVariant::fromValue(QList<QObject*>{&rows[0], &rows[1], &rows[2]})});
    EXPECT_EQ(unit(id)->getName(), "Renamed");
    EXPECT_EQ(item(id)->getText(), "Renamed");
    ASSERT_EQ(unit(id)->getJoints().size(), 3u);
    // Entry 1 is joint 3, which went from axis 2 to axis 1, while joint 4 went from 3 to 2 and
    // joint 1 from 1 to 3. The axes stay distinct after the swap, so no two joints share one.
    EXPECT_EQ(unit(id)->getJoints()[1].logicalAxis, 1u);
    EXPECT_DOUBLE_EQ(unit(id)->getJoints()[1].softLower, -50);
    EXPECT_DOUBLE_EQ(unit(id)->getJoints()[1].softUpper, 60);
    // The element must follow the unit in memory, as it is what gets saved. Its first joint is
    // joint 1, whose new range ends at 10.
    EXPECT_DOUBLE_EQ(unit(id)->getElement()->children("joint").begin()->get()->asDouble("soft_upper"), 10);

    commands().undo();
    EXPECT_EQ(unit(id)->getName(), "Chain");
    EXPECT_EQ(item(id)->getText(), "Chain");
    // The limits are compared exactly, without a tolerance: undo has to put back the old numbers
    // and may not leave a rounding error from another conversion.
    const auto after = unit(id)->getJointConfig();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t k = 0; k < after.size(); ++k) {
        EXPECT_EQ(after[k].logicalAxis, before[k].logicalAxis);
        EXPECT_EQ(after[k].softLower, before[k].softLower);
        EXPECT_EQ(after[k].softUpper, before[k].softUpper);
    }
}

// Tests CanActivate by itself, without commands: the groups and the active flags are set by hand
// to reach the state of each case.
TEST_F(MechanicalUnitTest, TheActivationRuleAllowsTheMovingUnitAndOneOther)
{
    auto* device = chainDevice(6);
    std::vector<MechanicalUnit*> units;
    // Unit k uses logical axis k + 1; unit 3 also uses axis 1.
    for (unsigned k = 0; k < 4; ++k) {
        // Unit 0 has axis 1, unit 1 axis 2, unit 2 axis 3, and unit 3 has axis 4 on joint 1 plus
        // axis 1 on joint 3. Only unit 3 therefore overlaps with unit 0. They can share one device
        // because they have no mounting frame.
        std::vector<std::pair<unsigned, unsigned>> axes{{1, k + 1}};
        if (k == 3)
            axes.push_back({3, 1});
        units.push_back(unit(createUnit(device, 0, axes, QString("U%1").arg(k))));
    }
    // The units join through the group itself and are switched off, so the cases do not depend on
    // what the add command would have activated.
    for (MechanicalUnit* u : units) {
        group->addMechanicalUnit(u);
        u->setActivated(false);
    }
    auto* robotUnit = group->manipulatorUnit;
    struct Case {
        unsigned moving;            // index + 1 of the moving unit, 0 for none
        std::vector<unsigned> active;
        unsigned candidate;
        bool allowed;
        unsigned clashAxis;
    };
    // A clash axis of 0 with a refusal means that another non-moving unit is in the way, not a
    // shared axis. In the fifth case unit 0 is the carrier on axis 1 and candidate 3 has axes 4
    // and 1, so the answer is a refusal naming axis 1.
    const std::vector<Case> cases{
        {0, {}, 1, true, 0},       // nothing active, no carrier
        {0, {0}, 1, false, 0},     // another non-moving unit is active
        {1, {0}, 1, true, 0},      // only the moving unit is active, no shared axis
        {1, {0, 2}, 1, false, 0},  // besides the carrier another one is active
        {1, {0}, 3, false, 1},     // the candidate shares axis 1 with the carrier
        {1, {0}, 0, true, 0},      // the moving unit itself
    };
    for (const Case& c : cases) {
        // The robot unit refers to its carrier by id, with 0 for none. The table stores index + 1
        // so that 0 can mean none there too: moving 1 is units[0].
        robotUnit->baseFrameMovedBy = c.moving ? units[c.moving - 1]->getId() : 0;
        // Sets every flag in each case, so nothing carries over from the case before. setActivated
        // does not apply the rule; asking CanActivate first is up to the caller.
        for (std::size_t k = 0; k < units.size(); ++k)
            units[k]->setActivated(std::find(c.active.begin(), c.active.end(), k) != c.active.end());
        const Activation result = CanActivate(*group, *units[c.candidate]);
        EXPECT_EQ(result.allowed, c.allowed) << c.moving << " " << c.candidate;
        EXPECT_EQ(result.axis, c.clashAxis) << c.moving << " " << c.candidate;
    }
    // The carrier was written straight into the unit and no undo would take it back.
    robotUnit->baseFrameMovedBy = 0;
}

// A clash does not stop a unit from joining the group; it stays off and the user gets a message.
// The carrier is made the moving unit first, so that the refusal comes from the shared axis and
// not from the limit on non-moving units.
TEST_F(MechanicalUnitTest, AddingAUnitThatSharesTheCarriersAxisReportsTheClash)
{
    auto* carrierTrack = track();
    auto* other = track("2000 1500 0 1 0 0 0");
    const unsigned carrier = createUnit(carrierTrack, frameOf(carrierTrack), {{1, 1}}, "Carrier");
    addToGroup(carrier);
    commands().pushInternal(new ModifyBaseFrameMovedByCommand(ctrl, group->manipulatorUnit->getId(), carrier));
    ASSERT_TRUE(unit(carrier)->getActivated());
    const unsigned added = createUnit(other, frameOf(other), {{1, 1}}, "Newcomer");
    // Created after the set-up, so the list holds just the events of the action under test.
    Events events;
    vtl::ActionManager::inst()->invokeAction("vtl.addMechanicalUnitToGroup", {ctrl, group->getId(), added});
    // The arguments name the unit that was refused, then the active unit that holds the axis, then
    // the logical axis.
    EXPECT_EQ(events.list, (std::vector<Event>{{"40006", "Newcomer", "Carrier", "1"}}));
    EXPECT_FALSE(unit(added)->getActivated());
    EXPECT_EQ(unit(added)->group, group);
    commands().undo();
    EXPECT_EQ(unit(added)->group, nullptr);
    EXPECT_EQ(deviceUnitIds(), std::vector<unsigned>{carrier});

    // A robot unit is refused: group and unit stay as they were.
    const unsigned robotUnit = group->manipulatorUnit->getId();
    const std::string groupText = group->getElement()->toXMLString();
    // The refused command still lands on the stack, so its undo must also do nothing. If it
    // removed the unit anyway, the group would lose its robot; comparing the XML before, after and
    // after undo covers both directions.
    commands().pushInternal(new AddMechanicalUnitToGroupCommand(ctrl, group->getId(), robotUnit));
    EXPECT_EQ(group->getElement()->toXMLString(), groupText);
    commands().undo();
    EXPECT_EQ(group->getElement()->toXMLString(), groupText);
    EXPECT_EQ(group->manipulatorUnit->getId(), robotUnit);
}

// The pane edits a draft: switching units on or off and deleting them leaves the group alone until
// modify() writes everything as one command. The single undo later brings back the name, the
// members and the active flags together.
TEST_F(MechanicalUnitTest, TheGroupPaneKeepsOneNonMovingUnitActiveAndApplyIsOneUndo)
{
    auto* carrierTrack = track();
    auto* a = track("2000 1500 0 1 0 0 0");
    auto* b = track("4000 1500 0 1 0 0 0");
    const unsigned carrier = createUnit(carrierTrack, frameOf(carrierTrack), {{1, 2}}, "EA1");
    const unsigned ua = createUnit(a, frameOf(a), {{1, 2}}, "EA2");
    const unsigned ub = createUnit(b, frameOf(b), {{1, 3}}, "EA3");
    // The first unit added is switched on, and the other two meet an active non-moving unit and
    // stay off. Making the first one the carrier afterwards leaves it active.
    for (unsigned id : {carrier, ua, ub})
        addToGroup(id);
    commands().pushInternal(new ModifyBaseFrameMovedByCommand(ctrl, group->manipulatorUnit->getId(), carrier));
    ASSERT_TRUE(unit(carrier)->getActivated());
    const std::string oldName = group->getName();

    MechanicalUnitGroupModel pane;
    pane.init(ctrl, group->getId());
    // The robot's unit is not among the entries; the pane offers it separately.
    ASSERT_EQ(pane.entries().size(), 3);
    EXPECT_EQ(pane.getRobot()->property("id").toUInt(), group->manipulatorUnit->getId());
    EXPECT_TRUE(pane.isManipulatorMover(carrier));
    EXPECT_TRUE(pane.isMechanicalUnitInUse(carrier));
    EXPECT_FALSE(pane.isMechanicalUnitInUse(ub));
    // EA2 shares axis 2 with the active carrier EA1.
    EXPECT_EQ(pane.getLogicAxisConflictMessage(1), "Set as active failed: Logical axis 2 of EA2 conflicts with EA1");
    EXPECT_EQ(pane.getLogicAxisConflictMessage(2), "");
    auto activated = [&](int k) { return pane.entries()[k]->property("activated").toBool(); };
    // Rows are addressed by position here, while deleteExtaxUnit and isManipulatorMover take a
    // unit id. Row 2 is EA3 on axis 3, which is free, so it can join the active carrier.
    pane.setExtaxUnitStatus(2, true);
    EXPECT_TRUE(activated(0));
    EXPECT_TRUE(activated(2));
    // Now the carrier itself clashes with nothing active besides it.
    pane.setExtaxUnitStatus(0, false);
    EXPECT_EQ(pane.getLogicAxisConflictMessage(0), "");
    pane.setExtaxUnitStatus(0, true);
    // The switch does not refuse a shared axis: EA2 goes on although it uses axis 2 like EA1.
    // Telling the user about it is the job of getLogicAxisConflictMessage, asked beforehand.
    pane.setExtaxUnitStatus(1, true);
    EXPECT_TRUE(activated(0)) << "the moving unit stays active";
    EXPECT_TRUE(activated(1));
    EXPECT_FALSE(activated(2)) << "a second non-moving unit deactivates the first";
    // Takes the unit out of the draft; the group still has it until modify() below.
    pane.deleteExtaxUnit(ub);
    EXPECT_EQ(pane.entries().size(), 2);

    pane.modify("Group_X");
    EXPECT_EQ(group->getName(), "Group_X");
    EXPECT_EQ(item(group->getId())->getText(), "Group_X");
    EXPECT_EQ(deviceUnitIds(), (std::vector<unsigned>{carrier, ua}));
    EXPECT_TRUE(unit(ua)->getActivated());
    EXPECT_EQ(unit(ub)->group, nullptr);
    // The pane's own change did not rebuild it.
    EXPECT_EQ(pane.entries().size(), 2);

    // One step back also restores the unit that was removed in the pane, at its former place in
    // the list.
    commands().undo();
    EXPECT_EQ(group->getName(), oldName);
    EXPECT_EQ(item(group->getId())->getText(), QString::fromStdString(oldName));
    EXPECT_EQ(deviceUnitIds(), (std::vector<unsigned>{carrier, ua, ub}));
    EXPECT_TRUE(unit(carrier)->getActivated());
    EXPECT_FALSE(unit(ua)->getActivated());
    EXPECT_FALSE(unit(ub)->getActivated());
    // An outside change refreshes the pane.
    EXPECT_EQ(pane.entries().size(), 3);
}

// Reverses the order of the earlier clash test: here the unit holding the axis is active first and
// the new carrier is the one refused. The link from robot to carrier is stored all the same, since
// it says what moves the base, and activation is a separate matter.
TEST_F(MechanicalUnitTest, AMovingUnitThatClashesIsRecordedButNotActivated)
{
    auto* a = track();
    auto* b = track("2000 1500 0 1 0 0 0");
    const unsigned active = createUnit(a, frameOf(a), {{1, 1}}, "Active");
    const unsigned carrier = createUnit(b, frameOf(b), {{1, 1}}, "Carrier");
    addToGroup(active);
    addToGroup(carrier);
    ASSERT_TRUE(unit(active)->getActivated());
    ASSERT_FALSE(unit(carrier)->getActivated());
    auto* robotUnit = group->manipulatorUnit;
    Events events;
    commands().pushInternal(new ModifyBaseFrameMovedByCommand(ctrl, robotUnit->getId(), carrier));
    EXPECT_EQ(events.list, (std::vector<Event>{{"40006", "Carrier", "Active", "1"}}));
    EXPECT_FALSE(unit(carrier)->getActivated());
    EXPECT_EQ(robotUnit->getElement()->asUInt("base_frame_moved_by"), carrier);
    commands().undo();
    // The link is kept twice, in the element and as a member. Undo has to reset both, or the saved
    // cell and the running one would disagree.
    EXPECT_EQ(robotUnit->getElement()->asUInt("base_frame_moved_by"), 0u);
    EXPECT_EQ(robotUnit->baseFrameMovedBy, 0u);
}

// ExternalAxisJoints takes the active joints between the base and the frame and gives them, in
// that order, the logical axes that no active unit of the group uses.
TEST_F(MechanicalUnitTest, ProvidingAUnitPairsFreeAxesWithTheJointsBaseFirst)
{
    auto* device = chainDevice();
    auto* busy = track();
    const unsigned taken = createUnit(busy, frameOf(busy), {{1, 1}});
    addToGroup(taken);
    ASSERT_TRUE(unit(taken)->getActivated());
    // The front frame sits on the last link, so the chain's active joints 1, 3 and 4 all lie
    // before it.
    const auto* frame = device->getDeviceFrames().front();
    const JointConfigs joints = ExternalAxisJoints(*group, *frame);
    ASSERT_EQ(joints.size(), 3u);
    // The active track holds axis 1, so numbering starts at 2: joint 1 gets axis 2, joint 3 gets 3
    // and joint 4 gets 4.
    const std::vector<std::pair<unsigned, unsigned>> expected{{1, 2}, {3, 3}, {4, 4}};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(joints[k].index, expected[k].first);
        EXPECT_EQ(joints[k].logicalAxis, expected[k].second);
    }

    // All six axes in use: no joints.
    auto* six = chainDevice(6);
    // Takes up axes 1 to 6 in one unit. With too few free axes the result is empty and not a
    // partial pairing, so a caller can test for empty().
    const unsigned full = createUnit(six, 0, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}});
    group->addMechanicalUnit(unit(full));
    unit(full)->setActivated(true);
    EXPECT_TRUE(ExternalAxisJoints(*group, *frame).empty());
    // Frees the axes again for the steps below; the unit joined without a command, so it also
    // leaves without one.
    group->removeMechanicalUnit(full);

    // A frame that already has a unit outside any group is only added.
    const unsigned existing = createUnit(device, frameOf(device, 1), {{1, 5}});
    const int before = commands().index();
    vtl::ActionManager::inst()->invokeAction("vtl.setAsExternalAxisUnit",
                                             {device->getId(), ctrl, group->getId(), frameOf(device, 1), "X"});
    EXPECT_EQ(commands().index(), before + 1);
    EXPECT_EQ(unit(existing)->group, group);
    // Finding the same id shows that the unit was reused and no second one was made for this
    // frame.
    EXPECT_EQ(vtl::motion::GetMechanicalUnitByMountingFrame(ctrl, frameOf(device, 1))->getId(), existing);
    // A device id that names no device does nothing.
    vtl::ActionManager::inst()->invokeAction("vtl.setAsExternalAxisUnit",
                                             {arm->getId(), ctrl, group->getId(), frameOf(device), "Y"});
    EXPECT_EQ(commands().index(), before + 1);
}

// Goes through the pane, from opening it for a device to create(). The creation and the joining of
// the group have to be undone together, since a unit left behind without a group would still
// occupy the frame.
TEST_F(MechanicalUnitTest, SetAsExternalAxisUnitCreatesAndAddsInOneStep)
{
    auto* device = track();
    SetAsExternalAxisUnitModel pane;
    // The method is called by name, as for a slot. The call is direct within one thread, so the
    // pane is filled when it returns.
    QMetaObject::invokeMethod(&pane, "onOpenPane", Q_ARG(QVariantList, QVariantList{device->getId()}));
    // The track has two frames, but only the mounting one is offered.
    ASSERT_EQ(pane.entries().size(), 1);
    EXPECT_EQ(pane.getCurrentFrameIndex(), 0);
    // The pane derives the controller from the chosen task, so this has to happen before create(),
    // which needs both.
    pane.setTaskId(robotTaskOf(controller));
    EXPECT_EQ(pane.getControllerId(), ctrl);
    EXPECT_EQ(pane.getName(), QString::fromStdString(device->getName()) + "_1");
    const int before = commands().index();
    pane.create();
    EXPECT_EQ(commands().index(), before + 1);
    MechanicalUnit* created = vtl::motion::GetMechanicalUnitByMountingFrame(ctrl, frameOf(device));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->getName(), pane.getName().toStdString());
    EXPECT_EQ(created->group, group);
    EXPECT_TRUE(created->getActivated());
    commands().undo();
    EXPECT_EQ(vtl::motion::GetMechanicalUnitByMountingFrame(ctrl, frameOf(device)), nullptr);
    EXPECT_TRUE(deviceUnitIds().empty());

    // A device whose mounting frames all serve units offers none.
    commands().redo();
    // After the redo the frame serves the unit again. The pane then has nothing to select, which
    // it shows with index -1.
    SetAsExternalAxisUnitModel full;
    QMetaObject::invokeMethod(&full, "onOpenPane", Q_ARG(QVariantList, QVariantList{device->getId()}));
    EXPECT_TRUE(full.entries().empty());
    EXPECT_EQ(full.getCurrentFrameIndex(), -1);
}

// Runs the action once letting the robot jump to the frame and once keeping it in place. One step
// covers the attachment, the new unit, its place in the group, the carrier link and the task
// frame.
TEST_F(MechanicalUnitTest, AttachingMountsTheRobotAndOneUndoTakesItAllBack)
{
    for (const bool keep : {false, true}) {
        auto* device = track();
        const unsigned frame = frameOf(device);
        const Pose robotBefore = vtl::physics::GetWorldPose(arm->getId());
        const Pose taskFrameBefore = controller->getTaskFramePose();
        const std::string robotText = group->manipulatorUnit->getElement()->toXMLString();
        const int before = commands().index();
        vtl::ActionManager::inst()->invokeAction("vtl.attachManipulatorToExternalAxis", {arm->getId(), frame, keep});
        EXPECT_EQ(commands().index(), before + 1);
        // Poses are read only after pending work has been drained, so that the comparison sees the
        // settled scene.
        simtest::drain();
        const Pose robotAfter = vtl::physics::GetWorldPose(arm->getId());
        if (keep)
            EXPECT_TRUE(samePose(robotAfter, robotBefore)) << keep;
        else
            EXPECT_TRUE(samePose(robotAfter, vtl::physics::GetWorldPose(frame))) << keep;
        EXPECT_EQ(vtl::layout::AttachmentManager::inst()->getAttachmentTarget(arm->getId()), frame);
        MechanicalUnit* carrier = vtl::motion::GetMechanicalUnitByMountingFrame(ctrl, frame);
        ASSERT_NE(carrier, nullptr);
        EXPECT_EQ(carrier->getName(), device->getName() + "_1");
        EXPECT_EQ(carrier->group, group);
        EXPECT_TRUE(carrier->getActivated());
        // The expected task frame below is built in steps: the device's world pose times the
        // frame's zero pose gives the frame with the track at zero; the inverse frame pose times
        // the robot's gives the robot as seen from that frame; the inverse base frame then leads
        // from the robot's base back to the task frame.
        EXPECT_EQ(group->manipulatorUnit->baseFrameMovedBy, carrier->getId());
        // The task frame stands where the robot's base is at the track's zero.
        EXPECT_TRUE(samePose(controller->getTaskFramePose(),
                                           vtl::physics::GetWorldPose(device->getId()) *
                                               device->getDeviceFrames().front()->getZeroPose() *
                                               vtl::physics::GetWorldPose(frame).inverse() * robotAfter *
                                               group->getManipulatorBaseFrame().inverse()));

        // Removes everything the action made, the unit included, so the second pass with its own
        // new track starts from the same robot pose and an empty group.
        commands().undo();
        simtest::drain();
        EXPECT_FALSE(vtl::layout::AttachmentManager::inst()->isAttached(arm->getId()));
        EXPECT_EQ(vtl::motion::GetMechanicalUnitByMountingFrame(ctrl, frame), nullptr);
        EXPECT_TRUE(deviceUnitIds().empty());
        EXPECT_EQ(group->manipulatorUnit->getElement()->toXMLString(), robotText);
        EXPECT_TRUE(samePose(controller->getTaskFramePose(), taskFrameBefore));
        EXPECT_TRUE(samePose(vtl::physics::GetWorldPose(arm->getId()), robotBefore));
    }
}

// The attach reuses the unit that already serves the frame, shown by the carrier link holding its
// id. The detach deletes it nevertheless, without regard to who created it.
TEST_F(MechanicalUnitTest, DetachingDeletesTheCarrierEvenWhenItExistedBeforeAndUndoBringsItBack)
{
    auto* device = track();
    const unsigned frame = frameOf(device);
    // The unit exists before the attach, outside any group.
    const unsigned carrier = createUnit(device, frame, {{1, 1}}, "Existing");
    vtl::ActionManager::inst()->invokeAction("vtl.attachManipulatorToExternalAxis", {arm->getId(), frame, true});
    ASSERT_EQ(group->manipulatorUnit->baseFrameMovedBy, carrier);
    const Pose mounted = controller->getTaskFramePose();

    const int before = commands().index();
    vtl::ActionManager::inst()->invokeAction("vtl.detachManipulator", {arm->getId(), true});
    EXPECT_EQ(commands().index(), before + 1);
    EXPECT_FALSE(vtl::layout::AttachmentManager::inst()->isAttached(arm->getId()));
    EXPECT_EQ(unit(carrier), nullptr);
    EXPECT_EQ(group->manipulatorUnit->baseFrameMovedBy, 0u);
    // The task frame stays where the mount put it; detaching does not return it to its place
    // before the mount. That is the work of undoing the mount.
    EXPECT_TRUE(samePose(controller->getTaskFramePose(), mounted));

    commands().undo();
    ASSERT_NE(unit(carrier), nullptr);
    EXPECT_EQ(unit(carrier)->group, group);
    // Unlike the undo of a plain deletion, undoing a detach also switches the unit on again, as
    // the robot stands on it once more.
    EXPECT_TRUE(unit(carrier)->getActivated());
    EXPECT_EQ(group->manipulatorUnit->baseFrameMovedBy, carrier);
    EXPECT_EQ(vtl::layout::AttachmentManager::inst()->getAttachmentTarget(arm->getId()), frame);

    // An unmounted robot: nothing to detach, nothing pushed, unit 0 untouched.
    commands().redo();
    // Taken after the redo, when the robot is free again. A second detach must then leave the
    // count as it is.
    const int count = commands().index();
    vtl::ActionManager::inst()->invokeAction("vtl.detachManipulator", {arm->getId(), true});
    EXPECT_EQ(commands().index(), count);
}

// A detach that keeps the robot where it stands, undone, and then the mount
// undone: the robot is back where it stood before it was mounted.
TEST_F(MechanicalUnitTest, UndoingADetachAndTheMountReturnsTheRobot)
{
    auto* device = track();
    const unsigned frame = frameOf(device);
    const Pose robotBefore = vtl::physics::GetWorldPose(arm->getId());
    vtl::ActionManager::inst()->invokeAction("vtl.attachManipulatorToExternalAxis", {arm->getId(), frame, false});
    simtest::drain();
    // Without this guard the final comparison would also pass if the mount had never moved the
    // robot.
    ASSERT_FALSE(samePose(vtl::physics::GetWorldPose(arm->getId()), robotBefore)) << "the mount moves the robot";
    vtl::ActionManager::inst()->invokeAction("vtl.detachManipulator", {arm->getId(), true});
    simtest::drain();
    // The first undo puts the robot back on the track, the second takes back the mount. The detach
    // kept the robot at its mounted place, so the way home depends on the pose remembered by the
    // mount.
    commands().undo();
    commands().undo();
    simtest::drain();
    EXPECT_FALSE(vtl::layout::AttachmentManager::inst()->isAttached(arm->getId()));
    EXPECT_TRUE(samePose(vtl::physics::GetWorldPose(arm->getId()), robotBefore))
        << vtl::physics::GetWorldPose(arm->getId()).toString();
}

// The frame used here does belong to the track, but its mounting flag is false. The action then
// makes no unit, sets no carrier and leaves the task frame alone, yet the attachment itself is
// still made and can be undone.
TEST_F(MechanicalUnitTest, AttachingToAFrameOfNoDeviceOnlyAttaches)
{
    auto* device = track();
    const unsigned plain = frameOf(device, 1);  // mounts nothing
    const Pose taskFrame = controller->getTaskFramePose();
    vtl::ActionManager::inst()->invokeAction("vtl.attachManipulatorToExternalAxis", {arm->getId(), plain, true});
    EXPECT_TRUE(vtl::layout::AttachmentManager::inst()->isAttached(arm->getId()));
    EXPECT_TRUE(deviceUnitIds().empty());
    EXPECT_EQ(group->manipulatorUnit->baseFrameMovedBy, 0u);
    EXPECT_TRUE(samePose(controller->getTaskFramePose(), taskFrame));
    commands().undo();
    EXPECT_FALSE(vtl::layout::AttachmentManager::inst()->isAttached(arm->getId()));
}

// Joint targets keep their world pose whether or not the data follow the task frame, so their
// stored pose must be recomputed in both passes. The passes differ in what is redrawn.
TEST_F(MechanicalUnitTest, TheTaskFrameCarriesJointTargetsAndUndoRestoresThem)
{
    auto* task = sdf::SdfManager::Get<vtl::task::Task>(robotTaskOf(controller));
    // The quaternion starts with its scalar part, so (0, 0, 0, 1) is a half turn about z. A target
    // that is turned as well as shifted also shows an error in the order of multiplication.
    const Pose targetPose(vtl::rob::PosTemplate<double>(100, 200, 300), vtl::rob::OrientTemplate<double>(0, 0, 0, 1));
    auto* target = vtl::task::JointTargetDataItem::Build(task, sdf::SdfManager::GenerateNextId(), {}, "jt", targetPose);
    auto* path = vtl::task::Path::Build(task, sdf::SdfManager::GenerateNextId(), task->getId());
    const Pose old = controller->getTaskFramePose();
    Pose moved = old;
    // The frame moves 500 along x. With an unrotated task frame, the target's stored x would go
    // from 100 to -400, which leaves its place in the world unchanged.
    moved.pos.x += 500;

    std::vector<unsigned> visuals, paths;
    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    // The lambdas write to local vectors by reference, which is why both connections are cut at
    // the end of the test; the broker lives on.
    auto c1 = QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::setVisualPose, broker,
                               [&](uint id, const vtl::rob::Pose&) { visuals.push_back(id); }, Qt::DirectConnection);
    auto c2 = QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::updatePath, broker,
                               [&](uint id) { paths.push_back(id); }, Qt::DirectConnection);
    for (const bool moveData : {true, false}) {
        // Cleared at the start of a pass, because the undo of the pass before can send signals
        // too.
        visuals.clear();
        paths.clear();
        vtl::ActionManager::inst()->invokeAction("vtl.modifyTaskFrame", {ctrl, QVariant::fromValue(moved), moveData, true});
        EXPECT_TRUE(samePose(controller->getTaskFramePose(), moved));
        EXPECT_TRUE(samePose(controller->getElement()->asPose("task_frame"), moved));
        // The target keeps its world pose.
        EXPECT_TRUE(samePose(target->getPose(), moved.inverse() * old * targetPose)) << moveData;
        // The controller's own frame is redrawn once in either pass. With the data following, the
        // target gets a new visual pose and no path is updated; without, the path is updated and
        // the target gets none.
        EXPECT_EQ(std::count(visuals.begin(), visuals.end(), ctrl), 1);
        EXPECT_EQ(std::count(visuals.begin(), visuals.end(), target->getId()), moveData ? 1 : 0);
        EXPECT_EQ(paths, moveData ? std::vector<unsigned>{} : std::vector<unsigned>{path->getId()});
        commands().undo();
        EXPECT_TRUE(samePose(controller->getTaskFramePose(), old));
        EXPECT_TRUE(samePose(target->getPose(), targetPose));
    }
    QObject::disconnect(c1);
    QObject::disconnect(c2);
}

// Robot targets in wobj0 and in a programmed work object, seen in the world
// as the task frame moves by a turn and a shift: with the data following they
// move along, without they stay where they are, and undo restores both.
TEST_F(MechanicalUnitTest, TargetsStayInTheWorldUnlessTheDataFollowTheTaskFrame)
{
    vtl::task::Init();  // the move kinds
    // The task frame is kept in single precision: a hundredth of a millimetre.
    const auto near = [](const Pose& actual, const Pose& expected) {
        return physicstest::samePose(actual, expected, 1e-2, 1e-5);
    };
    auto* task = sdf::SdfManager::Get<vtl::task::Task>(robotTaskOf(controller));
    auto turned = [](double x, double y, double z, double degrees) {
        // A quaternion takes half the angle, and dividing by 360 instead of 180 does the halving:
        // 30 degrees give 30 * pi / 360 = 0.262 and the quaternion (0.966, 0, 0, 0.259).
        const double half = degrees * M_PI / 360;
        return Pose(vtl::rob::PosTemplate<double>(x, y, z), vtl::rob::OrientTemplate<double>(std::cos(half), 0, 0, std::sin(half)));
    };
    // Both frames of the work object differ from the identity, so a factor left out of the chain
    // from task frame to target changes the result.
    const vtl::rob::WObjData userFrame(false, true, "", turned(800, 100, 50, 20), turned(10, 0, 0, 0));
    auto* wobj = vtl::task::WObjDataItem::Build(task, sdf::SdfManager::GenerateNextId(), userFrame, "table", 0);
    auto* path = vtl::task::Path::Build(task, sdf::SdfManager::GenerateNextId(), task->getId());
    unsigned zone = 0;
    // The move instruction wants the zone by id, so the data item is searched by name among those
    // of the task.
    for (vtl::task::DataItem* item : task->getDataItems())
        if (item->getName() == "z10")
            zone = item->getId();
    std::vector<vtl::task::RobTargetDataItem*> targets;
    for (const unsigned frame : {task->getWobj0()->getId(), wobj->getId()}) {
        // Both targets store the same pose. Their places in the world differ because of the work
        // object, which is named by the move instruction and not by the target, so each target
        // needs its instruction before its world pose is read.
        auto* target = vtl::task::RobTargetDataItem::Build(task, sdf::SdfManager::GenerateNextId(),
                                                           vtl::rob::RobTarget(turned(300, -200, 400, 45)), "t");
        path->insertInstruction<vtl::task::MoveL>(unsigned(path->size()), sdf::SdfManager::GenerateNextId(), false,
                                                  target->getId(), task->getSpeedId("v100"), zone,
                                                  task->getTool0()->getId(), frame);
        targets.push_back(target);
    }
    const Pose old = controller->getTaskFramePose();
    // Multiplying on the left applies the turn about the world's origin and then the shift, so the
    // frame's position changes through both.
    const Pose moved = turned(450, 120, 0, 30) * old;
    std::vector<Pose> before;
    for (auto* target : targets)
        before.push_back(vtl::physics::GetWorldPose(target->getId()));

    for (const bool moveData : {false, true}) {
        vtl::ActionManager::inst()->invokeAction("vtl.modifyTaskFrame", {ctrl, QVariant::fromValue(moved), moveData, false});
        ASSERT_TRUE(near(controller->getTaskFramePose(), moved));
        for (std::size_t i = 0; i < targets.size(); ++i) {
            // A following target gets the same world motion as the task frame: old.inverse() leads
            // into the old frame and moved out of the new one. A staying target keeps its earlier
            // world pose, so its stored data have to change instead.
            const Pose expected = moveData ? moved * old.inverse() * before[i] : before[i];
            EXPECT_TRUE(near(vtl::physics::GetWorldPose(targets[i]->getId()), expected))
                << "target " << i << (moveData ? " following" : " staying");
        }
        // Undone in each pass, so both begin from the old task frame and the same target poses.
        commands().undo();
        for (std::size_t i = 0; i < targets.size(); ++i)
            EXPECT_TRUE(near(vtl::physics::GetWorldPose(targets[i]->getId()), before[i])) << "undone, target " << i;
    }
}

} // namespace

namespace {

// Opening the pane with a unit id selects modify mode. The robot's own unit is shown like an axis
// unit, with its six joints, but the action gets false as its second argument instead of true.
TEST_F(MechanicalUnitTest, ModifyModeShowsTheRobotUnitAndStoresNewSoftLimits)
{
    auto* robotUnit = group->manipulatorUnit;
    MechanicalUnitModel pane;
    QMetaObject::invokeMethod(&pane, "onOpenPane", Q_ARG(QVariantList, (QVariantList{ctrl, robotUnit->getId()})));
    EXPECT_FALSE(pane.getIsCreateMode());
    EXPECT_TRUE(pane.getUseManipulator());
    EXPECT_EQ(pane.getName(), QString::fromStdString(robotUnit->getName()));
    EXPECT_EQ(pane.getManipulatorName(), QString::fromStdString(arm->getName()));
    auto* table = pane.getJointTableModel();
    ASSERT_EQ(table->rowCount(), 6);
    // The mechanical limit comes from the arm's joint itself; the soft limits below are what the
    // user may narrow.
    EXPECT_DOUBLE_EQ(table->rows()[0]->mechLower, arm->getJoint(1)->lower);
    // Outside create mode the lists do not refill the table.
    pane.updateJointList(0, 0);
    EXPECT_EQ(table->rowCount(), 6);
    pane.setMechanicalUnitId(robotUnit->getId());
    EXPECT_EQ(pane.getMechanicalUnitId(), robotUnit->getId());

    // The setters take the joint number, which starts at 1, while rows()[0] and getJoints()[0]
    // count from 0.
    table->setJointSoftLower(1, -20);
    table->setJointSoftUpper(1, 30);
    vtl::ActionManager::inst()->invokeAction("vtl.modifyMechanicalUnit",
                                             {ctrl, false, robotUnit->getId(), pane.getName(),
                                              QVariant::fromValue(QQmlListReference(table, "jointList"))});
    EXPECT_DOUBLE_EQ(robotUnit->getJoints()[0].softLower, -20);
    EXPECT_DOUBLE_EQ(robotUnit->getJoints()[0].softUpper, 30);
    commands().undo();
    // Before the change the soft limit equalled the arm's own lower limit, so that is the value
    // undo must bring back.
    EXPECT_DOUBLE_EQ(robotUnit->getJoints()[0].softLower, arm->getJoint(1)->lower);
}

// The list has to follow changes made elsewhere: undo and redo of the unit's creation must show up
// in the open pane without opening it again.
TEST_F(MechanicalUnitTest, TheAddPaneOffersFreeUnitsAndFollowsTheController)
{
    auto* device = track();
    const unsigned grouped = createUnit(device, frameOf(device), {{1, 1}});
    addToGroup(grouped);
    // This unit has no mounting frame, so it can be made on the device whose frame already serves
    // the grouped unit.
    const unsigned free = createUnit(device, 0, {{1, 2}}, "Free");
    AddMechanicalUnitModel pane;
    QMetaObject::invokeMethod(&pane, "onOpenPane", Q_ARG(QVariantList, (QVariantList{ctrl, group->getId()})));
    // Reads the entries anew on each call, since the pane may replace them whenever the units
    // change.
    auto ids = [&] {
        std::vector<unsigned> list;
        for (auto* entry : pane.entries())
            list.push_back(entry->property("id").toUInt());
        return list;
    };
    // Neither the robot unit (the group has one) nor the grouped unit.
    EXPECT_EQ(ids(), std::vector<unsigned>{free});
    commands().undo();
    EXPECT_TRUE(ids().empty());
    commands().redo();
    EXPECT_EQ(ids(), std::vector<unsigned>{free});
}

// "Lock TCP": the track under the robot moves while the robot keeps its TCP
// where it is; a release records the axis and the six joints as one step.
TEST_F(MechanicalUnitTest, LockTcpKeepsTheTcpWhileTheTrackMovesAndAReleaseIsOneStep)
{
    auto* device = track();
    // The wider range lets the joint itself accept 4000, so the later refusal can only come from
    // the robot's reach.
    device->joints.front()->lower = -5000;
    device->joints.front()->upper = 5000;
    vtl::ActionManager::inst()->invokeAction("vtl.attachManipulatorToExternalAxis", {arm->getId(), frameOf(device), false});
    // A bent posture with joint 5 away from zero, where a six-axis wrist loses a direction of
    // motion, so the robot can follow the track's motion.
    vtl::rob::RobJointA start;
    start.j1 = 0;
    start.j2 = 10;
    start.j3 = -10;
    start.j4 = 0;
    start.j5 = 40;
    start.j6 = 0;
    vtl::physics::SetRobJoint(arm->getId(), start);
    simtest::drain();
    const unsigned wristId = arm->getWrist()->getId();
    const Pose tcp = vtl::physics::GetWorldPose(wristId);
    // A new joint value takes effect with a delay, so the test waits for it and does not read it
    // once.
    auto trackAt = [&](double value) {
        return simtest::waitUntil([&] { return std::abs(vtl::physics::GetJointValue(device->getId(), 1) - value) < 1e-6; });
    };

    // The calls follow a drag on the slider: load the device's joints, lock the TCP of this robot,
    // begin jogging, then send live values. The release comes last, through setJointValueWithCmd.
    plugin::controller::JogJointSliderModel sliders;
    sliders.initData(device->getId());
    sliders.setTcpLockStatus(true, arm->getId());
    sliders.initJogging(0);
    const int before = commands().index();
    EXPECT_TRUE(sliders.setJointValue(1, 60));
    ASSERT_TRUE(trackAt(60));
    simtest::drain();
    // The track moved by 60 and carried the robot along, yet the wrist may be off by less than a
    // thousandth of a millimetre.
    EXPECT_LT(vtl::physics::GetWorldPose(wristId).pos.distance(tcp.pos), 1e-3);
    EXPECT_GT(std::abs(vtl::physics::GetRobJoint(arm->getId()).j2 - start.j2), 1e-3) << "the robot reached back";
    // Out of the robot's reach: refused, nothing moves.
    EXPECT_FALSE(sliders.setJointValue(1, 4000));
    simtest::drain();
    // The refusal leaves the track at 60, the last value the robot could follow; it is not moved
    // part of the way.
    EXPECT_NEAR(vtl::physics::GetJointValue(device->getId(), 1), 60, 1e-6);

    // The live values pushed nothing, so the release alone adds one step. That step reaches back
    // to the state before the drag, although the track already stands at 60 when it is recorded.
    sliders.setJointValueWithCmd(1, 60);
    EXPECT_EQ(commands().index(), before + 1);
    commands().undo();
    EXPECT_TRUE(trackAt(0));
    // The robot's joints must return along with the track. If only the axis went back to 0, the
    // wrist would be carried away from its place.
    EXPECT_TRUE(simtest::waitUntil([&] {
        const auto now = vtl::physics::GetRobJoint(arm->getId());
        return std::abs(now.j2 - start.j2) < 1e-6 && std::abs(now.j5 - start.j5) < 1e-6;
    })) << vtl::physics::GetRobJoint(arm->getId()).toString();
    EXPECT_LT(vtl::physics::GetWorldPose(wristId).pos.distance(tcp.pos), 1e-3);
}

// The task configuration pane shows the task's name and only the group its
// motion uses, whatever other groups the controller has.
TEST_F(MechanicalUnitTest, TheTaskPaneShowsTheNameAndOnlyTheGroupInUse)
{
    const unsigned taskId = robotTaskOf(controller);
    plugin::controller::TaskModel pane;
    // Counts change signals, to show that opening the pane does not announce a change of the
    // group: a listener could take it for an edit by the user.
    int groupSignals = 0;
    QObject::connect(&pane, &plugin::controller::TaskModel::useMechanicalUnitGroupChanged, [&] { ++groupSignals; });
    QMetaObject::invokeMethod(&pane, "onOpenPane", Q_ARG(QVariantList, (QVariantList{ctrl, taskId})));
    EXPECT_EQ(pane.getControllerId(), ctrl);
    EXPECT_EQ(pane.getName().toStdString(), vtl::controller::GetUlvarTask(taskId)->getName());
    EXPECT_EQ(pane.getUseMechanicalUnitGroup(), static_cast<int>(group->getId()));
    EXPECT_EQ(groupSignals, 0);
    ASSERT_EQ(pane.groups().size(), 1);
    EXPECT_EQ(pane.groups().front()->property("id").toUInt(), group->getId());
    EXPECT_EQ(pane.groups().front()->property("name").toString().toStdString(), group->getName());

    // Another controller's groups: the task's group is none of them.
    auto* other = ControllerLifecycle::inst().create(robot());
    // The same task is opened under a second controller. The pane looks for the task's group among
    // that controller's groups and, finding none, offers an empty list.
    pane.init(other->getId(), taskId);
    EXPECT_TRUE(pane.groups().isEmpty());
}

} // namespace
