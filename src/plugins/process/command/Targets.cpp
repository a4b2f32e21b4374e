/*
 * Helpers for building targets and moves inside a task: default names, work object frames, checks
 * on what a move refers to, and the insertion itself. The checks throw and change nothing.
 * InsertMove does not run them, so a caller that needs them has to call CheckMoveData and, where
 * circular moves are not allowed, CheckLinearOrJoint beforehand.
 */
#include "plugins/process/command/Targets.h"

#include "plugins/process/Lookup.h"

#include "physics/World.h"
#include "qmlgui/model/NameManager.h"
#include "rob/RobTarget.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Path.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"

#include <stdexcept>
#include <string>

namespace plugin::process {

vtl::gui::NameManager* Names()
{
    if (auto* manager = vtl::gui::NameManager::Get())
        return manager;
    // Built on first need and shared by all later calls that find no manager; the caller does not
    // own the result.
    static vtl::gui::NameManager fallback;
    return &fallback;
}

vtl::rob::PoseTemplate<double> ObjectFrameWorldPose(unsigned wobjId)
{
    auto* wobj = Lookup<vtl::task::WObjDataItem>(wobjId, "work object");
    auto* frame = wobj->oframe();
    if (!frame)
        throw std::logic_error("work object " + std::to_string(wobjId) + " has no object frame");
    return vtl::physics::GetWorldPose(frame->getId());
}

void BuildTarget(vtl::task::Task& task, unsigned id, const vtl::rob::RobTarget& value, const std::string& name)
{
    // The name manager is asked only for an empty name: a next id of 7 gives Target_7.
    const std::string given =
        name.empty() ? "Target_" + std::to_string(Names()->getNextTargetId(task.getId())) : name;
    vtl::task::RobTargetDataItem::Build(&task, id, value, given);
}

namespace {

// Lookup settles existence and kind; the comparison then refuses an item of another task, which a
// bare id would not reveal.
template <typename Item>
void requireItem(const vtl::task::Task& task, unsigned id, const char* what)
{
    const auto* item = Lookup<Item>(id, what);
    if (item->getTaskId() != task.getId())
        throw std::logic_error(std::string(what) + " " + std::to_string(id) + " belongs to another task");
}

}  // namespace

// Stops at the first bad item, in the order speed, zone, tool, work object.
void CheckMoveData(const vtl::task::Task& task, const MoveData& data)
{
    requireItem<vtl::task::SpeedDataItem>(task, data.speed, "speed data");
    requireItem<vtl::task::ZoneDataItem>(task, data.zone, "zone data");
    requireItem<vtl::task::ToolDataItem>(task, data.tool, "tool data");
    requireItem<vtl::task::WObjDataItem>(task, data.wobj, "work object");
}

void CheckLinearOrJoint(sdf::ObjectType motionType)
{
    if (motionType != sdf::ObjectType::MoveL && motionType != sdf::ObjectType::MoveJ)
        throw std::logic_error("invalid motion type");
}

vtl::task::MoveInst* InsertMove(vtl::task::Path& path, unsigned index, unsigned id, sdf::ObjectType type,
                                unsigned target, unsigned circle, const MoveData& data)
{
    switch (type) {
    case sdf::ObjectType::MoveL:
        return path.insertInstruction<vtl::task::MoveL>(index, id, false, target, data.speed, data.zone, data.tool,
                                                         data.wobj);
    case sdf::ObjectType::MoveJ:
        return path.insertInstruction<vtl::task::MoveJ>(index, id, false, target, data.speed, data.zone, data.tool,
                                                         data.wobj);
    // Only this case uses circle, and passes it before the target; the linear and joint cases
    // ignore the argument.
    case sdf::ObjectType::MoveC:
        return path.insertInstruction<vtl::task::MoveC>(index, id, false, circle, target, data.speed, data.zone,
                                                         data.tool, data.wobj);
    // Reached without any insertion, so the path is unchanged.
    default:
        throw std::logic_error("invalid motion type");
    }
}

}  // namespace plugin::process
