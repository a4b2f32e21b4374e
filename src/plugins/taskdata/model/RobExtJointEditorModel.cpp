/*
 * Fills six fixed axis slots from the station and keeps them current. setupAxes collects either
 * the joints of the task's activated device units or the robot's active joints into m_axes, and
 * reads the target's stored values beside them. From then on joint changes refresh the live values
 * through that map, and setJointValue sends jogs the other way, converting nominal positions to
 * the joints' standard values. Axis numbers run from 1 to 6 while the lists count from 0, so the
 * code subtracts one wherever it indexes a list by axis.
 */
#include "plugins/taskdata/model/RobExtJointEditorModel.h"

#include "plugins/taskdata/Lookup.h"

#include "broker/SignalBrokerPrivate.h"
#include "controller/Manager.h"
#include "controller/MotionTask.h"
#include "layout/Joint.h"
#include "layout/Manipulator.h"
#include "layout/Mechanism.h"
#include "motion/MechanicalUnit.h"
#include "motion/MechanicalUnitGroup.h"
#include "rob/ExtJoint.h"
#include "rob/JointTargetA.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "task/DataItem.h"
#include "task/Task.h"

#include <cassert>
#include <stdexcept>

namespace plugin::taskdata {

namespace {

constexpr double kNoAxis = 9e9;

vtl::rob::ExtJoint storedAxes(unsigned targetId)
{
    // The id may name either kind of target, so both types are tried. An id that is neither gives
    // a default ExtJoint.
    if (auto* target = Find<vtl::task::RobTargetDataItem>(targetId))
        return target->getExtJoint();
    if (auto* joints = Find<vtl::task::JointTargetDataItem>(targetId))
        return joints->getExtJoint();
    return {};
}

}  // namespace

vtl::motion::MechanicalUnitGroup* MotionGroupOf(unsigned taskId)
{
    vtl::controller::MotionTask* motion = nullptr;
    try {
        motion = vtl::controller::GetMotionTask(taskId);
    } catch (const std::out_of_range&) {
        // A task the controller does not run yet drives no device.
    }
    return motion ? motion->getMechanicalUnitGroup() : nullptr;
}

RobExtJointEditorModel::RobExtJointEditorModel(QObject* parent)
    : QObject(parent),
      m_jogger([](unsigned mechanismId, unsigned jointIndex, double value) {
          vtl::simulation::Simulation::inst()->jogJoint(mechanismId, jointIndex, value);
      })
{
    m_jointConnection = connect(vtl::broker::SignalBrokerPrivate::inst(),
                                &vtl::broker::SignalBrokerPrivate::jointValueChanged, this,
                                &RobExtJointEditorModel::onJointValueChanged, Qt::AutoConnection);
}

RobExtJointEditorModel::~RobExtJointEditorModel()
{
    disconnect(m_jointConnection);
}

void RobExtJointEditorModel::reset()
{
    // The lists get their full length here, because map and setupAxes write by index and do not
    // append. m_limits holds two entries an axis, lower then upper, so it has twelve.
    m_jointValues = QList<double>(6, kNoAxis);
    m_extJoint = QList<double>(6, kNoAxis);
    m_limits.clear();
    for (int i = 0; i < 6; ++i)
        m_limits << -kNoAxis << kNoAxis;
    m_robJoint = QList<double>(6, 0.0);
    m_storedRobJoint = m_robJoint;
}

void RobExtJointEditorModel::map(unsigned axis, vtl::layout::Joint* joint, unsigned mechanismId)
{
    // Joints beyond the sixth axis and null joints are dropped, which keeps the indexing below
    // inside the lists that reset has sized. Axis 3, for instance, goes to value slot 2 and limit
    // slots 4 and 5.
    if (axis < 1 || axis > 6 || !joint)
        return;
    const int i = int(axis) - 1;
    m_jointValues[i] = joint->getNominalValue();
    const auto [lower, upper] = joint->getNominalLimits();
    m_limits[2 * i] = lower;
    m_limits[2 * i + 1] = upper;
    m_axes.insert(axis, {joint, mechanismId});
}

void RobExtJointEditorModel::setupAxes(unsigned taskId, unsigned targetId, bool isExtJoint)
{
    reset();
    assert(taskId != 0 && targetId != 0);
    auto* task = Find<vtl::task::Task>(taskId);
    if (!task)
        return;
    m_axes.clear();
    m_isExtJoint = isExtJoint;
    if (isExtJoint) {
        if (vtl::motion::MechanicalUnitGroup* group = MotionGroupOf(taskId)) {
            for (vtl::motion::MechanicalUnit* unit : group->deviceUnits) {
                if (!unit || !unit->getActivated())
                    continue;
                auto* mechanism = Find<vtl::layout::Mechanism>(unit->mechanismId);
                if (!mechanism)
                    continue;
                for (const auto& joint : unit->getJoints())
                    map(joint.logicalAxis, mechanism->getJoint(joint.index), unit->mechanismId);
            }
        }
        // The external values are copied as stored, with no nominal conversion, unlike the robot
        // axes further down.
        const vtl::rob::ExtJoint axes = storedAxes(targetId);
        for (unsigned k = 1; k <= 6; ++k)
            m_extJoint[int(k) - 1] = axes.getJointValue(k);
        emit isExtJointChanged();
        emit jointValuesChanged();
        emit limitsChanged();
        emit extJointChanged();
        return;
    }
    if (vtl::layout::Manipulator* robot = task->getManipulator()) {
        for (unsigned index = 1; index <= robot->numOfJoints(); ++index) {
            vtl::layout::Joint* joint = nullptr;
            try {
                joint = robot->getJoint(index);
            } catch (const std::runtime_error&) {
                continue;  // the robot's joints need not be numbered without gaps
            }
            if (joint && joint->active)
                map(joint->getIndex(), joint, robot->getId());
        }
    }
    if (auto* target = Find<vtl::task::JointTargetDataItem>(targetId)) {
        const vtl::rob::RobJointA stored = target->getRobJointA();
        for (unsigned k = 1; k <= 6; ++k)
            m_robJoint[int(k) - 1] = stored.getJointValue(k);
    }
    // The raw copy is taken before the conversion below, since getStdRobJoint returns it for
    // unmapped axes. Only axes in m_axes have a joint that can convert, so m_robJoint is nominal
    // there and still as stored elsewhere.
    m_storedRobJoint = m_robJoint;
    for (auto it = m_axes.cbegin(); it != m_axes.cend(); ++it) {
        const int i = int(it.key()) - 1;
        m_robJoint[i] = it.value().first->convertToNominalValue(m_robJoint[i]);
    }
    emit isExtJointChanged();
    emit jointValuesChanged();
    emit limitsChanged();
    emit robJointChanged();
}

void RobExtJointEditorModel::setJointValue(uint logicalJointIndex, double position)
{
    // An axis with no joint throws instead of being ignored; callers can ask isMapped first.
    const auto it = m_axes.constFind(logicalJointIndex);
    if (it == m_axes.cend())
        throw std::out_of_range("axis " + std::to_string(logicalJointIndex) + " has no joint");
    // The jog needs the joint's own index, which in external mode can differ from the logical axis
    // used as the key.
    vtl::layout::Joint* joint = it.value().first;
    m_jogger(it.value().second, joint->getIndex(), joint->convertToStdRobCfgValue(position));
}

QList<double> RobExtJointEditorModel::getStdRobJoint() const
{
    QList<double> values(m_robJoint.size(), 0.0);
    for (int i = 0; i < values.size(); ++i) {
        const auto it = m_axes.constFind(unsigned(i) + 1);
        // The reverse of the conversion in setupAxes, so an axis left alone comes back as its
        // stored value, up to rounding.
        if (it != m_axes.cend())
            values[i] = it.value().first->convertToStdRobCfgValue(m_robJoint[i]);
        else if (i < m_storedRobJoint.size())
            values[i] = m_storedRobJoint[i];
    }
    return values;
}

void RobExtJointEditorModel::setExtJoint(const QList<double>& values)
{
    // An equal list emits nothing, which ends the loop a two-way binding would otherwise start.
    if (m_extJoint == values)
        return;
    m_extJoint = values;
    emit extJointChanged();
}

void RobExtJointEditorModel::setRobJoint(const QList<double>& values)
{
    if (m_robJoint == values)
        return;
    m_robJoint = values;
    emit robJointChanged();
}

void RobExtJointEditorModel::onJointValueChanged(uint mechanismId)
{
    // One mechanism can drive several axes, so the search does not stop at the first match.
    for (auto it = m_axes.cbegin(); it != m_axes.cend(); ++it) {
        if (it.value().second == mechanismId)
            m_jointValues[int(it.key()) - 1] = it.value().first->getNominalValue();
    }
    emit jointValuesChanged();
}

}  // namespace plugin::taskdata

#include "moc_RobExtJointEditorModel.cpp"
