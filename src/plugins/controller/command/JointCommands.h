#pragma once

#include "esys/ActionCommand.h"
#include "rob/RobJointA.h"

#include <utility>
#include <vector>

namespace plugin::controller {

// One joint of a mechanism from one value to another (standard convention).
class SetJointValueCommand : public QUndoCommand {
public:
    SetJointValueCommand(unsigned mechanismId, unsigned jointIndex, double oldValue, double newValue);
    ~SetJointValueCommand() override;

    void redo() override;
    void undo() override;

private:
    unsigned mechanismId;
    unsigned jointIndex;
    double oldValue;
    double newValue;
};

// Several joints of a mechanism; undo puts back every joint as it stood when
// the command was built. Action arguments: mechanism id, (index, value) pairs.
class SetJointValuesCommand : public vtl::ActionCommand {
public:
    using JointValues = std::vector<std::pair<unsigned, double>>;

    explicit SetJointValuesCommand(QObject* receiver);
    SetJointValuesCommand(unsigned mechanismId, const JointValues& values);
    ~SetJointValuesCommand() override;

    void redo() override;
    void undo() override;

private:
    void init();

    unsigned mechanismId = 0;
    JointValues newValues;
    JointValues oldValues;
};

// The six joints of a robot through its controller; external axes stay.
// Action arguments: manipulator id, new and old robot joints.
class SetRobJointCommand : public vtl::ActionCommand {
public:
    explicit SetRobJointCommand(QObject* receiver);
    SetRobJointCommand(unsigned manipulatorId, const vtl::rob::RobJointA& newJoints,
                       const vtl::rob::RobJointA& oldJoints);
    ~SetRobJointCommand() override;

    void redo() override;
    void undo() override;

private:
    void jump(const vtl::rob::RobJointA& joints) const;

    unsigned manipulatorId = 0;
    vtl::rob::RobJointA newJoints;
    vtl::rob::RobJointA oldJoints;
};

} // namespace plugin::controller
