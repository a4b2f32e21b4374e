/*
 * Resolves a group's robot unit and device units from its element, answers lookups over them, and
 * keeps the list and the element in step as units come and go. The constructor turns ids into
 * pointers to units that live elsewhere, so nothing here frees one. Lookups are linear searches
 * that take the first match. Calls that need the robot go through requireManipulator, which throws
 * instead of handing on a null pointer.
 */
#include "motion/MechanicalUnitGroup.h"

#include "motion/Manager.h"
#include "sdformat/Element.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vtl::motion {

MechanicalUnitGroup::MechanicalUnitGroup(std::shared_ptr<sdf::Element> element_, unsigned controllerId_)
    : sdf::SdfObject(std::move(element_), sdf::ObjectType::None)
    , controllerId(controllerId_)
{
    // The result may be null, which leaves a group without a robot unit; an unknown device id, by
    // contrast, throws below.
    manipulatorUnit = GetMechanicalUnit(controllerId, element->Get<unsigned>("robot_unit"));
    for (const auto& child : element->children("device_unit")) {
        MechanicalUnit* unit = GetMechanicalUnit(controllerId, child->Get<unsigned>());
        if (!unit)
            throw std::runtime_error("mechanical unit group " + std::to_string(id) + " \"" + name
                                     + "\": no mechanical unit " + std::to_string(child->Get<unsigned>())
                                     + " in controller " + std::to_string(controllerId));
        unit->group = this;
        deviceUnits.push_back(unit);
    }
}

MechanicalUnitGroup::~MechanicalUnitGroup() = default;

const MechanicalUnit& MechanicalUnitGroup::requireManipulator() const
{
    if (!manipulatorUnit)
        throw std::logic_error("mechanical unit group " + std::to_string(id) + " \"" + name + "\" has no robot unit");
    return *manipulatorUnit;
}

unsigned MechanicalUnitGroup::getManipulatorId() const
{
    return requireManipulator().mechanismId;
}

rob::PoseTemplate<double> MechanicalUnitGroup::getManipulatorBaseFrame() const
{
    return requireManipulator().baseFrame;
}

bool MechanicalUnitGroup::hasExtAxisUnit(unsigned unitId) const
{
    return std::any_of(deviceUnits.begin(), deviceUnits.end(),
                       [unitId](const MechanicalUnit* unit) { return unit->getId() == unitId; });
}

unsigned MechanicalUnitGroup::extJointCount() const
{
    // Units that are no devices add 0, so a track with one joint and a positioner with two give 3.
    unsigned count = 0;
    for (const MechanicalUnit* unit : deviceUnits)
        count += unit->extJointCount();
    return count;
}

MechanicalUnit* MechanicalUnitGroup::getMechanicalUnit(std::string_view unitName) const
{
    if (manipulatorUnit && manipulatorUnit->getName() == unitName)
        return manipulatorUnit;
    for (MechanicalUnit* unit : deviceUnits) {
        if (unit->getName() == unitName)
            return unit;
    }
    throw std::logic_error("ufmec error");
}

unsigned MechanicalUnitGroup::getMountingFrameId(std::string_view unitName) const
{
    return getMechanicalUnit(unitName)->mountingFrame;
}

MechanicalUnit* MechanicalUnitGroup::getMovingRobotMU() const
{
    // This is the id of a device unit, not its mechanismId; MotionController::getRobotBaseFrame
    // asks for the carrier only when it is not 0.
    const unsigned carrier = requireManipulator().baseFrameMovedBy;
    for (MechanicalUnit* unit : deviceUnits) {
        if (unit->getId() == carrier)
            return unit;
    }
    throw std::logic_error("mechanical unit group " + std::to_string(id) + " \"" + name
                           + "\": no device unit " + std::to_string(carrier) + " carries the robot");
}

JointType MechanicalUnitGroup::getAxisType(unsigned logicalAxis) const
{
    for (const MechanicalUnit* unit : deviceUnits) {
        for (const MechanicalUnit::Joint& joint : unit->joints) {
            if (joint.logicalAxis == logicalAxis)
                return joint.type;
        }
    }
    throw LogicalAxisNotFound{};
}

void MechanicalUnitGroup::updateBaseFrame(const rob::PoseTemplate<double>& delta, bool includeManipulator)
{
    if (includeManipulator) {
        requireManipulator();
        manipulatorUnit->updateBaseFrame(delta);
    }
    for (MechanicalUnit* unit : deviceUnits)
        unit->updateBaseFrame(delta);
}

void MechanicalUnitGroup::updateExternalAxisBaseFrame(unsigned mechanismId, const rob::PoseTemplate<double>& worldPose)
{
    // Matches on mechanismId rather than the unit's own id and goes on after a hit, so several
    // units on one mechanism all follow. The world pose is turned into the task frame of each such
    // unit, in which its baseFrame is kept.
    for (MechanicalUnit* unit : deviceUnits) {
        if (unit->mechanismId == mechanismId)
            unit->setBaseFrame(worldPose.relativeTo(unit->taskFrame));
    }
}

void MechanicalUnitGroup::addMechanicalUnit(MechanicalUnit* unit)
{
    element->add("device_unit", unit->getId());
    deviceUnits.push_back(unit);
    unit->group = this;
}

void MechanicalUnitGroup::removeMechanicalUnit(unsigned unitId)
{
    if (manipulatorUnit && manipulatorUnit->getId() == unitId) {
        manipulatorUnit->group = nullptr;
        manipulatorUnit = nullptr;
        element->remove("robot_unit");
        return;
    }
    const auto found = std::find_if(deviceUnits.begin(), deviceUnits.end(),
                                    [unitId](const MechanicalUnit* unit) { return unit->getId() == unitId; });
    // The unit is deactivated and detached but lives on; only its pointer leaves the list.
    if (found != deviceUnits.end()) {
        MechanicalUnit* unit = *found;
        unit->setActivated(false);
        unit->group = nullptr;
        deviceUnits.erase(found);
    }
    // The element is searched even when the list held no such unit. The child is only noted in the
    // loop and removed after it, so the children are not changed while they are being walked.
    std::shared_ptr<sdf::Element> match;
    for (const auto& child : element->children("device_unit")) {
        if (child->Get<unsigned>() == unitId) {
            match = child;
            break;
        }
    }
    if (match)
        element->remove(match);
}

} // namespace vtl::motion
