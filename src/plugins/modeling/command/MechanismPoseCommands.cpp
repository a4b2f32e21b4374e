/*
 * Undo commands that add, change and remove the saved joint poses of a mechanism, kept under
 * "mechanism_poses" in its element. Index 0 means the home pose, and common poses count from 1 in
 * document order. Each command holds the pose element itself, so a detached pose stays alive and
 * comes back as the same element. Commands and signals carry nominal joint values, document and
 * simulation the converted ones. The indices fit the list as it was when the command was made, so
 * the commands must run in undo stack order.
 */
#include "plugins/modeling/command/MechanismPoseCommands.h"

#include "broker/SignalBrokerPrivate.h"
#include "layout/Joint.h"
#include "layout/Mechanism.h"
#include "sdformat/CheckedGet.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace plugin::modeling {

namespace {

using PoseCommandBroker = vtl::broker::SignalBrokerPrivate;

vtl::layout::Mechanism* mechanismOf(unsigned id)
{
    // This test gives an unknown id its own message before GetAs looks at the object's type.
    if (!sdf::SdfManager::Exists(id))
        throw std::out_of_range("no object has the id " + std::to_string(id));
    return sdf::GetAs<vtl::layout::Mechanism>(id, "a mechanism");
}

// The poses of the mechanism, its home pose first as the pose indices expect.
std::shared_ptr<sdf::Element> posesOf(unsigned mechanismId)
{
    auto poses = mechanismOf(mechanismId)->getElement()->touch("mechanism_poses");
    poses->touch("home_pose");
    return poses;
}

// The common pose at that pose index (1 the first).
std::shared_ptr<sdf::Element> commonPoseAt(const std::shared_ptr<sdf::Element>& poses, unsigned poseIndex)
{
    // The count is raised before it is compared, so index 0, the home pose, matches nothing here
    // and ends in the exception, as does an index past the last pose.
    unsigned position = 0;
    for (const auto& pose : poses->children("common_pose"))
        if (++position == poseIndex)
            return pose;
    throw std::out_of_range("mechanism has no common pose " + std::to_string(poseIndex));
}

void removeChildElements(sdf::Element& element)
{
    // The children are copied first because each removal changes the element's own list.
    const std::vector<std::shared_ptr<sdf::Element>> children = element.elements();
    for (const auto& child : children)
        element.remove(child);
}

// Appends one joint state per active joint that `values` covers, the k-th
// value for the k-th active joint, and moves each joint there when `jog`.
// Returns the values written.
QList<double> writeJointStates(const vtl::layout::Mechanism& mechanism, sdf::Element& pose, const QList<double>& values,
                               bool jog)
{
    // The size of this list is also the position of the next value. With joints active, inactive,
    // active and values 10 and 20, the first joint gets 10 and the third 20. With the value 10
    // alone the third gets no state, and values beyond the last active joint are ignored.
    QList<double> written;
    for (const vtl::layout::Joint* joint : mechanism.joints) {
        if (!joint->active)
            continue;
        if (written.size() == values.size())
            break;
        const double nominal = values[written.size()];
        // The document and the simulation take the converted value, while the returned list keeps
        // the nominal one for the signals.
        const double standard = joint->convertToStdRobCfgValue(nominal);
        auto state = pose.append("joint_state");
        state->Set("joint_index", joint->getIndex());
        state->Set("value", standard);
        if (jog)
            vtl::simulation::Simulation::inst()->jogJoint(mechanism.getId(), joint->getIndex(), standard);
        written.push_back(nominal);
    }
    return written;
}

}  // namespace

// --- CreateMechanismCommonPoseCommand ---

CreateMechanismCommonPoseCommand::CreateMechanismCommonPoseCommand(unsigned mechanismId, const QString& name,
                                                                   const QList<double>& jointValues)
    : mechanismId(mechanismId), name(name)
{
    const vtl::layout::Mechanism* mechanism = mechanismOf(mechanismId);
    const auto poses = posesOf(mechanismId);
    // The new pose is appended for a moment so that counting gives its index: after two common
    // poses it becomes 3. It is detached again below, and the document gains it with redo.
    pose = poses->append("common_pose");
    index = 0;
    for ([[maybe_unused]] const auto& common : poses->children("common_pose"))
        ++index;
    pose->Set("name", name.toStdString());
    pose->removeFromParent();
    // Creating a pose does not move the joints. The values kept are those written, which can be
    // fewer than the caller passed.
    this->jointValues = writeJointStates(*mechanism, *pose, jointValues, false);
}

CreateMechanismCommonPoseCommand::~CreateMechanismCommonPoseCommand() = default;

void CreateMechanismCommonPoseCommand::redo()
{
    // Appending at the end matches the stored index as long as there are as many common poses as
    // at construction.
    posesOf(mechanismId)->append(pose);
    emit PoseCommandBroker::inst()->mechanismPoseAdded(mechanismId, index, jointValues, name);
}

void CreateMechanismCommonPoseCommand::undo()
{
    pose->removeFromParent();
    emit PoseCommandBroker::inst()->mechanismPoseRemoved(mechanismId, index);
}

// --- ModifyMechanismCommonPoseCommand ---

ModifyMechanismCommonPoseCommand::ModifyMechanismCommonPoseCommand(unsigned mechanismId, unsigned poseIndex,
                                                                   const QString& oldName, const QString& newName,
                                                                   const QList<double>& oldJointValues,
                                                                   const QList<double>& newJointValues)
    : mechanismId(mechanismId),
      index(poseIndex),
      newName(newName),
      oldName(oldName),
      newJointValues(newJointValues),
      oldJointValues(oldJointValues),
      pose(commonPoseAt(posesOf(mechanismId), poseIndex))
{
}

ModifyMechanismCommonPoseCommand::~ModifyMechanismCommonPoseCommand() = default;

void ModifyMechanismCommonPoseCommand::apply(const QString& name, const QList<double>& values)
{
    const vtl::layout::Mechanism* mechanism = mechanismOf(mechanismId);
    // writeJointStates just appends, so without this step the old joint states would stay beside
    // the new ones.
    removeChildElements(*pose);
    pose->Set("name", name.toStdString());
    // The joints are moved as well, on undo as on redo, so the mechanism shows the pose that the
    // document now holds.
    const QList<double> written = writeJointStates(*mechanism, *pose, values, true);
    emit PoseCommandBroker::inst()->mechanismPoseModified(mechanismId, index, written, name);
}

void ModifyMechanismCommonPoseCommand::redo()
{
    apply(newName, newJointValues);
}

void ModifyMechanismCommonPoseCommand::undo()
{
    // The old name and values are the ones the caller passed to the constructor; they are not read
    // from the element.
    apply(oldName, oldJointValues);
}

// --- ModifyMechanismHomePoseCommand ---

ModifyMechanismHomePoseCommand::ModifyMechanismHomePoseCommand(unsigned mechanismId,
                                                               const QList<double>& oldJointValues,
                                                               const QList<double>& newJointValues)
    : mechanismId(mechanismId),
      oldJointValues(oldJointValues),
      newJointValues(newJointValues),
      pose(mechanismOf(mechanismId)->getElement()->touch("mechanism_poses/home_pose"))
{
}

ModifyMechanismHomePoseCommand::~ModifyMechanismHomePoseCommand() = default;

void ModifyMechanismHomePoseCommand::apply(const QList<double>& values)
{
    const vtl::layout::Mechanism* mechanism = mechanismOf(mechanismId);
    removeChildElements(*pose);
    const QList<double> written = writeJointStates(*mechanism, *pose, values, true);
    // The home pose is reported with index 0 and an empty name.
    emit PoseCommandBroker::inst()->mechanismPoseModified(mechanismId, 0, written, QString());
}

void ModifyMechanismHomePoseCommand::redo()
{
    apply(newJointValues);
}

void ModifyMechanismHomePoseCommand::undo()
{
    apply(oldJointValues);
}

// --- RemoveMechanismCommonPoseCommand ---

RemoveMechanismCommonPoseCommand::RemoveMechanismCommonPoseCommand(unsigned mechanismId, unsigned poseIndex,
                                                                   const QString& name,
                                                                   const QList<double>& jointValues)
    : mechanismId(mechanismId),
      index(poseIndex),
      name(name),
      jointValues(jointValues),
      pose(commonPoseAt(posesOf(mechanismId), poseIndex))
{
}

RemoveMechanismCommonPoseCommand::~RemoveMechanismCommonPoseCommand() = default;

void RemoveMechanismCommonPoseCommand::redo()
{
    // The poses behind it move up by one: once pose 2 of 3 is gone, the former pose 3 has index 2.
    pose->removeFromParent();
    emit PoseCommandBroker::inst()->mechanismPoseRemoved(mechanismId, index);
}

void RemoveMechanismCommonPoseCommand::undo()
{
    const auto poses = posesOf(mechanismId);
    // Before the pose that took its place, or last when it was the last.
    unsigned position = static_cast<unsigned>(poses->count());
    // `index` counts common poses, but insert needs a position among all children, home pose
    // included. With home, A, B, C and B removed, index 2 now finds C at child position 2, and B
    // goes back in front of it. With C removed nothing matches, and the child count, 3, puts it at
    // the end.
    unsigned seen = 0;
    for (const auto& common : poses->children("common_pose"))
        if (++seen == index) {
            position = static_cast<unsigned>(common->index());
            break;
        }
    poses->insert(position, pose);
    emit PoseCommandBroker::inst()->mechanismPoseAdded(mechanismId, index, jointValues, name);
}

}  // namespace plugin::modeling
