/*
 * Finds the mechanical unit that moves a work object's user frame, copies its joint data into the
 * model and hands it to the calculator. Initialisation has to succeed before a calculation does
 * anything or a new reference value moves the station. The setters store a setting and signal a
 * change; they do not recalculate targets, so settings take effect at the next calculation. That
 * calculation picks one of the calculator's two methods and passes the current settings along.
 */
#include "plugins/taskdata/model/PositionerConfigurationModel.h"

#include "common/AppLogger.h"
#include "controller/Manager.h"
#include "controller/MotionTask.h"
#include "layout/Device.h"
#include "layout/Joint.h"
#include "motion/MechanicalUnitGroup.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"

#include <cmath>
#include <numbers>

namespace plugin::taskdata {

namespace {

using Model = PositionerConfigurationModel;

// Signals only on a real change, so a bound control that writes the same value back starts no
// loop. The signal is passed as a member pointer, which works from a free function because Qt
// signals are public.
template <typename T>
void storePositionerSetting(Model* model, T& member, T value, void (Model::*changed)())
{
    if (member == value)
        return;
    member = value;
    (model->*changed)();
}

// The unit's joint record for a mechanism joint index, or null.
const vtl::motion::MechanicalUnit::Joint* recordOf(const vtl::motion::MechanicalUnit& unit, unsigned index)
{
    for (const auto& joint : unit.getJoints()) {
        if (joint.index == index)
            return &joint;
    }
    return nullptr;
}

}  // namespace

Model::PositionerConfigurationModel(QObject* parent) : QObject(parent) {}

Model::~PositionerConfigurationModel() = default;

void Model::setRotationWorldX(double degrees)
{
    storePositionerSetting(this, m_rotationWorldX, degrees, &Model::rotationWorldXChanged);
}

void Model::setRotationWorldY(double degrees)
{
    storePositionerSetting(this, m_rotationWorldY, degrees, &Model::rotationWorldYChanged);
}

void Model::setPositionerCalcType(PositionerCalcType type)
{
    storePositionerSetting(this, m_positionerCalcType, type, &Model::positionerCalcTypeChanged);
}

void Model::setAxis1CalcType(AxisCalcType type)
{
    storePositionerSetting(this, m_axis1CalcType, type, &Model::axis1CalcTypeChanged);
}

void Model::setAxis2CalcType(AxisCalcType type)
{
    storePositionerSetting(this, m_axis2CalcType, type, &Model::axis2CalcTypeChanged);
}

// What the value means depends on the axis type: the value for all targets when fixed, the value
// of the first target when synchronised.
void Model::setAxis1Value(double value)
{
    storePositionerSetting(this, m_axis1Value, value, &Model::axis1ValueChanged);
}

void Model::setAxis2Value(double value)
{
    storePositionerSetting(this, m_axis2Value, value, &Model::axis2ValueChanged);
}

// The station shows the reference: the joint is jogged to it.
void Model::setReferenceAngle1(double angle)
{
    // A small tolerance rather than equality, so rounding on the way through a control does not
    // jog the joint again.
    if (std::abs(angle - m_referenceAngle1) < 1e-6)
        return;
    m_referenceAngle1 = angle;
    emit referenceAngle1Changed();
    // The mechanism id and joint index belong to a usable positioner only once init() has
    // finished.
    if (m_hasPositioner)
        jog(m_joint1Index, angle);
}

void Model::setReferenceAngle2(double angle)
{
    if (std::abs(angle - m_referenceAngle2) < 1e-6)
        return;
    m_referenceAngle2 = angle;
    emit referenceAngle2Changed();
    // With one joint the second index does not belong to this positioner, so only the stored value
    // changes.
    if (m_hasPositioner && m_jointCount >= 2)
        jog(m_joint2Index, angle);
}

void Model::jog(unsigned jointIndex, double value) const
{
    // A failed jog is logged and goes no further, so the setter returns normally. The reference
    // value keeps its new setting even though the joint did not move.
    try {
        vtl::simulation::Simulation::inst()->jogJoint(m_mechanismId, jointIndex, value);
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("Jogging the positioner failed: ") + error.what());
    }
}

PositionerCalculator::Vec3 Model::targetNormalDirection() const
{
    const double x = m_rotationWorldX * std::numbers::pi / 180;
    const double y = m_rotationWorldY * std::numbers::pi / 180;
    // The X turn is applied first: 90 and 0 degrees give (0, -1, 0), 0 and 90 give (1, 0, 0), and
    // 0 and 0 leave world Z.
    return {std::sin(y) * std::cos(x), -std::sin(x), std::cos(y) * std::cos(x)};
}

void Model::init(unsigned int taskId, unsigned int wobjId)
{
    // An id of 0 changes nothing, so a positioner found earlier stays in use.
    if (wobjId == 0)
        return;
    m_wobjId = wobjId;
    // Cleared before the checks, so an early return or an exception below leaves calculation and
    // jogging switched off.
    m_hasPositioner = false;
    if (!sdf::SdfManager::ExistsAs<vtl::task::Task>(taskId) ||
        !sdf::SdfManager::ExistsAs<vtl::task::WObjDataItem>(wobjId))
        return;
    auto* motionTask = vtl::controller::GetMotionTask(taskId);
    auto* group = motionTask ? motionTask->getMechanicalUnitGroup() : nullptr;
    if (!group)
        return;
    const vtl::rob::WObjData wobj = sdf::SdfManager::Get<vtl::task::WObjDataItem>(wobjId)->getWobjDataAsIs();
    // A programmed user frame is fixed, and without a unit name nothing moves it; in both cases
    // there is no positioner.
    if (wobj.ufprog || wobj.ufmec.empty())
        return;
    // A name not in the group throws "ufmec error" to the caller.
    const vtl::motion::MechanicalUnit* unit = group->getMechanicalUnit(wobj.ufmec);
    m_mechanismId = unit->mechanismId;
    auto* device = sdf::SdfManager::ExistsAs<vtl::layout::Device>(m_mechanismId)
                       ? sdf::SdfManager::Get<vtl::layout::Device>(m_mechanismId)
                       : nullptr;
    if (!device)
        return;
    m_jointCount = int(device->numOfJoints());
    // The calculator handles one or two axes, and at(0) below needs at least one.
    if (m_jointCount == 0 || m_jointCount > 2)
        return;
    emit jointCountChanged();

    vtl::layout::Joint* first = device->joints.at(0);
    m_joint1Index = first->getIndex();
    // Limits and logical axis come from the unit's record, while type and current value come from
    // the device's joint. The joint index links the two.
    if (const auto* record = recordOf(*unit, m_joint1Index)) {
        m_logicalAxis1 = record->logicalAxis;
        m_joint1SoftLower = record->softLower;
        m_joint1SoftUpper = record->softUpper;
    } else {
        m_joint1SoftLower = m_joint1SoftUpper = 0;
    }
    m_joint1IsPrismatic = first->type == vtl::layout::Joint::Prismatic;
    // Set directly instead of through the setter, because the joint already stands there and must
    // not be jogged.
    m_referenceAngle1 = first->value;
    // A sliding first axis cannot turn a normal, so the model starts with synchronised external
    // axis values.
    if (m_joint1IsPrismatic) {
        m_positionerCalcType = PositionerCalcType::ExternalAxis;
        m_axis1CalcType = AxisCalcType::Sync;
    }
    emit referenceAngle1Changed();
    emit logicalAxis1Changed();
    emit joint1TypeChanged();
    emit joint1SoftLimitsChanged();
    emit positionerCalcTypeChanged();
    emit axis1CalcTypeChanged();

    if (m_jointCount == 2) {
        vtl::layout::Joint* second = device->joints.at(1);
        // The calculator treats the second axis as rotary in all its methods, so another type is
        // not accepted.
        if (second->type != vtl::layout::Joint::Revolute)
            return;
        m_joint2Index = second->getIndex();
        if (const auto* record = recordOf(*unit, m_joint2Index)) {
            m_logicalAxis2 = record->logicalAxis;
            m_joint2SoftLower = record->softLower;
            m_joint2SoftUpper = record->softUpper;
        } else {
            m_joint2SoftLower = m_joint2SoftUpper = 0;
        }
        m_referenceAngle2 = second->value;
        // The calculator gets its own copies of the limits and logical axes but reads the joints'
        // values through the pointers at calculation time.
        m_positionerCalculator.setup(2, first, second, m_mechanismId, m_logicalAxis1, m_logicalAxis2,
                                     m_joint1SoftLower, m_joint1SoftUpper, m_joint2SoftLower, m_joint2SoftUpper);
        emit referenceAngle2Changed();
        emit logicalAxis2Changed();
        emit joint2SoftLimitsChanged();
    } else {
        m_positionerCalculator.setup(1, first, nullptr, m_mechanismId, m_logicalAxis1, 0, m_joint1SoftLower,
                                     m_joint1SoftUpper, 0, 0);
    }
    // Set last, when the calculator has been set up completely, since this flag opens calculation
    // and jogging.
    m_hasPositioner = true;
    emit hasPositionerChanged();
}

// The list itself stays as it is; the external axes of its robot targets are what change.
void Model::calculatePositioner(std::vector<vtl::task::DataItem*>& targets)
{
    if (!m_hasPositioner)
        return;
    if (m_positionerCalcType == PositionerCalcType::TargetNormal)
        m_positionerCalculator.calculateTargetNormal(targets, m_referenceAngle1, m_referenceAngle2,
                                                     targetNormalDirection());
    else
        m_positionerCalculator.calculateExternalAxis(targets, m_referenceAngle1, m_referenceAngle2,
                                                     m_axis1CalcType == AxisCalcType::Fixed, m_axis1Value,
                                                     m_axis2CalcType == AxisCalcType::Fixed, m_axis2Value);
}

}  // namespace plugin::taskdata

#include "moc_PositionerConfigurationModel.cpp"
