#include "controller/MotionTask.h"

#include "controller/Manager.h"
#include "controller/SignalManager.h"

#include "motion/Manager.h"
#include "motion/MechanicalUnitGroup.h"
#include "motion/MotionController.h"
#include "sdformat/Element.h"

#include <stdexcept>

namespace vtl::controller {

MotionTask* MotionTask::Build(TaskOwner* controller, unsigned taskId)
{
    if (!controller)
        throw std::invalid_argument("a task needs its controller");
    const auto groups = motion::GetMechanicalUnitGroups(controller->controllerId());
    if (groups.empty())
        throw std::logic_error("controller " + std::to_string(controller->controllerId())
                               + " has no mechanical unit group");
    const unsigned groupId = groups.begin()->first;
    auto element = BuildElement(controller, taskId);
    try {
        element->Set("use_mechanical_unit_group", groupId);
        return Create(controller, element);
    } catch (...) {
        element->removeFromParent();
        throw;
    }
}

MotionTask* MotionTask::Create(TaskOwner* controller, std::shared_ptr<sdf::Element> element)
{
    return dynamic_cast<MotionTask*>(Manager::inst().addUlvarTask(new MotionTask(controller, std::move(element))));
}

MotionTask::MotionTask(TaskOwner* owner, std::shared_ptr<sdf::Element> elem)
    : UlvarTask(owner, std::move(elem))
{
    motionController = std::make_unique<motion::MotionController>(&gate);
    receiver = std::make_unique<MotionControllerReceiver>(*motionController);
    gate.init(receiver.get());
    const unsigned groupId = element->Get<unsigned int>("use_mechanical_unit_group", 0u);
    group = motion::GetMechanicalUnitGroup(getControllerId(), groupId);
    if (!group)
        throw std::runtime_error("task " + std::to_string(id) + " names no mechanical unit group of its controller");
    motionController->addMechanicalUnitGroup(group);
    vantrel_builtin_funcs = std::make_unique<VendorBuiltin>(gate, owner->signalManager());
}

MotionTask::~MotionTask()
{
    vantrel_builtin_funcs.reset();
    motionController.reset();
}

void MotionTask::initVendorBuiltin(ulvar::Task* task) { vantrel_builtin_funcs->registerWith(task); }

void MotionTask::initMotion(vtl::MotionMode mode)
{
    gate.initMotion();
    motionController->resetMotion(mode);
}

bool MotionTask::isRobot() const { return group->hasManipulatorUnit(); }

rob::TargetConfigurationA MotionTask::getTargetConfigurations(const rob::RobTarget& target,
                                                              const rob::WObjData& wobj, const rob::ToolData& tool,
                                                              bool multiTurn)
{
    return motionController->getTargetConfigurations(target, wobj, tool, multiTurn);
}

void MotionTask::updateExternalAxisBaseFrame(unsigned mechanismId, const rob::PoseTemplate<double>& pose)
{
    group->updateExternalAxisBaseFrame(mechanismId, pose);
}

bool MotionTask::isTargetReachable(const rob::RobTarget& target, const rob::WObjData& wobj,
                                   const rob::ToolData& tool)
{
    return motionController->isTargetReachable(target, wobj, tool);
}

void MotionTask::pauseMotion() { motionController->pauseMotion(); }

void MotionTask::waitMotion() { motionController->waitMotion(); }

rob::PoseTemplate<double> MotionTask::getMovingRobotMUTransform()
{
    return motionController->getExtAxisTransform(group->getMovingRobotMU(), rob::ExtJoint());
}

bool MotionTask::isConfSingular(const rob::RobJointA& joints, const rob::RobTarget& target,
                                const rob::WObjData& wobj, const rob::ToolData& tool)
{
    return motionController->isConfSingular(joints, target, wobj, tool);
}

void MotionTask::moveExtJoint(const rob::ExtJoint& axes, unsigned instructionId)
{
    motionController->addJumpToExtJoint(axes, instructionId);
}

void MotionTask::moveRobJoint(const rob::RobJointA& joints, unsigned instructionId)
{
    motionController->addJumpToRobJoint(joints, instructionId);
}

void MotionTask::moveJointTarget(const rob::JointTargetA& target, unsigned instructionId)
{
    motionController->addJumpToJointTarget(target, instructionId);
}

} // namespace vtl::controller
