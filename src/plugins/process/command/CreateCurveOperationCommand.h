#pragma once

#include "process/TargetPose.h"
#include "rob/Pose.h"
#include "task/PathGenParams.h"

#include <QUndoCommand>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vtl::task {
class MfgShape;
class PathOperation;
class ProcessParams;
class Task;
}  // namespace vtl::task

namespace plugin::process {

// Turns generated target poses into a process operation of a task: one
// path per manufacturing shape under process sub-operations (default),
// feature operations (feature mode) or separate process operations
// (multiple-operations mode), or one merged path under the operation
// itself; each path with its robot targets, moves and wire on/off actions.
// Every id is reserved at construction, so redo after undo rebuilds the
// same objects; target names continue the task's numbering.
class CreateCurveOperationCommand : public QUndoCommand {
public:
    // operationId 0 reserves a new id; an existing operation's id (deleted
    // first in the same macro) regenerates it in its place. An empty name
    // takes the next "ProcessOperation_" name. std::logic_error, before
    // anything changes, for task 0, a pose list count other than the shape
    // count, an unknown motion kind or data items not of the task.
    CreateCurveOperationCommand(unsigned operationId, unsigned taskId,
                                std::vector<std::shared_ptr<vtl::task::MfgShape>> shapes,
                                std::unique_ptr<vtl::task::ProcessParams> params,
                                std::vector<std::vector<vtl::process::TargetPose>> targetPoses,
                                const vtl::process::PathGenParams& pathGen,
                                const vtl::process::EntryAndExitParams& entryExit,
                                const vtl::process::ApproachRetractParams& approachRetract, const std::string& name,
                                unsigned parentId, unsigned index, bool featureOperations);
    ~CreateCurveOperationCommand() override;

    void undo() override;
    void redo() override;

    unsigned operationId() const { return m_operationId; }
    // The process operations this command makes (several in
    // multiple-operations mode).
    std::vector<unsigned> operationIds() const;
    const std::vector<unsigned>& pathIds() const { return m_pathIds; }

private:
    // The ids one path's poses take, in the order redo uses them.
    struct PathReservation {
        std::vector<unsigned> instructions;
        std::vector<unsigned> targets;
    };

    void reserve(unsigned pathId, const std::vector<vtl::process::TargetPose>& poses);
    void buildPath(vtl::task::Task& task, vtl::task::PathOperation& owner, unsigned pathId,
                   const std::vector<vtl::process::TargetPose>& poses);

    unsigned m_operationId;
    std::vector<std::shared_ptr<vtl::task::MfgShape>> m_shapes;
    unsigned m_taskId;
    std::unique_ptr<vtl::task::ProcessParams> m_params;
    std::string m_name;
    std::vector<unsigned> m_operationIds;  // multiple-operations mode
    std::vector<std::string> m_operationNames;
    std::vector<std::vector<vtl::process::TargetPose>> m_targetPoses;
    vtl::process::PathGenParams m_pathGen;
    vtl::process::EntryAndExitParams m_entryExit;
    vtl::process::ApproachRetractParams m_approachRetract;
    bool m_featureOperations;
    std::vector<unsigned> m_subOperationIds;
    std::vector<unsigned> m_pathIds;
    unsigned m_parentId;
    unsigned m_index;
    std::map<unsigned, PathReservation> m_reserved;
    vtl::rob::PoseTemplate<double> m_wobjPose;
};

}  // namespace plugin::process
