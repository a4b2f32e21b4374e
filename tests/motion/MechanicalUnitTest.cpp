#include "physics/PhysicsTestSupport.h"

#include "motion/Manager.h"
#include "motion/MechanicalUnit.h"
#include "motion/MechanicalUnitGroup.h"
#include "motion/SegmentBuilder.h"
#include "layout/Device.h"
#include "physics/World.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace vtl::motion;
using layouttest::makePose;
using physicstest::samePose;
using vtl::rob::Pose;

namespace {

std::string unitXml(unsigned id, const std::string& name, const std::string& type, const std::string& extra)
{
    return "<mechanical_unit id=\"" + std::to_string(id) + "\"><name>" + name + "</name><type>" + type + "</type>" +
           extra + "</mechanical_unit>";
}

std::string jointXml(unsigned order, unsigned index, unsigned axis, const std::string& type = "revolute",
                     const std::string& xyz = "0 0 1")
{
    return "<joint><order>" + std::to_string(order) + "</order><index>" + std::to_string(index) +
           "</index><logical_axis>" + std::to_string(axis) + "</logical_axis><xyz>" + xyz + "</xyz><type>" + type +
           "</type><soft_upper>100</soft_upper><soft_lower>-100</soft_lower></joint>";
}

// A controller element with a robot unit (base id), a track (id + 1) that
// carries it, a unit typed "device" in lower case (id + 2) and a group (id + 3).
std::shared_ptr<sdf::Element> controllerElement(unsigned id)
{
    std::string joints;
    for (unsigned i = 1; i <= 6; ++i)
        joints += jointXml(i, i, 0);
    const std::string xml =
        "<controller id=\"" + std::to_string(id - 1) + "\"><name>Ctrl</name>" +
        unitXml(id, "ROB_1", "Robot",
                "<use_mechanism>500</use_mechanism>" + joints + "<mounting_frame>77</mounting_frame>"
                "<base_frame_moved_by>" + std::to_string(id + 1) + "</base_frame_moved_by><activated>true</activated>") +
        unitXml(id + 1, "TRACK", "Device",
                "<use_mechanism>600</use_mechanism>" + jointXml(1, 1, 1, "prismatic", "2 0 0") +
                    "<mounting_frame>601</mounting_frame><base_frame_moved_by>9</base_frame_moved_by>"
                    "<activated>true</activated>") +
        unitXml(id + 2, "OTHER", "device", "<use_mechanism>700</use_mechanism>") +
        "<mechanical_unit_group id=\"" + std::to_string(id + 3) + "\"><name>G</name><robot_unit>" +
        std::to_string(id) + "</robot_unit><device_unit>" + std::to_string(id + 1) +
        "</device_unit></mechanical_unit_group></controller>";
    return layouttest::parseStation(xml)->get("controller");
}

class UnitTest : public ::testing::Test {
protected:
    // The units and the group are the controller's: it unloads them.
    void TearDown() override
    {
        if (controller)
            Unload(controllerId);
    }

    void load(unsigned id, const Pose& taskFrame = Pose())
    {
        controller = controllerElement(id);
        controllerId = id - 1;
        Load(controllerId, taskFrame, controller);
        robot = GetMechanicalUnit(controllerId, id);
        track = GetMechanicalUnit(controllerId, id + 1);
        other = GetMechanicalUnit(controllerId, id + 2);
        group = GetMechanicalUnitGroup(controllerId, id + 3);
        ASSERT_TRUE(robot && track && other && group);
    }

    std::shared_ptr<sdf::Element> controller;
    unsigned controllerId = 0;
    MechanicalUnit* robot = nullptr;
    MechanicalUnit* track = nullptr;
    MechanicalUnit* other = nullptr;
    MechanicalUnitGroup* group = nullptr;
};

TEST_F(UnitTest, ControllerLoadsItsUnitsAndGroup)
{
    load(20001);
    EXPECT_TRUE(robot->useManipulator());
    EXPECT_TRUE(track->useExternalAxis());
    // Only "Device" exactly makes a device unit.
    EXPECT_TRUE(other->useManipulator());
    // A robot ignores a mounting frame, a device the unit that carries it.
    EXPECT_EQ(robot->mountingFrame, 0u);
    EXPECT_EQ(robot->baseFrameMovedBy, 20002u);
    EXPECT_EQ(track->mountingFrame, 601u);
    EXPECT_EQ(track->baseFrameMovedBy, 0u);
    EXPECT_EQ(track->getJoints().at(0).type, JointType::Prismatic);
    EXPECT_DOUBLE_EQ(track->getJoints().at(0).axis.x, 1.0);

    EXPECT_EQ(group->getManipulatorUnit(), robot);
    EXPECT_EQ(group->deviceUnits, std::vector<MechanicalUnit*>{track});
    EXPECT_EQ(track->group, group);
    EXPECT_EQ(robot->group, nullptr);
    EXPECT_EQ(group->getManipulatorId(), 500u);
    EXPECT_EQ(robot->extJointCount(), 0u);
    EXPECT_EQ(group->extJointCount(), 1u);
    EXPECT_EQ(group->getMovingRobotMU(), track);
    EXPECT_TRUE(group->hasExtAxisUnit(20002));
    EXPECT_FALSE(group->hasExtAxisUnit(20001));

    EXPECT_EQ(group->getMechanicalUnit("ROB_1"), robot);
    EXPECT_EQ(group->getMountingFrameId("TRACK"), 601u);
    try {
        group->getMechanicalUnit("OTHER");
        FAIL() << "a unit outside the group was found";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "ufmec error");
    }
    EXPECT_EQ(group->getAxisType(1), JointType::Prismatic);
    EXPECT_THROW(group->getAxisType(2), LogicalAxisNotFound);

    // Lookups answer per controller.
    EXPECT_EQ(GetMechanicalUnit(controllerId + 1, 20001), nullptr);
    EXPECT_EQ(GetMechanicalUnitByMountingFrame(controllerId, 601), track);
    EXPECT_TRUE(IsDeviceFrameInUse(controllerId, 601));
    EXPECT_TRUE(IsDeviceInUse(controllerId, 700));
    EXPECT_FALSE(IsDeviceInUse(controllerId + 1, 700));
    EXPECT_FALSE(IsDeviceInUseWithoutMountingFrame(controllerId, 600));
    EXPECT_TRUE(IsDeviceInUseWithoutMountingFrame(controllerId, 700));
    int units = 0;
    for (const auto& entry : GetMechanicalUnits(controllerId)) {
        EXPECT_EQ(entry.second->controllerId, controllerId);
        ++units;
    }
    EXPECT_EQ(units, 3);
    EXPECT_TRUE(GetMechanicalUnitGroups(controllerId + 1).empty());
    EXPECT_EQ(vtl::motion::ManagerAccess::getControllerIdFromMUG(20004), controllerId);
    EXPECT_THROW(vtl::motion::ManagerAccess::getControllerIdFromMU(999999), std::out_of_range);

    // The same element again stops at its first unit.
    try {
        Load(controllerId, Pose(), controller);
        FAIL() << "a second load registered the units again";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "object exists");
    }
}

TEST_F(UnitTest, BaseFrameAndActivationWriteOnlyRealChanges)
{
    load(20101);
    const auto element = robot->getElement();
    const Pose start = robot->baseFrame;

    robot->setBaseFrame(makePose(0.003, 0, 0));
    EXPECT_TRUE(samePose(robot->baseFrame, start));
    EXPECT_TRUE(samePose(element->Get<Pose>("base_frame"), start));

    robot->setBaseFrame(makePose(0.004, 0, 0));
    EXPECT_DOUBLE_EQ(robot->baseFrame.pos.x, 0.004);
    EXPECT_DOUBLE_EQ(element->Get<Pose>("base_frame").pos.x, 0.004);

    const Pose turn = physicstest::turned(10, 20, 30, 90, vtl::rob::Dir(0, 0, 1));
    robot->updateBaseFrame(turn);
    EXPECT_TRUE(samePose(element->Get<Pose>("base_frame"), turn * makePose(0.004, 0, 0)));

    const std::string before = element->toXMLString();
    robot->setActivated(true);
    EXPECT_EQ(element->toXMLString(), before);
    robot->setActivated(false);
    EXPECT_FALSE(element->Get<bool>("activated"));
}

TEST_F(UnitTest, JointConfigGoesByPositionInMemoryAndByIndexInTheElement)
{
    const std::string xml = "<controller id=\"20200\">" +
                            unitXml(20201, "EXT", "Device", jointXml(2, 8, 1) + jointXml(1, 9, 2)) +
                            "</controller>";
    AddMechanicalUnit(20200, Pose(), layouttest::parseStation(xml)->get("controller")->get("mechanical_unit"));
    MechanicalUnit* unit = GetMechanicalUnit(20200, 20201);
    ASSERT_TRUE(unit);
    // Chain order, not document order.
    ASSERT_EQ(unit->getJoints().size(), 2u);
    EXPECT_EQ(unit->getJoints()[0].index, 9u);
    EXPECT_EQ(unit->getJoints()[1].index, 8u);

    unit->setJointConfig({{8, 5, 10, -10}, {9, 6, 20, -20}});
    EXPECT_EQ(unit->getJoints()[0].index, 8u);
    EXPECT_EQ(unit->getJoints()[0].logicalAxis, 5u);
    EXPECT_EQ(unit->getJoints()[1].logicalAxis, 6u);
    const auto first = *unit->getElement()->children("joint").begin();
    EXPECT_EQ(first->Get<unsigned>("index"), 8u);
    EXPECT_EQ(first->Get<unsigned>("logical_axis"), 5u);
    EXPECT_DOUBLE_EQ(first->Get<double>("soft_upper"), 10);
    EXPECT_TRUE(unit->isLogicalAxisInUse(6));

    const std::string before = unit->getElement()->toXMLString();
    EXPECT_THROW(unit->setJointConfig({{8, 1, 1, 1}, {9, 1, 1, 1}, {10, 1, 1, 1}}), std::invalid_argument);
    EXPECT_EQ(unit->getElement()->toXMLString(), before);
    EXPECT_EQ(unit->getJoints()[0].logicalAxis, 5u);
    RemoveMechanicalUnit(20200, 20201);
}

TEST_F(UnitTest, DocumentJointsThatDoNotFitTheChainAreRefused)
{
    const struct {
        std::string joints;
        const char* fault;
    } cases[] = {
        {jointXml(0, 1, 1), "order 0"},
        {jointXml(1, 1, 1) + jointXml(3, 2, 2), "order 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::string xml = "<controller id=\"20300\">" + unitXml(20301, "BAD", "Device", c.joints) +
                                "</controller>";
        const auto element = layouttest::parseStation(xml)->get("controller");
        try {
            Load(20300, Pose(), element);
            FAIL() << "loaded";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("\"BAD\""), std::string::npos) << error.what();
        }
        EXPECT_FALSE(sdf::SdfManager::ExistsAs(20301));
    }
    const std::string xml = "<controller id=\"20300\">" +
                            unitXml(20301, "ZERO", "Device", jointXml(1, 1, 1, "revolute", "0 0 0")) + "</controller>";
    EXPECT_THROW(Load(20300, Pose(), layouttest::parseStation(xml)->get("controller")), std::overflow_error);
}

TEST_F(UnitTest, ATrackAxisBoundsTheSegmentDuration)
{
    load(20701);
    const SegmentBuilder builder(0.2, group, nullptr);
    vtl::rob::SpeedData speed;
    speed.v_tcp = 1000;
    speed.v_leax = 5000;
    speed.v_reax = 1;
    vtl::rob::RobTarget from;
    vtl::rob::RobTarget to;
    to.pos = vtl::rob::Pos(10, 0, 0);
    from.extJoint.setJointValue(1, 0);
    to.extJoint.setJointValue(1, 500);
    // 500 mm of track at 5000 mm/s outlasts 10 mm at 1000 mm/s; the slow
    // rotary speed is not looked at for a prismatic joint.
    EXPECT_EQ(builder.computeDuration(from, to, 10, speed), 100000000);

    // An axis unset at one end adds nothing.
    to.extJoint = vtl::rob::ExtJoint();
    to.extJoint.setJointValue(2, 5);
    EXPECT_EQ(builder.computeDuration(from, to, 10, speed), 10000000);
}

TEST_F(UnitTest, AGroupReadWithoutARobotUnitGetsTheDefaultOne)
{
    load(20501);
    // Loading the group again from an element without a robot unit.
    const auto element = layouttest::parseStation(
                             "<controller id=\"1\"><mechanical_unit_group id=\"20599\"><name>H</name>"
                             "</mechanical_unit_group></controller>")
                             ->get("controller/mechanical_unit_group");
    const MechanicalUnitGroup bare(element, controllerId);
    EXPECT_FALSE(bare.hasManipulatorUnit());
    ASSERT_TRUE(element->exists("robot_unit"));
    EXPECT_EQ(element->Get<unsigned>("robot_unit"), 0u);
}

TEST_F(UnitTest, RemovingUnitsFromTheGroupAndTheManager)
{
    load(20401);
    group->removeMechanicalUnit(20402);
    EXPECT_TRUE(group->deviceUnits.empty());
    EXPECT_EQ(track->group, nullptr);
    EXPECT_FALSE(track->getElement()->Get<bool>("activated"));
    EXPECT_FALSE(group->getElement()->exists("device_unit"));

    group->addMechanicalUnit(track);
    group->removeMechanicalUnit(20401);
    EXPECT_FALSE(group->hasManipulatorUnit());
    EXPECT_FALSE(group->getElement()->exists("robot_unit"));
    EXPECT_EQ(group->deviceUnits, std::vector<MechanicalUnit*>{track});
    // Manipulator-only questions on a group without a robot are errors.
    EXPECT_THROW(group->getManipulatorId(), std::logic_error);
    EXPECT_THROW(group->updateBaseFrame(makePose(1, 0, 0), true), std::logic_error);
    EXPECT_TRUE(samePose(track->baseFrame, Pose()));

    const auto element = other->getElement();
    RemoveMechanicalUnit(controllerId, 20403);
    EXPECT_EQ(element->parent(), nullptr);
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(20403));
    EXPECT_EQ(GetMechanicalUnit(controllerId, 20403), nullptr);
    EXPECT_THROW(RemoveMechanicalUnit(controllerId, 20403), std::out_of_range);
}

TEST(MotionSettings, TheLibraryHoldsNoValuesButTheOnesItIsGiven)
{
    const Settings before = GetSettings();
    InitSettings({0.1, 2.0, 3.0, 0.25});
    EXPECT_EQ(vtl::GetFinePointTolerance(), 0.1);
    EXPECT_EQ(vtl::GetSingularityAngleDegreeTolerance(), 2.0);
    EXPECT_EQ(vtl::GetSingularityDistanceTolerance(), 3.0);
    EXPECT_EQ(vtl::GetControllerPrefetchTime(), 0.25);
    // Settings of nothing are unset: no value of the library's own fills them in.
    InitSettings(Settings{});
    EXPECT_EQ(vtl::GetFinePointTolerance(), 0.0);
    EXPECT_EQ(vtl::GetSingularityAngleDegreeTolerance(), 0.0);
    EXPECT_EQ(vtl::GetSingularityDistanceTolerance(), 0.0);
    EXPECT_EQ(vtl::GetControllerPrefetchTime(), 0.0);
    InitSettings(before);
}

class MountingFrameTest : public physicstest::KinematicTest {};

TEST_F(MountingFrameTest, FollowsTheTaskFrameWhileBaseFramesStay)
{
    const std::string deviceXml =
        "<device id=\"20500\"><pose>500 0 0 1 0 0 0</pose>" + layouttest::linkXml(20501) +
        "<device_frame id=\"20510\"><parent_link>20501</parent_link><mounting>true</mounting>"
        "<pose>0 0 100 1 0 0 0</pose></device_frame></device>";
    model(device(deviceXml));

    const Pose taskFrame = physicstest::turned(100, 200, 0, 90, vtl::rob::Dir(0, 0, 1));
    const std::string xml = "<controller id=\"20600\">" +
                            unitXml(20601, "TRACK", "Device",
                                    "<use_mechanism>20500</use_mechanism><mounting_frame>20510</mounting_frame>"
                                    "<base_frame>1 2 3 1 0 0 0</base_frame>") +
                            "</controller>";
    const auto element = layouttest::parseStation(xml)->get("controller");
    Load(20600, taskFrame, element);
    MechanicalUnit* unit = GetMechanicalUnit(20600, 20601);
    ASSERT_TRUE(unit);
    const Pose world = makePose(500, 0, 100);
    EXPECT_TRUE(samePose(unit->getMountingFrame(), taskFrame.inverse() * world));

    const Pose moved = physicstest::turned(-50, 0, 10, -30, vtl::rob::Dir(1, 0, 0));
    UpdateTaskFrame(20600, moved);
    EXPECT_TRUE(samePose(unit->getMountingFrame(), moved.inverse() * world));
    EXPECT_TRUE(samePose(unit->baseFrame, makePose(1, 2, 3)));

    // A world pose handed to the group lands in the task frame.
    const std::string groupXml = "<controller id=\"20600\"><mechanical_unit_group id=\"20602\"><device_unit>20601"
                                 "</device_unit></mechanical_unit_group></controller>";
    Load(20600, moved, layouttest::parseStation(groupXml)->get("controller"));
    MechanicalUnitGroup* group = GetMechanicalUnitGroup(20600, 20602);
    ASSERT_TRUE(group);
    group->updateExternalAxisBaseFrame(20500, world);
    EXPECT_TRUE(samePose(unit->baseFrame, moved.inverse() * world));

    // A unit without a mounting frame has none to give.
    unit->mountingFrame = 0;
    EXPECT_THROW(unit->getMountingFrame(), std::logic_error);
    group->removeMechanicalUnit(20601);
    RemoveMechanicalUnit(20600, 20601);
    Unload(20600);
}

} // namespace
