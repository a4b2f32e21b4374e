/*
 * Puts a robot from the built library into the station and gives it a stub controller and a task,
 * so that commands on attachments and task data have real objects to work on. SetUp goes from the
 * robot to the controller to the task, since the task is built from the robot, its wrist and the
 * controller's id. These objects point at each other with raw pointers, so TearDown first undoes
 * the commands, then cuts each link before it removes the object behind it. Tests steer the
 * controller by writing its public poses. A derived fixture has to call SetUp and TearDown of this
 * class and keep whatever undo still uses until TearDown returns.
 */
#pragma once

// A station with a library robot, a controller of the test's own and the
// robot's task, for the tests of attaching and of task data.

#include "HomeTestSupport.h"

#include "plugins/home/HomeAddon.h"

#include "layout/LayoutApi.h"
#include "layout/Manipulator.h"
#include "layout/Wrist.h"
#include "esys/CommandManager.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "support/ControllerStub.h"
#include "task/DataItem.h"
#include "task/Manager.h"
#include "task/Task.h"

#include <cmath>
#include <memory>
#include <string>

namespace hometest {

using Pose = vtl::rob::PoseTemplate<double>;

// The robot's controller as the task model sees it, with a tool point and a
// wrist pose of its own.
class FakeController : public sdf::SdfObject, public testsupport::ControllerStub {
public:
    explicit FakeController(unsigned id)
        : SdfObject(std::make_shared<sdf::Element>()->setId(id), sdf::ObjectType::Controller)
    {
    }
    // Answers the controller interface with the id kept in the SdfObject base, so both bases name
    // the same object. The call must stay qualified; a plain getId() would call itself.
    unsigned getId() const override { return SdfObject::getId(); }
    const std::string& getName() const override { return SdfObject::getName(); }
    // The argument is ignored: whichever id is asked for, the answer is toolPoint.
    vtl::rob::RobTarget getRobTarget(unsigned) override { return vtl::rob::RobTarget(toolPoint); }
    Pose getWristWorldPose(unsigned) override { return wristPose; }

    Pose toolPoint;
    Pose wristPose;
};

inline Pose Turned(double x, double y, double z, double degreesAboutZ)
{
    // A quaternion holds half the angle, and degrees * pi / 360 is that half in radians. For 90
    // degrees half is 0.785, which gives (0.707, 0, 0, 0.707) with the scalar part first.
    const double half = degreesAboutZ * 3.141592653589793 / 360.0;
    return Pose(vtl::rob::PosTemplate<double>(x, y, z),
                vtl::rob::OrientTemplate<double>(std::cos(half), 0, 0, std::sin(half)));
}

// Everything pushed meanwhile is undone before the robot goes.
class RobotTaskTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        vtl::task::Init();
        robot = vtl::layout::Manipulator::Build("R", BuiltLibrary() / "robots/Arm6-700.vtlib", Turned(300, 0, 0, 30));
        vtl::simulation::Simulation::inst()->addMechanism(robot);
        controller = new FakeController(sdf::SdfManager::GenerateNextId());
        // The same pose as the robot's base above, so the task frame starts out at the base.
        controller->taskFrame = Turned(300, 0, 0, 30);
        sdf::SdfManager::Add(controller);
        robot->setController(controller);
        task = vtl::task::Task::Build(sdf::SdfManager::GenerateNextId(), "R", robot, robot->getWrist(),
                                      controller->getId());
        robot->getWrist()->setTask(task);
    }
    void TearDown() override
    {
        auto* commands = vtl::CommandManager::inst();
        while (commands->canUndo())
            commands->undo();
        // Undone commands could still be redone and would then name a robot that is gone, so the
        // stack is emptied too.
        commands->clear();
        // The wrist lets go of the task before the task is removed, so it does not keep a pointer
        // to it.
        robot->getWrist()->setTask(nullptr);
        vtl::task::Remove(task->getId());
        robot->setController(nullptr);
        sdf::SdfManager::Remove(controller->getId());
        // The fixture made the controller with new and frees it itself, after the robot has
        // dropped it and its id has been unregistered.
        delete controller;
        vtl::simulation::Simulation::inst()->removeMechanism(robot->getId());
        DrainSimulation();
        vtl::layout::RemoveManipulatorWithGeometry(robot->getId());
        ImportTest::TearDown();
    }

    unsigned wristId() const { return robot->getWrist()->getId(); }

    vtl::layout::Manipulator* robot = nullptr;
    FakeController* controller = nullptr;
    vtl::task::Task* task = nullptr;
};

} // namespace hometest
