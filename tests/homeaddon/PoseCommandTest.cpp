// The pose entry point and the pose and visibility commands: a robot carries
// its task frame in the same undo step, a track carries the robots on it, and
// every command's undo gives back what was there before.
#include "MoveTestSupport.h"

#include "plugins/home/HomeAddon.h"
#include "plugins/home/command/AttachCommands.h"
#include "plugins/home/command/PoseCommands.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "layout/Layout.h"
#include "physics/World.h"
#include "sdformat/SdfManager.h"
#include "sdk/SdkMetaTypes.h"
#include "task/Task.h"

#include <QQuaternion>
#include <QVector3D>

#include <algorithm>
#include <limits>

namespace {

using namespace movetest;
using namespace plugin::home;
using vtl::physics::GetWorldPose;

vtl::CommandManager* commands()
{
    return vtl::CommandManager::inst();
}

// visibilities() lists the hidden objects, so an id found there is not shown and an id that is
// missing counts as visible.
bool hidden(unsigned id)
{
    const auto ids = vtl::layout::Layout::inst()->visibilities();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

class PoseCommandTest : public RobotStationTest {};

} // namespace

TEST_F(PoseCommandTest, AFreeRobotMovesItsTaskFrameRigidlyInTheSameUndoStep)
{
    const Pose start = GetWorldPose(robotId);
    // Copied by value before the move, because both the expected frame and the check after undo
    // need the value from before it.
    const Pose taskFrame = controller->taskFrame;
    const Pose target = turned(800, -200, 50, 120);
    const int base = commands()->count();

    changeObjectPose(robotId, start, target, false);
    ASSERT_EQ(commands()->count(), base + 1) << "the base and the task frame are one step";
    EXPECT_TRUE(samePose(GetWorldPose(robotId), target));
    ASSERT_EQ(taskFrames->calls.size(), 1u);
    const auto& call = taskFrames->calls.front();
    EXPECT_EQ(call.controllerId, controller->getId());
    // target * start.inverse() is the world motion that carries the old base onto the new one.
    // Applied from the left, it keeps the task frame fixed as seen from the base: without
    // rotation, a base going from x 100 to 800 takes a frame at x 150 to 850.
    EXPECT_TRUE(samePose(call.taskFrame, target * start.inverse() * taskFrame));
    EXPECT_FALSE(call.moveData) << "the follow flag is handed on";
    EXPECT_FALSE(call.moveBase);

    commands()->undo();
    EXPECT_TRUE(samePose(GetWorldPose(robotId), start));
    EXPECT_TRUE(samePose(controller->taskFrame, taskFrame));

    // Equal poses still push their step and still ask for the task frame.
    changeObjectPose(robotId, start, start, true);
    // Undo lowers the index but not the count. This push dropped the undone step and took its
    // place, so the count is base + 1 again and not base + 2.
    EXPECT_EQ(commands()->count(), base + 1);
    // Two calls for two moves: the undo in between gave the frame back without asking the
    // recorder.
    ASSERT_EQ(taskFrames->calls.size(), 2u);
    EXPECT_TRUE(taskFrames->calls.back().moveData);
    EXPECT_TRUE(samePose(taskFrames->calls.back().taskFrame, taskFrame));
}

TEST_F(PoseCommandTest, ATrackCarriesItsRobotAndARobotOnTheCarriageTakesTheDeviceFrameTaskFrame)
{
    const unsigned trackId =
        vtl::ActionManager::inst()
            ->invokeAction(QStringLiteral("vtl.importTrack"),
                           {QStringLiteral("Track"), QStringLiteral("STD"), 3u, 250u, 0u,
                            QString::fromStdString((hometest::BuiltLibrary() / "devices/tracks/Track-3m.vtlib").string()),
                            QVector3D(0, 0, 0), QQuaternion()})
            .toUInt();
    // toUInt() gives 0 when the action returned nothing usable, so a failed import stops the test
    // here.
    ASSERT_NE(trackId, 0u);
    DrainSimulation();
    auto* track = sdf::SdfManager::Get<vtl::layout::Device>(trackId);
    ASSERT_FALSE(track->getDeviceFrames().empty());
    const vtl::layout::DeviceFrame* carriage = track->getDeviceFrames().front();
    commands()->pushInternal(new AttachCommand(robotId, carriage->getId(), true));
    // Read after the attach has been pushed, so that the counts below cover the moves alone.
    const int base = commands()->count();

    // The robot on the carriage: task frame where its base would be with the
    // device at home.
    const Pose robotStart = GetWorldPose(robotId);
    // Composed on the right, so the offset is taken in the robot's own axes and not in the
    // world's.
    const Pose robotTarget = robotStart * turned(0, 100, 0, 0);
    changeObjectPose(robotId, robotStart, robotTarget, true);
    ASSERT_EQ(taskFrames->calls.size(), 1u);
    const Pose frameWorld = GetWorldPose(carriage->getId());
    // Read from the right: frameWorld.inverse() * robotTarget is the new base as seen from the
    // carriage, and the track's world pose times the carriage's own pose is where the carriage
    // stands at home. The old task frame plays no part, unlike for a free robot.
    EXPECT_TRUE(samePose(taskFrames->calls[0].taskFrame,
                         GetWorldPose(trackId) * carriage->getPose() * (frameWorld.inverse() * robotTarget)));
    commands()->undo();
    // The index tells that the step was undone; the count would still include it.
    ASSERT_EQ(commands()->index(), base);

    // The track moved: its pose and the robot's task frame undo together.
    const Pose trackStart = GetWorldPose(trackId);
    const Pose taskFrame = controller->taskFrame;
    const Pose trackTarget = turned(500, 1000, 0, 90);
    changeObjectPose(trackId, trackStart, trackTarget, false);
    ASSERT_EQ(commands()->count(), base + 1);
    ASSERT_EQ(taskFrames->calls.size(), 2u);
    // Moving the device applies its rigid motion to the existing task frame, the same formula as
    // for a free robot, instead of the home pose rule used when the robot itself moves on the
    // carriage.
    EXPECT_TRUE(samePose(taskFrames->calls[1].taskFrame, trackTarget * trackStart.inverse() * taskFrame));
    EXPECT_TRUE(taskFrames->calls[1].moveData) << "robots on a device always take their data along";
    EXPECT_TRUE(samePose(GetWorldPose(trackId), trackTarget));
    commands()->undo();
    EXPECT_TRUE(samePose(GetWorldPose(trackId), trackStart));
    EXPECT_TRUE(samePose(controller->taskFrame, taskFrame));
}

TEST_F(PoseCommandTest, PlainObjectsMultiTargetMovesAndCopiedOrientationsUndoExactly)
{
    const unsigned a = makeAssembly("A", turned(10, 20, 30, 15));
    const unsigned b = makeAssembly("B", turned(-40, 0, 5, -60));
    const int base = commands()->count();

    // The three lists are matched by position: a goes from the first old pose to the first new
    // one, b from the second to the second. Both moves share one step.
    changeObjectPoses({a, b}, {GetWorldPose(a), GetWorldPose(b)}, {turned(1, 2, 3, 0), turned(4, 5, 6, 0)}, true);
    EXPECT_EQ(commands()->count(), base + 1);
    EXPECT_TRUE(taskFrames->calls.empty()) << "no task frame for plain objects";
    // Puts both objects back, so the command below reads their first poses as its old ones.
    commands()->undo();

    commands()->pushInternal(new MoveMultiTargetsCommand({a, b}, {GetWorldPose(a), GetWorldPose(b)},
                                                         {turned(7, 0, 0, 90), turned(0, 7, 0, 45)}));
    EXPECT_TRUE(samePose(GetWorldPose(b), turned(0, 7, 0, 45)));
    commands()->undo();
    // Compared with the poses given at creation and not with values read back later, so an error
    // that builds up over the two moves and undos would show.
    EXPECT_TRUE(samePose(GetWorldPose(a), turned(10, 20, 30, 15)));
    EXPECT_TRUE(samePose(GetWorldPose(b), turned(-40, 0, 5, -60)));
    // One old pose for two ids: the lists must be equally long. The constructor throws, so such a
    // command never gets as far as the undo stack.
    EXPECT_THROW(MoveMultiTargetsCommand({a, b}, {Pose()}, {Pose(), Pose()}), std::invalid_argument);

    // The copied orientation is the source's at construction; the position stays exactly.
    const Pose before = GetWorldPose(a);
    commands()->pushInternal(new ApplyCopiedOrientCommand(a, b));
    // Plain equality without a tolerance: the position has to be carried over as it is, not
    // recomputed along with the orientation.
    EXPECT_EQ(GetWorldPose(a).pos.x, before.pos.x);
    EXPECT_EQ(GetWorldPose(a).pos.y, before.pos.y);
    EXPECT_EQ(GetWorldPose(a).pos.z, before.pos.z);
    EXPECT_TRUE(samePose(GetWorldPose(a), Pose(before.pos, GetWorldPose(b).orient)));
    commands()->undo();
    EXPECT_TRUE(samePose(GetWorldPose(a), before));

    // "vtl.setPose" takes [id, old, new].
    vtl::ActionManager::inst()->invokeAction(
        QStringLiteral("setPose"), {a, QVariant::fromValue(before), QVariant::fromValue(turned(0, 0, 900, 0))});
    EXPECT_TRUE(samePose(GetWorldPose(a), turned(0, 0, 900, 0)));
    commands()->undo();
    EXPECT_TRUE(samePose(GetWorldPose(a), before));

    // A typed value or a request the scene could not draw moves nothing and
    // leaves no undo step: beyond ±1e9 mm, not a number, no rotation.
    Pose far = before;
    // Still a finite double, so a test for finiteness alone would let it through; the range limit
    // has to catch it.
    far.pos.x = 1e308;
    Pose notANumber = before;
    // Comparisons with a NaN are false, so a check of the form "greater than the limit" would not
    // notice this one.
    notANumber.pos.y = std::numeric_limits<double>::quiet_NaN();
    Pose noRotation = before;
    noRotation.orient = {};
    // With q1 cleared as well the quaternion is all zeros. It has no length and cannot be
    // normalized into a rotation.
    noRotation.orient.q1 = 0;
    // The index is compared because the count could not tell. The last step is undone but still
    // counted, so a wrongly pushed request would replace it and leave the count the same, while
    // the index would rise by one.
    const int index = commands()->index();
    for (const Pose& pose : {far, notANumber, noRotation}) {
        vtl::ActionManager::inst()->invokeAction(QStringLiteral("setPose"),
                                                 {a, QVariant::fromValue(before), QVariant::fromValue(pose)});
        EXPECT_TRUE(samePose(GetWorldPose(a), before)) << pose.toString();
        EXPECT_EQ(commands()->index(), index);
    }
}

TEST_F(PoseCommandTest, VisibilityUndoRestoresWhatTheObjectHadAtConstruction)
{
    const unsigned id = makeAssembly("V", Pose());
    // The first two cases change the state. In the last two the object already is as requested, so
    // an undo that merely inverted the request would show a hidden object or hide a visible one.
    const struct {
        bool hiddenBefore;
        bool request;
    } cases[] = {{true, true}, {false, false}, {true, false}, {false, true}};
    for (const auto& c : cases) {
        // Sets the starting state directly, without a command. The function takes "visible", hence
        // the negation.
        vtl::layout::UpdateVisibility(id, !c.hiddenBefore);
        vtl::ActionManager::inst()->invokeAction(QStringLiteral("setObjectVisible"), {id, c.request});
        EXPECT_EQ(hidden(id), !c.request) << c.hiddenBefore << c.request;
        commands()->undo();
        EXPECT_EQ(hidden(id), c.hiddenBefore) << "hidden before " << c.hiddenBefore << ", request " << c.request;
    }
}

TEST_F(PoseCommandTest, AWristPoseIsAJogOfTheRobotsTaskBothWays)
{
    const Pose from = turned(500, 0, 600, 0);
    const Pose to = turned(550, 50, 600, 10);
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("setWristPose"),
                                             {robotId, QVariant::fromValue(from), QVariant::fromValue(to)});
    commands()->undo();
    // The move and its undo are two jogs: undo drives the robot back to the old wrist pose with a
    // second request.
    ASSERT_EQ(controller->jogs.size(), 2u);
    // The action is given the robot's id, but the jog reaches the controller under the id of the
    // robot's task.
    EXPECT_EQ(controller->jogs[0].first, task->getId());
    EXPECT_TRUE(samePose(controller->jogs[0].second, to));
    EXPECT_TRUE(samePose(controller->jogs[1].second, from));
}

TEST_F(PoseCommandTest, TheSetWorldPoseInvokableMovesARobotWithoutItsData)
{
    const int base = commands()->index();
    // invokeMethod finds the method by name and by the type names given to Q_ARG. A mismatch only
    // returns false, and the index check below is what would reveal it.
    QMetaObject::invokeMethod(addon.get(), "setWorldPose", Q_ARG(uint, robotId),
                              Q_ARG(vtl::rob::Pose, turned(0, 900, 0, 0)));
    EXPECT_EQ(commands()->index(), base + 1);
    EXPECT_TRUE(samePose(GetWorldPose(robotId), turned(0, 900, 0, 0)));
    ASSERT_EQ(taskFrames->calls.size(), 1u);
    EXPECT_FALSE(taskFrames->calls.front().moveData);
    // An id that names nothing is reported, not thrown into the caller.
    QMetaObject::invokeMethod(addon.get(), "setWorldPose", Q_ARG(uint, 987654u), Q_ARG(vtl::rob::Pose, Pose()));
    EXPECT_EQ(commands()->index(), base + 1);
}
