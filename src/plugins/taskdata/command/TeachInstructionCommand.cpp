/*
 * Reads the robot's position once, at construction, and turns it into a target and a move each
 * time redo runs. Redo works from the target to the move that refers to it, then to the scene and
 * the listeners; undo starts with the listeners and ends with the target. The ids, the name and
 * the position drawn by the constructor are all that redo builds from, so robot motion between
 * undo and redo does not change the result.
 */
#include "plugins/taskdata/command/TeachInstructionCommand.h"

#include "plugins/taskdata/Lookup.h"
#include "plugins/taskdata/command/InsertInstruction.h"
#include "plugins/taskdata/command/SceneCalls.h"

#include "broker/SignalBroker.h"
#include "controller/ControllerInterface.h"
#include "physics/World.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Path.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"

#include <stdexcept>

namespace plugin::taskdata {

namespace {

using Type = sdf::ObjectType;

vtl::ControllerInterface* teachingController(vtl::task::Task* task)
{
    vtl::ControllerInterface* controller = task->getController();
    // Teaching has no position to record without a controller, so this throws instead of returning
    // null.
    if (!controller)
        throw std::runtime_error("task " + task->getName() + " has no controller");
    return controller;
}

// The segment drawn for the following move starts at this one, so it changes when this one is
// inserted. The result can be empty or hold null, hence both tests.
void redrawNext(vtl::task::MoveInst* move)
{
    if (const auto next = move->getNextMoveInstruction(); next && *next)
        SceneCalls::Get().updateInstruction((*next)->getId());
}

}  // namespace

TeachInstructionCommand::TeachInstructionCommand(uint taskId, uint wobjId, uint tooldataId, uint pathId,
                                                 sdf::ObjectType kind, uint speedId, uint zoneId, uint index)
    : m_taskId(taskId), m_wobjId(wobjId), m_tooldataId(tooldataId), m_pathId(pathId), m_speedId(speedId),
      m_zoneId(zoneId), m_index(index), m_kind(kind)
{
    auto* task = Require<vtl::task::Task>(taskId, "task");
    Require<vtl::task::Path>(pathId, "path");
    vtl::ControllerInterface* controller = teachingController(task);
    if (kind != Type::MoveL && kind != Type::MoveJ && kind != Type::MoveAbsJ)
        throw std::invalid_argument("only MoveL, MoveJ and MoveAbsJ can be taught");
    m_targetId = sdf::SdfManager::GenerateNextId();
    m_instructionId = sdf::SdfManager::GenerateNextId();
    if (kind == Type::MoveAbsJ) {
        m_targetName = Names()->nextTaskDataName(QStringLiteral("JointTarget"), taskId).toStdString();
        m_jointTarget = controller->getJointTarget(taskId);
        // A joint target is not relative to a work object, so wobjId is not looked up for this
        // kind.
        return;
    }
    m_targetName = "Target_" + std::to_string(Names()->getNextTargetId(taskId));
    auto* wobj = Require<vtl::task::WObjDataItem>(wobjId, "work object");
    // The object frame in world coordinates: the work object's world pose, then its oframe within
    // that.
    const auto objectFrame = vtl::physics::GetWorldPose(wobjId) * wobj->getWobjDataAsIs().oframe;
    const auto tcp = vtl::physics::GetWorldPose(tooldataId);
    m_robTarget = controller->getRobTarget(taskId);
    // Expresses the tool's world pose in the object frame. With unrotated frames, an object frame
    // at x = 500 and a tool at x = 800 give a target at x = 300. Only the pose is replaced; the
    // rest stays as the controller returned it.
    m_robTarget.setPose(objectFrame.inverse() * tcp);
}

TeachInstructionCommand::~TeachInstructionCommand() = default;

void TeachInstructionCommand::redo()
{
    auto* task = Require<vtl::task::Task>(m_taskId, "task");
    auto* path = Require<vtl::task::Path>(m_pathId, "path");
    if (m_kind == Type::MoveAbsJ) {
        // Computed from the stored joints on each redo, not from where the robot stands now.
        const auto pose = teachingController(task)->getJointTargetPose(m_taskId, m_jointTarget);
        vtl::task::JointTargetDataItem::Build(task, m_targetId, m_jointTarget, m_targetName, pose);
    } else {
        vtl::task::RobTargetDataItem::Build(task, m_targetId, m_robTarget, m_targetName);
    }
    vtl::task::MoveInst* move = nullptr;
    try {
        move = InsertMove(path, m_kind, m_index, m_instructionId, true,
                          {m_targetId, m_speedId, m_zoneId, m_tooldataId, m_wobjId});
    } catch (...) {
        // The target was built just above for this move alone; without this, a failed insertion
        // would leave it behind with no move. The error then goes on to the caller.
        vtl::task::DataItem::Remove(m_targetId);
        throw;
    }
    // The visual is built before the update that addresses it by id.
    SceneCalls::Get().buildMoveInstruction(move);
    SceneCalls::Get().updateInstruction(m_instructionId);
    redrawNext(move);
    vtl::broker::SignalBroker::instructionAdded(move, path, m_index);
}

void TeachInstructionCommand::undo()
{
    // Sent while the move is still in the path, so listeners can still find it by its id.
    vtl::broker::SignalBroker::instructionRemoved(m_instructionId, m_pathId);
    auto* path = Require<vtl::task::Path>(m_pathId, "path");
    auto* move = Require<vtl::task::MoveInst>(m_instructionId, "move instruction");
    // Read before the removal, while the move still has a place in the path to look onward from.
    // Only the id is kept, with 0 for no following move.
    const auto next = move->getNextMoveInstruction();
    const uint nextId = next && *next ? (*next)->getId() : 0;
    SceneCalls::Get().removeVisual(m_instructionId);
    path->removeInstruction(move);
    // Redrawn once the move is gone, so the next segment starts where the
    // path now has it start.
    if (nextId != 0)
        SceneCalls::Get().updateInstruction(nextId);
    // Last, because the move refers to this target until it is removed.
    vtl::task::DataItem::Remove(m_targetId);
}

}  // namespace plugin::taskdata
