/*
 * Checks how a manipulator is created from station XML, what its wrist provides, and what it can
 * be attached to. Each test parses a fragment, moves the element into the fixture's station and
 * lets Create build the objects from it. Ids are fixed by hand, so the tests can ask the registry
 * for exact objects, also after a creation that threw. The last test goes through the shared
 * attachment manager and must undo each attachment before it ends.
 */
#include "MechanismTestSupport.h"

#include "layout/Assembly.h"
#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "layout/Joint.h"
#include "layout/Link.h"
#include "layout/Manipulator.h"
#include "layout/Part.h"
#include "layout/Tool.h"
#include "layout/Wrist.h"

#include "rob/RobJointA.h"

#include <stdexcept>

namespace vtl {
class ControllerInterface;
}

namespace layouttest {
namespace {

using vtl::layout::Assembly;
using vtl::layout::Device;
using vtl::layout::Link;
using vtl::layout::Manipulator;
using vtl::layout::Part;
using vtl::layout::Tool;
using vtl::layout::Wrist;

class ManipulatorTest : public StationTest
{
protected:
    // Moves the element out of its parsed document into the station, so that it has one parent
    // when Create receives it. Anything else in the XML is left behind.
    std::shared_ptr<sdf::Element> adopt(const std::string& xml, const std::string& tag)
    {
        auto element = parseStation(xml)->get(tag);
        element->removeFromParent();
        return station->append(element);
    }

    // The robot's own id is one below first. For 501 that gives robot 500, links 501 to 507,
    // joints 511 to 516 and wrist 521, so two robots in one station need starting numbers more
    // than 21 apart, such as 701 and 731.
    Manipulator* robot(unsigned first) { return own(Manipulator::Create(adopt(robotXml(first), "manipulator"))); }

    // The device gets a single link numbered id + 1, which is the number the frames must name as
    // their parent link: device 760 has link 761.
    Device* device(unsigned id, const std::string& frames)
    {
        return own(Device::Create(adopt("<device id=\"" + std::to_string(id) + "\">" + linkXml(id + 1) + frames +
                                            "</device>",
                                        "device")));
    }

    std::string frameXml(unsigned id, unsigned link, bool mounting, const std::string& pose = "0 0 0 1 0 0 0")
    {
        return "<device_frame id=\"" + std::to_string(id) + "\"><parent_link>" + std::to_string(link) +
               "</parent_link><mounting>" + (mounting ? "true" : "false") + "</mounting><pose>" + pose +
               "</pose></device_frame>";
    }
};

TEST_F(ManipulatorTest, Create_BuildsArmAndWrist)
{
    Manipulator* arm = robot(501);
    EXPECT_EQ(arm->getId(), 500u);
    EXPECT_EQ(arm->getObjParentId(), 0u);
    EXPECT_EQ(arm->numOfJoints(), 6u);
    Wrist* wrist = arm->getWrist();
    ASSERT_NE(wrist, nullptr);
    EXPECT_EQ(wrist->getId(), 521u);
    EXPECT_EQ(sdf::SdfManager::Get<Wrist>(521), wrist);
    EXPECT_EQ(wrist->getManipulator(), arm);
    EXPECT_EQ(wrist->getRobotId(), 500u);
    EXPECT_EQ(wrist->getVisParentId(), 507u);
    EXPECT_EQ(wrist->getParentLink(), arm->links.back());
    // Stored at 700 on a link whose zero pose is at 600.
    EXPECT_TRUE(wrist->getPose().isApprox(makePose(0, 0, 100)));
    EXPECT_EQ(arm->getObjChildren().back(), 521u);
    // Seven links and the wrist; the joints are not among the children.
    EXPECT_EQ(arm->getObjChildren().size(), 8u);

    // The wrist is what tasks bind to.
    sdf::WristInterface* binding = wrist;
    EXPECT_EQ(arm->getTask(), nullptr);
    int fakeTask = 0;
    // The address of a local int serves as a recognisable pointer value. The test only compares it
    // and never follows it.
    binding->setTask(reinterpret_cast<vtl::task::Task*>(&fakeTask));
    EXPECT_EQ(arm->getTask(), reinterpret_cast<vtl::task::Task*>(&fakeTask));
    binding->setTask(nullptr);

    EXPECT_EQ(arm->getController(), nullptr);
    int fakeController = 0;
    arm->setController(reinterpret_cast<vtl::ControllerInterface*>(&fakeController));
    EXPECT_EQ(arm->getController(), reinterpret_cast<vtl::ControllerInterface*>(&fakeController));

    for (Link* link : arm->links)
        EXPECT_EQ(link->getManipulator(), std::optional<Manipulator*>(arm));
}

TEST_F(ManipulatorTest, WithoutWrist_FailsWithOutOfRangeAndLeavesNothingRegistered)
{
    const auto element = adopt(robotXml(541, {}, false), "manipulator");
    EXPECT_THROW(Manipulator::Create(element), std::out_of_range);
    EXPECT_TRUE(element->exists("wrist"));
    // After the failure the element holds a wrist whose parent is 0, and no link has that id.
    EXPECT_EQ(element->get("wrist")->asUInt("parent"), 0u);
    for (unsigned id = 540; id <= 561; ++id)
        EXPECT_FALSE(sdf::SdfManager::ExistsAs(id)) << id;

    // A wrist on an object that is no link fails the same way.
    node(578, sdf::ObjectType::Part);
    // Object 578 is registered, so the lookup by id succeeds and the failure must come from its
    // kind. Its number lies below the robot's own 580 to avoid a clash.
    std::string xml = robotXml(581, {}, false);
    xml.insert(xml.rfind("</manipulator>"), "<wrist id=\"599\"><parent>578</parent></wrist>");
    EXPECT_THROW(Manipulator::Create(adopt(xml, "manipulator")), std::out_of_range);
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(599));
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(581));
}

TEST_F(ManipulatorTest, TakenId_LeavesWristLinksAndJointsUnregistered)
{
    // Occupies 600, the id that robotXml(601) gives to the manipulator itself. The ids checked
    // below are the first and last link, the first and last joint, and the wrist.
    TestNode* other = node(600, sdf::ObjectType::Frame);
    EXPECT_THROW(Manipulator::Create(adopt(robotXml(601), "manipulator")), std::logic_error);
    EXPECT_EQ(sdf::SdfManager::Get(600), other);
    for (const unsigned id : {601u, 607u, 611u, 616u, 621u})
        EXPECT_FALSE(sdf::SdfManager::ExistsAs(id)) << id;
}

TEST_F(ManipulatorTest, ConvertToNominalJoint)
{
    Manipulator* arm = robot(621 + 10);
    vtl::rob::RobJointA joints;
    // Joint numbers start at 1. The conversion overwrites its argument: here joint 2 goes from 10
    // to -100 and the zeros of the others stay.
    for (unsigned i = 1; i <= 6; ++i)
        joints.setJointValue(i, i == 2 ? 10 : 0);
    arm->convertToNominalJoint(joints);
    EXPECT_DOUBLE_EQ(joints.j1, 0);
    EXPECT_DOUBLE_EQ(joints.j2, -100);
    for (const double value : {joints.j3, joints.j4, joints.j5, joints.j6})
        EXPECT_DOUBLE_EQ(value, 0);

    // Five joints are not a six-axis arm.
    std::string xml = robotXml(671);
    const auto lastJoint = xml.find("<joint id=\"685\"");
    // Removes one whole joint element; the 8 is the length of its closing tag, which find() only
    // locates the start of.
    xml.erase(lastJoint, xml.find("</joint>", lastJoint) + 8 - lastJoint);
    Manipulator* short_ = own(Manipulator::Create(adopt(xml, "manipulator")));
    ASSERT_EQ(short_->numOfJoints(), 5u);
    EXPECT_THROW(short_->convertToNominalJoint(joints), std::logic_error);
}

TEST_F(ManipulatorTest, CanAttachTo_OnlyADeviceWithAMountingFrame)
{
    Manipulator* arm = robot(701);
    Manipulator* otherArm = robot(731);
    // The mounting frame comes second, so an answer based on the first frame alone would be wrong.
    Device* mounting = device(760, frameXml(762, 761, false) + frameXml(763, 761, true));
    Device* plain = device(770, frameXml(772, 771, false));
    Device* bare = device(780, {});
    Part* part = own(Part::Create(station->appendObject("part", 790, "Part")));
    Assembly* assembly = own(Assembly::Create(station->appendObject("assembly", 791, "Assembly")));

    EXPECT_TRUE(arm->canAttachTo(mounting));
    EXPECT_FALSE(arm->canAttachTo(plain));
    EXPECT_FALSE(arm->canAttachTo(bare));
    EXPECT_FALSE(bare->hasDeviceFrame());
    EXPECT_FALSE(arm->canAttachTo(part));
    EXPECT_FALSE(arm->canAttachTo(assembly));
    EXPECT_FALSE(arm->canAttachTo(otherArm));
    EXPECT_FALSE(arm->canAttachTo(nullptr));
    // The same question asked by id, with the object to attach first and its target second.
    EXPECT_TRUE(vtl::layout::AttachableNode::CheckAttachable(700, 760));
    EXPECT_FALSE(vtl::layout::AttachableNode::CheckAttachable(700, 770));
}

TEST_F(ManipulatorTest, ToolLink_FindsTheRobotWhoseWristCarriesTheTool)
{
    Manipulator* arm = robot(801);
    Tool* tool = own(Tool::Create(adopt("<tool id=\"830\">" + linkXml(831) + "</tool>", "tool")));
    Link* toolLink = tool->links.at(0);
    EXPECT_FALSE(toolLink->getManipulator().has_value());

    auto* attachments = vtl::layout::AttachmentManager::inst();
    attachments->attach(830, arm->getWrist()->getId(), vtl::rob::Pose());
    EXPECT_EQ(toolLink->getManipulator(), std::optional<Manipulator*>(arm));
    // The tool is released before it goes onto the part, and again at the end, because TearDown
    // reports leftover attachments as a failure.
    attachments->detachSource(830, vtl::rob::Pose());

    node(840, sdf::ObjectType::Part, "part");
    attachments->attach(830, 840, vtl::rob::Pose());
    EXPECT_FALSE(toolLink->getManipulator().has_value());
    attachments->detachSource(830, vtl::rob::Pose());
}

} // namespace
} // namespace layouttest
