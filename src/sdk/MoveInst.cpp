#include "sdk/MoveInst.h"

#include "sdk/Conversions.h"
#include "sdk/SdkMetaTypes.h"
#include "sdk/TaskDataItems.h"

#include "rob/TargetConfigurationA.h"
#include "task/MoveInst.h"

namespace vtl {

VTL_SDK_PIN_VIEW_LAYOUT(MoveInstruction);

namespace {

task::MoveInst* resolveMoveInst(std::uintptr_t ref) { return sdk::Resolve<task::MoveInst>(ref, "MoveInstruction"); }

template <typename View>
View itemView(unsigned id)
{
    return sdk::Access::Make<View>(id);
}

} // namespace

MotionType MoveInstruction::getMotionType() { return sdk::MotionTypeOf(resolveMoveInst(ref)->getType()); }

RobTarget MoveInstruction::getRobTarget()
{
    task::MoveInst* instruction = resolveMoveInst(ref);
    if (instruction->isJointTargetInst())
        throw std::runtime_error("Cannot get RobTarget from joint target instruction.");
    return itemView<RobTarget>(instruction->getTargetItemId());
}

RobTarget MoveInstruction::getCircle()
{
    if (getMotionType() != MotionType::MoveC)
        throw std::runtime_error("Invalid operation: getCircle() requires MoveC motion type.");
    return itemView<RobTarget>(resolveMoveInst(ref)->getCircleItemId());
}

JointTarget MoveInstruction::getJointTarget()
{
    task::MoveInst* instruction = resolveMoveInst(ref);
    if (!instruction->isJointTargetInst())
        throw std::runtime_error("Cannot get JointTarget from robot target instruction.");
    return itemView<JointTarget>(instruction->getTargetItemId());
}

Speeddata MoveInstruction::getSpeeddata() { return itemView<Speeddata>(resolveMoveInst(ref)->getSpeedItemId()); }
Zonedata MoveInstruction::getZonedata() { return itemView<Zonedata>(resolveMoveInst(ref)->getZoneItemId()); }
Tooldata MoveInstruction::getTooldata() { return itemView<Tooldata>(resolveMoveInst(ref)->getToolItemId()); }
Wobjdata MoveInstruction::getWobjdata() { return itemView<Wobjdata>(resolveMoveInst(ref)->getWObjItemId()); }

std::optional<RobJoint> MoveInstruction::getRobJoint()
{
    task::MoveInst* instruction = resolveMoveInst(ref);
    if (instruction->isJointTargetInst())
        return getJointTarget().getRobJoint();
    const rob::RobTarget target = instruction->getRobTarget();
    const rob::WObjData wobj = instruction->getWObjData();
    const rob::ToolData tool = instruction->getToolData();
    const unsigned taskId = instruction->getTaskId();
    const rob::TargetConfigurationA solutions =
        sdk::ControllerOf(taskId)->getTargetConfigurations(taskId, target, wobj, tool, true);
    const std::size_t count = std::min(solutions.joints.size(), solutions.confs.size());
    for (std::size_t i = 0; i < count; ++i)
        if (solutions.confs[i] == target.confData)
            return sdk::FromRob(solutions.joints[i]);
    for (std::size_t i = 0; i < count; ++i)
        if (solutions.confs[i].isCriticalEqual(solutions.joints[i], target.confData))
            return sdk::FromRob(solutions.joints[i]);
    return std::nullopt;
}

std::string MoveInstruction::getComment() { return resolveMoveInst(ref)->getComment(); }

void MoveInstruction::setComment(const std::string& text)
{
    const unsigned id = resolveMoveInst(ref)->getId();
    sdk::CallPlugin("TaskData", "setInstructionComment", Q_ARG(uint, id), Q_ARG(std::string, text));
}

} // namespace vtl
