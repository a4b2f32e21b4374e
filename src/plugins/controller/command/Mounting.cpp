/*
 * Mounts robots on the frames of external axes and takes them off again, as sequences of undoable
 * commands. Each public operation that changes several things opens a Macro, so that the user
 * undoes it in one step and a failure halfway rolls it back. Attaching provides a mechanical unit
 * for the device, links the robot unit's base to it and recomputes the task frame; detaching
 * removes that link and the unit. ProvideExternalAxisUnit() opens no macro of its own and relies
 * on its caller for one.
 */
#include "plugins/controller/command/Mounting.h"

#include "plugins/controller/command/ModifyTaskFrameCommand.h"

#include "plugins/controller/model/ControllerModel.h"

#include "common/AppLogger.h"
#include "controller/ControllerInterface.h"
#include "esys/CommandManager.h"
#include "layout/AttachmentManager.h"
#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "layout/Joint.h"
#include "layout/Link.h"
#include "layout/Manipulator.h"
#include "motion/Manager.h"
#include "motion/MechanicalUnitGroup.h"
#include "physics/World.h"
#include "sdformat/SdfManager.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <stdexcept>

namespace plugin::controller {

namespace {

using MountedUnit = vtl::motion::MechanicalUnit;
using MountedUnitGroup = vtl::motion::MechanicalUnitGroup;
using MountPose = vtl::rob::PoseTemplate<double>;

// Ends the macro however the steps inside it end; a step that fails takes
// back the steps before it.
class Macro {
public:
    // The count of exceptions in flight is stored so that the destructor can tell a new one from
    // those already active. If it is 0 here and 1 there, a step has thrown; if it is 1 both times,
    // the macro ran during another unwinding and its steps stay.
    explicit Macro(const QString& text) : exceptions(std::uncaught_exceptions())
    {
        vtl::CommandManager::inst()->beginMacro(text);
    }
    ~Macro()
    {
        // The macro is closed first, so that the undo below takes back all its steps as one.
        vtl::CommandManager::inst()->endMacro();
        if (std::uncaught_exceptions() > exceptions)
            vtl::CommandManager::inst()->undo();
    }
    // A copy would end the same macro a second time.
    Macro(const Macro&) = delete;
    Macro& operator=(const Macro&) = delete;

private:
    int exceptions;
};

void pushMountCommand(QUndoCommand* command)
{
    vtl::CommandManager::inst()->pushInternal(command);
}

// The group whose robot unit drives the manipulator, or null.
MountedUnitGroup* robotGroup(unsigned controllerId, unsigned manipulatorId)
{
    // Groups without a robot unit are skipped; the first match is returned.
    for (const auto& [id, group] : vtl::motion::GetMechanicalUnitGroups(controllerId))
        if (group->manipulatorUnit && group->manipulatorUnit->mechanismId == manipulatorId)
            return group;
    return nullptr;
}

vtl::layout::Manipulator* manipulatorOf(unsigned id)
{
    auto* manipulator = sdf::SdfManager::Get<vtl::layout::Manipulator>(id);
    if (!manipulator)
        throw std::logic_error("object " + std::to_string(id) + " is no manipulator");
    return manipulator;
}

// What "vtl.modifyTaskFrame" pushes, pushed here so that a failure reaches
// the macro.
void modifyTaskFrame(unsigned controllerId, const MountPose& pose)
{
    // The flags let the visuals of the joint targets follow the frame and leave the robot base
    // where it is.
    pushMountCommand(new ModifyTaskFrameCommand(controllerId, pose, true, false));
}

} // namespace

// Pairs the active joints that carry the frame with the group's free external axes, the joint
// nearest the device's base first. If a device unit already uses axes 1 and 3, then 2, 4, 5 and 6
// are free, and a chain of two joints gets axes 2 and 4. Joints left over once the free axes run
// out get no entry.
JointConfigs ExternalAxisJoints(const MountedUnitGroup& group, const vtl::layout::DeviceFrame& frame)
{
    // Seven slots let the axis number 1 to 6 serve as the index; slot 0 is not read. Units that
    // are not activated do not occupy their axes.
    std::vector<bool> used(7, false);
    auto mark = [&](const MountedUnit* unit) {
        if (unit && unit->getActivated())
            for (const auto& joint : unit->getJoints())
                if (joint.logicalAxis < used.size())
                    used[joint.logicalAxis] = true;
    };
    // Robot axes are numbered apart from the external ones.
    for (const MountedUnit* unit : group.deviceUnits)
        mark(unit);
    std::vector<unsigned> free;
    for (unsigned axis = 1; axis <= 6; ++axis)
        if (!used[axis])
            free.push_back(axis);

    std::deque<const vtl::layout::Joint*> chain;
    // The walk runs from the frame towards the base, so push_front leaves the joints in
    // base-to-frame order. Inactive joints are passed over without counting towards the six.
    for (const vtl::layout::Link* link = frame.getParentLink(); link && link->parentJoint && chain.size() < 6;
         link = link->parentJoint->getParentLink()) {
        if (link->parentJoint->active)
            chain.push_front(link->parentJoint);
    }
    JointConfigs joints;
    for (std::size_t k = 0; k < std::min(chain.size(), free.size()); ++k) {
        // The limits are converted as a pair from the joint's own convention to the nominal one.
        const auto [lower, upper] = chain[k]->convertToNominalLimits(chain[k]->lower, chain[k]->upper);
        joints.push_back({chain[k]->getIndex(), free[k], upper, lower});
    }
    return joints;
}

// Returns the id of the unit that belongs to the frame. An existing unit is reused and joins the
// group only if it has none, so one that is already in another group stays there. Otherwise a unit
// is created and added; a missing group or frame throws before anything is pushed.
unsigned ProvideExternalAxisUnit(unsigned controllerId, unsigned deviceId, unsigned frameId, unsigned groupId,
                                 const QString& name)
{
    if (MountedUnit* unit = vtl::motion::GetMechanicalUnitByMountingFrame(controllerId, frameId)) {
        if (!unit->group)
            pushMountCommand(new AddMechanicalUnitToGroupCommand(controllerId, groupId, unit->getId()));
        return unit->getId();
    }
    auto* group = vtl::motion::GetMechanicalUnitGroup(controllerId, groupId);
    auto* frame = sdf::SdfManager::Get<vtl::layout::DeviceFrame>(frameId);
    if (!group || !frame)
        throw std::logic_error("no mechanical unit group " + std::to_string(groupId) + " or device frame " +
                               std::to_string(frameId));
    auto* create = new CreateMechanicalUnitCommand(controllerId, true, deviceId, name,
                                                   ExternalAxisJoints(*group, *frame), frameId);
    // The id is taken before the push, and the command is not touched after it.
    const unsigned unitId = create->unitId();
    pushMountCommand(create);
    pushMountCommand(new AddMechanicalUnitToGroupCommand(controllerId, groupId, unitId));
    return unitId;
}

void SetAsExternalAxisUnit(unsigned deviceId, unsigned controllerId, unsigned groupId, unsigned frameId,
                           const QString& name)
{
    // Checked before the macro opens, so an unknown device leaves no empty step in the undo
    // history.
    if (!sdf::SdfManager::ExistsAs<vtl::layout::Device>(deviceId))
        return;
    Macro macro(QObject::tr("Set as External Axis Unit"));
    ProvideExternalAxisUnit(controllerId, deviceId, frameId, groupId, name);
}

void AttachManipulatorToExternalAxis(unsigned manipulatorId, unsigned frameId, bool keep)
{
    auto* manipulator = manipulatorOf(manipulatorId);
    vtl::ControllerInterface* controller = manipulator->getController();
    const unsigned controllerId = controller ? controller->getId() : 0u;
    MountedUnitGroup* group = controller ? robotGroup(controllerId, manipulatorId) : nullptr;
    auto* frame = sdf::SdfManager::Get<vtl::layout::DeviceFrame>(frameId);
    // The axis setup needs a mounting frame and a controller group that drives this robot. If
    // either is missing, the macro holds the attachment alone.
    const bool mounting = frame && frame->isMountingFrame() && group;

    Macro macro(QObject::tr("Attach to External Axis"));
    pushMountCommand(new AttachManipulatorToExternalAxisCommand(manipulatorId, frameId, keep));
    if (!mounting) {
        vtl::AppLogger::inst().info("object " + std::to_string(frameId) +
                                    " is no mounting frame of a device that the robot's controller can drive: "
                                    "the robot is only attached");
        return;
    }
    vtl::layout::Device* device = frame->getDevice();
    const MountPose base = group->getManipulatorBaseFrame();
    // Read after the attach command was pushed, so it describes how the robot now sits on the
    // frame.
    const MountPose relative = vtl::physics::GetWorldPose(frameId).inverse() * vtl::physics::GetWorldPose(manipulatorId);
    // The first three factors give the robot's world pose with the device's axes at zero, wherever
    // they stand now. Multiplying by the inverse base frame gives the task frame for which task
    // frame times base is that pose. Along x without rotation: device at 1000, frame at 2000 on
    // it, robot 0 from the frame and base 500 give 1000 + 2000 + 0 - 500 = 2500.
    const MountPose taskFrame =
        vtl::physics::GetWorldPose(device->getId()) * frame->getZeroPose() * relative * base.inverse();
    const QString name =
        ControllerModel::inst()->nextControllerObjName(QString::fromStdString(device->getName()), controllerId);
    const unsigned unitId = ProvideExternalAxisUnit(controllerId, device->getId(), frameId, group->getId(), name);
    // Needs the unit's id, so it follows the unit's creation; the task frame comes after the link.
    pushMountCommand(new ModifyBaseFrameMovedByCommand(controllerId, group->manipulatorUnit->getId(), unitId));
    modifyTaskFrame(controllerId, taskFrame);
}

void DetachManipulator(unsigned manipulatorId, bool keep)
{
    auto* manipulator = manipulatorOf(manipulatorId);
    if (!vtl::layout::AttachmentManager::inst()->isAttached(manipulatorId)) {
        vtl::AppLogger::inst().warn("robot " + manipulator->getName() + " is mounted on nothing: nothing to detach");
        return;
    }
    vtl::ControllerInterface* controller = manipulator->getController();
    const unsigned controllerId = controller ? controller->getId() : 0u;
    MountedUnitGroup* group = controller ? robotGroup(controllerId, manipulatorId) : nullptr;
    // The ids are read before the macro changes anything; a carrier of 0 means that no unit moves
    // the robot's base.
    const unsigned robotUnit = group ? group->manipulatorUnit->getId() : 0u;
    const unsigned carrier = group ? group->manipulatorUnit->baseFrameMovedBy : 0u;

    Macro macro(QObject::tr("Detach"));
    if (carrier != 0) {
        // The robot unit refers to the carrier by id, so that reference is cleared before the
        // carrier is deleted. Undo runs in reverse and restores the carrier first.
        pushMountCommand(new ModifyBaseFrameMovedByCommand(controllerId, robotUnit, 0));
        pushMountCommand(new DeleteMechanicalUnitCommand(controllerId, carrier));
    }
    pushMountCommand(new DetachManipulatorCommand(manipulatorId, keep));
    // The pose is read after the detachment. The command takes its old pose from the same
    // controller, so the change between the two is the identity and the joint targets keep their
    // poses.
    if (controller)
        modifyTaskFrame(controllerId, controller->getTaskFramePose());
}

} // namespace plugin::controller
