/*
 * Undoable joint moves, each holding the values to set and the values to return to. The two
 * mechanism commands write through the simulation, while the robot command sends a joint target
 * through the manipulator's controller. Commands created as actions read their arguments from
 * QVariants, which the helpers below turn into typed values; the other constructors take the typed
 * values directly. Objects are addressed by id, so a command holds no pointer that could outlive
 * its mechanism.
 */
#include "plugins/controller/command/JointCommands.h"

#include "controller/ControllerInterface.h"
#include "layout/Joint.h"
#include "layout/Manipulator.h"
#include "layout/Mechanism.h"
#include "rob/JointTargetA.h"
#include "rob/RobJoint.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "task/Task.h"

#include <stdexcept>
#include <string>

namespace plugin::controller {

namespace {

vtl::simulation::Simulation& jointSimulation()
{
    return *vtl::simulation::Simulation::inst();
}

// Pairs as C++ callers pass them, or the panes' list of [index, value] lists.
SetJointValuesCommand::JointValues jointValuesOf(const QVariant& value)
{
    // A QVariantList goes to the loop below even where Qt reports it as convertible, so that each
    // pair gets its size check. For example [[1, 10.5], [2, -30]] becomes (1, 10.5), (2, -30),
    // whereas [[1]] throws.
    if (value.canConvert<SetJointValuesCommand::JointValues>() &&
        value.metaType() != QMetaType::fromType<QVariantList>())
        return qvariant_cast<SetJointValuesCommand::JointValues>(value);
    SetJointValuesCommand::JointValues values;
    for (const QVariant& entry : value.toList()) {
        const QVariantList pair = entry.toList();
        if (pair.size() != 2)
            throw std::invalid_argument("a joint value needs a joint index and a value");
        values.emplace_back(pair[0].toUInt(), pair[1].toDouble());
    }
    return values;
}

// Robot joints as either of the two six-value types.
vtl::rob::RobJointA robJointOf(const QVariant& value)
{
    // Types are compared exactly, without Qt's conversions: a list of six numbers is rejected, and
    // a RobJoint is converted explicitly.
    if (value.metaType() == QMetaType::fromType<vtl::rob::RobJointA>())
        return qvariant_cast<vtl::rob::RobJointA>(value);
    if (value.metaType() == QMetaType::fromType<vtl::rob::RobJoint>())
        return qvariant_cast<vtl::rob::RobJoint>(value).toRobJointA();
    throw std::invalid_argument("robot joints expected");
}

} // namespace

// ---- SetJointValueCommand ----

SetJointValueCommand::SetJointValueCommand(unsigned mechanismId_, unsigned jointIndex_, double oldValue_,
                                           double newValue_)
    : mechanismId(mechanismId_), jointIndex(jointIndex_), oldValue(oldValue_), newValue(newValue_)
{
}

SetJointValueCommand::~SetJointValueCommand() = default;

void SetJointValueCommand::redo()
{
    jointSimulation().jogJoint(mechanismId, jointIndex, newValue);
}

void SetJointValueCommand::undo()
{
    jointSimulation().jogJoint(mechanismId, jointIndex, oldValue);
}

// ---- SetJointValuesCommand ----

SetJointValuesCommand::SetJointValuesCommand(QObject* receiver) : vtl::ActionCommand(receiver)
{
    // The arguments are parsed before init() looks up the mechanism; an exception from either step
    // leaves no command behind.
    mechanismId = args(0).toUInt();
    newValues = jointValuesOf(args(1));
    init();
}

// The base class gets the same values packed in the order the action constructor reads them:
// mechanism id, then pairs.
SetJointValuesCommand::SetJointValuesCommand(unsigned mechanismId_, const JointValues& values)
    : vtl::ActionCommand(QVariantList{mechanismId_, QVariant::fromValue(values)})
    , mechanismId(mechanismId_)
    , newValues(values)
{
    init();
}

SetJointValuesCommand::~SetJointValuesCommand() = default;

// Takes the snapshot for undo, so the command must be built before the joints move. With joints 1
// to 3 at 0, 10 and 20 and a new value of 15 for joint 2 alone, undo sends (1, 0), (2, 10), (3,
// 20).
void SetJointValuesCommand::init()
{
    if (!sdf::SdfManager::ExistsAs<vtl::layout::Mechanism>(mechanismId))
        throw std::invalid_argument("object " + std::to_string(mechanismId) + " is no mechanism");
    for (const vtl::layout::Joint* joint : sdf::SdfManager::Get<vtl::layout::Mechanism>(mechanismId)->joints)
        oldValues.emplace_back(joint->index, joint->value);
}

void SetJointValuesCommand::redo()
{
    jointSimulation().setJointValues(mechanismId, newValues);
}

void SetJointValuesCommand::undo()
{
    jointSimulation().setJointValues(mechanismId, oldValues);
}

// ---- SetRobJointCommand ----

SetRobJointCommand::SetRobJointCommand(QObject* receiver) : vtl::ActionCommand(receiver)
{
    // The old joints come from the caller and are not read from the robot, so the command can also
    // be built after the robot has already moved.
    manipulatorId = args(0).toUInt();
    newJoints = robJointOf(args(1));
    oldJoints = robJointOf(args(2));
}

SetRobJointCommand::SetRobJointCommand(unsigned manipulatorId_, const vtl::rob::RobJointA& newJoints_,
                                       const vtl::rob::RobJointA& oldJoints_)
    : vtl::ActionCommand(QVariantList{manipulatorId_, QVariant::fromValue(newJoints_), QVariant::fromValue(oldJoints_)})
    , manipulatorId(manipulatorId_)
    , newJoints(newJoints_)
    , oldJoints(oldJoints_)
{
}

SetRobJointCommand::~SetRobJointCommand() = default;

// By id each time: a robot removed and made again is a new object.
void SetRobJointCommand::jump(const vtl::rob::RobJointA& joints) const
{
    // With no manipulator under the id the step does nothing and does not throw, so undo and redo
    // can pass over a robot that is currently deleted.
    if (!sdf::SdfManager::ExistsAs<vtl::layout::Manipulator>(manipulatorId))
        return;
    auto* manipulator = sdf::SdfManager::Get<vtl::layout::Manipulator>(manipulatorId);
    vtl::ControllerInterface* controller = manipulator->getController();
    const vtl::task::Task* task = manipulator->getTask();
    // The jump needs both: the controller carries it out, and the task's id tells it for which
    // task.
    if (!controller || !task)
        return;
    vtl::rob::JointTargetA target;
    // Only the robot's joints are filled in; the rest of the target keeps its defaults.
    target.robJointA = joints;
    controller->jumpToJointTarget(task->getId(), target, 0);
}

void SetRobJointCommand::redo()
{
    jump(newJoints);
}

void SetRobJointCommand::undo()
{
    jump(oldJoints);
}

} // namespace plugin::controller
