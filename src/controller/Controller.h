#pragma once

#include "controller/ControllerInterface.h"
#include "controller/TaskOwner.h"

#include "sdformat/SdfNode.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace vtl::layout {
class Manipulator;
}
namespace vtl::task {
class Task;
}

namespace vtl::controller {

class MotionTask;
class SignalManager;
class SignalTable;
class UlvarTask;
class UlvarTaskManager;
class GuiDebugger;

// The virtual controller of one manipulator: a view over its "controller"
// element with its mechanical units, tasks and signalMgr, and its folder
// <system folder>/<id>/{program,bin}. It runs its language tasks through its
// task run manager and couples its signalMgr to programs through its signal
// manager. Its tasks, units and groups are released with it.
class Controller : public vtl::ControllerInterface, public sdf::SdfNode, public TaskOwner {
public:
    // Writes a controller element for the manipulator (unit "robot1" with
    // its six joints, group "mecha_unit_group_1"), creates its folders and
    // the controller. On failure nothing stays registered or added.
    static Controller* Build(unsigned id, vtl::layout::Manipulator* manipulator, const Pose& taskFrame);
    // Over an existing element, registered under its id; std::logic_error
    // "object exists" for a taken id. On failure nothing stays registered.
    static Controller* Create(std::shared_ptr<sdf::Element> element);

    ~Controller() override;

    std::vector<UlvarTask*> getTasks() const;
    // The task-model task of the controller's first motion task; null when
    // it has none.
    vtl::task::Task* getRobotTask(unsigned controllerId) const;
    MotionTask* createMotionTask(unsigned taskId);
    UlvarTaskManager& getTaskManager() { return *taskManager; }
    // The debugger of the controller's tasks, made on first use.
    GuiDebugger& getDebugger();

    // Signals.
    void createSignal(unsigned signalId, const std::string& name, SignalType type, int initialValue);
    void removeSignal(unsigned signalId);
    bool signalExists(std::string_view name) const;

    // sdf::SdfNode: the task frame.
    Pose getPose() const override { return taskFrame; }

    // TaskOwner
    unsigned controllerId() const override { return sdf::SdfObject::getId(); }
    std::shared_ptr<sdf::Element> controllerElement() const override { return element; }
    SignalManager& signalManager() override { return *signalMgr; }

    // ControllerInterface
    unsigned getId() const override { return sdf::SdfObject::getId(); }
    const std::string& getName() const override { return sdf::SdfObject::getName(); }
    const Pose& getTaskFramePose() const override { return taskFrame; }
    void setTaskFrame(const Pose& pose, bool keepRobot) override;
    bool hasRunningTask() const override;
    Pose getBasePose(unsigned taskId, const rob::ExtJoint& axes) override;
    Pose getBasePose(unsigned taskId) override;
    Pose getLinkPose(unsigned taskId, const rob::RobJointA& joints, unsigned link) override;
    const std::map<unsigned, SignalInterface*>& getSignals() const override;
    SignalInterface* getSignal(unsigned signalId) const override;
    void setSignalValue(unsigned signalId, std::variant<int, double> value, bool flag) override;
    void clearTaskConfigs() override;
    void addTaskConfig(unsigned taskId, const std::string& taskName, const std::string& entry) override;
    void run(bool continuous) override;
    std::int64_t getTimeStep(unsigned taskId) const override;
    std::vector<std::int64_t> getPlannedTime(unsigned taskId) override;
    rob::RobTarget getRobTarget(unsigned taskId) override;
    std::optional<rob::RobTarget> getTcpInActiveWobj(unsigned taskId) override;
    rob::JointTargetA getJointTarget(unsigned taskId) override;
    Pose getJointTargetPose(unsigned taskId, const rob::JointTargetA& target) override;
    rob::ConfData getConfData(unsigned taskId) override;
    unsigned getMountingFrameId(unsigned taskId, std::string_view ufmec) const override;
    Pose getWobjWorldPose(unsigned taskId, const rob::WObjData& wobj, const rob::ExtJoint& axes) override;
    Pose getWobjTaskPose(unsigned taskId, const rob::WObjData& wobj, const rob::ExtJoint& axes) override;
    rob::WObjData getAnchoredWobjdata(unsigned anchorId, const rob::WObjData& wobj) override;
    Pose getWristPoseInBase(unsigned taskId, const rob::RobJointA& joints) override;
    Pose getWristWorldPose(unsigned taskId) override;
    rob::ConfData getConfDataFromRobJoint(unsigned taskId, const rob::RobJointA& joints) override;
    rob::TargetConfigurationA getTargetConfigurations(unsigned taskId, const rob::RobTarget& target,
                                                      const rob::WObjData& wobj, const rob::ToolData& tool,
                                                      bool multiTurn) override;
    bool isJointTargetReachable(unsigned taskId, const rob::JointTargetA& target) const override;
    bool isConfSingular(unsigned taskId, const rob::RobJointA& joints, const rob::RobTarget& target,
                        const rob::WObjData& wobj, const rob::ToolData& tool) const override;
    void jogLinear(unsigned taskId, const Pose& pose) override;
    void jumpToTarget(unsigned taskId, const rob::RobTarget& target, unsigned instructionId,
                      const rob::WObjData& wobj, const rob::ToolData& tool) override;
    void jumpToJointTarget(unsigned taskId, const rob::JointTargetA& target, unsigned instructionId) override;
    void jumpToSegmentEnd(unsigned taskId, unsigned instructionId) override;
    bool jumpTo(unsigned taskId, unsigned instructionId, std::int64_t time) override;
    bool moveToPose(unsigned taskId, const Pose& pose, const rob::ExtJoint& axes) override;
    std::optional<rob::RobJointA> computeNominalRobJoint(unsigned taskId, const rob::RobTarget& target,
                                                         const rob::WObjData& wobj,
                                                         const rob::ToolData& tool) override;
    void initMotion(unsigned taskId, MotionMode mode) override;
    bool plan(unsigned taskId, std::vector<rob::Move*>&& moves) override;
    void stopMotion(unsigned taskId) override;
    void pauseMotion(unsigned taskId) override;
    void resumeMotion(unsigned taskId) override;
    void stepMotion(unsigned taskId) override;
    void playForward(unsigned taskId) override;
    void playBackward(unsigned taskId) override;
    void playForwardToTarget(unsigned taskId) override;
    void playBackwardToTarget(unsigned taskId) override;
    void stepForward(unsigned taskId) override;
    void stepBackward(unsigned taskId) override;
    bool jumpToPathBegin(unsigned taskId) override;
    void jumpToPathEnd(unsigned taskId) override;
    void notifyValueChanged(SignalInterface* signal) override;

private:
    explicit Controller(std::shared_ptr<sdf::Element> element);
    MotionTask& motionTask(unsigned taskId) const;

    Pose taskFrame;
    std::unique_ptr<UlvarTaskManager> taskManager;
    std::unique_ptr<SignalManager> signalMgr;
    std::unique_ptr<SignalTable> table;
    // over the task manager: ends before it
    std::unique_ptr<GuiDebugger> debugger;
};

// The controllers entered by Load, in loading order.
const std::list<Controller*>& GetAllControllers();
// Creates a controller for every "controller" child of the station element
// and enters it into the list (which is not emptied first).
void Load();
// Unregisters, detaches and destroys the controller; its element is kept by
// whoever holds it, so that Create can bring it back. Deletes no files.
void Remove(unsigned controllerId);
// Destroys every registered controller and empties the list.
void StopAll();

} // namespace vtl::controller
