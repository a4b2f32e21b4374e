/*
 * Builds, loads and tears down robot controllers, and forwards the calls made on one to its task
 * manager, signal table and motion objects. Build writes a new controller element into the station
 * and Load reads existing ones; both go through Create, which constructs the object and registers
 * it with SdfManager. Calls that take a task id mostly pass through motionTask, which throws for
 * an id without a motion task, and then reach that task's motion controller or mechanical unit
 * group. The task frame lives in three places, the member, the element and the motion module, and
 * setTaskFrame updates them together. Remove and StopAll unregister a controller before deleting
 * it, and its destructor then stops tasks and detaches the manipulator.
 */
#include "controller/Controller.h"

#include "controller/Manager.h"
#include "controller/MotionTask.h"
#include "controller/SignalManager.h"
#include "controller/SignalTable.h"
#include "controller/UlvarTaskManager.h"
#include "controller/GuiDebugger.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "layout/Joint.h"
#include "layout/Manipulator.h"
#include "motion/Manager.h"
#include "motion/MechanicalUnitGroup.h"
#include "motion/MotionController.h"
#include "physics/World.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "task/Task.h"
#include "ulvar/lib/vmcore/Executor.h"

#include <filesystem>
#include <stdexcept>

namespace vtl::controller {

namespace {

// Releases what a controller of this id left in the registries.
void releaseControllerObjects(unsigned controllerId)
{
    // Both calls need only the id, so they also serve a constructor that failed midway, when there
    // is no finished object to ask.
    Manager::inst().removeTasks(controllerId);
    vtl::motion::Unload(controllerId);
}

} // namespace

// Writes the element and folders first, then lets Create read the element back, so a new
// controller is constructed exactly as one loaded from the station. On an exception the element is
// taken out again, and the folder too if this call made it.
Controller* Controller::Build(unsigned id, vtl::layout::Manipulator* manipulator, const Pose& frame)
{
    if (!manipulator)
        throw std::invalid_argument("a controller needs its manipulator");
    const std::filesystem::path folder = vtl::GetSystemDir() / std::to_string(id);
    // Must be asked before create_directories below, or the cleanup could not tell a folder made
    // here from one that already held programs.
    const bool folderExisted = std::filesystem::exists(folder);
    std::shared_ptr<sdf::Element> element;
    try {
        element = vtl::GetStationElem()->appendObject("controller", id, manipulator->getName());
        element->Set("task_frame", frame);
        element->Set("manipulator", manipulator->getId());
        std::filesystem::create_directories(folder / "program");
        std::filesystem::create_directories(folder / "bin");

        // The id is kept because the group below refers to its robot unit by id, not by nesting.
        const unsigned unitId = sdf::SdfManager::GenerateNextId();
        auto unit = element->appendObject("mechanical_unit", unitId, "robot1");
        unit->Set("type", std::string("Robot"));
        unit->Set("use_mechanism", manipulator->getId());
        // Joints are counted from 1, so k serves as lookup number, order and logical axis alike;
        // "index" is the joint's own index and may differ from k. All six joints must exist, since
        // the pointer is used directly.
        for (unsigned k = 1; k <= 6; ++k) {
            vtl::layout::Joint* joint = manipulator->getJoint(k);
            auto jointElement = unit->append("joint");
            jointElement->Set("order", k);
            jointElement->Set("index", joint->getIndex());
            jointElement->Set("logical_axis", k);
            jointElement->Set("xyz", rob::Vec3Template<double>(joint->axis.x, joint->axis.y, joint->axis.z));
            jointElement->Set("pose", joint->getZeroPose());
            jointElement->Set("type", std::string(joint->type == vtl::layout::Joint::Prismatic ? "prismatic"
                                                                                              : "revolute"));
            jointElement->Set("soft_upper", joint->upper);
            jointElement->Set("soft_lower", joint->lower);
        }
        const unsigned groupId = sdf::SdfManager::GenerateNextId();
        auto group = element->appendObject("mechanical_unit_group", groupId, "mecha_unit_group_1");
        group->Set("robot_unit", unitId);

        // Create comes last because the constructor reads what was written above: the task frame
        // and the mechanical units under the element.
        Controller* controller = Create(element);
        manipulator->setController(controller);
        return controller;
    } catch (...) {
        // Still null when appendObject itself threw; then there is nothing to take out of the
        // station.
        if (element)
            element->removeFromParent();
        // The overload with an error code reports a failed removal without throwing, so the
        // rethrow below still delivers the original exception.
        std::error_code ignored;
        if (!folderExisted)
            std::filesystem::remove_all(folder, ignored);
        throw;
    }
}

// Returns a registered controller as a raw pointer; Remove or StopAll deletes it later. An id
// already in use by a registered object is refused before anything is constructed.
Controller* Controller::Create(std::shared_ptr<sdf::Element> element)
{
    const unsigned id = element->getId(true);
    if (sdf::SdfManager::ExistsAs<sdf::SdfObject>(id))
        throw std::logic_error("object exists");
    // The unique_ptr holds the controller until Add has succeeded. If Add throws, the controller
    // is deleted and its destructor clears what the constructor registered.
    std::unique_ptr<Controller> controller(new Controller(std::move(element)));
    sdf::SdfManager::Add<sdf::SdfObject>(controller.get());
    return controller.release();
}

// Sets up the parts in order of dependence: the signal table takes a reference to the signal
// manager, and tasks come last because they receive this controller with its managers already in
// place. From here on only `element` may be used, since `elem` has been moved into the base.
Controller::Controller(std::shared_ptr<sdf::Element> elem) : sdf::SdfNode(std::move(elem), sdf::ObjectType::Controller)
{
    taskFrame = element->Get<Pose>("task_frame");
    try {
        taskManager = std::make_unique<UlvarTaskManager>(*this);
        signalMgr = std::make_unique<SignalManager>(*this, ulvar::Executor::inst());
        table = std::make_unique<SignalTable>(*this, element, *signalMgr);
        table->load();
        vtl::motion::Load(getId(), taskFrame, element);
        for (const auto& child : element->children("task"))
            MotionTask::Create(this, child);
    } catch (...) {
        // A constructor that throws never gets its destructor run. The unique_ptr members are
        // freed by the language, but tasks and motion data registered under this id have to be
        // released by hand.
        releaseControllerObjects(getId());
        throw;
    }
    vtl::broker::SignalBroker::reportEvent("40001", "", "", "");
}

// Needs the element still alive, which the shared pointer ensures even after Remove has taken it
// out of the station. Tasks are stopped first, while the managers and the task registry still
// exist.
Controller::~Controller()
{
    // A program still running is stopped, so that its queue can end.
    for (UlvarTask* task : getTasks()) {
        if (auto* motion = dynamic_cast<MotionTask*>(task)) {
            // The program is stopped before its motion, the same order as in stopMotion.
            taskManager->stopTask(task->getId());
            motion->getMotionController().stopMotion();
        }
    }
    // Users go before what they refer to: the debugger holds the task manager, and the table holds
    // the signal manager. Resetting in another order would leave a reference to a destroyed
    // object.
    debugger.reset();
    taskManager.reset();
    table.reset();
    signalMgr.reset();
    releaseControllerObjects(getId());
    // a manipulator must not keep a dangling controller
    const unsigned manipulatorId = element->Get<unsigned int>("manipulator", 0u);
    if (manipulatorId && sdf::SdfManager::ExistsAs<vtl::layout::Manipulator>(manipulatorId)) {
        auto* manipulator = sdf::SdfManager::Get<vtl::layout::Manipulator>(manipulatorId);
        // The manipulator may have been given another controller meanwhile; that link is left
        // alone.
        if (manipulator->getController() == this)
            manipulator->setController(nullptr);
    }
}

std::vector<UlvarTask*> Controller::getTasks() const { return Manager::inst().getTasks(getId()); }

// Looks among the tasks of the controller with the given id, which need not be this one. The first
// motion task found decides: if no Task object is registered under its id, the result is null
// without a log entry and later tasks are not tried.
vtl::task::Task* Controller::getRobotTask(unsigned id) const
{
    for (UlvarTask* task : Manager::inst().getTasks(id)) {
        if (dynamic_cast<MotionTask*>(task)) {
            if (!sdf::SdfManager::ExistsAs<vtl::task::Task>(task->getId()))
                return nullptr;
            return sdf::SdfManager::Get<vtl::task::Task>(task->getId());
        }
    }
    // A slip of the caller, not of the station: it is told in the log in every
    // build, and the answer stays null, which the callers handle.
    vtl::AppLogger::inst().warn("why no robot task: controller " + std::to_string(id) + " has no motion task");
    return nullptr;
}

MotionTask* Controller::createMotionTask(unsigned taskId) { return MotionTask::Build(this, taskId); }

void Controller::createSignal(unsigned signalId, const std::string& name, SignalType type, int initialValue)
{
    table->createSignal(signalId, name, type, initialValue);
}

void Controller::removeSignal(unsigned signalId) { table->removeSignal(signalId); }

bool Controller::signalExists(std::string_view name) const { return table->signalExists(name); }

// Turns a failed lookup into std::invalid_argument, so the forwarding methods below can chain
// calls on the reference without testing for null.
MotionTask& Controller::motionTask(unsigned taskId) const
{
    MotionTask* task = GetMotionTask(taskId);
    if (!task)
        throw std::invalid_argument("task " + std::to_string(taskId) + " is no motion task");
    return *task;
}

// Moves the task frame and hands each motion task's unit group the change, so base frames can be
// re-expressed relative to the new frame.
void Controller::setTaskFrame(const Pose& frame, bool keepRobot)
{
    // Maps coordinates in the old task frame to the new one, so it must be computed before
    // taskFrame is overwritten. With unrotated frames, moving from x = 100 to x = 300 gives a
    // delta of x = -200: a point at 500 in the old frame (world 600) is at 300 in the new one.
    const Pose delta = frame.inverse() * taskFrame;
    for (UlvarTask* task : getTasks()) {
        if (auto* motion = dynamic_cast<MotionTask*>(task)) {
            if (motion->getMechanicalUnitGroup())
                motion->getMechanicalUnitGroup()->updateBaseFrame(delta, keepRobot);
        }
    }
    taskFrame = frame;
    // The element keeps the frame for the next load, as the constructor reads it from there.
    element->Set("task_frame", frame);
    vtl::motion::UpdateTaskFrame(getId(), frame);
}

// The debugger is made on first use and kept until the controller is destroyed, so the returned
// reference stays valid that long.
GuiDebugger& Controller::getDebugger()
{
    if (!debugger)
        debugger = std::make_unique<GuiDebugger>(*this, *taskManager);
    return *debugger;
}

// Judged by the configs the task manager holds, not by whether a robot is moving.
bool Controller::hasRunningTask() const { return taskManager->hasTaskConfigs(); }

// Gives the base frame for the external axis values passed in, whereas the overload below takes no
// axes and asks the unit group.
Controller::Pose Controller::getBasePose(unsigned taskId, const rob::ExtJoint& axes)
{
    return motionTask(taskId).getMotionController().getRobotBaseFrame(axes);
}

Controller::Pose Controller::getBasePose(unsigned taskId)
{
    return motionTask(taskId).getMechanicalUnitGroup()->getManipulatorBaseFrame();
}

Controller::Pose Controller::getLinkPose(unsigned taskId, const rob::RobJointA& joints, unsigned link)
{
    return motionTask(taskId).getMotionController().getLinkPose(joints, link);
}

const std::map<unsigned, SignalInterface*>& Controller::getSignals() const { return table->getSignals(); }

SignalInterface* Controller::getSignal(unsigned signalId) const { return table->getSignal(signalId); }

void Controller::setSignalValue(unsigned signalId, std::variant<int, double> value, bool flag)
{
    table->setSignalValue(signalId, value, flag);
}

void Controller::clearTaskConfigs() { taskManager->clearTaskConfigs(); }

void Controller::addTaskConfig(unsigned taskId, const std::string& taskName, const std::string& entry)
{
    taskManager->addTaskConfig(taskId, taskName, entry);
}

void Controller::run(bool continuous) { taskManager->runTasks(continuous); }

std::int64_t Controller::getTimeStep(unsigned taskId) const
{
    return motionTask(taskId).getMotionController().getTimeStep();
}

std::vector<std::int64_t> Controller::getPlannedTime(unsigned taskId)
{
    return motionTask(taskId).getMotionController().getPlannedTime();
}

rob::RobTarget Controller::getRobTarget(unsigned taskId)
{
    return motionTask(taskId).getMotionController().getRobTarget();
}

std::optional<rob::RobTarget> Controller::getTcpInActiveWobj(unsigned taskId)
{
    return motionTask(taskId).getMotionController().getTcpInActiveWobj();
}

rob::JointTargetA Controller::getJointTarget(unsigned taskId)
{
    return motionTask(taskId).getMotionController().getJointTarget();
}

Controller::Pose Controller::getJointTargetPose(unsigned taskId, const rob::JointTargetA& target)
{
    return motionTask(taskId).getMotionController().getJointTargetPose(target);
}

rob::ConfData Controller::getConfData(unsigned taskId)
{
    return motionTask(taskId).getMotionController().getConfData();
}

unsigned Controller::getMountingFrameId(unsigned taskId, std::string_view ufmec) const
{
    return motionTask(taskId).getMechanicalUnitGroup()->getMountingFrameId(ufmec);
}

Controller::Pose Controller::getWobjTaskPose(unsigned taskId, const rob::WObjData& wobj, const rob::ExtJoint& axes)
{
    auto& motion = motionTask(taskId).getMotionController();
    // Invalid axes mean "use the current ones": a caller without particular external axis values
    // can pass an invalid ExtJoint.
    const rob::ExtJoint used = axes.valid() ? axes : motion.getExtJoint();
    return motion.getWobjPose(wobj, used);
}

Controller::Pose Controller::getWobjWorldPose(unsigned taskId, const rob::WObjData& wobj, const rob::ExtJoint& axes)
{
    // The task pose is relative to the task frame, so the frame goes on the left. Unrotated, a
    // task frame at x = 1000 and a task pose at x = 200 give x = 1200 in the world.
    return taskFrame * getWobjTaskPose(taskId, wobj, axes);
}

// Returns a copy whose user frame is attached to the anchor object; the input's uframe is read as
// relative to that anchor. Only uframe changes, and the anchor's pose is taken at the time of the
// call, so a later move of the anchor is not followed.
rob::WObjData Controller::getAnchoredWobjdata(unsigned anchorId, const rob::WObjData& wobj)
{
    rob::WObjData anchored = wobj;
    // Read from right to left: anchor to world, then world to task frame. Unrotated, with the task
    // frame at x = 1000, the anchor at x = 1500 and uframe at x = 200, the result is 1500 + 200 -
    // 1000 = 700.
    anchored.uframe = taskFrame.inverse() * vtl::physics::GetWorldPose(anchorId) * wobj.uframe;
    return anchored;
}

Controller::Pose Controller::getWristPoseInBase(unsigned taskId, const rob::RobJointA& joints)
{
    return motionTask(taskId).getMotionController().getWristPoseInBase(joints);
}

Controller::Pose Controller::getWristWorldPose(unsigned taskId)
{
    return motionTask(taskId).getMotionController().getWristWorldPose();
}

rob::ConfData Controller::getConfDataFromRobJoint(unsigned taskId, const rob::RobJointA& joints)
{
    return motionTask(taskId).getMotionController().getConfDataFromRobJoint(joints);
}

rob::TargetConfigurationA Controller::getTargetConfigurations(unsigned taskId, const rob::RobTarget& target,
                                                              const rob::WObjData& wobj, const rob::ToolData& tool,
                                                              bool multiTurn)
{
    return motionTask(taskId).getMotionController().getTargetConfigurations(target, wobj, tool, multiTurn);
}

bool Controller::isJointTargetReachable(unsigned taskId, const rob::JointTargetA& target) const
{
    return motionTask(taskId).getMotionController().isJointTargetReachable(target);
}

bool Controller::isConfSingular(unsigned taskId, const rob::RobJointA& joints, const rob::RobTarget& target,
                                const rob::WObjData& wobj, const rob::ToolData& tool) const
{
    return motionTask(taskId).getMotionController().isConfSingular(joints, target, wobj, tool);
}

void Controller::jogLinear(unsigned taskId, const Pose& pose)
{
    motionTask(taskId).getMotionController().addJogLinear(pose);
}

void Controller::jumpToTarget(unsigned taskId, const rob::RobTarget& target, unsigned instructionId,
                              const rob::WObjData& wobj, const rob::ToolData& tool)
{
    motionTask(taskId).getMotionController().addJumpToTarget(target, instructionId, wobj, tool);
}

void Controller::jumpToJointTarget(unsigned taskId, const rob::JointTargetA& target, unsigned instructionId)
{
    motionTask(taskId).getMotionController().addJumpToJointTarget(target, instructionId);
}

void Controller::jumpToSegmentEnd(unsigned taskId, unsigned instructionId)
{
    motionTask(taskId).getMotionController().jumpToSegmentEnd(instructionId);
}

bool Controller::jumpTo(unsigned taskId, unsigned instructionId, std::int64_t time)
{
    return motionTask(taskId).getMotionController().jumpTo(instructionId, time);
}

// Every exception becomes false, including the one motionTask throws for an unknown task id, so a
// caller cannot tell a wrong id from a failed move.
bool Controller::moveToPose(unsigned taskId, const Pose& pose, const rob::ExtJoint& axes)
{
    try {
        motionTask(taskId).getMotionController().moveToPose(pose, axes, 0, true);
        return true;
    } catch (...) {
        return false;
    }
}

std::optional<rob::RobJointA> Controller::computeNominalRobJoint(unsigned taskId, const rob::RobTarget& target,
                                                                 const rob::WObjData& wobj, const rob::ToolData& tool)
{
    return motionTask(taskId).getMotionController().computeNominalRobJoint(target, wobj, tool);
}

void Controller::initMotion(unsigned taskId, MotionMode mode) { motionTask(taskId).initMotion(mode); }

// Hands over the vector of moves; the caller should not rely on its contents afterwards.
bool Controller::plan(unsigned taskId, std::vector<rob::Move*>&& moves)
{
    return motionTask(taskId).getMotionController().planMoves(std::move(moves));
}

void Controller::stopMotion(unsigned taskId)
{
    // Runs before motionTask checks the id, so for an id that is no motion task the stop request
    // has already gone out when the exception is thrown.
    taskManager->stopTask(taskId);
    motionTask(taskId).getMotionController().stopMotion();
}

void Controller::pauseMotion(unsigned taskId) { motionTask(taskId).getMotionController().pauseMotion(); }
void Controller::resumeMotion(unsigned taskId) { motionTask(taskId).getMotionController().resumeMotion(); }
void Controller::stepMotion(unsigned taskId) { motionTask(taskId).getMotionController().stepMotion(); }
void Controller::playForward(unsigned taskId) { motionTask(taskId).getMotionController().playForward(); }
void Controller::playBackward(unsigned taskId) { motionTask(taskId).getMotionController().playBackward(); }
void Controller::playForwardToTarget(unsigned taskId)
{
    motionTask(taskId).getMotionController().playForwardToTarget();
}
void Controller::playBackwardToTarget(unsigned taskId)
{
    motionTask(taskId).getMotionController().playBackwardToTarget();
}
void Controller::stepForward(unsigned taskId) { motionTask(taskId).getMotionController().stepForward(); }
void Controller::stepBackward(unsigned taskId) { motionTask(taskId).getMotionController().stepBackward(); }
bool Controller::jumpToPathBegin(unsigned taskId) { return motionTask(taskId).getMotionController().jumpToPathBegin(); }
void Controller::jumpToPathEnd(unsigned taskId) { motionTask(taskId).getMotionController().jumpToPathEnd(); }

void Controller::notifyValueChanged(SignalInterface* signal) { signalMgr->onValueChanged(signal); }

// The registry of loaded controllers.

namespace {

// A function-local static is constructed on first use, so the list is ready even if called during
// start-up of other static objects. It holds plain pointers and owns nothing.
std::list<Controller*>& controllers()
{
    static std::list<Controller*> list;
    return list;
}

} // namespace

// Returns the live list, not a copy: Remove and StopAll change it, so do not call them while
// iterating over it.
const std::list<Controller*>& GetAllControllers() { return controllers(); }

// Creates a controller for each controller element in the station and links it to its manipulator.
// A missing manipulator, with id 0 or an id not registered as one, only logs a warning, and the
// controller is still listed. If Create throws, the controllers loaded before it stay in place.
void Load()
{
    for (const auto& child : vtl::GetStationElem()->children("controller")) {
        const unsigned manipulatorId = child->Get<unsigned int>("manipulator", 0u);
        Controller* controller = Controller::Create(child);
        if (manipulatorId && sdf::SdfManager::ExistsAs<vtl::layout::Manipulator>(manipulatorId))
            sdf::SdfManager::Get<vtl::layout::Manipulator>(manipulatorId)->setController(controller);
        else
            vtl::AppLogger::inst().warn("controller " + std::to_string(controller->getId()) +
                                        " names no manipulator of the station");
        controllers().push_back(controller);
    }
}

void Remove(unsigned controllerId)
{
    // The type is checked before anything is changed, so an object of another kind stays untouched
    // when the exception is thrown.
    auto* controller = dynamic_cast<Controller*>(sdf::SdfManager::Get<sdf::SdfObject>(controllerId));
    if (!controller)
        throw std::invalid_argument("object " + std::to_string(controllerId) + " is no controller");
    // Takes the controller out of the station data, so a later Load no longer finds it. StopAll
    // leaves the elements where they are.
    controller->getElement()->removeFromParent();
    // Both registries drop the pointer before the delete, so neither can hand out a destroyed
    // controller, even while its destructor runs.
    sdf::SdfManager::Remove(controllerId);
    controllers().remove(controller);
    delete controller;
}

// Deletes the controllers but keeps their elements in the station. It walks the object registry
// instead of controllers(), because that list is filled by Load alone.
void StopAll()
{
    // Collected first and deleted afterwards, since removing objects inside ForEach would change
    // the registry while it is being walked.
    std::vector<Controller*> all;
    sdf::SdfManager::ForEach(sdf::ObjectType::Controller, [&all](unsigned, sdf::SdfObject* object) {
        if (auto* controller = dynamic_cast<Controller*>(object))
            all.push_back(controller);
    });
    for (Controller* controller : all) {
        sdf::SdfManager::Remove(controller->getId());
        delete controller;
    }
    controllers().clear();
}

} // namespace vtl::controller
