#pragma once

#include "motion/MechanicalUnit.h"
#include "rob/Pose.h"
#include "sdformat/SdfObject.h"

#include <memory>
#include <string_view>
#include <vector>

namespace vtl::motion {

// No device unit's joint uses the logical axis asked for.
class LogicalAxisNotFound {};

// What one motion task moves together: at most one robot unit and the device
// units that move with it. It points at units the motion manager owns.
class MechanicalUnitGroup : public sdf::SdfObject {
public:
    // Resolves its unit ids through GetMechanicalUnit, so the controller's
    // units must be loaded first.
    MechanicalUnitGroup(std::shared_ptr<sdf::Element> element, unsigned controllerId);
    MechanicalUnitGroup(const MechanicalUnitGroup&) = default;
    MechanicalUnitGroup(MechanicalUnitGroup&&) = default;
    MechanicalUnitGroup& operator=(const MechanicalUnitGroup&) = default;
    MechanicalUnitGroup& operator=(MechanicalUnitGroup&&) = default;
    ~MechanicalUnitGroup() override;

    bool hasManipulatorUnit() const { return manipulatorUnit != nullptr; }
    MechanicalUnit* getManipulatorUnit() { return manipulatorUnit; }
    // Both throw std::logic_error on a group without a robot unit.
    unsigned getManipulatorId() const;
    rob::PoseTemplate<double> getManipulatorBaseFrame() const;
    bool hasExtAxisUnit(unsigned unitId) const;
    unsigned extJointCount() const;

    // The robot unit first, then the device units; no match throws
    // std::logic_error "ufmec error".
    MechanicalUnit* getMechanicalUnit(std::string_view name) const;
    unsigned getMountingFrameId(std::string_view name) const;
    // The device unit that carries the robot's base; std::logic_error when
    // there is no robot unit or no device unit of that id.
    MechanicalUnit* getMovingRobotMU() const;
    // Throws LogicalAxisNotFound.
    JointType getAxisType(unsigned logicalAxis) const;

    // With includeManipulator on a group without a robot unit: std::logic_error,
    // nothing moved.
    void updateBaseFrame(const rob::PoseTemplate<double>& delta, bool includeManipulator);
    void updateExternalAxisBaseFrame(unsigned mechanismId, const rob::PoseTemplate<double>& worldPose);
    void addMechanicalUnit(MechanicalUnit* unit);
    void removeMechanicalUnit(unsigned unitId);

    MechanicalUnit* manipulatorUnit{nullptr};
    std::vector<MechanicalUnit*> deviceUnits;
    unsigned controllerId{0};

private:
    const MechanicalUnit& requireManipulator() const;
};

} // namespace vtl::motion
