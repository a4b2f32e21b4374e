#pragma once

#include "plugins/controller/command/UnitCommands.h"

#include <QString>

namespace vtl::layout {
class DeviceFrame;
}

namespace plugin::controller {

// The joints a new external-axis unit of a mounting frame drives: the active
// joints between the frame and the device's base, base first, paired with the
// logical axes that the group's activated units leave free; limits nominal.
JointConfigs ExternalAxisJoints(const vtl::motion::MechanicalUnitGroup& group, const vtl::layout::DeviceFrame& frame);

// The unit that serves a device's mounting frame in a group: an existing one
// is added when it is in no group, otherwise one is created and added. Pushes
// the commands (callers bracket them) and returns the unit's id.
unsigned ProvideExternalAxisUnit(unsigned controllerId, unsigned deviceId, unsigned frameId, unsigned groupId,
                                 const QString& name);

// One undo step each. A device id that names no device does nothing.
void SetAsExternalAxisUnit(unsigned deviceId, unsigned controllerId, unsigned groupId, unsigned frameId,
                           const QString& name);
// Mounts a robot on a device frame: the frame's unit carries the robot's
// base and the task frame follows. A frame that is no device's mounting
// frame only gets the attachment.
void AttachManipulatorToExternalAxis(unsigned manipulatorId, unsigned frameId, bool keep);
// Undoes such a mounting; a robot that is attached to nothing is refused.
void DetachManipulator(unsigned manipulatorId, bool keep);

} // namespace plugin::controller
