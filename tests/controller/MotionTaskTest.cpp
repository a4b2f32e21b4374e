/*
 * Drives one absolute joint move through a motion task and checks where the robot ends up. The
 * fixture builds a cell at the start pose, a second thread issues the move through the task's
 * instruction manager, and the test thread waits for that call before it reads the joints.
 */
#include "ControllerTestSupport.h"
#include "motion/ControllerCell.h"

#include "controller/Manager.h"
#include "controller/MotionTask.h"

#include "simulation/Simulation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace controllertest {
namespace {

using vtl::controller::MotionTask;
using vtl::rob::RobJoint;

class MotionTasks : public motiontest::ControllerCell {
protected:
    void TearDown() override
    {
        // Tasks registered under the controller's id are removed while the controller still
        // exists, and the cell goes last.
        vtl::controller::Manager::inst().removeTasks(controllerId);
        owner.reset();
        ControllerCell::TearDown();
    }

    std::unique_ptr<FakeController> owner;
};

TEST_F(MotionTasks, AProgramMoveThroughTheTaskReachesItsTarget)
{
    const RobJoint start(5, 10, -5, 20, 40, 10);
    const RobJoint goal(25, 20, -15, 10, 30, 40);
    build(start);
    owner = std::make_unique<FakeController>(controllerId, controllerElement);
    EXPECT_THROW(MotionTask::Build(nullptr, 5), std::invalid_argument);

    MotionTask* task = MotionTask::Build(owner.get(), 5);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(vtl::controller::GetMotionTask(5), task);
    EXPECT_EQ(task->getElement()->Get<unsigned int>("use_mechanical_unit_group"), base + 53);
    EXPECT_EQ(task->getMechanicalUnitGroup(), group);
    EXPECT_TRUE(task->isRobot());
    EXPECT_EQ(task->getVendorBuiltin().table()[9].name, nullptr); // nine routines and the end

    vtl::simulation::Simulation::inst()->setRunStatus(vtl::simulation::Simulation::MotionStatus::Running);
    task->initMotion(vtl::MotionMode::Program);
    auto& gate = task->getInstructionManager();
    auto moved = std::async(std::launch::async, [&gate, goal] {
        gate.moveAbsJ(nullptr, vtl::rob::JointTarget(goal), vtl::rob::SpeedData(1000, 500, 1000, 500),
                      vtl::rob::ZoneData::fine, {}, {}, 1, "m/program.u");
    });
    // FAIL returns from the test, and a future made by std::async waits for its thread when
    // destroyed. Without the stop first, a move that is stuck would hang the test there.
    if (moved.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        gate.notifyStop();
        FAIL() << "the move was never released";
    }
    // Rethrows here whatever the move threw in its own thread.
    moved.get();
    task->waitMotion();
    const RobJoint now = present();
    EXPECT_NEAR(now.j1, goal.j1, 1e-6);
    EXPECT_NEAR(now.j6, goal.j6, 1e-6);
}

} // namespace
} // namespace controllertest
