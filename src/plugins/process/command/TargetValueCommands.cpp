/*
 * Writes new external axes or orientations to a list of targets and can write the old ones back.
 * Each constructor checks its input and reads the current values, so a refused command changes
 * nothing; redo and undo then share one write and differ only in the value list. Items are looked
 * up by id on each write, not held by pointer, so one that was removed and rebuilt under the same
 * id is still found.
 */
#include "plugins/process/command/TargetValueCommands.h"

#include "plugins/process/Lookup.h"

#include "controller/ControllerInterface.h"
#include "task/DataItem.h"
#include "task/Task.h"
#include "visual/Scene.h"

#include <stdexcept>
#include <string>

namespace plugin::process {

namespace {

// Value i belongs to id i, and write loops over the ids alone, so a shorter value list would be
// read past its end.
void requireSameLength(std::size_t ids, std::size_t values)
{
    if (ids != values)
        throw std::logic_error(std::to_string(ids) + " targets were given " + std::to_string(values) + " values");
}

vtl::ControllerInterface* controllerOf(const vtl::task::JointTargetDataItem& item)
{
    const auto* task = Lookup<vtl::task::Task>(item.getTaskId(), "task");
    // The controller id is checked first, so getController is reached only when a controller is
    // registered under it.
    auto* controller = sdf::SdfManager::ExistsAs<vtl::ControllerInterface>(task->getControllerId())
                           ? task->getController()
                           : nullptr;
    if (!controller)
        throw std::logic_error("the task of joint target " + item.getName() + " has no controller");
    return controller;
}

}  // namespace

SetExtJointCommand::SetExtJointCommand(std::vector<unsigned> ids, std::vector<vtl::rob::ExtJoint> extJoints)
    : m_ids(std::move(ids)), m_new(std::move(extJoints))
{
    requireSameLength(m_ids.size(), m_new.size());
    m_old.reserve(m_ids.size());
    // An id listed twice records the same old value twice, so undo still ends at the original.
    for (const unsigned id : m_ids) {
        auto* item = Lookup<vtl::task::DataItem>(id, "data item");
        if (auto* target = dynamic_cast<vtl::task::RobTargetDataItem*>(item)) {
            m_old.push_back(target->getExtJoint());
        } else if (auto* joints = dynamic_cast<vtl::task::JointTargetDataItem*>(item)) {
            // Called only for its exception: a missing controller is refused here, not halfway
            // through a redo.
            controllerOf(*joints);
            m_old.push_back(joints->getExtJoint());
        } else {
            throw std::logic_error("data item " + item->getName() + " is no robtarget or joint target");
        }
    }
}

void SetExtJointCommand::redo() { write(m_new); }
void SetExtJointCommand::undo() { write(m_old); }

void SetExtJointCommand::write(const std::vector<vtl::rob::ExtJoint>& values) const
{
    auto* scene = vtl::visual::Scene::Get();
    for (std::size_t i = 0; i < m_ids.size(); ++i) {
        auto* item = Lookup<vtl::task::DataItem>(m_ids[i], "data item");
        if (auto* target = dynamic_cast<vtl::task::RobTargetDataItem*>(item)) {
            target->setExtJoint(values[i]);
            continue;
        }
        auto* joints = Lookup<vtl::task::JointTargetDataItem>(m_ids[i], "joint target");
        // Fetched before the axes change, so a failure leaves this target as it was.
        vtl::ControllerInterface* controller = controllerOf(*joints);
        joints->setExtJoint(values[i]);
        // Computed after setExtJoint, because the pose must follow from the new axes.
        const auto pose = controller->getJointTargetPose(joints->getTaskId(), joints->getJointTargetA());
        joints->setPose(pose);
        if (scene)
            scene->setVisualPose(m_ids[i], vtl::rob::PoseTemplate<float>(pose));
    }
}

SetTargetOrientCommand::SetTargetOrientCommand(std::vector<unsigned> ids,
                                               std::vector<vtl::rob::OrientTemplate<double>> orients)
    : m_ids(std::move(ids)), m_new(std::move(orients))
{
    requireSameLength(m_ids.size(), m_new.size());
    m_old.reserve(m_ids.size());
    for (const unsigned id : m_ids)
        m_old.push_back(Lookup<vtl::task::RobTargetDataItem>(id, "robtarget")->getPose().orient);
}

void SetTargetOrientCommand::redo() { write(m_new); }
void SetTargetOrientCommand::undo() { write(m_old); }

void SetTargetOrientCommand::write(const std::vector<vtl::rob::OrientTemplate<double>>& values) const
{
    // The items are turned first; the visuals follow in one call, if there is a scene.
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        Lookup<vtl::task::RobTargetDataItem>(m_ids[i], "robtarget")->setOrient(values[i]);
    if (auto* scene = vtl::visual::Scene::Get())
        scene->setVisualsOrientations(m_ids, values);
}

}  // namespace plugin::process
