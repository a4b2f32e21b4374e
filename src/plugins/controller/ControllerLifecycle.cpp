/*
 * Gives a manipulator a controller, takes it away again and, if the manipulator comes back,
 * restores the same one. create() chooses between two paths: build() makes everything under new
 * ids, while rebuild() puts stored elements and the folder back under the old ones. Both end in
 * finish(), which makes the controller known to the tree, scene, simulation and station logic and
 * then has the station saved. remove() fills the map `kept`, keyed by manipulator id, and create()
 * takes its entry from there. dropKept() prunes that map and the folders that go with it. Without
 * a scene the visual steps are skipped.
 */
#include "plugins/controller/ControllerLifecycle.h"

#include "plugins/controller/model/ControllerModel.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "controller/Controller.h"
#include "controller/MotionTask.h"
#include "layout/Joint.h"
#include "layout/Manipulator.h"
#include "layout/Wrist.h"
#include "physics/World.h"
#include "qmlgui/model/StationDataModel.h"
#include "rob/RobJointA.h"
#include "sdformat/CheckedGet.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "simulation/Manager.h"
#include "simulation/SimulationObject.h"
#include "smartcomp/StationLogic.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "station/WorkingFolder.h"
#include "task/DataItem.h"
#include "task/Path.h"
#include "task/Task.h"
#include "visual/Scene.h"

#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace plugin::controller {


namespace {

vtl::visual::Scene* lifecycleScene()
{
    return vtl::visual::Scene::Get();
}

// A folder moved within the working folder; an existing target goes first.
void moveFolder(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    if (!std::filesystem::exists(from, error))
        return;
    // A directory cannot be renamed onto one that has content, so the target is cleared. This
    // comes after the check above: with no source folder the target stays untouched.
    std::filesystem::remove_all(to, error);
    std::filesystem::create_directories(to.parent_path());
    // Called without an error code, so a failed move throws to the caller.
    std::filesystem::rename(from, to);
}

} // namespace

ControllerLifecycle& ControllerLifecycle::inst()
{
    static ControllerLifecycle lifecycle;
    return lifecycle;
}

std::filesystem::path ControllerLifecycle::KeptDir(unsigned controllerId)
{
    // The system folder lies in the working folder beside the archive.
    return vtl::GetSystemDir().parent_path() / vtl::station::WorkingFolder::SessionFolderName
        / std::to_string(controllerId);
}

// The match is exact and case-sensitive: "fanuc" gives true, "Fanuc" or an empty vendor gives
// false.
bool ControllerLifecycle::RaisesTaskFrame(const std::string& vendor)
{
    return vendor == "fanuc" || vendor == "yaskawa" || vendor == "gsk";
}

// Throws std::invalid_argument for a null manipulator; otherwise a kept entry for its id decides
// between restoring and building.
vtl::controller::Controller* ControllerLifecycle::create(vtl::layout::Manipulator* manipulator)
{
    if (!manipulator)
        throw std::invalid_argument("a controller needs its manipulator");
    const auto found = kept.find(manipulator->getId());
    if (found == kept.end())
        return build(manipulator);
    // Copied before the erase, which invalidates the iterator. An entry serves once: from here on
    // isKept() is false for this manipulator until another remove() stores one.
    const Kept entry = found->second;
    kept.erase(found);
    return rebuild(manipulator, entry);
}

vtl::controller::Controller* ControllerLifecycle::build(vtl::layout::Manipulator* manipulator)
{
    const unsigned controllerId = sdf::SdfManager::GenerateNextId();
    const vtl::rob::PoseTemplate<double> pose = vtl::physics::GetWorldPose(manipulator->getId());
    auto* controller = vtl::controller::Controller::Build(controllerId, manipulator, pose);
    if (lifecycleScene())
        lifecycleScene()->addTaskFrame(controllerId, controller->getTaskFramePose());

    const unsigned taskId = sdf::SdfManager::GenerateNextId();
    auto* task = vtl::task::Task::Build(taskId, manipulator->getName(), manipulator, manipulator->getWrist(),
                                        controllerId);
    if (manipulator->getWrist())
        manipulator->getWrist()->setTask(task);
    // The motion task takes the same id as the robot task, and it is created before the task is
    // compiled under that id.
    controller->createMotionTask(taskId);
    ControllerModel::inst()->compileTask(controllerId, taskId);

    if (RaisesTaskFrame(manipulator->getElement()->get("vendor", ""))) {
        vtl::rob::PoseTemplate<double> frame = pose;
        // Only the height changes. With the robot at z = 100 and joint 2 at 450 in its zero pose,
        // the task frame ends up at z = 550, x and y as before.
        frame.pos.z += manipulator->getJoint(2)->getZeroPose().pos.z;
        controller->setTaskFrame(frame, true);
        // The scene received the frame's visual before the raise, so it has to be moved
        // separately.
        if (lifecycleScene())
            lifecycleScene()->setVisualPose(controllerId, vtl::rob::PoseTemplate<float>(frame));
    }
    finish(controller, taskId);
    return controller;
}

// Restores in dependency order: the controller element goes into the station and the folder back
// to its place before the controller object is created, and the task follows once the manipulator
// has its controller. No ids are generated, so references to the old ones hold again.
vtl::controller::Controller* ControllerLifecycle::rebuild(vtl::layout::Manipulator* manipulator, const Kept& entry)
{
    auto station = vtl::GetStationElem();
    station->append(entry.controller);
    moveFolder(KeptDir(entry.controllerId), vtl::GetControllerDir(entry.controllerId));
    vtl::controller::Controller* controller = nullptr;
    try {
        // The motion task comes back with the controller's own "task" entry.
        controller = vtl::controller::Controller::Create(entry.controller);
    } catch (...) {
        // Takes the element out of the station again, so that a failed creation leaves no
        // controller entry without its object; the exception still goes to the caller.
        entry.controller->removeFromParent();
        throw;
    }
    // Create() gets only the element, so the link from the manipulator to its controller is set
    // here.
    manipulator->setController(controller);
    if (lifecycleScene())
        lifecycleScene()->addTaskFrame(entry.controllerId, controller->getTaskFramePose());
    station->append(entry.task);
    auto* task = vtl::task::Task::Create(entry.task, manipulator, manipulator->getWrist());
    if (manipulator->getWrist())
        manipulator->getWrist()->setTask(task);
    ControllerModel::inst()->compileTask(entry.controllerId, entry.taskId);
    finish(controller, entry.taskId);
    return controller;
}

// The common end of build() and rebuild(). It expects the task to be registered under `taskId` and
// the controller to be complete, because the save at the end writes the state reached by then.
void ControllerLifecycle::finish(vtl::controller::Controller* controller, unsigned taskId)
{
    const unsigned controllerId = controller->getId();
    auto* task = sdf::SdfManager::Get<vtl::task::Task>(taskId);
    // There may be no station data model; the tree entry is then left out.
    if (auto* data = vtl::gui::StationDataModel::Get())
        data->addTask(task);
    if (lifecycleScene())
        lifecycleScene()->addTask(taskId);
    ControllerModel::inst()->addController(controller);
    vtl::simulation::Controller::Build(controllerId, taskId);
    auto* logic = vtl::smartcomp::StationLogic::inst();
    logic->addController(controllerId);
    controller->setObjParent(logic->getId());
    vtl::broker::SignalBroker::controllerAdded(controllerId);
    // Every station has its file from its creation on, so the host writes it
    // over; the new controller's folder and task are then on disk with it.
    vtl::broker::SignalBroker::saveStation();
}

// Reads everything it needs from the live objects first, then deletes the task, then the
// controller, and moves the folder last. Throws std::invalid_argument if the id belongs to
// anything but a controller.
void ControllerLifecycle::remove(unsigned controllerId)
{
    auto* controller = dynamic_cast<vtl::controller::Controller*>(sdf::SdfManager::Get<sdf::SdfObject>(controllerId));
    if (!controller)
        throw std::invalid_argument("object " + std::to_string(controllerId) + " is no controller");
    Kept entry;
    entry.controllerId = controllerId;
    // The shared pointers in `entry` keep both elements alive after their objects are gone;
    // rebuild() appends these same elements to the station.
    entry.controller = controller->getElement();
    const unsigned manipulatorId = entry.controller->Get<unsigned int>("manipulator", 0u);

    if (auto* task = controller->getRobotTask(controllerId)) {
        entry.taskId = task->getId();
        entry.task = task->getElement();
        if (lifecycleScene()) {
            // The visuals are found through the task's paths and data items, so they must go while
            // the task still exists.
            for (auto* path : task->getPaths())
                lifecycleScene()->removePathVisual(path->getId());
            for (auto* item : task->getDataItems())
                lifecycleScene()->removeVisual(item->getId());
        }
        // Cleared only if the wrist still points to this task; otherwise it would hold a dangling
        // pointer after the delete below.
        if (auto* manipulator = task->getManipulator(); manipulator && manipulator->getWrist()
                                                         && manipulator->getWrist()->getTask() == task)
            manipulator->getWrist()->setTask(nullptr);
        entry.task->removeFromParent();
        vtl::broker::SignalBroker::taskRemoved(entry.taskId, 0);
        // Unregistered before it is deleted, so no lookup by id can return a destroyed task.
        sdf::SdfManager::Remove(entry.taskId);
        delete task;
    }

    ControllerModel::inst()->endDebugging();
    // The name and the membership in the logic are read now, since the controller pointer is not
    // used after the removal below.
    const std::string name = controller->getName();
    auto* logic = vtl::smartcomp::StationLogic::inst();
    // A controller of an older station may not be among the logic's children.
    const bool inLogic = controller->isChildOf(logic->getId());
    vtl::controller::Remove(controllerId);
    if (inLogic)
        logic->removeController(controllerId);
    vtl::simulation::RemoveController(controllerId);
    ControllerModel::inst()->removeController(controllerId);
    vtl::broker::SignalBroker::controllerDeleted(controllerId, name);
    if (lifecycleScene())
        lifecycleScene()->removeVisual(controllerId);

    moveFolder(vtl::GetControllerDir(controllerId), KeptDir(controllerId));
    // An entry needs both a manipulator id and a task. Without them nothing is stored, and the
    // next create() for the manipulator builds a new controller.
    if (manipulatorId && entry.task)
        kept[manipulatorId] = entry;
}

void ControllerLifecycle::dropKept(bool everything)
{
    for (auto it = kept.begin(); it != kept.end();) {
        // An entry stays only while its manipulator is registered and `everything` is false.
        // erase() returns the next iterator, so the loop advances in just one of the two branches.
        if (!everything && sdf::SdfManager::ExistsAs<vtl::layout::Manipulator>(it->first))
            ++it;
        else
            it = kept.erase(it);
    }
    if (!vtl::station::IsOpen())
        return;
    // Every folder there goes unless a kept entry still waits for it: also
    // those of removals that kept no entry, and any an older archive brought.
    std::set<std::string> waiting;
    for (const auto& [manipulatorId, entry] : kept)
        waiting.insert(std::to_string(entry.controllerId));
    // The id is the last component of the path, so the parent is the same for any id and 0 merely
    // fills the argument.
    const std::filesystem::path root = KeptDir(0).parent_path();
    // The folders are collected first and deleted afterwards, because deleting while iterating
    // leaves it open what the iterator sees. If an entry waits for controller 12 and the folders
    // are "12" and "15", only "15" is listed. A missing root sets `error` and ends the loop at
    // once.
    std::vector<std::filesystem::path> unclaimed;
    std::error_code error;
    for (std::filesystem::directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (waiting.count(it->path().filename().string()) == 0)
            unclaimed.push_back(it->path());
    for (const std::filesystem::path& folder : unclaimed) {
        std::filesystem::remove_all(folder, error);
        // A folder that cannot be deleted is logged and the others are still tried.
        if (error)
            vtl::AppLogger::inst().warn("Removing " + folder.string() + ": " + error.message());
    }
    // remove() deletes only an empty directory, so a root in which something was left behind
    // stays.
    if (kept.empty())
        std::filesystem::remove(root, error);
}

// Converts the six values in place. The checks come before the loop, so when one of them throws,
// `joints` is unchanged.
void ConvertNominalToStandard(unsigned taskId, vtl::rob::RobJointA& joints)
{
    auto* manipulator = sdf::GetAs<vtl::task::Task>(taskId, "a task")->getManipulator();
    if (!manipulator)
        throw std::runtime_error("task " + std::to_string(taskId) + " has no manipulator");
    if (manipulator->joints.size() < 6)
        throw std::runtime_error("the manipulator of task " + std::to_string(taskId) + " has fewer than six joints");
    // Axis numbers start at 1 and the joint vector at 0: axis 1 is converted by joints[0], axis 6
    // by joints[5].
    for (unsigned i = 1; i <= 6; ++i)
        joints.setJointValue(i, manipulator->joints[i - 1]->convertToStdRobCfgValue(joints.getJointValue(i)));
}

} // namespace plugin::controller
