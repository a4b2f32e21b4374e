/*
 * Builds a robot, a tool and a device from library files into a station, saves and reloads it, and
 * checks that the same objects come back. Small XML builders supply the library contents; Build
 * turns a library file into live objects, and Create later rebuilds them from the loaded station
 * elements. Snapshots carry the expected state across, since the objects are deleted between
 * saving and loading. A second test builds from unusable files and checks that neither the station
 * nor the id registry keeps anything.
 */
#include "MechanismTestSupport.h"

#include "layout/Assembly.h"
#include "layout/Body.h"
#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "layout/Joint.h"
#include "layout/Link.h"
#include "layout/Manipulator.h"
#include "layout/Part.h"
#include "layout/Tool.h"
#include "layout/ToolFrame.h"
#include "layout/Wrist.h"

#include "station/Uri.h"
#include "support/OwnedObjects.h"

#include <map>
#include <stdexcept>

namespace layouttest {
namespace {

using vtl::layout::Assembly;
using vtl::layout::Device;
using vtl::layout::Manipulator;
using vtl::layout::Mechanism;
using vtl::layout::Part;
using vtl::layout::Tool;

// What a mechanism looks like from outside, to compare before and after a
// save and load.
struct Snapshot
{
    unsigned id = 0;
    std::string name;
    vtl::rob::Pose pose;
    std::vector<unsigned> children;
    // Id, index, lower limit, upper limit and value, in that order. The doubles are compared
    // exactly, so they must survive a save without rounding.
    std::vector<std::tuple<unsigned, unsigned, double, double, double>> joints;
    Mechanism::JointValues home;
    std::vector<std::string> poseNames;

    explicit Snapshot(Mechanism* mechanism)
        : id(mechanism->getId())
        , name(mechanism->getName())
        , pose(mechanism->getPose())
        , children(mechanism->getObjChildren())
        , home(mechanism->getHomePose())
        , poseNames(mechanism->getMechanismPoseNameList())
    {
        for (const auto* joint : mechanism->joints)
            joints.emplace_back(joint->getId(), joint->getIndex(), joint->lower, joint->upper, joint->value);
    }

    void expectSame(const Snapshot& other) const
    {
        EXPECT_EQ(id, other.id);
        EXPECT_EQ(name, other.name);
        EXPECT_TRUE(pose.isApprox(other.pose));
        EXPECT_EQ(children, other.children);
        EXPECT_EQ(joints, other.joints);
        EXPECT_EQ(home, other.home);
        EXPECT_EQ(poseNames, other.poseNames);
    }
};

const std::string homePose = "<mechanism_poses><home_pose><joint_state><joint_index>2</joint_index>"
                             "<value>-15.5</value></joint_state></home_pose><common_pose><name>Park</name>"
                             "</common_pose></mechanism_poses>";

// Robot 10, with its links numbered from 11: assembly 40 sits on link 11 and holds part 20, while
// part 21 hangs directly on link 12. The body uri names owner 10, which Build must replace with
// the robot's new id.
std::string robotLibrary()
{
    return robotXml(11, homePose + "<document_type>UserLibrary</document_type>") +
           "<assembly id=\"40\"><name>Base</name><parent>11</parent><child>20</child></assembly>"
           "<part id=\"20\"><name>Foot</name><parent>40</parent><body id=\"50\"><geometry><file_type>brep"
           "</file_type><uri>vtlib://10:Body_50.brep</uri></geometry></body></part>"
           "<part id=\"21\"><name>Arm</name><parent>12</parent></part>";
}

std::string toolLibrary()
{
    return "<tool id=\"3\"><name>Gun</name>" + linkXml(4) + linkXml(5) +
           jointXml(6, 1, 4, 5, limitsXml(0, 40), "<type>prismatic</type>") +
           "<tooldata id=\"7\"><name>tcp</name><value>true 0 0 200 1 0 0 0 2 0 0 50 1 0 0 0 0 0 0</value>"
           "</tooldata></tool>";
}

// The frame sits on link 5, the child end of the joint, and its mounting flag is what lets the
// robot attach to this device.
std::string deviceLibrary()
{
    return "<device id=\"3\"><name>Track</name>" + linkXml(4) + linkXml(5) +
           jointXml(6, 1, 4, 5, limitsXml(0, 3000), "<type>prismatic</type><value>250</value>") +
           "<device_frame id=\"8\"><parent_link>5</parent_link><mounting>true</mounting>"
           "<pose>0 0 300 1 0 0 0</pose></device_frame></device>";
}

class LibraryTest : public StationTest
{
protected:
    // Unregisters and deletes the objects made so far, as removing them would.
    void dropObjects()
    {
        korvelle::test::DeleteOwnedObjects(owned);
    }

    // The assemblies and parts of the station, created in document order.
    void createGeometry()
    {
        // The elements are gathered first, so no walk over the station's children is in progress
        // while Create runs. Document order holds within each kind; all assemblies come before the
        // first part.
        std::vector<std::shared_ptr<sdf::Element>> assemblies, parts;
        for (const auto& e : station->children("assembly"))
            assemblies.push_back(e);
        for (const auto& e : station->children("part"))
            parts.push_back(e);
        for (const auto& e : assemblies)
            own(Assembly::Create(e));
        for (const auto& e : parts)
            own(Part::Create(e));
    }

    // Build registers assemblies and parts but returns only the mechanism, so they are looked up
    // here for cleanup. The bound is inclusive, because a new object can have exactly the id that
    // NextId() reported before the build.
    void ownGeometryAfter(unsigned firstId)
    {
        for (const auto& tag : {"assembly", "part"}) {
            for (const auto& e : station->children(tag)) {
                if (e->getId() >= firstId)
                    own(sdf::SdfManager::Get(e->getId()));
            }
        }
    }

    std::size_t stationChildren() const { return station->count(); }
};

TEST_F(LibraryTest, RobotToolAndDevice_SurviveSaveAndLoad)
{
    const auto robotFile = makeLibrary(dir, "Robot.vtlib", "manipulator", robotLibrary());
    {
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before Pack reads the folder.
        std::ofstream(dir / "Robot.vtlib.content" / "Body_50.brep") << "shape bytes";
        vtl::common::ZipManager::Pack(dir / "Robot.vtlib.content", robotFile);
    }
    const auto toolFile = makeLibrary(dir, "Gun.vtlib", "tool", toolLibrary());
    const auto deviceFile = makeLibrary(dir, "Track.vtlib", "device", deviceLibrary());

    const unsigned first = sdf::SdfManager::NextId();
    Manipulator* robot = Manipulator::Build("Arm_1", robotFile, makePose(1000, 0, 0));
    ownGeometryAfter(first);
    own(robot);
    Tool* tool = own(Tool::Build("Gun_1", toolFile, makePose(0, 0, 0)));
    Device* device = own(Device::Build("Track_1", deviceFile, makePose(0, 500, 0)));

    // The robot's geometry hangs on its own new links.
    EXPECT_GT(robot->getId(), first - 1);
    EXPECT_EQ(robot->getName(), "Arm_1");
    EXPECT_TRUE(robot->getPose().isApprox(makePose(1000, 0, 0)));
    EXPECT_EQ(robot->getElement()->asString("uri"), "file://" + robotFile.string());
    const auto assemblyElement = station->get("assembly");
    ASSERT_TRUE(assemblyElement);
    EXPECT_EQ(assemblyElement->asUInt("parent"), robot->links[0]->getId());
    auto* foot = sdf::SdfManager::Get<Part>(assemblyElement->asUInt("child"));
    ASSERT_NE(foot, nullptr);
    EXPECT_EQ(foot->getObjParentId(), assemblyElement->getId());
    ASSERT_EQ(foot->getBodies().size(), 1u);
    const std::string bodyUri = foot->getBodies()[0]->getElement()->asString("geometry/uri");
    // Only the owner before the colon changes, from 10 to the robot's new id. The entry keeps its
    // name Body_50.brep, under which it was packed.
    EXPECT_EQ(bodyUri, "vtlib://" + std::to_string(robot->getId()) + ":Body_50.brep");
    EXPECT_EQ(vtl::ReadFileFromURI(bodyUri)->str(), "shape bytes");
    EXPECT_EQ(robot->getWrist()->getParentLink(), robot->links.back());
    EXPECT_EQ(robot->getJoint(2)->getNominalLimits(), std::make_pair(-258.0, 78.0));

    ASSERT_EQ(tool->getToolFrames().size(), 1u);
    EXPECT_TRUE(tool->getToolFrames()[0]->getPose().isApprox(makePose(0, 0, 200)));
    EXPECT_EQ(tool->getJoint(1)->type, vtl::layout::Joint::Prismatic);
    ASSERT_TRUE(device->hasDeviceFrame());
    EXPECT_EQ(device->getDeviceFrames()[0]->getParentLink(), device->links[1]);
    EXPECT_TRUE(robot->canAttachTo(device));

    // Set before the snapshot, so the saved station has to carry a joint value given at run time.
    robot->getJoint(3)->setValue(42);
    const Snapshot robotBefore(robot), toolBefore(tool), deviceBefore(device);
    const unsigned wristId = robot->getWrist()->getId();
    const unsigned toolFrameId = tool->getToolFrames()[0]->getId();
    const unsigned deviceFrameId = device->getDeviceFrames()[0]->getId();

    // The old objects must leave the registry before the loaded elements are created under the
    // same ids, because a taken id makes creation fail. The fixture's station pointer still refers
    // to the closed station until it is fetched again.
    vtl::station::Save();
    dropObjects();
    vtl::station::Close();
    vtl::station::Load(dir / "Cell.x");
    station = vtl::GetStationElem();

    createGeometry();
    Manipulator* robotAgain = own(Manipulator::Create(station->get("manipulator")));
    Tool* toolAgain = own(Tool::Create(station->get("tool")));
    Device* deviceAgain = own(Device::Create(station->get("device")));
    robotBefore.expectSame(Snapshot(robotAgain));
    toolBefore.expectSame(Snapshot(toolAgain));
    deviceBefore.expectSame(Snapshot(deviceAgain));
    EXPECT_EQ(robotAgain->getWrist()->getId(), wristId);
    EXPECT_EQ(toolAgain->getToolFrames().at(0)->getId(), toolFrameId);
    EXPECT_EQ(deviceAgain->getDeviceFrames().at(0)->getId(), deviceFrameId);
    // joints[2] is joint 3, as the vector counts from zero, and tuple element 4 is its value.
    EXPECT_DOUBLE_EQ(std::get<4>(Snapshot(robotAgain).joints[2]), 42);
    EXPECT_EQ(robotAgain->getHomePose(), (Mechanism::JointValues{{2, -15.5}}));
    // New ids continue after the loaded ones.
    EXPECT_GT(sdf::SdfManager::NextId(), deviceFrameId);
}

TEST_F(LibraryTest, FailedBuild_LeavesStationAndRegistryAsTheyWere)
{
    struct Case {
        const char* name;
        std::filesystem::path file;
    };
    // The files are written before the loop, so the counts taken in each round cover one build
    // only. The tool library is usable as a tool; it fails here because a manipulator is asked
    // for.
    const Case cases[] = {
        {"wrist on no link", makeLibrary(dir, "NoWrist.vtlib", "manipulator", robotXml(11, {}, false))},
        {"not a document", makeLibrary(dir, "Text.vtlib", "manipulator", "<part id=\"1\"></pa")},
        {"tool library only", makeLibrary(dir, "Tool.vtlib", "tool", toolLibrary())},
        {"no such file", dir / "Missing.vtlib"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = stationChildren();
        const unsigned first = sdf::SdfManager::NextId();
        EXPECT_ANY_THROW(Manipulator::Build("R", c.file, makePose(0, 0, 0)));
        EXPECT_EQ(stationChildren(), before);
        // A failed build may use up ids, so NextId() is allowed to move, but nothing may stay
        // registered under an id handed out since first.
        for (unsigned id = first; id < sdf::SdfManager::NextId(); ++id)
            EXPECT_FALSE(sdf::SdfManager::ExistsAs(id)) << id;
    }
}

} // namespace
} // namespace layouttest
