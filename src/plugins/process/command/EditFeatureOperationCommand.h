#pragma once

#include "plugins/process/command/PathContents.h"

#include "process/TargetPose.h"
#include "task/PathGenParams.h"

#include <QUndoCommand>

#include <memory>
#include <string>
#include <vector>

namespace vtl::task {
class FeatureShape;
struct FeatureShapeParams;
}

namespace plugin::process {

// Gives a feature operation a new shape and replaces every instruction and
// target of its path with moves (and wire on/off actions) generated from it.
// Ids and target names are reserved at construction, so every redo rebuilds
// the same objects; undo gives back the old ones at their old places.
class EditFeatureOperationCommand : public QUndoCommand {
public:
    // std::out_of_range for an unknown id, std::logic_error for an object
    // that is no feature operation or one without a path, before any change.
    EditFeatureOperationCommand(unsigned operationId, std::shared_ptr<vtl::task::FeatureShape> newShape,
                                std::vector<vtl::process::TargetPose> targetPoses,
                                const vtl::process::PathGenParams& params);

    const std::vector<unsigned>& newInstructionIds() const { return m_instructionIds; }
    const std::vector<unsigned>& newTargetIds() const { return m_targetIds; }

    void undo() override;
    void redo() override;

private:
    void setShape(const std::shared_ptr<vtl::task::FeatureShape>& shape) const;
    vtl::task::Path* path() const;
    void refreshViews(vtl::task::Path& path) const;

    unsigned m_operationId;
    unsigned m_taskId = 0;
    unsigned m_pathId = 0;
    std::shared_ptr<vtl::task::FeatureShape> m_newShape;
    std::shared_ptr<vtl::task::FeatureShape> m_oldShape;
    std::vector<vtl::process::TargetPose> m_targetPoses;
    vtl::process::PathGenParams m_params;
    std::unique_ptr<PathContents> m_kept;
    std::vector<unsigned> m_instructionIds;
    std::vector<unsigned> m_targetIds;
    std::vector<std::string> m_targetNames;
};

// Pushes the edit that gives a feature operation its shape modified by the
// parameters (centre in the world frame) and a path generated from it with
// the path-generation settings of its process operation. False, pushing
// nothing, for an object that is no feature operation, one without a shape,
// or parameters that build no shape.
bool ModifyFeatureShape(unsigned operationId, const vtl::task::FeatureShapeParams& params);

}  // namespace plugin::process
