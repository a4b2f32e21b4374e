/*
 * Checks the forward kinematics of single mechanisms: what joint values do to the poses of links
 * and joints, in the mechanism's own frame. A test writes a mechanism as XML, lets device() build
 * the layout object and model() build and register the kinematic model from it, then sets joint
 * values and compares with poses worked out by hand. The layout object has to be in its intended
 * state before model() runs, because the joint tree is read at that moment. Further tests cover
 * malformed trees, unknown ids and reading from one thread while another moves a joint.
 */
#include "PhysicsTestSupport.h"

#include "layout/Joint.h"
#include "layout/Link.h"
#include "layout/Wrist.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

namespace physicstest {
namespace {

using vtl::physics::GetJointPose;
using vtl::physics::GetLinkPose;
using vtl::physics::GetWorldPose;
using vtl::physics::World;
using vtl::rob::Dir;

using MechanismTest = KinematicTest;

// Link 1 is the base; one joint (index 1) drives link 2.
struct SingleJointCase
{
    const char* name;
    JointSpec joint;
    // Zero pose of link 2 in the mechanism's frame, not relative to the joint: with the joint at x
    // = 100 and the link at x = 200, a turn of 90° swings the link on a radius of 100 to (100,
    // 100).
    std::string childZero;
    double value;
    Pose expectedChild;
};

TEST_F(MechanismTest, ForwardKinematics_Table)
{
    JointSpec turn;
    turn.parentLink = 9001;
    turn.childLink = 9002;
    turn.pose = "100 0 0 1 0 0 0";
    JointSpec slideInTurnedFrame = turn;
    slideInTurnedFrame.revolute = false;
    slideInTurnedFrame.axis = "1 0 0";
    // Quaternions are written scalar first, so this is 90° about z. The slide axis x is given in
    // the joint's frame and so points along y of the mechanism: 25 takes the link from (200, 0, 0)
    // to (200, 25, 0).
    slideInTurnedFrame.pose = "0 0 0 0.7071067811865476 0 0 0.7071067811865476";
    JointSpec tinyTurn = turn;

    const std::vector<SingleJointCase> cases = {
        {"revolute 90 about z through (100,0,0)", turn, "200 0 0 1 0 0 0", 90, turned(100, 100, 0, 90, Dir(0, 0, 1))},
        {"prismatic 25 along x of a frame turned about z", slideInTurnedFrame, "200 0 0 1 0 0 0", 25,
         makePose(200, 25, 0)},
        {"a value within 1e-6 of zero moves nothing", tinyTurn, "200 0 0 1 0 0 0", 5e-7, makePose(200, 0, 0)},
    };
    unsigned id = 9000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JointSpec joint = c.joint;
        // Mechanisms of earlier cases stay registered until TearDown, so each case gets its own
        // block of ids: links 9001 and 9002, then 9101 and 9102.
        joint.parentLink = id + 1;
        joint.childLink = id + 2;
        auto* layoutDevice = device(mechanismXml("device", id, {"0 0 0 1 0 0 0", c.childZero}, {joint}));
        vtl::physics::Mechanism* mechanism = model(layoutDevice);
        mechanism->jogJoint(1, c.value);
        EXPECT_TRUE(samePose(mechanism->getLinkPose(id + 2), c.expectedChild));
        // The joint itself and the base stay.
        EXPECT_TRUE(samePose(mechanism->getLinkPose(id + 1), Pose()));
        EXPECT_TRUE(samePose(mechanism->getJointPose(1), layoutDevice->joints[0]->getZeroPose()));
        id += 100;
    }
}

TEST_F(MechanismTest, AllZeroValues_KeepZeroPosesAndStillAnnounce)
{
    auto* layoutDevice = device(mechanismXml("device", 9300, chainLinks(3), chain(9300, 3)));
    vtl::physics::Mechanism* mechanism = model(layoutDevice);
    // Recording starts after model(), because a new model announces itself with the same two
    // events.
    Events events;
    mechanism->setJointValues({{1, 0}, {2, 1e-7}, {3, -1e-6}});
    for (unsigned i = 0; i <= 3; ++i)
        EXPECT_TRUE(samePose(mechanism->getLinkPose(9301 + i), makePose(100 * i, 0, 0))) << i;
    for (unsigned i = 1; i <= 3; ++i)
        EXPECT_TRUE(samePose(mechanism->getJointPose(i), makePose(100 * (i - 1), 0, 0))) << i;
    EXPECT_EQ(events.log, Events::moved(9300));
}

TEST_F(MechanismTest, Chain_DownstreamJointsAndLinksFollow)
{
    // chain() gives joint 3 the child link 9404, but chainLinks(2) makes just 9401 to 9403.
    auto joints = chain(9400, 3);
    // Joint 3 drives nothing: it moves only with the joints above it.
    joints[2].childLink = 0;
    auto* layoutDevice = device(mechanismXml("device", 9400, chainLinks(2), joints));
    vtl::physics::Mechanism* mechanism = model(layoutDevice);
    Events events;
    mechanism->setJointValues({{1, 90}, {2, 90}, {3, 45}});
    // Joint 1 at the origin turns everything by 90°, joint 2 (now at (0,100))
    // turns link 3 by another 90°.
    EXPECT_TRUE(samePose(mechanism->getLinkPose(9402), turned(0, 100, 0, 90, Dir(0, 0, 1))));
    EXPECT_TRUE(samePose(mechanism->getLinkPose(9403), turned(-100, 100, 0, 180, Dir(0, 0, 1))));
    EXPECT_TRUE(samePose(mechanism->getJointPose(2), turned(0, 100, 0, 90, Dir(0, 0, 1))));
    // Joint 3 starts at the same place as link 3 and ends there too. Its own 45° does not show: a
    // joint's pose tells where the joint sits, not how far it is turned.
    EXPECT_TRUE(samePose(mechanism->getJointPose(3), turned(-100, 100, 0, 180, Dir(0, 0, 1))));
    // One recomputation for the whole list.
    EXPECT_EQ(events.log, Events::moved(9400));

    // The same state reached joint by joint gives the same poses.
    mechanism->setJointValues({{1, 0}, {2, 0}, {3, 0}});
    // Jogged from the tip to the base, the reverse of the list above: the poses have to depend on
    // the values alone, not on the order in which they arrive.
    mechanism->jogJoint(3, 45);
    mechanism->jogJoint(2, 90);
    mechanism->jogJoint(1, 90);
    EXPECT_TRUE(samePose(mechanism->getLinkPose(9403), turned(-100, 100, 0, 180, Dir(0, 0, 1))));
    EXPECT_EQ(mechanism->getJointValue(3), 45);
}

TEST_F(MechanismTest, Joints_SortedByIndexWhateverTheListOrder)
{
    auto joints = chain(9500, 3);
    auto* layoutDevice = device(mechanismXml("device", 9500, chainLinks(3), joints));
    // The layout keeps its list sorted; the model must not rely on it.
    std::vector<vtl::layout::Joint*> original = layoutDevice->joints;
    std::vector<vtl::layout::Joint*> shuffled = {original[2], original[0], original[1]};
    layoutDevice->joints = shuffled;
    vtl::physics::Mechanism* mechanism = model(layoutDevice);
    layoutDevice->joints = original;
    std::vector<unsigned> order;
    for (const auto& joint : mechanism->joints())
        order.push_back(joint->index());
    EXPECT_EQ(order, (std::vector<unsigned>{1, 2, 3}));
    EXPECT_EQ(mechanism->getJoint(2)->id(), original[1]->getId());
}

TEST_F(MechanismTest, Errors_JointExistsMissingJointAndUnknownIds)
{
    auto* layoutDevice = device(mechanismXml("device", 9600, chainLinks(2), chain(9600, 2)));
    // Two entries now have index 1. The pop_back() below takes the second away again, so that the
    // same layout mechanism can be modelled afterwards.
    layoutDevice->joints.push_back(layoutDevice->joints.front());
    try {
        model(layoutDevice);
        ADD_FAILURE() << "a joint listed twice was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "joint exists");
    }
    layoutDevice->joints.pop_back();
    // A failed build leaves nothing registered.
    EXPECT_FALSE(World::HasMechanism(9600));

    vtl::physics::Mechanism* mechanism = model(layoutDevice);
    Events events;
    try {
        vtl::physics::JogJoint(9600, 7, 1);
        ADD_FAILURE() << "joint 7 was found";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "cannot find joint: 7");
    }
    // Every index is checked before anything changes.
    EXPECT_THROW(vtl::physics::SetJointValues(9600, {{1, 30}, {7, 1}}), std::runtime_error);
    // Joint 1 is valid and comes first in the list, so applying values while still checking them
    // would leave 30 here.
    EXPECT_EQ(mechanism->getJointValue(1), 0);
    EXPECT_THROW(GetJointPose(9600, 7), std::runtime_error);
    EXPECT_TRUE(events.log.empty());

    // An unknown mechanism gives std::out_of_range, an unknown joint std::runtime_error. Neither
    // type derives from the other, so these checks keep the two cases apart.
    EXPECT_THROW(vtl::physics::JogJoint(9999, 1, 1), std::out_of_range);
    EXPECT_THROW(vtl::physics::GetJointValue(9999, 1), std::out_of_range);
    EXPECT_THROW(GetLinkPose(9999, 9601), std::out_of_range);
    EXPECT_THROW(vtl::physics::RemoveMechanism(9999), std::out_of_range);
    EXPECT_THROW(vtl::physics::GetRobJoint(9999), std::out_of_range);
}

TEST_F(MechanismTest, BrokenTrees_FailWithClearErrorsAndRegisterNothing)
{
    // Gets no model; it is here to make 9701 a real link that belongs to a different mechanism.
    device(mechanismXml("device", 9700, chainLinks(1), chain(9700, 1)));

    // A joint hung on a link of another mechanism.
    auto* foreign = device(mechanismXml("device", 9710, chainLinks(1), chain(9710, 1)));
    // CreateMechanism() is called directly instead of through model(), so the id is noted by hand:
    // should the build succeed after all, TearDown still removes the model.
    modelIds.push_back(9710);
    foreign->joints[0]->setVisualParent(9701);
    EXPECT_THROW(vtl::physics::CreateMechanism(foreign), std::out_of_range);
    foreign->joints[0]->setVisualParent(9711);
    EXPECT_FALSE(World::HasMechanism(9710));

    // A joint whose child link is not among the mechanism's links.
    auto* missing = device(mechanismXml("device", 9740, chainLinks(1), chain(9740, 1)));
    modelIds.push_back(9740);
    vtl::layout::Link* child = missing->links.back();
    missing->links.pop_back();
    EXPECT_THROW(vtl::physics::CreateMechanism(missing), std::out_of_range);
    missing->links.push_back(child);
    EXPECT_FALSE(World::HasMechanism(9740));

    // Two joints that carry each other's parent links form a loop: the layout
    // refuses such a document already, and the model refuses a layout
    // mechanism changed into one.
    JointSpec a;
    a.index = 1;
    a.parentLink = 9801;
    a.childLink = 9802;
    JointSpec b = a;
    b.index = 2;
    b.parentLink = 9802;
    b.childLink = 9801;
    EXPECT_THROW(device(mechanismXml("device", 9800, chainLinks(1), {a, b})), std::runtime_error);
    // The layout accepts child link 0, which closes no loop. The loop is then made on the finished
    // object, past the layout's own check.
    b.childLink = 0;
    auto* looped = device(mechanismXml("device", 9800, chainLinks(1), {a, b}));
    modelIds.push_back(9800);
    looped->joints[1]->childLinkId = 9801;
    try {
        vtl::physics::CreateMechanism(looped);
        ADD_FAILURE() << "a looped model was made";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "the joints of mechanism 9800 form a loop");
    }
    looped->joints[1]->childLinkId = 0;
    EXPECT_FALSE(World::HasMechanism(9800));
}

TEST_F(MechanismTest, ConcurrentReads_SeeWholePosesWhileAnotherThreadMoves)
{
    auto* layoutDevice = device(mechanismXml("device", 9900, chainLinks(1), chain(9900, 1)));
    vtl::physics::Mechanism* mechanism = model(layoutDevice);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int step = 0; step < 2000; ++step)
            vtl::physics::JogJoint(9900, 1, step % 360);
        done = true;
    });
    // Link 2 always lies 100 from the joint at the origin, turned by as much
    // as it moved along the circle.
    int reads = 0;
    // At least 100 reads, so the checks also run when the writer is done before the first one.
    while (!done || reads < 100) {
        // The writer may step between these two calls, so the two poses are not compared with each
        // other; each is checked on its own.
        const Pose link = GetWorldPose(9902);
        const Pose joint = GetJointPose(9900, 1);
        ASSERT_NEAR(link.pos.length(), 100, 1e-6);
        ASSERT_TRUE(samePose(joint, Pose()));
        // atan2 gives angles from -180° to 180°: at step 270 the link is at (0, -100) and the
        // angle is -90°, whose quaternion is the negative of the one for 270°. samePose() takes
        // both as one rotation. A position from one step with the orientation of another fails
        // below.
        const double angle = std::atan2(link.pos.y, link.pos.x);
        ASSERT_TRUE(samePose(link, turned(link.pos.x, link.pos.y, 0, angle * 180 / Pi, Dir(0, 0, 1))));
        ++reads;
    }
    writer.join();
    // The last step written is 1999, and 1999 - 5 · 360 = 199.
    EXPECT_EQ(mechanism->getJointValue(1), 1999 % 360);
}

} // namespace
} // namespace physicstest
