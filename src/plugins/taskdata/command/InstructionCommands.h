#pragma once

#include "esys/ActionCommand.h"
#include "rob/ConfData.h"
#include "rob/JointTargetA.h"
#include "rob/Pose.h"

#include <QString>
#include <QUndoCommand>

#include <set>
#include <string>
#include <vector>

namespace vtl::task {
class Instruction;
class Operation;
}  // namespace vtl::task

namespace plugin::taskdata {

// Changes one argument of an instruction from text. A new work object keeps
// the world poses of the move's targets: they are re-expressed in it.
class SetInstructionArgumentValueCommand : public QUndoCommand {
public:
    // std::invalid_argument for an id that names no instruction or an
    // argument the instruction does not have.
    SetInstructionArgumentValueCommand(uint instructionId, std::string argName, QString value);
    ~SetInstructionArgumentValueCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const std::string& value);

    uint m_instructionId;
    std::string m_argName;
    std::string m_oldValue;
    std::string m_newValue;
    vtl::rob::PoseTemplate<double> m_targetPose;
    vtl::rob::PoseTemplate<double> m_circlePose;
};

// Sets the comment of an instruction or an operation.
template <typename Object>
class CommentCommand : public QUndoCommand {
public:
    // std::invalid_argument for an id that names no such object.
    CommentCommand(uint id, std::string comment);
    ~CommentCommand() override;

    void undo() override;
    void redo() override;

private:
    uint m_id;
    std::string m_new;
    std::string m_old;
};

class SetInstructionComment : public CommentCommand<vtl::task::Instruction> {
public:
    using CommentCommand::CommentCommand;
};

class SetOperationComment : public CommentCommand<vtl::task::Operation> {
public:
    using CommentCommand::CommentCommand;
};

// Sets the poses of robot targets; each path they belong to is redrawn once.
class SetTargetsPoseCommand : public QUndoCommand {
public:
    // std::invalid_argument for lists of unequal length or an id that names
    // no robot target of a move.
    SetTargetsPoseCommand(std::vector<uint> targetIds, std::vector<vtl::rob::PoseTemplate<double>> poses);
    ~SetTargetsPoseCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const std::vector<vtl::rob::PoseTemplate<double>>& poses);

    std::vector<uint> m_targetIds;
    std::vector<vtl::rob::PoseTemplate<double>> m_oldPoses;
    std::vector<vtl::rob::PoseTemplate<double>> m_newPoses;
    std::set<uint> m_pathIds;
};

// Replaces the configuration stored in a robot target.
class SetRobTargetConfCommand : public vtl::ActionCommand {
public:
    // Reads the running action's [target id, configuration].
    explicit SetRobTargetConfCommand(QObject* receiver);
    SetRobTargetConfCommand(uint id, vtl::rob::ConfData conf);
    ~SetRobTargetConfCommand() override;

    void undo() override;
    void redo() override;

private:
    void init();
    void apply(const vtl::rob::ConfData& conf);

    uint m_id = 0;
    vtl::rob::ConfData m_old;
    vtl::rob::ConfData m_new;
};

// Moves the task's robot to a move's target; undo puts it back where it stood.
class JumpToInstructionCommand : public vtl::ActionCommand {
public:
    // Reads the running action's [instruction id, task id]. std::invalid_argument
    // for an id that names no move, or a task that is not the move's.
    explicit JumpToInstructionCommand(QObject* receiver);
    ~JumpToInstructionCommand() override;

    void undo() override;
    void redo() override;

private:
    uint m_instructionId = 0;
    uint m_taskId = 0;
    vtl::rob::JointTargetA m_saved;
};

// The configuration a variant carries: a ConfData, or a list or map of cf1,
// cf4, cf6 and cfx. std::invalid_argument otherwise.
vtl::rob::ConfData ConfFromVariant(const QVariant& value);

}  // namespace plugin::taskdata
