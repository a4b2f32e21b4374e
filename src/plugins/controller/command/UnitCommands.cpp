/*
 * Undoable commands for a controller's mechanical units: creating, changing and deleting them,
 * putting them in groups, and mounting a robot on an external axis. The commands hold ids and
 * resolve them on each run, so they still work after another command has destroyed and rebuilt an
 * object. A typical change goes to the motion objects first, then to the tree model, then to the
 * signal broker. Between these commands sit the activation rules, which decide whether a device
 * unit may be active beside the others in its group. They turn on the unit that carries the
 * robot's base and on logical axes that two units would share.
 */
#include "plugins/controller/command/UnitCommands.h"

#include "plugins/controller/model/ControllerModel.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "controller/Controller.h"
#include "layout/AttachmentManager.h"
#include "layout/Joint.h"
#include "layout/Mechanism.h"
#include "motion/Manager.h"
#include "motion/MechanicalUnitGroup.h"
#include "physics/World.h"
#include "qmlgui/model/TreeController.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"

#include <stdexcept>
#include <string>

namespace plugin::controller {

namespace {

using UnitCommandUnit = vtl::motion::MechanicalUnit;
using UnitCommandGroup = vtl::motion::MechanicalUnitGroup;

// The lookups here throw std::logic_error instead of returning null, so callers use the result
// without a check.
vtl::controller::Controller* unitControllerOf(unsigned id)
{
    auto* controller = sdf::SdfManager::Get<vtl::controller::Controller>(id);
    if (!controller)
        throw std::logic_error("object " + std::to_string(id) + " is no controller");
    return controller;
}

UnitCommandUnit* unitOf(unsigned controllerId, unsigned unitId)
{
    auto* unit = vtl::motion::GetMechanicalUnit(controllerId, unitId);
    if (!unit)
        throw std::logic_error("controller " + std::to_string(controllerId) + " has no mechanical unit " +
                               std::to_string(unitId));
    return unit;
}

UnitCommandGroup* groupOf(unsigned controllerId, unsigned groupId)
{
    auto* group = vtl::motion::GetMechanicalUnitGroup(controllerId, groupId);
    if (!group)
        throw std::logic_error("controller " + std::to_string(controllerId) + " has no mechanical unit group " +
                               std::to_string(groupId));
    return group;
}

void renameItem(unsigned id, const QString& name)
{
    auto* model = ControllerModel::inst();
    model->controller().setItemName(*model, id, name);
}

} // namespace

// Works on its own copy of the list and replaces just the two soft limits; index and logical axis
// stay. Each index has to name a joint of this mechanism. The mechanism has to exist even when the
// list is empty.
JointConfigs ToStandardLimits(unsigned mechanismId, JointConfigs configs)
{
    auto* mechanism = sdf::SdfManager::Get<vtl::layout::Mechanism>(mechanismId);
    if (!mechanism)
        throw std::logic_error("object " + std::to_string(mechanismId) + " is no mechanism");
    for (auto& config : configs) {
        // Both limits are converted in one call and written back after it, so the conversion sees
        // the original pair.
        const auto [lower, upper] =
            mechanism->getJoint(config.index)->convertToStdLimits(config.softLower, config.softUpper);
        config.softLower = lower;
        config.softUpper = upper;
    }
    return configs;
}

// ---- create ----

CreateMechanicalUnitCommand::CreateMechanicalUnitCommand(unsigned controllerId_, bool externalAxis_,
                                                         unsigned deviceId_, const QString& name_,
                                                         JointConfigs joints_, unsigned mountingFrameId_)
    : controllerId(controllerId_)
    , externalAxis(externalAxis_)
    , deviceId(deviceId_)
    , name(name_)
    , joints(ToStandardLimits(deviceId_, std::move(joints_)))
    , mountingFrameId(mountingFrameId_)
    , id(sdf::SdfManager::GenerateNextId())
{
    // The limits were converted and the id taken once, in the initializers, so a redo after an
    // undo writes the same values under the same id.
    setText(QObject::tr("Create Mechanical Unit"));
}

// Builds the unit's element completely, then has the motion manager make a unit from it. For a
// unit that is no external axis, redo and undo both do nothing.
void CreateMechanicalUnitCommand::redo()
{
    if (!externalAxis)
        return;
    auto* controller = unitControllerOf(controllerId);
    auto* device = sdf::SdfManager::Get<vtl::layout::Mechanism>(deviceId);
    if (!device)
        throw std::logic_error("object " + std::to_string(deviceId) + " is no mechanism");
    auto unit = controller->getElement()->appendObject("mechanical_unit", id, name.toStdString());
    try {
        unit->Set("use_mechanism", deviceId);
        unit->Set("type", std::string("Device"));
        // Id 0 stands for no mounting frame, and base_frame is then not written below. Otherwise
        // it is the device's pose relative to the task frame: with both unrotated, a task frame at
        // x = 1000 and a device at x = 1500 give x = 500.
        unit->Set("mounting_frame", mountingFrameId);
        // A new unit starts inactive; activation is decided when it joins a group or starts to
        // carry a robot.
        unit->Set("activated", false);
        for (std::size_t k = 0; k < joints.size(); ++k) {
            const auto& config = joints[k];
            const vtl::layout::Joint* joint = device->getJoint(config.index);
            auto element = unit->append("joint");
            // The order counts from 1, so joints[0] is written with order 1, whatever its index in
            // the mechanism.
            element->Set("order", static_cast<unsigned>(k + 1));
            element->Set("index", config.index);
            element->Set("logical_axis", config.logicalAxis);
            element->Set("xyz", vtl::rob::Vec3Template<double>(joint->axis));
            element->Set("pose", joint->getZeroPose());
            // Joint types other than Prismatic are written as revolute.
            element->Set("type", std::string(joint->type == vtl::layout::Joint::Prismatic ? "prismatic" : "revolute"));
            element->Set("soft_upper", config.softUpper);
            element->Set("soft_lower", config.softLower);
        }
        // The device's world pose in the task frame.
        if (mountingFrameId != 0)
            unit->Set("base_frame", controller->getTaskFramePose().inverse() * vtl::physics::GetWorldPose(deviceId));
        // Comes after the element is filled, since the unit is made from what the element holds.
        vtl::motion::AddMechanicalUnit(controllerId, controller->getTaskFramePose(), unit);
    } catch (...) {
        // Without this a failure would leave a half-written mechanical_unit under the controller.
        // Rethrowing tells the caller that nothing was created.
        unit->removeFromParent();
        throw;
    }
    ControllerModel::inst()->addMechanicalUnitItem(controllerId, id);
    vtl::broker::SignalBroker::mechanicalUnitAdded(controllerId, id);
}

void CreateMechanicalUnitCommand::undo()
{
    if (!externalAxis)
        return;
    // The tree item goes while its unit still exists, the reverse of the order in redo.
    ControllerModel::inst()->removeItem(id);
    vtl::motion::RemoveMechanicalUnit(controllerId, id);
    vtl::broker::SignalBroker::mechanicalUnitRemoved(controllerId, id);
}

// ---- modify ----

ModifyMechanicalUnitCommand::ModifyMechanicalUnitCommand(unsigned controllerId_, bool, unsigned unitId_,
                                                         const QString& name, const JointConfigs& joints)
    : controllerId(controllerId_), unitId(unitId_), newName(name)
{
    const UnitCommandUnit* unit = unitOf(controllerId, unitId);
    // The limits are converted with the joints of the unit's own mechanism, so the unit has to be
    // resolved first.
    newJoints = ToStandardLimits(unit->mechanismId, joints);
    // A shorter list is accepted, a longer one is not: for a unit with two joints, one or two
    // entries pass and three throw.
    if (newJoints.size() > unit->getJoints().size())
        throw std::invalid_argument("mechanical unit " + unit->getName() + " has fewer joints than configured");
    oldName = QString::fromStdString(unit->getName());
    // Taken as the unit reports it, without ToStandardLimits, because undo hands it straight back
    // to setJointConfig.
    oldJoints = unit->getJointConfig();
    setText(QObject::tr("Modify Mechanical Unit"));
}

void ModifyMechanicalUnitCommand::redo()
{
    apply(newName, newJoints);
}

void ModifyMechanicalUnitCommand::undo()
{
    apply(oldName, oldJoints);
}

void ModifyMechanicalUnitCommand::apply(const QString& name, const JointConfigs& joints)
{
    UnitCommandUnit* unit = unitOf(controllerId, unitId);
    unit->setName(name.toStdString());
    unit->setJointConfig(joints);
    renameItem(unitId, name);
}

// ---- delete ----

DeleteMechanicalUnitCommand::DeleteMechanicalUnitCommand(QObject* receiver) : vtl::ActionCommand(receiver)
{
    controllerId = args(0).toUInt();
    unitId = args(1).toUInt();
    init();
}

DeleteMechanicalUnitCommand::DeleteMechanicalUnitCommand(unsigned controllerId_, unsigned unitId_)
    : controllerId(controllerId_), unitId(unitId_)
{
    init();
}

void DeleteMechanicalUnitCommand::init()
{
    const UnitCommandUnit* unit = unitOf(controllerId, unitId);
    // Id 0 records that the unit is in no group; redo and undo then skip the group step.
    groupId = unit->group ? unit->group->getId() : 0;
    // Holding the element keeps the unit's stored data alive after the unit is removed; undo
    // rebuilds the unit from it.
    element = unit->getElement();
    setText(QObject::tr("Delete Mechanical Unit"));
}

void DeleteMechanicalUnitCommand::redo()
{
    ControllerModel::inst()->removeItem(unitId);
    // The unit leaves its group before it is removed, so the group does not keep a pointer to it.
    if (groupId != 0)
        groupOf(controllerId, groupId)->removeMechanicalUnit(unitId);
    vtl::motion::RemoveMechanicalUnit(controllerId, unitId);
    vtl::broker::SignalBroker::mechanicalUnitRemoved(controllerId, unitId);
}

void DeleteMechanicalUnitCommand::undo()
{
    auto* controller = unitControllerOf(controllerId);
    // The element has to be under the controller again before a unit is made from it. That unit is
    // a new object, so the group receives the returned pointer and not an earlier one.
    controller->getElement()->append(element);
    UnitCommandUnit* unit = vtl::motion::AddMechanicalUnit(controllerId, controller->getTaskFramePose(), element);
    if (groupId != 0)
        groupOf(controllerId, groupId)->addMechanicalUnit(unit);
    ControllerModel::inst()->addMechanicalUnitItem(controllerId, unitId);
    vtl::broker::SignalBroker::mechanicalUnitAdded(controllerId, unitId);
}

// ---- activation ----

unsigned MovingUnitId(const UnitCommandGroup& group)
{
    return group.manipulatorUnit ? group.manipulatorUnit->baseFrameMovedBy : 0u;
}

// Looks among the group's own device units, so the result is null not just for id 0 but also when
// the carrying unit belongs to another group or to none.
const UnitCommandUnit* MovingUnit(const UnitCommandGroup& group)
{
    const unsigned id = MovingUnitId(group);
    if (id == 0)
        return nullptr;
    for (const UnitCommandUnit* unit : group.deviceUnits)
        if (unit->getId() == id)
            return unit;
    return nullptr;
}

// Reports the first joint of other whose logical axis unit uses as well. If unit has axes 7 and 8
// and other has 8 and 9, the result is refused with other and axis 8. Without a shared axis the
// default result has no clash set.
Activation AxisClash(const UnitCommandUnit& unit, const UnitCommandUnit& other)
{
    for (const auto& joint : other.getJoints())
        if (unit.isLogicalAxisInUse(joint.logicalAxis))
            return {false, &other, joint.logicalAxis};
    return {};
}

// Two rules apply in turn. Another active device unit blocks this one unless it is the unit that
// carries the robot. The carrier itself blocks just when it shares a logical axis. With a carrier
// on axis 7, a unit on axis 8 may be active beside it and a unit on axis 7 may not.
Activation CanActivate(const UnitCommandGroup& group, const UnitCommandUnit& unit)
{
    const unsigned moving = MovingUnitId(group);
    // This refusal names no clashing unit, so ReportAxisClash stays silent about it.
    for (const UnitCommandUnit* other : group.deviceUnits)
        if (other != &unit && other->getActivated() && other->getId() != moving)
            return {false, nullptr, 0};
    // The carrier's axes count whether or not it is active at the moment. A unit that is the
    // carrier has nothing further to be compared with.
    const UnitCommandUnit* carrier = MovingUnit(group);
    if (!carrier || carrier == &unit)
        return {};
    return AxisClash(unit, *carrier);
}

void ReportAxisClash(const UnitCommandUnit& unit, const Activation& clash)
{
    if (clash.clash)
        vtl::broker::SignalBroker::reportEvent("40006", unit.getName(), clash.clash->getName(),
                                               std::to_string(clash.axis));
}

// ---- groups ----

AddMechanicalUnitToGroupCommand::AddMechanicalUnitToGroupCommand(QObject* receiver) : vtl::ActionCommand(receiver)
{
    controllerId = args(0).toUInt();
    groupId = args(1).toUInt();
    unitId = args(2).toUInt();
    // Nothing is looked up before redo, so the unit may be one that an earlier command in the same
    // sequence creates.
    setText(QObject::tr("Add Mechanical Unit"));
}

AddMechanicalUnitToGroupCommand::AddMechanicalUnitToGroupCommand(unsigned controllerId_, unsigned groupId_,
                                                                 unsigned unitId_)
    : controllerId(controllerId_), groupId(groupId_), unitId(unitId_)
{
    setText(QObject::tr("Add Mechanical Unit"));
}

void AddMechanicalUnitToGroupCommand::redo()
{
    UnitCommandGroup* group = groupOf(controllerId, groupId);
    UnitCommandUnit* unit = unitOf(controllerId, unitId);
    // Set anew on each redo and read by undo: it records whether this run really put the unit into
    // the group.
    added = unit->useExternalAxis() && !unit->group;
    if (!added) {
        vtl::AppLogger::inst().warn("mechanical unit " + unit->getName() +
                                    " is a robot unit or in a group already; it is not added to " + group->getName());
        return;
    }
    // Asked before the unit joins. A refusal does not keep the unit out of the group; it joins
    // inactive, and a shared axis is reported.
    const Activation activation = CanActivate(*group, *unit);
    ReportAxisClash(*unit, activation);
    unit->setActivated(activation.allowed);
    group->addMechanicalUnit(unit);
    vtl::broker::SignalBroker::mechanicalUnitGroupChanged(groupId);
}

void AddMechanicalUnitToGroupCommand::undo()
{
    // Without this check, undoing a skipped addition could take a unit out of a group it was in
    // beforehand.
    if (!added)
        return;
    groupOf(controllerId, groupId)->removeMechanicalUnit(unitId);
    vtl::broker::SignalBroker::mechanicalUnitGroupChanged(groupId);
}

ModifyMechanicalUnitGroupCommand::ModifyMechanicalUnitGroupCommand(unsigned controllerId_, unsigned groupId_,
                                                                   const QString& name, Units units)
    : controllerId(controllerId_), groupId(groupId_), newName(name), newUnits(std::move(units))
{
    const UnitCommandGroup* group = groupOf(controllerId, groupId);
    oldName = QString::fromStdString(group->getName());
    // The activation flag is stored with each id, as removing and adding units alone would not
    // bring it back.
    for (const UnitCommandUnit* unit : group->deviceUnits)
        oldUnits.emplace_back(unit->getId(), unit->getActivated());
    setText(QObject::tr("Modify Mechanical Unit Group"));
}

void ModifyMechanicalUnitGroupCommand::redo()
{
    apply(newName, newUnits, oldUnits);
}

void ModifyMechanicalUnitGroupCommand::undo()
{
    apply(oldName, oldUnits, newUnits);
}

// Empties the group and fills it again from the add list, so units join in list order. Redo and
// undo swap the two lists. The second removal loop runs over a copy of deviceUnits, because
// removing a unit changes the vector being walked.
void ModifyMechanicalUnitGroupCommand::apply(const QString& name, const Units& add, const Units& remove)
{
    UnitCommandGroup* group = groupOf(controllerId, groupId);
    group->setName(name.toStdString());
    for (const auto& [id, activated] : remove)
        group->removeMechanicalUnit(id);
    // What is still listed (a unit neither list names) leaves too.
    for (UnitCommandUnit* unit : std::vector<UnitCommandUnit*>(group->deviceUnits))
        group->removeMechanicalUnit(unit->getId());
    for (const auto& [id, activated] : add) {
        UnitCommandUnit* unit = unitOf(controllerId, id);
        // The flag is set as listed, without asking CanActivate, and before the unit joins the
        // group.
        unit->setActivated(activated);
        group->addMechanicalUnit(unit);
    }
    renameItem(groupId, name);
    vtl::broker::SignalBroker::mechanicalUnitGroupChanged(groupId);
}

// ---- mounting ----

AttachManipulatorToExternalAxisCommand::AttachManipulatorToExternalAxisCommand(unsigned manipulatorId_,
                                                                               unsigned frameId_, bool keep_)
    : manipulatorId(manipulatorId_), frameId(frameId_), keep(keep_)
{
    setText(QObject::tr("Attach"));
}

void AttachManipulatorToExternalAxisCommand::redo()
{
    // Calculated on each run, so a redo starts from where the robot and the frame are then.
    const auto pose = vtl::physics::CalculateAttachPose(manipulatorId, frameId, keep, {});
    vtl::layout::AttachmentManager::inst()->attach(manipulatorId, frameId, pose);
}

void AttachManipulatorToExternalAxisCommand::undo()
{
    // The pose is asked for while the robot is still attached. Without keep a default-constructed
    // pose is used.
    const auto pose = keep ? vtl::physics::GetDetachedWorldPose(manipulatorId) : vtl::rob::PoseTemplate<double>();
    vtl::layout::AttachmentManager::inst()->detachSource(manipulatorId, pose);
}

// The target is read at construction because the attachment manager no longer has it after redo,
// and undo needs it to attach the robot again.
DetachManipulatorCommand::DetachManipulatorCommand(unsigned manipulatorId_, bool keep_)
    : manipulatorId(manipulatorId_)
    , keep(keep_)
    , targetId(vtl::layout::AttachmentManager::inst()->getAttachmentTarget(manipulatorId_))
{
    setText(QObject::tr("Detach"));
}

void DetachManipulatorCommand::redo()
{
    // The element's pose is recorded before the detachment can change it; a robot without a node
    // or element leaves ownPose as it was.
    if (auto* node = sdf::SdfManager::Get<sdf::SdfNode>(manipulatorId); node && node->getElement())
        ownPose = node->getElement()->asPose("pose");
    const auto pose = keep ? vtl::physics::GetDetachedWorldPose(manipulatorId) : vtl::rob::PoseTemplate<double>();
    vtl::layout::AttachmentManager::inst()->detachSource(manipulatorId, pose);
}

void DetachManipulatorCommand::undo()
{
    const auto pose = vtl::physics::CalculateAttachPose(manipulatorId, targetId, keep, {});
    vtl::layout::AttachmentManager::inst()->attach(manipulatorId, targetId, pose);
    // Written after attach, so the recorded pose replaces the calculated one in the element.
    if (auto* node = sdf::SdfManager::Get<sdf::SdfNode>(manipulatorId); node && node->getElement() && ownPose)
        node->getElement()->Set("pose", *ownPose);
}

ModifyBaseFrameMovedByCommand::ModifyBaseFrameMovedByCommand(unsigned controllerId_, unsigned robotUnitId_,
                                                             unsigned movingUnitId_)
    : controllerId(controllerId_)
    , robotUnitId(robotUnitId_)
    , newId(movingUnitId_)
    , oldId(unitOf(controllerId_, robotUnitId_)->baseFrameMovedBy)
{
    setText(QObject::tr("Modify Base Frame Moved By"));
}

void ModifyBaseFrameMovedByCommand::redo()
{
    apply(oldId, newId);
}

void ModifyBaseFrameMovedByCommand::undo()
{
    apply(newId, oldId);
}

// Moves the carrying role from one unit to another, with 0 for none. From 0 to 12, unit 12 is
// activated if its group allows it; from 12 to 0, unit 12 is deactivated and the method ends.
void ModifyBaseFrameMovedByCommand::apply(unsigned previous, unsigned next)
{
    unitOf(controllerId, robotUnitId)->setBaseFrameMovedBy(next);
    // The former carrier is switched off before the check below, so its axes cannot block the new
    // one. A plain lookup is used here because a former carrier that no longer exists is
    // tolerated, while a missing new one throws.
    if (previous != 0)
        if (UnitCommandUnit* unit = vtl::motion::GetMechanicalUnit(controllerId, previous))
            unit->setActivated(false);
    if (next == 0)
        return;
    UnitCommandUnit* unit = unitOf(controllerId, next);
    if (!unit->group) {
        vtl::AppLogger::inst().warn("mechanical unit " + unit->getName() + " carries a robot but is in no group");
        return;
    }
    // CanActivate would refuse as soon as another unit is active. A carrier may run beside active
    // units, so just their logical axes are compared. On a clash it is reported and left inactive,
    // but stays set as the robot's carrier.
    for (const UnitCommandUnit* other : unit->group->deviceUnits) {
        if (other == unit || !other->getActivated())
            continue;
        const Activation clash = AxisClash(*unit, *other);
        if (clash.clash) {
            ReportAxisClash(*unit, clash);
            return;
        }
    }
    unit->setActivated(true);
}

} // namespace plugin::controller
