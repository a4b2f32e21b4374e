#pragma once

#include "rob/ConfData.h"
#include "rob/ExtJoint.h"
#include "rob/JointTargetA.h"
#include "rob/Pose.h"
#include "rob/RobTarget.h"

#include <QString>
#include <QUndoCommand>

#include <set>
#include <vector>

namespace plugin::taskdata {

// Sets the pose and the configuration of a robot target. Every constructor
// of this file refuses ids of the wrong kind and lists of unequal length
// with std::invalid_argument, before anything is pushed.
class ManipulateTargetCommand : public QUndoCommand {
public:
    ManipulateTargetCommand(uint targetId, const vtl::rob::PoseTemplate<double>& oldPose,
                            const vtl::rob::PoseTemplate<double>& newPose, const vtl::rob::ConfData& oldConf,
                            const vtl::rob::ConfData& newConf);
    ~ManipulateTargetCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const vtl::rob::PoseTemplate<double>& pose, const vtl::rob::ConfData& conf);

    uint m_targetId;
    vtl::rob::PoseTemplate<double> m_oldPose;
    vtl::rob::PoseTemplate<double> m_newPose;
    vtl::rob::ConfData m_oldConf;
    vtl::rob::ConfData m_newConf;
};

// Sets the external axes of a robot target or a joint target; a joint
// target's pose and visual follow.
class ModifyExtJointCommand : public QUndoCommand {
public:
    ModifyExtJointCommand(uint itemId, const vtl::rob::ExtJoint& oldAxes, const vtl::rob::ExtJoint& newAxes);
    ~ModifyExtJointCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const vtl::rob::ExtJoint& axes);

    uint m_itemId;
    vtl::rob::ExtJoint m_new;
    vtl::rob::ExtJoint m_old;
};

// Renames and re-values the joint target of a MoveAbsJ; its tree row, pose
// and visual follow at once.
class ModifyJointTargetCommand : public QUndoCommand {
public:
    ModifyJointTargetCommand(uint instructionId, QString name, const vtl::rob::JointTargetA& joints);
    ~ModifyJointTargetCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const QString& name, const vtl::rob::JointTargetA& joints);

    uint m_instructionId;
    uint m_targetId = 0;
    QString m_newName;
    vtl::rob::JointTargetA m_new;
    QString m_oldName;
    vtl::rob::JointTargetA m_old;
};

// Replaces the robot targets of many targets; each listed path is redrawn once.
class SetRobTargetsCommand : public QUndoCommand {
public:
    SetRobTargetsCommand(std::vector<uint> targetIds, std::vector<vtl::rob::RobTarget> targets,
                         std::set<uint> pathIds);
    ~SetRobTargetsCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const std::vector<vtl::rob::RobTarget>& targets);

    std::vector<uint> m_targetIds;
    std::vector<vtl::rob::RobTarget> m_old;
    std::vector<vtl::rob::RobTarget> m_new;
    std::set<uint> m_pathIds;
};

// Sets the speed, zone, work object and tool data an operation generates its
// path with; 0 leaves a value as it is. Undo restores the values as they were,
// taking out again what was not there.
class EditOperationPathGenParamsCommand : public QUndoCommand {
public:
    EditOperationPathGenParamsCommand(uint operationId, uint speedId, uint zoneId, uint wobjId, uint toolId);
    ~EditOperationPathGenParamsCommand() override;

    void undo() override;
    void redo() override;

    struct Ids {
        uint speed = 0;
        uint zone = 0;
        uint wobj = 0;
        uint tool = 0;
    };

private:
    uint m_operationId;
    Ids m_new;
    Ids m_old;
    bool m_hadPathGen = false;
};

}  // namespace plugin::taskdata
