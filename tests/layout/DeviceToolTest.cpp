/*
 * Checks what Device::Create and Tool::Create build from an XML element: their links, the frames
 * attached to them, the parent ids and the order of the children. The element has to be part of
 * the station document before the object is created from it. Frames of a device hang on a link and
 * are posed relative to it, while frames of a tool keep their pose inside the tool data. A
 * creation that fails halfway must take back what it had registered.
 */
#include "MechanismTestSupport.h"

#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "layout/Link.h"
#include "layout/Tool.h"
#include "layout/ToolFrame.h"

#include <stdexcept>

namespace layouttest {
namespace {

using vtl::layout::Device;
using vtl::layout::DeviceFrame;
using vtl::layout::Tool;
using vtl::layout::ToolFrame;

class DeviceToolTest : public StationTest
{
protected:
    // Parses the text as a station of its own and moves the wanted element into the test's
    // station. It is detached from the first document before it is appended to the second.
    std::shared_ptr<sdf::Element> adopt(const std::string& xml, const std::string& tag)
    {
        auto element = parseStation(xml)->get(tag);
        element->removeFromParent();
        return station->append(element);
    }
};

TEST_F(DeviceToolTest, DeviceFrames_FollowTheirLink)
{
    const std::string xml =
        "<device id=\"900\"><parent>950</parent>" + linkXml(901, "<pose>0 0 100 1 0 0 0</pose>") +
        "<device_frame id=\"910\"><name>Flange</name><parent_link>901</parent_link><mounting>true</mounting>"
        "<pose>0 0 100 1 0 0 0</pose></device_frame>"
        "<device_frame id=\"911\"><parent_link>901</parent_link><pose>10 0 150 1 0 0 0</pose></device_frame>"
        "</device>";
    // The parent named in the XML is registered before the device that refers to it.
    node(950, sdf::ObjectType::Part, "part");
    Device* device = own(Device::Create(adopt(xml, "device")));
    EXPECT_EQ(device->getObjParentId(), 950u);
    EXPECT_EQ(device->getVisParentId(), 950u);
    ASSERT_TRUE(device->hasDeviceFrame());
    ASSERT_EQ(device->getDeviceFrames().size(), 2u);
    // Links come first, then the device frames in document order.
    EXPECT_EQ(device->getObjChildren(), (std::vector<unsigned>{901, 910, 911}));

    DeviceFrame* flange = device->getDeviceFrames()[0];
    EXPECT_EQ(sdf::SdfManager::Get<DeviceFrame>(910), flange);
    EXPECT_TRUE(flange->isMountingFrame());
    EXPECT_EQ(flange->getDevice(), device);
    EXPECT_EQ(flange->getDeviceId(), 900u);
    EXPECT_EQ(flange->getVisParentId(), 901u);
    EXPECT_EQ(flange->getParentLink(), device->links[0]);
    // The XML gives poses in device coordinates, whereas getPose() is relative to the link. The
    // flange and its link both lie at z = 100, which leaves the identity.
    EXPECT_TRUE(flange->getPose().isIdentity());
    EXPECT_TRUE(flange->getZeroPose().isApprox(makePose(0, 0, 100)));

    DeviceFrame* other = device->getDeviceFrames()[1];
    EXPECT_FALSE(other->isMountingFrame());
    // The link's z of 100 is taken off the stored 150, which leaves 50.
    EXPECT_TRUE(other->getPose().isApprox(makePose(10, 0, 50)));
    other->setPose(makePose(1, 1, 1));
    // Moving the frame changes its current pose; the zero pose still holds the value from the
    // document.
    EXPECT_TRUE(other->getZeroPose().isApprox(makePose(10, 0, 150)));
}

TEST_F(DeviceToolTest, DeviceFrameOnAnUnknownLink_HasNoPose)
{
    const std::string xml = "<device id=\"920\"><device_frame id=\"921\"><parent_link>999</parent_link>"
                            "</device_frame></device>";
    // An unknown link does not stop the creation. The link is looked up when it is needed, so the
    // error comes from the calls below.
    Device* device = own(Device::Create(adopt(xml, "device")));
    EXPECT_THROW(device->getDeviceFrames().at(0)->getParentLink(), std::out_of_range);
    EXPECT_THROW(device->getDeviceFrames().at(0)->getPose(), std::out_of_range);
}

TEST_F(DeviceToolTest, Tool_HasItsFramesInDocumentOrderAfterItsLinks)
{
    // The value text starts with a flag, then the tool frame as position 1 2 3 and quaternion 1 0
    // 0 0, then the load mass 5. The joint is no child in the list checked below.
    const std::string xml =
        "<tool id=\"930\">" + linkXml(931) + linkXml(932) +
        "<tooldata id=\"935\"><name>Gripper</name>"
        "<value>true 1 2 3 1 0 0 0 5 0 0 10 1 0 0 0 0 0 0</value></tooldata>"
        "<tooldata id=\"936\"></tooldata>" + jointXml(933, 1, 931, 932) + "</tool>";
    Tool* tool = own(Tool::Create(adopt(xml, "tool")));
    EXPECT_EQ(tool->getObjParentId(), 0u);
    ASSERT_EQ(tool->getToolFrames().size(), 2u);
    EXPECT_EQ(tool->getObjChildren(), (std::vector<unsigned>{931, 932, 935, 936}));

    ToolFrame* gripper = tool->getToolFrames()[0];
    EXPECT_EQ(gripper->getId(), 935u);
    EXPECT_EQ(gripper->getName(), "Gripper");
    EXPECT_EQ(gripper->getObjParentId(), 930u);
    EXPECT_EQ(gripper->getVisParentId(), 930u);
    EXPECT_TRUE(gripper->getPose().isApprox(makePose(1, 2, 3)));
    EXPECT_DOUBLE_EQ(gripper->getToolData().tload.mass, 5);

    ToolFrame* unnamed = tool->getToolFrames()[1];
    // Without a name the frame gets a default one, and without a value its pose is the identity.
    EXPECT_EQ(unnamed->getName(), "welding_gun");
    EXPECT_TRUE(unnamed->getPose().isIdentity());

    // Its frame lives in the tool data.
    unnamed->setPose(makePose(0, 0, 250));
    EXPECT_TRUE(unnamed->getToolData().tframe.isApprox(makePose(0, 0, 250)));
    EXPECT_TRUE(unnamed->getElement()->asToolData("value").tframe.isApprox(makePose(0, 0, 250)));
    EXPECT_FALSE(unnamed->getElement()->exists("pose"));
}

TEST_F(DeviceToolTest, FailedFrame_LeavesNothingRegistered)
{
    // Takes id 945 in advance, so that creating the tool fails at its last frame, after the link
    // and the first frame have had their turn.
    node(945, sdf::ObjectType::Frame);
    const std::string xml = "<tool id=\"940\">" + linkXml(941) +
                            "<tooldata id=\"942\"></tooldata><tooldata id=\"945\"></tooldata></tool>";
    EXPECT_THROW(Tool::Create(adopt(xml, "tool")), std::logic_error);
    for (const unsigned id : {940u, 941u, 942u})
        EXPECT_FALSE(sdf::SdfManager::ExistsAs(id)) << id;
    // The clean-up must spare the object that held the id before.
    EXPECT_TRUE(sdf::SdfManager::ExistsAs<TestNode>(945));
}

} // namespace
} // namespace layouttest
