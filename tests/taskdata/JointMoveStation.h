#pragma once

// The window fixture station with a real controller and a motion task for
// the robot's task, and joint moves in Operation_1's path, for the window
// tests that drive the robot's real kinematics.
#include "support/WindowFixtureStation.h"

#include "plugins/taskdata/command/InsertInstruction.h"

#include "controller/Controller.h"
#include "controller/Manager.h"
#include "layout/Layout.h"
#include "layout/Manipulator.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "task/DataItem.h"
#include "task/Manager.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace taskdatatest {

// Writes the station at `file` with one joint move per entry of `moves`
// (joint values in degrees), named "JointTarget_1", ...; saved and closed.
inline void WriteJointMoveStation(const std::filesystem::path& file, const std::vector<std::array<double, 6>>& moves)
{
    using Ids = korvelle::test::WindowFixtureIds;
    korvelle::test::WriteWindowFixtureStation(file);
    korvelle::test::ShapeWindowFixtureRobot(file);
    vtl::station::Load(file);
    vtl::task::Init();
    vtl::layout::Manipulator* robot = vtl::layout::Layout::inst()->manipulators().front();
    vtl::controller::Controller::Build(Ids::controller, robot, korvelle::test::WindowFixtureTaskFrame());
    vtl::controller::StopAll();
    vtl::controller::Load();
    vtl::task::Load();
    vtl::controller::GetAllControllers().front()->createMotionTask(Ids::task);
    auto* task = sdf::SdfManager::Get<vtl::task::Task>(Ids::task);
    auto* path = sdf::SdfManager::Get<vtl::task::Path>(Ids::genericPath);
    // The fixture's path names its operation, the operation not yet its path.
    sdf::SdfManager::Get<vtl::task::PathOperation>(Ids::genericOperation)->addPath(Ids::genericPath);
    const unsigned speed = task->getSpeedId("v100");
    unsigned zone = 0;
    for (vtl::task::DataItem* item : task->getDataItems())
        zone = item->getName() == "fine" ? item->getId() : zone;
    for (unsigned i = 0; i < moves.size(); ++i) {
        vtl::rob::JointTargetA joints;
        for (unsigned axis = 1; axis <= 6; ++axis)
            joints.robJointA.setJointValue(axis, moves[i][axis - 1]);
        const unsigned target = sdf::SdfManager::GenerateNextId();
        vtl::task::JointTargetDataItem::Build(task, target, joints, "JointTarget_" + std::to_string(i + 1), {});
        plugin::taskdata::InsertMove(path, sdf::ObjectType::MoveAbsJ, i, sdf::SdfManager::GenerateNextId(), true,
                                     {target, speed, zone, task->getTool0()->getId(), task->getWobj0()->getId()});
    }
    vtl::station::Save();
    vtl::controller::StopAll();
    const auto tasks = vtl::task::GetAllTasks();
    for (vtl::task::Task* each : std::vector<vtl::task::Task*>(tasks.begin(), tasks.end()))
        vtl::task::Remove(each->getId());
    vtl::station::Close();
    vtl::layout::ResetLayout();
}

} // namespace taskdatatest
