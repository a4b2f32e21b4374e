/*
 * Turns small pieces of station XML into devices and checks what the layout classes make of them:
 * joints, links, limits, poses, dependencies and failed creation. The text from linkXml, jointXml
 * and limitsXml goes through deviceElement, which parses it and puts the element into the
 * fixture's station. Device::Create then builds the objects, which the tests reach through the
 * device or by id through sdf::SdfManager. Ids are looked up in one registry, so each test uses
 * numbers of its own.
 */
#include "MechanismTestSupport.h"

#include "layout/Device.h"
#include "layout/Joint.h"
#include "layout/Link.h"
#include "layout/Mechanism.h"

#include <stdexcept>

namespace layouttest {
namespace {

using vtl::layout::Device;
using vtl::layout::Joint;
using vtl::layout::Link;
using vtl::layout::Mechanism;
using JointValues = Mechanism::JointValues;

class MechanismTest : public StationTest
{
protected:
    // A "device" element made of the given children, moved into the station.
    std::shared_ptr<sdf::Element> deviceElement(unsigned id, const std::string& children)
    {
        auto parsed = parseStation("<device id=\"" + std::to_string(id) + "\"><name>Device</name>" + children +
                                   "</device>");
        auto element = parsed->get("device");
        // The element still belongs to the parsed document's station, so it is detached before it
        // is appended to the fixture's. The shared pointer keeps it alive in between.
        element->removeFromParent();
        return station->append(element);
    }

    static bool registered(unsigned id) { return sdf::SdfManager::ExistsAs(id); }
};

TEST_F(MechanismTest, JointsStoredOutOfOrder_AreListedValuedAndLimitedByIndex)
{
    // The elements stand in the order 3, 1, 2, while joint n has the value n and the limits -10n
    // to 10n. A list left in document order would start with 3, and limits taken from the wrong
    // joint would not match the loop below.
    const std::string joints = jointXml(113, 3, 102, 103, limitsXml(-30, 30), "<value>3</value>") +
                               jointXml(111, 1, 100, 101, limitsXml(-10, 10), "<value>1</value>") +
                               jointXml(112, 2, 101, 102, limitsXml(-20, 20), "<value>2</value>");
    Device* device = own(Device::Create(
        deviceElement(99, linkXml(100) + linkXml(101) + linkXml(102) + linkXml(103) + joints)));

    ASSERT_EQ(device->numOfJoints(), 3u);
    EXPECT_EQ(device->getJointValues(), (JointValues{{1, 1.0}, {2, 2.0}, {3, 3.0}}));
    for (unsigned index = 1; index <= 3; ++index) {
        EXPECT_EQ(device->joints[index - 1]->getIndex(), index);
        EXPECT_EQ(device->getJointLimits(index), std::make_pair(-10.0 * index, 10.0 * index));
    }
    EXPECT_EQ(device->getJoint(2)->getId(), 112u);
    try {
        device->getJoint(7);
        FAIL() << "joint 7 found";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "cannot find joint: 7");
    }
    // Joint indices start at 1. Index 0 belongs to the base link, which has no parent joint, so
    // asking for joint 0 is an error just as asking for joint 7 is.
    EXPECT_THROW(device->getJointLimits(0), std::runtime_error);

    // Links keep element order; their index is their parent joint's.
    ASSERT_EQ(device->links.size(), 4u);
    EXPECT_EQ(device->getObjChildren(), (std::vector<unsigned>{100, 101, 102, 103}));
    EXPECT_EQ(device->links[0]->getIndex(), 0u);
    EXPECT_EQ(device->links[0]->parentJoint, nullptr);
    EXPECT_EQ(device->links[3]->getIndex(), 3u);
    EXPECT_EQ(device->links[3]->parentJoint, device->getJoint(3));
    EXPECT_EQ(device->getJoint(3)->getParentLink(), device->links[2]);
    // Both parents are the device, 99, although link 101 hangs on link 100 through joint 1. The
    // kinematic chain is held by the joints, not by the object tree.
    EXPECT_EQ(device->links[1]->getVisParentId(), 99u);
    EXPECT_EQ(device->links[1]->getObjParentId(), 99u);

    // Joint values reach the document.
    device->getJoint(1)->setValue(12.5);
    EXPECT_DOUBLE_EQ(device->getJoint(1)->getElement()->asDouble("value"), 12.5);
    EXPECT_DOUBLE_EQ(device->getJointValues()[0].second, 12.5);
}

TEST_F(MechanismTest, Link_HoldsZeroPoseAndChildrenButNoWorldPose)
{
    Device* device = own(Device::Create(deviceElement(
        120, linkXml(121, "<pose>1 2 3 1 0 0 0</pose><child>130</child><child>131</child>"))));
    // The stored pose comes back as the zero pose, while getPose stays at identity. Setting a pose
    // leaves the zero pose as it was read.
    Link* link = device->links.at(0);
    EXPECT_TRUE(link->getZeroPose().isApprox(makePose(1, 2, 3)));
    EXPECT_TRUE(link->getPose().isIdentity());
    link->setPose(makePose(5, 5, 5));
    EXPECT_TRUE(link->getZeroPose().isApprox(makePose(1, 2, 3)));
    EXPECT_EQ(link->getObjChildren(), (std::vector<unsigned>{130, 131}));
    EXPECT_FALSE(link->getManipulator().has_value());
}

TEST_F(MechanismTest, NominalConversions)
{
    // The standard side is what the element stores, the nominal side what the joint reports. A
    // plain joint gives nominal = standard + zero, a reversed one the negative of that sum: with
    // zero 90, standard 10 becomes 100 or -100.
    struct Case {
        const char* name;
        bool reversed;
        double nominalZero;
        std::pair<double, double> standardLimits;
        std::pair<double, double> nominalLimits;
        double standardValue;
        double nominalValue;
    };
    // Negation swaps the ends of a range. Reversed with zero 90, -170 becomes 80 and 170 becomes
    // -260, so the nominal limits are {-260, 80}, lower end first.
    const Case cases[] = {
        {"reversed, zero 90", true, 90, {-170, 170}, {-260, 80}, 10, -100},
        {"plain, zero 90", false, 90, {-170, 170}, {-80, 260}, 10, 100},
        {"reversed, zero 0", true, 0, {-100, 50}, {-50, 100}, 30, -30},
        {"identity", false, 0, {-1, 2}, {-1, 2}, 7, 7},
    };
    unsigned id = 140;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string axis = limitsXml(c.standardLimits.first, c.standardLimits.second) +
                                 "<nominal_zero>" + std::to_string(c.nominalZero) + "</nominal_zero><reversed>" +
                                 (c.reversed ? "true" : "false") + "</reversed>";
        Device* device = own(Device::Create(deviceElement(
            id, linkXml(id + 1) + linkXml(id + 2) +
                    jointXml(id + 3, 1, id + 1, id + 2, axis,
                             "<value>" + std::to_string(c.standardValue) + "</value>"))));
        // A case takes four ids, id to id + 3, so steps of ten keep the cases apart.
        id += 10;
        const Joint* joint = device->getJoint(1);
        // The pairs are compared exactly. That works because the limits and zeros are whole
        // numbers, which the six decimals of std::to_string carry without loss.
        EXPECT_EQ(joint->getNominalLimits(), c.nominalLimits);
        EXPECT_EQ(joint->convertToStdLimits(c.nominalLimits.first, c.nominalLimits.second), c.standardLimits);
        EXPECT_DOUBLE_EQ(joint->convertToNominalValue(c.standardValue), c.nominalValue);
        EXPECT_DOUBLE_EQ(joint->getNominalValue(), c.nominalValue);
        EXPECT_DOUBLE_EQ(joint->convertToStdRobCfgValue(c.nominalValue), c.standardValue);
        EXPECT_LT(joint->getNominalLimits().first, joint->getNominalLimits().second);
    }
}

TEST_F(MechanismTest, ActiveJointNominalValues_SkipInactiveJoints)
{
    const std::string reversed = "<nominal_zero>90</nominal_zero><reversed>true</reversed>";
    // Either joint would give -(10 + 90) = -100, so the length of the list tells whether joint 2
    // was left out. Joint 1 has no active element and counts as active.
    Device* device = own(Device::Create(deviceElement(
        200, linkXml(201) + linkXml(202) + linkXml(203) +
                 jointXml(205, 2, 202, 203, reversed, "<value>10</value><active>false</active>") +
                 jointXml(204, 1, 201, 202, reversed, "<value>10</value>"))));
    EXPECT_EQ(device->getActiveJointNominalValues(), (std::vector<double>{-100}));
}

TEST_F(MechanismTest, Joint_TypesAndAxis)
{
    Device* device = own(Device::Create(deviceElement(
        210, linkXml(211) + linkXml(212) + linkXml(213) +
                 jointXml(214, 1, 211, 212, "<xyz>0 3 4</xyz>", "<type>prismatic</type>") +
                 jointXml(215, 2, 212, 213, {}, "<type>revolute</type>") + jointXml(216, 3, 999, 0))));
    const Joint* slide = device->getJoint(1);
    EXPECT_EQ(slide->type, Joint::Prismatic);
    // The axis is normalised: 0 3 4 has length 5, which gives 0, 0.6 and 0.8.
    EXPECT_DOUBLE_EQ(slide->axis.y, 0.6);
    EXPECT_DOUBLE_EQ(slide->axis.z, 0.8);
    const Joint* hinge = device->getJoint(2);
    EXPECT_EQ(hinge->type, Joint::Revolute);
    // Without an axis element the joint gets the z axis and the wide limits checked below.
    EXPECT_DOUBLE_EQ(hinge->axis.z, 1.0);
    EXPECT_EQ(hinge->lower, -1e16);
    EXPECT_EQ(hinge->upper, 1e16);
    EXPECT_TRUE(hinge->getPose().isIdentity());
    EXPECT_EQ(hinge->getParentLink(), device->links[1]);
    // An unknown parent id does not stop Device::Create; the error comes when the parent link is
    // asked for. An unknown child id does stop it, as the case "child is no link" shows.
    EXPECT_THROW(device->getJoint(3)->getParentLink(), std::out_of_range);
}

TEST_F(MechanismTest, StoredPoses_AreReadByPoseId)
{
    // Both filled poses store their joint states out of index order, so sorted and unsorted reads
    // differ. The device has no joints: stored poses are read without matching them to any.
    const std::string poses =
        "<mechanism_poses>"
        "<home_pose><joint_state><joint_index>2</joint_index><value>20</value></joint_state>"
        "<joint_state><joint_index>1</joint_index><value>10</value></joint_state></home_pose>"
        "<common_pose><name>Park</name><joint_state><joint_index>3</joint_index><value>-3</value></joint_state>"
        "<joint_state><joint_index>1</joint_index><value>-1</value></joint_state></common_pose>"
        "<common_pose><name>Load</name></common_pose>"
        "</mechanism_poses>";
    Device* device = own(Device::Create(deviceElement(220, poses)));
    EXPECT_EQ(device->getMechanismPoseNameList(), (std::vector<std::string>{"home_pose", "Park", "Load"}));
    // getHomePose keeps the document's order, 2 before 1, while getMechanismPose(0) returns the
    // same pose sorted by index.
    EXPECT_EQ(device->getHomePose(), (JointValues{{2, 20.0}, {1, 10.0}}));
    EXPECT_EQ(device->getMechanismPose(0), (JointValues{{1, 10.0}, {2, 20.0}}));
    EXPECT_EQ(device->getMechanismPose(1), (JointValues{{1, -1.0}, {3, -3.0}}));
    EXPECT_TRUE(device->getMechanismPose(2).empty());
    // Pose 2 exists but has no joint states, and 3 is past the last pose. Both read as empty, so
    // an empty result does not tell a caller whether the pose exists.
    EXPECT_TRUE(device->getMechanismPose(3).empty());
}

TEST_F(MechanismTest, MissingStoredPoses_ReadEmptyAndAreAddedToTheDocument)
{
    Device* device = own(Device::Create(deviceElement(230, {})));
    const auto& element = device->getElement();
    // This has to be checked before the first read, because reading the poses adds the missing
    // elements.
    ASSERT_FALSE(element->exists("mechanism_poses"));
    EXPECT_EQ(device->getMechanismPoseNameList(), (std::vector<std::string>{"home_pose"}));
    EXPECT_TRUE(device->getMechanismPose(0).empty());
    EXPECT_TRUE(device->getHomePose().empty());
    ASSERT_TRUE(element->exists("mechanism_poses/home_pose"));
    EXPECT_EQ(element->get("mechanism_poses")->count(), 1u);
    EXPECT_EQ(element->get("mechanism_poses/home_pose")->count(), 0u);
}

TEST_F(MechanismTest, Dependencies_FactorAndFormula)
{
    const std::string dependencies =
        "<dependency><joint>3</joint><use_factor>true</use_factor><lead_joint>2</lead_joint>"
        "<factor>-0.5</factor></dependency>"
        "<dependency><joint>4</joint><use_factor>false</use_factor><lead_joint>1</lead_joint>"
        "<lead_joint>2</lead_joint><formula>a1+a2*pi</formula></dependency>"
        "<dependency><joint>5</joint><use_factor>true</use_factor><factor>2</factor></dependency>";
    Device* device = own(Device::Create(deviceElement(240, dependencies)));
    ASSERT_EQ(device->dependencies.size(), 3u);
    const auto* factor = device->dependencies[0];
    EXPECT_EQ(factor->joint, 3u);
    EXPECT_TRUE(factor->useFactor);
    EXPECT_EQ(factor->leadJoints, (std::vector<std::uint32_t>{2}));
    EXPECT_DOUBLE_EQ(factor->factor, -0.5);
    EXPECT_TRUE(factor->formula.empty());
    const auto* formula = device->dependencies[1];
    EXPECT_FALSE(formula->useFactor);
    EXPECT_EQ(formula->leadJoints, (std::vector<std::uint32_t>{1, 2}));
    // What an element leaves out gets a default: factor 0 here, an empty formula in the first
    // dependency, a single lead joint 0 in the third.
    EXPECT_EQ(formula->factor, 0.0);
    EXPECT_EQ(formula->formula, "a1+a2*pi");
    EXPECT_EQ(device->dependencies[2]->leadJoints, (std::vector<std::uint32_t>{0}));
}

TEST_F(MechanismTest, FailedCreate_LeavesNothingRegistered)
{
    struct Case {
        const char* name;
        std::string joints;
        // Each check tests the exception's type or its message, so a creation that fails for
        // another reason does not pass. The lambdas capture nothing and so convert to a plain
        // function pointer.
        bool (*expected)(const std::exception&);
    };
    const Case cases[] = {
        {"zero axis", jointXml(303, 1, 301, 302, "<xyz>0 0 0</xyz>"),
         [](const std::exception& e) { return dynamic_cast<const std::overflow_error*>(&e) != nullptr; }},
        {"child is no link", jointXml(303, 1, 301, 999),
         [](const std::exception& e) { return dynamic_cast<const std::out_of_range*>(&e) != nullptr; }},
        {"joint id taken", jointXml(303, 1, 301, 302) + jointXml(390, 2, 302, 0),
         [](const std::exception& e) { return std::string(e.what()) == "object exists"; }},
        {"joints in a loop", jointXml(303, 1, 301, 302) + jointXml(304, 2, 302, 301),
         [](const std::exception& e) {
             return std::string(e.what()) == "the joints of mechanism 'Device' (300) form a loop";
         }},
        {"joint on its own link", jointXml(303, 1, 302, 302),
         [](const std::exception& e) {
             return std::string(e.what()) == "the joints of mechanism 'Device' (300) form a loop";
         }},
    };
    // Made before the loop, because the case "joint id taken" needs id 390 in use when its second
    // joint is created.
    TestNode* other = node(390, sdf::ObjectType::Frame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto element = deviceElement(300, linkXml(301) + linkXml(302) + c.joints);
        try {
            own(Device::Create(element));
            ADD_FAILURE() << "created";
        } catch (const std::exception& error) {
            EXPECT_TRUE(c.expected(error)) << error.what();
        }
        for (const unsigned id : {300u, 301u, 302u, 303u, 304u})
            EXPECT_FALSE(registered(id)) << id;
        // The frame that already held 390 must stay: undoing a failed creation may drop only what
        // that creation registered.
        EXPECT_EQ(sdf::SdfManager::Get(390), other);
        // The next case uses id 300 again, so this one's element leaves the station first.
        element->removeFromParent();
    }

    // The mechanism's own id taken: its links and joints go again.
    TestNode* taken = node(310, sdf::ObjectType::Frame);
    // The links and the joint are valid here, which leaves the device's own id as the cause of the
    // failure.
    EXPECT_THROW(Device::Create(deviceElement(310, linkXml(311) + linkXml(312) + jointXml(313, 1, 311, 312))),
                 std::logic_error);
    for (const unsigned id : {311u, 312u, 313u})
        EXPECT_FALSE(registered(id)) << id;
    EXPECT_EQ(sdf::SdfManager::Get(310), taken);
}

TEST_F(MechanismTest, JointTypesOtherThanRevoluteArePrismatic)
{
    // The type "continuous" is neither of the two other names; it ends up as Prismatic rather than
    // as an error.
    const auto element = deviceElement(
        320, linkXml(321) + linkXml(322) + linkXml(323) + linkXml(324) +
                 jointXml(325, 1, 321, 322, {}, "<type>revolute</type>") +
                 jointXml(326, 2, 322, 323, {}, "<type>prismatic</type>") +
                 jointXml(327, 3, 323, 324, {}, "<type>continuous</type>"));
    own(Device::Create(element));
    EXPECT_EQ(sdf::SdfManager::Get<Joint>(325)->type, Joint::Revolute);
    EXPECT_EQ(sdf::SdfManager::Get<Joint>(326)->type, Joint::Prismatic);
    EXPECT_EQ(sdf::SdfManager::Get<Joint>(327)->type, Joint::Prismatic);
}

} // namespace
} // namespace layouttest
