/*
 * Checks the kinematic world as a whole: the registry of models, world poses read and set by
 * object id, robot joints, joint commands, attachment poses, and the items of a task.
 * GetWorldPose() and SetWorldPose() take one id for quite different things, so the tests place
 * links, wrists, frames, work objects, tools and targets under each other and compare with
 * products of poses. Setting a world pose is expected to store a pose relative to the parent, and
 * the broker's log shows which signal tells of it. Links and wrists get a pose from the model of
 * their mechanism, so model() or Load() has to come first.
 */
#include "PhysicsTestSupport.h"

#include "task/PathTestSupport.h"

#include "layout/AttachmentManager.h"
#include "layout/DeviceFrame.h"
#include "layout/Joint.h"
#include "layout/Part.h"
#include "layout/Wrist.h"
#include "rob/JointCommand.h"
#include "rob/ToolData.h"
#include "rob/WObjData.h"

#include <cstdlib>
#include <stdexcept>

namespace physicstest {
namespace {

using vtl::physics::GetWorldPose;
using vtl::physics::SetWorldPose;
using vtl::physics::World;
using vtl::rob::Dir;

using WorldTest = KinematicTest;

// A six-axis arm (axes z, y, y, x, y, x) with its base at (1000, 0, 0):
// link i starts where joint i sits, the wrist 100 beyond joint 6.
const std::vector<vtl::rob::Pos> armJointPositions = {{0, 0, 0},   {0, 0, 300},   {0, 0, 600},
                                                      {200, 0, 600}, {500, 0, 600}, {600, 0, 600}};
// Entry i belongs to entry i of armJointPositions. Both are taken at the zero configuration, where
// the frames of the joints are parallel to the base.
const std::vector<Dir> armAxes = {Dir(0, 0, 1), Dir(0, 1, 0), Dir(0, 1, 0), Dir(1, 0, 0), Dir(0, 1, 0), Dir(1, 0, 0)};

// Uses ids id + 1 to id + 7 for the links, id + 20 to id + 25 for the joints and id + 50 for the
// wrist.
std::string armXml(unsigned id)
{
    std::vector<std::string> links = {"0 0 0 1 0 0 0"};
    std::vector<JointSpec> joints;
    for (unsigned i = 0; i < 6; ++i) {
        const auto& p = armJointPositions[i];
        const std::string position = std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
        // Joint i + 1 and the link it drives share one zero position, so turning that joint alone
        // turns the link without shifting it.
        links.push_back(position + " 1 0 0 0");
        JointSpec joint;
        joint.index = i + 1;
        joint.parentLink = id + 1 + i;
        joint.childLink = id + 2 + i;
        joint.pose = position + " 1 0 0 0";
        joint.axis = std::to_string(armAxes[i].x) + " " + std::to_string(armAxes[i].y) + " " +
                     std::to_string(armAxes[i].z);
        joints.push_back(joint);
    }
    // The wrist hangs on the last link, id + 7, but its pose is given in the arm's frame: (700, 0,
    // 600) is 100 beyond joint 6 at (600, 0, 600).
    const std::string wrist = "<wrist id=\"" + std::to_string(id + 50) + "\"><name>Wrist</name><parent>" +
                              std::to_string(id + 7) + "</parent><pose>700 0 600 1 0 0 0</pose></wrist>";
    return mechanismXml("manipulator", id, links, joints, wrist, "1000 0 0 1 0 0 0");
}

// The arm's poses by products of exponentials, independent of the model's
// breadth-first update: joint k moves everything beyond it by
// J_k·Rot(axis_k, q_k)·J_k⁻¹, all taken at the zero configuration.
Pose armMotion(const std::vector<double>& degrees, unsigned upTo)
{
    // upTo counts the joints that come before the link in question: 0 leaves the identity for the
    // base link, 6 gives the motion of the last link and the wrist.
    Pose motion;
    for (unsigned k = 0; k < upTo; ++k) {
        const Pose joint(armJointPositions[k]);
        const Pose turn = turned(0, 0, 0, degrees[k], armAxes[k]);
        // Moves the joint to the origin, turns, and moves it back. For joint 2 at (0, 0, 300), 90°
        // about y takes the point (0, 0, 600) to (300, 0, 300). Joints nearer the base stand
        // further left in the product, because they also carry the axes of those after them.
        motion = motion * joint * turn * joint.inverse();
    }
    return motion;
}

TEST_F(WorldTest, RobotLoadedFromStation_MovesAndEveryDependentPoseFollows)
{
    // The layout builds the station's mechanisms; Load makes their models.
    adopt(armXml(11000), "manipulator");
    adopt(mechanismXml("device", 11100, {"0 0 0 1 0 0 0"}, {}), "device");
    adopt(mechanismXml("tool", 11200, {"0 0 0 1 0 0 0"}, {}), "tool");
    // 11250 is meant to get no model; listing it costs nothing, as TearDown skips ids without one.
    for (const unsigned id : {11000u, 11100u, 11200u, 11250u})
        track(id);
    // Set before Load(), so the layout is reset even if something below throws.
    usesLayout = true;

    // Created before Load(), unlike in most tests here, because the announcements of the new
    // models are what is checked.
    Events events;
    vtl::physics::Load();
    // A plain frame 50 above the wrist along the wrist's z. It has no model, so its world pose has
    // to be worked out through the wrist.
    TestNode* onWrist = node(11300, sdf::ObjectType::Frame);
    onWrist->setVisualParent(11050);
    onWrist->setPose(makePose(0, 0, 50));
    EXPECT_TRUE(dynamic_cast<vtl::physics::Manipulator*>(World::GetMechanism(11000)));
    EXPECT_TRUE(dynamic_cast<vtl::physics::Device*>(World::GetMechanism(11100)));
    EXPECT_TRUE(dynamic_cast<vtl::physics::Tool*>(World::GetMechanism(11200)));
    // An id without a model says so, not what the container says.
    try {
        World::GetMechanism(11300);
        ADD_FAILURE() << "a frame has a model";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "object 11300 has no kinematic model: it is no mechanism, or its model could "
                                   "not be built");
    }
    // Each model is announced once it is registered.
    std::vector<std::string> expected;
    for (const unsigned id : {11000u, 11200u, 11100u})
        for (const auto& event : Events::moved(id))
            expected.push_back(event);
    // Both lists are sorted because the order in which Load() takes the mechanisms is left open.
    // What counts is that every model sends both events exactly once.
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> seen = events.log;
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, expected);

    // A second Load keeps the models that are there; a tool made after the
    // layout was built is not in its lists and gets no model from it.
    vtl::physics::Mechanism* first = World::GetMechanism(11000);
    tool(mechanismXml("tool", 11250, {"0 0 0 1 0 0 0"}, {}));
    vtl::physics::Load();
    EXPECT_EQ(World::GetMechanism(11000), first);
    EXPECT_FALSE(World::HasMechanism(11250));

    // Model poses are in the arm's frame; this factor on the left turns them into world poses.
    const Pose base = makePose(1000, 0, 0);
    const std::vector<double> zero(6, 0.0);
    EXPECT_TRUE(samePose(GetWorldPose(11007), base * makePose(600, 0, 600)));
    EXPECT_TRUE(samePose(GetWorldPose(11050), base * makePose(700, 0, 600)));

    // Different angles with mixed signs, so that swapped joints or a wrong sign change the result.
    const std::vector<double> degrees = {30, -20, 45, 60, -75, 90};
    vtl::rob::RobJointA robJoint;
    for (unsigned i = 0; i < 6; ++i)
        robJoint.setJointValue(i + 1, degrees[i]);
    events.clear();
    vtl::physics::SetRobJoint(11000, robJoint);
    EXPECT_EQ(events.log, Events::moved(11000));

    const vtl::rob::RobJointA read = vtl::physics::GetRobJoint(11000);
    // Compared exactly: the values must come back as they were set, not recovered from poses.
    for (unsigned i = 1; i <= 6; ++i)
        EXPECT_EQ(read.getJointValue(i), degrees[i - 1]) << i;
    for (unsigned i = 0; i <= 6; ++i) {
        // The base link has no joint before it and starts at the origin; link i starts where joint
        // i sits.
        const Pose zeroPose = i == 0 ? Pose() : Pose(armJointPositions[i - 1]);
        EXPECT_TRUE(samePose(GetWorldPose(11001 + i), base * armMotion(degrees, i) * zeroPose)) << "link " << i;
        EXPECT_TRUE(samePose(vtl::physics::GetLinkPose(11000, 11001 + i), armMotion(degrees, i) * zeroPose));
    }
    const Pose wrist = base * armMotion(degrees, 6) * makePose(700, 0, 600);
    // The wrist is asked for in two ways, by the robot's id and by its own id 11050, and both must
    // agree.
    EXPECT_TRUE(samePose(vtl::physics::GetWristWorldPose(11000), wrist));
    EXPECT_TRUE(samePose(GetWorldPose(11050), wrist));
    EXPECT_TRUE(samePose(GetWorldPose(11300), wrist * makePose(0, 0, 50)));

    // Moving the base moves the links without recomputing them.
    events.clear();
    // The joint values stay, so below just the left factor changes from (1000, 0, 0) to (0, 1000,
    // 0). No joint event may appear in the log.
    SetWorldPose(11000, makePose(0, 1000, 0));
    EXPECT_EQ(events.log, (std::vector<std::string>{Events::of("setVisualPose", 11000)}));
    EXPECT_TRUE(samePose(GetWorldPose(11050), makePose(0, 1000, 0) * armMotion(degrees, 6) * makePose(700, 0, 600)));

    // A joint command: the robot, then its external axes in order.
    vtl::rob::JointCommand command;
    command.manipulatorId = 11000;
    for (unsigned i = 1; i <= 6; ++i)
        command.robJoint.setJointValue(i, 0);
    events.clear();
    vtl::physics::AddJointCommand(command);
    // The command names no external axis, so the robot's own pair of events is the whole log.
    EXPECT_EQ(events.log, Events::moved(11000));
    // With six zeros the wrist is back at its zero pose, which shows that the command replaces the
    // earlier angles instead of adding to them.
    EXPECT_TRUE(samePose(GetWorldPose(11050), makePose(0, 1000, 0) * makePose(700, 0, 600)));
}

TEST_F(WorldTest, JointCommand_AppliesExternalAxesInOrder)
{
    manipulator(armXml(11400));
    auto* rail = device(mechanismXml("device", 11500, {"0 0 0 1 0 0 0", "0 0 0 1 0 0 0"},
                                      {JointSpec{1, 11501, 11502, "0 0 0 1 0 0 0", "1 0 0", false}}));
    model(sdf::SdfManager::Get<vtl::layout::Manipulator>(11400));
    model(rail);
    vtl::rob::JointCommand command;
    command.manipulatorId = 11400;
    command.robJoint.setJointValue(1, 0);
    for (unsigned i = 2; i <= 6; ++i)
        command.robJoint.setJointValue(i, 10);
    // Three entries are filled but two count, so the 999 must not be applied. Both valid entries
    // drive the same joint, which makes the order visible: 300 stays if they are applied first to
    // last, 250 if not.
    command.externalAxisCount = 2;
    command.externalAxes[0] = {11500, 1, 250};
    command.externalAxes[1] = {11500, 1, 300};
    command.externalAxes[2] = {11500, 1, 999};
    Events events;
    vtl::physics::AddJointCommand(command);
    EXPECT_EQ(vtl::physics::GetJointValue(11500, 1), 300);
    EXPECT_EQ(vtl::physics::GetJointValue(11400, 6), 10);
    // The robot's pair of events comes first, then one pair for each external axis, although both
    // axes are on the same device.
    std::vector<std::string> expected = Events::moved(11400);
    for (int i = 0; i < 2; ++i)
        for (const auto& event : Events::moved(11500))
            expected.push_back(event);
    EXPECT_EQ(events.log, expected);

    // A device is no robot.
    EXPECT_THROW(vtl::physics::SetRobJoint(11500, command.robJoint), std::invalid_argument);
    // Asking a device for a wrist gives the identity pose and no exception, unlike setting robot
    // joints on it.
    EXPECT_TRUE(samePose(vtl::physics::GetWristWorldPose(11500), Pose()));
}

TEST_F(WorldTest, DeviceAndItsFrames)
{
    // The frame hangs on link 11602, but its pose is given in the device's frame. The link starts
    // at x = 100 too, and the frame is expected at x = 100, not 200.
    const std::string frame =
        "<device_frame id=\"11610\"><parent_link>11602</parent_link><mounting>false</mounting>"
        "<pose>100 0 50 1 0 0 0</pose></device_frame>";
    auto* layoutDevice = device(mechanismXml("device", 11600, {"0 0 0 1 0 0 0", "100 0 0 1 0 0 0"},
                                             {JointSpec{1, 11601, 11602, "0 0 0 1 0 0 0", "1 0 0", false}}, frame,
                                             "0 500 0 1 0 0 0"));
    model(layoutDevice);
    EXPECT_TRUE(samePose(GetWorldPose(11610), makePose(100, 500, 50)));
    // The slide moves link 11602 by 30 along x and the frame goes with it, from 100 to 130; y =
    // 500 comes from the device's own pose.
    vtl::physics::JogJoint(11600, 1, 30);
    EXPECT_TRUE(samePose(GetWorldPose(11610), makePose(130, 500, 50)));

    Events events;
    const Pose world = turned(0, 0, 1000, 90, Dir(0, 0, 1));
    SetWorldPose(11600, world);
    // A device sends a second signal for its base frame, which the manipulator in the test above
    // does not.
    EXPECT_EQ(events.log, (std::vector<std::string>{Events::of("setVisualPose", 11600),
                                                    Events::of("updateExternalAxisBaseFrames", 11600)}));
    // Stops the test here if a pose is missing, as the next lines index the list.
    ASSERT_EQ(events.poses.size(), 2u);
    // The device has no visual parent, so the pose relative to the parent and the world pose are
    // the same.
    EXPECT_TRUE(samePose(events.poses[0], world));
    EXPECT_TRUE(samePose(events.poses[1], world));
    EXPECT_TRUE(samePose(GetWorldPose(11610), world * makePose(130, 0, 50)));
}

// A model that says when it is destroyed, by ending the process with 3.
class WatchedTool : public vtl::physics::Tool
{
public:
    using Tool::Tool;
    // _Exit() ends the process at once, so the code 3 cannot be replaced by anything that runs
    // later during exit.
    ~WatchedTool() override { std::_Exit(3); }
};

// The registry does not own its models: only RemoveMechanism deletes one, and
// a model still registered when the process ends is left to it.
TEST_F(WorldTest, AModelLeftInTheWorldIsNotDeletedWithIt)
{
    auto* layoutTool = tool(mechanismXml("tool", 11700, {"0 0 0 1 0 0 0"}, {}));
    // The block runs in a child process, so the model is not registered in this one and TearDown
    // has nothing to remove. std::exit() destroys the statics, the registry among them if it is
    // one; had that deleted the model, the code would be 3 instead of 0.
    EXPECT_EXIT(
        {
            // held from a static, so that a leak checker sees it reachable
            static vtl::physics::Mechanism* kept = nullptr;
            kept = World::AddMechanism(11700, new WatchedTool(layoutTool));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(WorldTest, NodesLinksAndRegistryErrors)
{
    // Id 0 stands for the world itself.
    EXPECT_TRUE(samePose(GetWorldPose(0), Pose()));

    TestNode* parent = node(11700, sdf::ObjectType::Frame);
    parent->setPose(turned(10, 0, 0, 90, Dir(0, 0, 1)));
    TestNode* child = node(11701, sdf::ObjectType::Frame);
    child->setVisualParent(11700);
    child->setPose(makePose(5, 0, 0));
    // The parent's 90° turns the child's offset (5, 0, 0) into (0, 5, 0), which is added to (10,
    // 0, 0).
    EXPECT_TRUE(samePose(GetWorldPose(11701), turned(10, 5, 0, 90, Dir(0, 0, 1))));

    Events events;
    const Pose world = turned(1, 2, 3, 30, Dir(1, 0, 0));
    SetWorldPose(11701, world);
    EXPECT_TRUE(samePose(GetWorldPose(11701), world));
    EXPECT_EQ(events.log, (std::vector<std::string>{Events::of("setVisualPose", 11701)}));
    ASSERT_EQ(events.poses.size(), 1u);
    // The signal carries the pose relative to the parent, parent⁻¹ · world, not the world pose
    // that was passed in.
    EXPECT_TRUE(samePose(events.poses[0], world.leftInverseProduct(parent->getPose())));

    // A link of a mechanism placed at (1000, 0, 0), all joints at zero.
    auto* layoutDevice = device(mechanismXml("device", 11800, chainLinks(1), chain(11800, 1), {}, "1000 0 0 1 0 0 0"));
    auto* other = device(mechanismXml("device", 11850, chainLinks(1), chain(11850, 1)));
    // Without its model a link has no pose.
    EXPECT_THROW(GetWorldPose(11802), std::out_of_range);
    model(layoutDevice);
    model(other);
    // The mechanism's 1000 plus the 100 of link 2 at joint value zero.
    EXPECT_TRUE(samePose(GetWorldPose(11802), makePose(1100, 0, 0)));
    // A link of another mechanism.
    EXPECT_THROW(vtl::physics::GetLinkPose(11800, 11852), std::out_of_range);
    EXPECT_THROW(GetWorldPose(424242), std::out_of_range);
    EXPECT_THROW(SetWorldPose(424242, Pose()), std::out_of_range);

    // Visual parents in a loop.
    TestNode* a = node(11900, sdf::ObjectType::Frame);
    // Each frame is the parent of the other, so a walk up the parents would not end. Both reading
    // and setting have to notice this and throw.
    TestNode* b = node(11901, sdf::ObjectType::Frame);
    a->setVisualParent(11901);
    b->setVisualParent(11900);
    EXPECT_THROW(GetWorldPose(11900), std::runtime_error);
    EXPECT_THROW(SetWorldPose(11900, Pose()), std::runtime_error);
    // Opens the ring again, so the frames are not left in a loop for the rest of the test.
    a->setVisualParent(0);

    // Create again keeps the model; only mechanisms get one.
    vtl::physics::Mechanism* first = World::GetMechanism(11800);
    vtl::physics::CreateMechanism(layoutDevice);
    EXPECT_EQ(World::GetMechanism(11800), first);
    auto element = adopt(mechanismXml("device", 11950, {"0 0 0 1 0 0 0"}, {}), "device");
    // Made directly with another object type, since Device::Create() would give a device.
    // CreateMechanism() is expected to pass it over without an exception.
    vtl::layout::Mechanism frameKind(element, static_cast<sdf::ObjectType>(12));
    frameKind.setVisAndObjParent(0);
    vtl::physics::CreateMechanism(&frameKind);
    EXPECT_FALSE(World::HasMechanism(11950));
}

TEST_F(WorldTest, AttachPoses)
{
    // Both parent settings matter to the poses below: with parent 0, the pose given here is the
    // world pose of the part.
    auto part = [this](unsigned id, const Pose& pose) {
        auto element = station->appendObject("part", id, "Part_" + std::to_string(id));
        element->Set("pose", pose);
        element->Set("parent", 0u);
        return own(vtl::layout::Part::Create(element));
    };
    part(12000, makePose(0, 0, 0));
    part(12001, turned(100, 0, 0, 90, Dir(0, 0, 1)));

    const Pose given = makePose(1, 2, 3, 0.5, 0.5, 0.5, 0.5);
    const Pose unchanged = vtl::physics::CalculateAttachPose(12000, 12001, false, given);
    // Compared exactly and not with samePose(): without keep, the given pose is handed back as it
    // is.
    EXPECT_EQ(unchanged.pos.x, given.pos.x);
    EXPECT_EQ(unchanged.orient.q4, given.orient.q4);
    // With keep, the result is the pose of 12000 seen from 12001, so that attaching does not move
    // it. The part at the origin lies at (-100, 0, 0) from 12001, and undoing the 90° turn makes
    // that (0, 100, 0) with -90°. The given pose plays no part.
    EXPECT_TRUE(samePose(vtl::physics::CalculateAttachPose(12000, 12001, true, given),
                         turned(0, 100, 0, -90, Dir(0, 0, 1))));
    // Both objects must be known, whatever keep says.
    EXPECT_THROW(vtl::physics::CalculateAttachPose(12000, 424242, false, given), std::out_of_range);

    // Nothing is attached yet, so there is no detached pose to ask for.
    EXPECT_THROW(vtl::physics::GetDetachedWorldPose(12000), std::out_of_range);
    auto* attachments = vtl::layout::AttachmentManager::inst();
    // 12000 now sits 10 above 12001 along z, which leads to (100, 0, 10) and takes over the 90°
    // turn.
    attachments->attach(12000, 12001, makePose(0, 0, 10));
    // Carried by the part at (100, 0, 0); without an object parent the
    // detached pose is the world pose.
    EXPECT_TRUE(samePose(vtl::physics::GetDetachedWorldPose(12000), turned(100, 0, 10, 90, Dir(0, 0, 1))));
    // The manager is shared by the whole process, so the attachment is taken out again before the
    // parts go.
    attachments->detachSource(12000, Pose());
}

// Work objects, tool data and robot targets of a task.
class TaskItemsTest : public ::testing::Test
{
protected:
    // Runs before the members are destroyed, so the nodes are still alive while they leave the SDF
    // manager. They go in reverse order of creation.
    ~TaskItemsTest() override
    {
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            sdf::SdfManager::Remove((*it)->getId());
    }

    // Uses the same id counter as the task's items, which keeps the ids apart. The node is
    // registered here because world poses are looked up by id.
    layouttest::TestNode* node(const Pose& pose)
    {
        const unsigned id = t.next();
        auto element = t.s.station->appendObject("frame", id, "Node");
        nodes.push_back(std::make_unique<layouttest::TestNode>(element, sdf::ObjectType::Frame));
        sdf::SdfManager::Add(nodes.back().get());
        nodes.back()->setPose(pose);
        return nodes.back().get();
    }

    tasktest::TaskWithItems t;
    // Declared after t and therefore destroyed before it, while the station that holds their
    // elements still exists.
    std::vector<std::unique_ptr<layouttest::TestNode>> nodes;
};

TEST_F(TaskItemsTest, PoseDispatch_WorkObjectsToolDataAndTargets)
{
    const Pose frame = turned(10, 0, 0, 90, Dir(0, 0, 1));
    const unsigned frameId = node(frame)->getId();

    vtl::rob::WObjData wobjData;
    wobjData.uframe = makePose(1, 2, 3);
    // Far from zero on purpose: the world pose of the work object is expected to use the user
    // frame alone, and an object frame mixed in would shift it clearly.
    wobjData.oframe = makePose(50, 50, 50);
    auto* wobj = vtl::task::WObjDataItem::Build(t.task, t.next(), wobjData, "wobj1", 0);
    wobj->setVisualParent(frameId);
    EXPECT_TRUE(samePose(GetWorldPose(wobj->getId()), frame * makePose(1, 2, 3)));

    vtl::rob::ToolData toolData;
    toolData.tframe = makePose(0, 0, 100);
    auto* tool = vtl::task::ToolDataItem::Build(t.task, t.next(), toolData, "tool1");
    tool->setVisualParent(frameId);
    EXPECT_TRUE(samePose(GetWorldPose(tool->getId()), frame * makePose(0, 0, 100)));

    vtl::task::MoveInst* move = t.addMove(t.newPath(), "MoveL", "p10", wobj->getId());
    auto* target = dynamic_cast<vtl::task::RobTargetDataItem*>(move->getTargetItem());
    ASSERT_NE(target, nullptr);
    target->setPose(makePose(5, 0, 0));
    // Three levels: the frame at (10, 0, 0) with 90° takes (1, 2, 3) to (8, 1, 3), and the
    // target's 5 along x then points along y, giving (8, 6, 3).
    EXPECT_TRUE(samePose(GetWorldPose(target->getId()), frame * makePose(1, 2, 3) * makePose(5, 0, 0)));

    Events events;
    const Pose world = turned(7, 8, 9, 45, Dir(0, 1, 0));
    SetWorldPose(target->getId(), world);
    EXPECT_TRUE(samePose(GetWorldPose(target->getId()), world));
    SetWorldPose(tool->getId(), world);
    EXPECT_TRUE(samePose(GetWorldPose(tool->getId()), world));
    // The tool frame now holds the world pose relative to the parent, so the old (0, 0, 100) is
    // gone.
    EXPECT_TRUE(samePose(tool->getToolDataAsIs().tframe, world.leftInverseProduct(frame)));

    // With a clear user-frame flag the item sits at its parent, but the new
    // user frame is stored all the same.
    wobjData = wobj->getWobjDataAsIs();
    wobjData.ufprog = false;
    wobj->updateData(wobjData);
    EXPECT_TRUE(samePose(GetWorldPose(wobj->getId()), frame));
    events.clear();
    SetWorldPose(wobj->getId(), world);
    EXPECT_TRUE(samePose(GetWorldPose(wobj->getId()), frame));
    EXPECT_TRUE(samePose(wobj->getWobjDataAsIs().uframe, world.leftInverseProduct(frame)));
    // Setting the world pose replaces the user frame and leaves the object frame alone.
    EXPECT_TRUE(samePose(wobj->getWobjDataAsIs().oframe, makePose(50, 50, 50)));
    // A work object sends a second signal, worldPoseChanged; the target and the tool below send
    // one each.
    EXPECT_EQ(events.log, (std::vector<std::string>{Events::of("updateWObj", wobj->getId()),
                                                    Events::of("worldPoseChanged", wobj->getId())}));

    events.clear();
    SetWorldPose(target->getId(), world);
    SetWorldPose(tool->getId(), world);
    EXPECT_EQ(events.log, (std::vector<std::string>{Events::of("updateTarget", target->getId()),
                                                    Events::of("updateToolData", tool->getId())}));

    // An instruction has no pose.
    EXPECT_THROW(GetWorldPose(move->getId()), std::invalid_argument);
    EXPECT_THROW(SetWorldPose(move->getId(), world), std::invalid_argument);
}

TEST_F(TaskItemsTest, TaskDataWithoutAFrameOfTheirOwnSitInTheTaskFrame)
{
    // The task's controller is no station node: its task frame places what
    // hangs under it, and under the task itself.
    const Pose taskFrame = turned(0, 500, 0, 90, Dir(0, 0, 1));
    // Both a shift and a turn, so that leaving the task frame out or applying it on the wrong side
    // changes the poses below.
    t.s.controller->setTaskFrame(taskFrame, false);

    vtl::rob::WObjData wobjData;
    wobjData.uframe = makePose(1, 2, 3);
    wobjData.oframe = turned(0, 0, 20, 90, Dir(1, 0, 0));
    auto* wobj = vtl::task::WObjDataItem::Build(t.task, t.next(), wobjData, "wobj1", 0);
    EXPECT_TRUE(samePose(GetWorldPose(t.wobj0), taskFrame));
    // No visual parent is set in this test before these checks, so the task frame takes the place
    // the station frame had in the test above.
    EXPECT_TRUE(samePose(GetWorldPose(wobj->getId()), taskFrame * makePose(1, 2, 3)));
    // The object frame has an id of its own. Its pose follows wobjData.getPose(), where the work
    // object's own id uses the user frame alone.
    EXPECT_TRUE(samePose(GetWorldPose(wobj->getOframeId()), taskFrame * wobjData.getPose()));

    vtl::rob::ToolData toolData;
    // The tool is not held by the robot, so it is expected to stay in the task frame.
    toolData.robhold = false;
    toolData.tframe = makePose(0, 0, 100);
    auto* tool = vtl::task::ToolDataItem::Build(t.task, t.next(), toolData, "stationaryTool");
    EXPECT_TRUE(samePose(GetWorldPose(tool->getId()), taskFrame * makePose(0, 0, 100)));

    vtl::task::MoveInst* move = t.addMove(t.newPath(), "MoveL", "p10", wobj->getId());
    auto* target = dynamic_cast<vtl::task::RobTargetDataItem*>(move->getTargetItem());
    ASSERT_NE(target, nullptr);
    target->setPose(makePose(5, 0, 0));
    // The task frame takes (1, 2, 3) to (-2, 501, 3), and the target's 5 along x becomes 5 along
    // y: (-2, 506, 3).
    EXPECT_TRUE(samePose(GetWorldPose(target->getId()), taskFrame * makePose(1, 2, 3) * makePose(5, 0, 0)));

    // Setting a world pose stores it relative to the task frame.
    const Pose world = turned(7, 8, 9, 45, Dir(0, 1, 0));
    SetWorldPose(wobj->getId(), world);
    EXPECT_TRUE(samePose(GetWorldPose(wobj->getId()), world));
    // The stored frame is taskFrame⁻¹ · world, so reading it back through the task frame gives the
    // world pose again.
    EXPECT_TRUE(samePose(wobj->getWobjDataAsIs().uframe, world.leftInverseProduct(taskFrame)));
    SetWorldPose(tool->getId(), world);
    EXPECT_TRUE(samePose(GetWorldPose(tool->getId()), world));

    // Hung under the task itself: the same frame; without a controller, the world.
    wobj->setVisualParent(t.task->getId());
    EXPECT_TRUE(samePose(GetWorldPose(wobj->getId()), world));
    const unsigned loneId = t.next();
    vtl::task::Task* lone = vtl::task::Task::Build(loneId, "R2", tasktest::fakeManipulator(), t.s.wrist, 0);
    t.s.own(loneId);
    // Belongs to t.task, which has a task frame, but hangs under the other task. The expected (1,
    // 2, 3) shows that the visual parent decides, not the task the item was built in.
    auto* loose = vtl::task::WObjDataItem::Build(t.task, t.next(), wobjData, "loose", 0);
    loose->setVisualParent(lone->getId());
    EXPECT_TRUE(samePose(GetWorldPose(loose->getId()), makePose(1, 2, 3)));
}

} // namespace
} // namespace physicstest

namespace physicstest {
namespace {

TEST_F(WorldTest, VisualParentLoopThroughAWrist_IsAnError)
{
    auto* robot = manipulator(armXml(12100));
    // Modelled before the loop is made, since the wrist has no pose without its model.
    model(robot);
    TestNode* carrier = node(12200, sdf::ObjectType::Frame);
    carrier->setVisualParent(12150);
    // The robot stands on a frame that hangs on its own wrist.
    robot->setVisualParent(12200);
    // The way goes from the frame to the wrist, to the robot and back to the frame. The next line
    // enters the same loop at the robot.
    EXPECT_THROW(GetWorldPose(12200), std::runtime_error);
    EXPECT_THROW(vtl::physics::GetWristWorldPose(12100), std::runtime_error);
    robot->setVisualParent(0);
    // With the robot back in the world the same frame has a pose again: 1000 for the base plus 700
    // for the wrist.
    EXPECT_TRUE(samePose(GetWorldPose(12200), makePose(1700, 0, 600)));
}

} // namespace
} // namespace physicstest

namespace physicstest {
namespace {

TEST_F(WorldTest, RobJoint_ReadsBySortedPositionAndStaysWithinTheJointList)
{
    auto* robot = manipulator(armXml(12300));
    // Whatever order the layout lists them in, position k is index k+1.
    std::vector<vtl::layout::Joint*> original = robot->joints;
    // Listed from joint 6 down to joint 1 while the model is built. The layout's own order is put
    // back right after, so the reading below rests on the order the model keeps.
    robot->joints.assign(original.rbegin(), original.rend());
    model(robot);
    robot->joints = original;
    // Each value is 10 plus its joint index, so a value that ends up in the wrong position can be
    // recognised.
    vtl::physics::SetJointValues(12300, {{1, 11}, {2, 12}, {3, 13}, {4, 14}, {5, 15}, {6, 16}});
    const vtl::rob::RobJointA read = vtl::physics::GetRobJoint(12300);
    for (unsigned i = 1; i <= 6; ++i)
        EXPECT_EQ(read.getJointValue(i), 10 + i) << i;

    // A two-axis arm: the positions it lacks read 0.
    JointSpec first;
    first.index = 1;
    first.parentLink = 12401;
    first.childLink = 12402;
    JointSpec second = first;
    // Joint 2 continues from the link that joint 1 drives. The poses do not matter here, so links
    // and joints all stay at the origin.
    second.index = 2;
    second.parentLink = 12402;
    second.childLink = 12403;
    const std::string wrist = "<wrist id=\"12450\"><name>Wrist</name><parent>12403</parent></wrist>";
    auto* small = manipulator(mechanismXml("manipulator", 12400, {"0 0 0 1 0 0 0", "0 0 0 1 0 0 0", "0 0 0 1 0 0 0"},
                                           {first, second}, wrist));
    model(small);
    // Setting the second joint and not the first shows that the value keeps its position instead
    // of moving to the front.
    vtl::physics::JogJoint(12400, 2, 25);
    const vtl::rob::RobJointA partial = vtl::physics::GetRobJoint(12400);
    EXPECT_EQ(partial.getJointValue(1), 0);
    EXPECT_EQ(partial.getJointValue(2), 25);
    // Positions 3 to 6 have no joint behind them; they must read 0 and not reach past the end of a
    // list of two.
    for (unsigned i = 3; i <= 6; ++i)
        EXPECT_EQ(partial.getJointValue(i), 0) << i;
}

} // namespace
} // namespace physicstest
