#pragma once

#include "controller/ControllerInterface.h"
#include "controller/InstructionManager.h"
#include "controller/UlvarTask.h"
#include "controller/VendorBuiltin.h"

#include "rob/ExtJoint.h"
#include "rob/JointTargetA.h"
#include "rob/Pose.h"
#include "rob/RobJointA.h"
#include "rob/RobTarget.h"
#include "rob/TargetConfigurationA.h"
#include "rob/ToolData.h"
#include "rob/WObjData.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace ulvar {
class Task;
}

namespace vtl::motion {
class MechanicalUnitGroup;
class MotionController;
} // namespace vtl::motion

namespace vtl::controller {

// A controller task that moves a mechanical unit group: it owns the group's
// motion controller and the instruction gate between them, and supplies the
// native routines of the vendor library to the programs it runs.
class MotionTask : public UlvarTask {
public:
    // A new task for the controller's first mechanical unit group;
    // std::logic_error when the controller has none.
    static MotionTask* Build(TaskOwner* controller, unsigned taskId);
    // Over an existing element, registered with the manager; the manager's
    // task of that id is returned (null when that one is no motion task).
    static MotionTask* Create(TaskOwner* controller, std::shared_ptr<sdf::Element> element);

    ~MotionTask() override;

    // The routine table for the vendor library's module of this program.
    void initVendorBuiltin(ulvar::Task* task);
    // Waits for the gate to be free, then resets motion in the mode.
    void initMotion(vtl::MotionMode mode);

    motion::MotionController& getMotionController() { return *motionController; }
    motion::MechanicalUnitGroup* getMechanicalUnitGroup() const { return group; }
    InstructionManager& getInstructionManager() { return gate; }
    const VendorBuiltin& getVendorBuiltin() const { return *vantrel_builtin_funcs; }

    bool isRobot() const;
    rob::TargetConfigurationA getTargetConfigurations(const rob::RobTarget& target, const rob::WObjData& wobj,
                                                      const rob::ToolData& tool, bool multiTurn);
    void updateExternalAxisBaseFrame(unsigned mechanismId, const rob::PoseTemplate<double>& pose);
    bool isTargetReachable(const rob::RobTarget& target, const rob::WObjData& wobj, const rob::ToolData& tool);
    void pauseMotion();
    void waitMotion();
    rob::PoseTemplate<double> getMovingRobotMUTransform();
    bool isConfSingular(const rob::RobJointA& joints, const rob::RobTarget& target, const rob::WObjData& wobj,
                        const rob::ToolData& tool);
    void moveExtJoint(const rob::ExtJoint& axes, unsigned instructionId);
    void moveRobJoint(const rob::RobJointA& joints, unsigned instructionId);
    void moveJointTarget(const rob::JointTargetA& target, unsigned instructionId);

protected:
    MotionTask(TaskOwner* controller, std::shared_ptr<sdf::Element> element);

private:
    // The gate outlives the motion controller, which calls it back.
    InstructionManager gate;
    std::unique_ptr<motion::MotionController> motionController;
    std::unique_ptr<MotionControllerReceiver> receiver;
    motion::MechanicalUnitGroup* group = nullptr;
    std::unique_ptr<VendorBuiltin> vantrel_builtin_funcs;
};

// The move instruction of the station task `taskId` that line `line` (from 1)
// of the program file was synchronised from: the line lies in a routine named
// after one of the task's operations with a path, and its k-th move call is
// the k-th move of that path. 0 when the line is no such move.
std::uint32_t ProgramLineInstruction(unsigned taskId, const std::filesystem::path& file, std::uint32_t line);

} // namespace vtl::controller
