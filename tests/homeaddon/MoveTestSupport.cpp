#include "MoveTestSupport.h"

#include "plugins/home/HomeAddon.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/MethodAction.h"
#include "layout/Assembly.h"
#include "layout/Layout.h"
#include "layout/LayoutApi.h"
#include "layout/Manipulator.h"
#include "layout/Wrist.h"
#include "physics/World.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "sdk/SdkMetaTypes.h"
#include "simulation/Simulation.h"
#include "task/Manager.h"
#include "task/Task.h"

#include <QUndoCommand>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace movetest {

Pose turned(double x, double y, double z, double degreesAboutZ)
{
    // A quaternion holds half the angle, hence 360 and not 180: 90 degrees gives pi/4, so q1 and
    // q4 are both about 0.7071.
    const double half = degreesAboutZ * 3.141592653589793 / 360.0;
    return Pose(vtl::rob::PosTemplate<double>(x, y, z),
                vtl::rob::OrientTemplate<double>(std::cos(half), 0, 0, std::sin(half)));
}

::testing::AssertionResult samePose(const Pose& a, const Pose& b, double tolerance)
{
    // A quaternion and its negative are the same rotation, so the dot product may be near 1 or -1.
    const double dot = a.orient.q1 * b.orient.q1 + a.orient.q2 * b.orient.q2 + a.orient.q3 * b.orient.q3 +
                       a.orient.q4 * b.orient.q4;
    // The rotation limit shrinks with the tolerance but not below 1e-9: a tolerance of 1e-4 lets
    // the dot product be off by 1e-7.
    if (a.pos.distance(b.pos) <= tolerance && std::abs(std::abs(dot) - 1) <= std::max(1e-9, tolerance * 1e-3))
        return ::testing::AssertionSuccess();
    std::ostringstream text;
    text << a.pos << " " << a.orient << " differs from " << b.pos << " " << b.orient;
    return ::testing::AssertionFailure() << text.str();
}

FakeController::FakeController(unsigned id)
    : SdfObject(std::make_shared<sdf::Element>()->setId(id), sdf::ObjectType::Controller)
{
}

namespace {

class SetFakeTaskFrame : public QUndoCommand {
public:
    // The old pose is taken here, so the command must be built before the task frame changes.
    SetFakeTaskFrame(FakeController* controller, const Pose& pose)
        : controller(controller), oldPose(controller->taskFrame), newPose(pose)
    {
    }
    void redo() override { controller->taskFrame = newPose; }
    void undo() override { controller->taskFrame = oldPose; }

private:
    // Not owned; the command stack has to be emptied before the controller is deleted.
    FakeController* controller;
    Pose oldPose;
    Pose newPose;
};

} // namespace

TaskFrameAction::TaskFrameAction()
{
    vtl::ActionManager::inst()->registerSlot(QStringLiteral("vtl.modifyTaskFrame"), this, [this] {
        const QVariantList args = vtl::MethodAction::GetArgs(this);
        // An argument that was not passed reads as 0, false or a default pose.
        Call call{args.value(0).toUInt(), args.value(1).value<Pose>(), args.value(2).toBool(), args.value(3).toBool()};
        // Noted before the lookup, so a call with an unknown controller id is recorded too, though
        // it changes nothing.
        calls.push_back(call);
        for (FakeController* controller : controllers)
            if (controller->getId() == call.controllerId)
                vtl::CommandManager::inst()->pushInternal(new SetFakeTaskFrame(controller, call.taskFrame));
    });
}

TaskFrameAction::~TaskFrameAction()
{
    vtl::ActionManager::inst()->unregisterSlot(QStringLiteral("vtl.modifyTaskFrame"));
}

void RobotStationTest::SetUp()
{
    ImportTest::SetUp();
    // The layout lists what the station holds when it is first built.
    vtl::layout::LoadLayouts();
    vtl::task::Init();
    robot = vtl::layout::Manipulator::Build("R", hometest::BuiltLibrary() / "robots/Arm6-700.vtlib",
                                            turned(300, 0, 0, 30));
    robotId = robot->getId();
    vtl::simulation::Simulation::inst()->addMechanism(robot);
    controller = new FakeController(sdf::SdfManager::GenerateNextId());
    // The task frame starts at the same pose the robot was built with.
    controller->taskFrame = turned(300, 0, 0, 30);
    sdf::SdfManager::Add(controller);
    robot->setController(controller);
    task = vtl::task::Task::Build(sdf::SdfManager::GenerateNextId(), "R", robot, robot->getWrist(),
                                  controller->getId());
    robot->getWrist()->setTask(task);
    taskFrames = new TaskFrameAction;
    taskFrames->add(controller);
    DrainSimulation();
}

void RobotStationTest::TearDown()
{
    auto* commands = vtl::CommandManager::inst();
    DrainSimulation();
    // Undoing step by step brings back the station as SetUp left it, and the simulation is drained
    // after each step.
    while (commands->canUndo()) {
        commands->undo();
        DrainSimulation();
    }
    commands->clear();
    // Newest first; a test may have removed an assembly itself, so each id is checked.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        if (sdf::SdfManager::Exists(*it))
            vtl::layout::Remove(*it);
    // Unregisters the action while the controller it points to still exists.
    delete taskFrames;
    // The wrist and the robot let go of the task and the controller before these are removed.
    robot->getWrist()->setTask(nullptr);
    vtl::task::Remove(task->getId());
    robot->setController(nullptr);
    sdf::SdfManager::Remove(controller->getId());
    delete controller;
    vtl::simulation::Simulation::inst()->removeMechanism(robot->getId());
    DrainSimulation();
    vtl::layout::RemoveManipulatorWithGeometry(robot->getId());
    ImportTest::TearDown();
}

// The pose is in world coordinates. The id is remembered so that TearDown removes the assembly.
unsigned RobotStationTest::makeAssembly(const std::string& name, const Pose& pose)
{
    auto* assembly = vtl::layout::Assembly::Build(sdf::SdfManager::GenerateNextId(), name);
    vtl::physics::SetWorldPose(assembly->getId(), pose);
    made.push_back(assembly->getId());
    return assembly->getId();
}

} // namespace movetest
