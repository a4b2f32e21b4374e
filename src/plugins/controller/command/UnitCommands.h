#pragma once

#include "esys/ActionCommand.h"
#include "motion/MechanicalUnit.h"

#include <QString>
#include <QUndoCommand>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace sdf {
class Element;
}
namespace vtl::motion {
class MechanicalUnitGroup;
}

namespace plugin::controller {

using JointConfigs = std::vector<vtl::motion::JointConfig>;

// The limits of joint configs given in the nominal convention of the
// mechanism's joints, in the standard one the units store.
JointConfigs ToStandardLimits(unsigned mechanismId, JointConfigs configs);

// Adds a new external-axis unit of a device to a controller. The id is drawn
// once, so every redo makes the unit again under it. Limits come nominal.
class CreateMechanicalUnitCommand : public QUndoCommand {
public:
    CreateMechanicalUnitCommand(unsigned controllerId, bool externalAxis, unsigned deviceId, const QString& name,
                                JointConfigs joints, unsigned mountingFrameId);

    void redo() override;
    void undo() override;
    unsigned unitId() const { return id; }

private:
    unsigned controllerId;
    bool externalAxis;
    unsigned deviceId;
    QString name;
    JointConfigs joints;
    unsigned mountingFrameId;
    unsigned id;
};

// Renames a unit and sets its joints' logical axes and soft limits (given
// nominal).
class ModifyMechanicalUnitCommand : public QUndoCommand {
public:
    ModifyMechanicalUnitCommand(unsigned controllerId, bool externalAxis, unsigned unitId, const QString& name,
                                const JointConfigs& joints);

    void redo() override;
    void undo() override;

private:
    void apply(const QString& name, const JointConfigs& joints);

    unsigned controllerId;
    unsigned unitId;
    QString newName;
    QString oldName;
    JointConfigs newJoints;
    JointConfigs oldJoints;
};

// Takes a unit out of its group and its controller; undo brings it back from
// the kept element, deactivated, at the end of its group.
class DeleteMechanicalUnitCommand : public vtl::ActionCommand {
public:
    explicit DeleteMechanicalUnitCommand(QObject* receiver);
    DeleteMechanicalUnitCommand(unsigned controllerId, unsigned unitId);

    void redo() override;
    void undo() override;

private:
    void init();

    unsigned controllerId = 0;
    unsigned unitId = 0;
    unsigned groupId = 0;
    std::shared_ptr<sdf::Element> element;
};

// The activation rule of a group's external-axis units.
struct Activation {
    bool allowed = true;
    // The unit whose joint holds the axis, when a logical axis clashes.
    const vtl::motion::MechanicalUnit* clash = nullptr;
    unsigned axis = 0;
};
// The unit that carries the group's robot; 0 without a robot unit or carrier.
unsigned MovingUnitId(const vtl::motion::MechanicalUnitGroup& group);
const vtl::motion::MechanicalUnit* MovingUnit(const vtl::motion::MechanicalUnitGroup& group);
// The first joint of `other`, in order, whose logical axis `unit` also uses.
Activation AxisClash(const vtl::motion::MechanicalUnit& unit, const vtl::motion::MechanicalUnit& other);
// Whether `unit` may be activated in `group`: besides the moving unit no
// other unit is active, and it shares no logical axis with the moving unit.
Activation CanActivate(const vtl::motion::MechanicalUnitGroup& group, const vtl::motion::MechanicalUnit& unit);
// Reports event "40006" for a clash.
void ReportAxisClash(const vtl::motion::MechanicalUnit& unit, const Activation& clash);

// Puts an external-axis unit into a group, activated when the rule allows.
// A robot unit is refused: group and unit stay as they are.
class AddMechanicalUnitToGroupCommand : public vtl::ActionCommand {
public:
    explicit AddMechanicalUnitToGroupCommand(QObject* receiver);
    AddMechanicalUnitToGroupCommand(unsigned controllerId, unsigned groupId, unsigned unitId);

    void redo() override;
    void undo() override;

private:
    unsigned controllerId = 0;
    unsigned groupId = 0;
    unsigned unitId = 0;
    bool added = false;
};

// Renames a group and replaces its external-axis units and their activation.
class ModifyMechanicalUnitGroupCommand : public QUndoCommand {
public:
    using Units = std::vector<std::pair<unsigned, bool>>;

    ModifyMechanicalUnitGroupCommand(unsigned controllerId, unsigned groupId, const QString& name, Units units);

    void redo() override;
    void undo() override;

private:
    void apply(const QString& name, const Units& add, const Units& remove);

    unsigned controllerId;
    unsigned groupId;
    QString oldName;
    Units oldUnits;
    QString newName;
    Units newUnits;
};

// Mounts a manipulator on a frame; with `keep` it stays where it is, else its
// base goes onto the frame.
class AttachManipulatorToExternalAxisCommand : public QUndoCommand {
public:
    AttachManipulatorToExternalAxisCommand(unsigned manipulatorId, unsigned frameId, bool keep);

    void redo() override;
    void undo() override;

private:
    unsigned manipulatorId;
    unsigned frameId;
    bool keep;
};

// Takes a manipulator off what it is attached to; undo mounts it again.
class DetachManipulatorCommand : public QUndoCommand {
public:
    DetachManipulatorCommand(unsigned manipulatorId, bool keep);

    void redo() override;
    void undo() override;

private:
    unsigned manipulatorId;
    bool keep;
    unsigned targetId;
    // The robot's own stored pose before the detach, which a detach that
    // keeps the robot where it stands overwrites: undone, the stored pose is
    // back for an undone mount to return the robot to.
    std::optional<vtl::rob::PoseTemplate<double>> ownPose;
};

// Records which external-axis unit carries a robot unit's base, activating
// it when no active unit of its group shares a logical axis.
class ModifyBaseFrameMovedByCommand : public QUndoCommand {
public:
    ModifyBaseFrameMovedByCommand(unsigned controllerId, unsigned robotUnitId, unsigned movingUnitId);

    void redo() override;
    void undo() override;

private:
    void apply(unsigned previous, unsigned next);

    unsigned controllerId;
    unsigned robotUnitId;
    unsigned newId;
    unsigned oldId;
};

} // namespace plugin::controller
