#pragma once

#include "plugins/process/command/PathContents.h"
#include "plugins/process/command/Targets.h"

#include "rob/ExtJoint.h"
#include "rob/Pose.h"
#include "rob/RobTarget.h"
#include "sdformat/SdfObject.h"

#include <QUndoCommand>

#include <memory>
#include <string>
#include <vector>

namespace sdf {
class Element;
}

namespace plugin::process {

// Turns world poses into robot targets (in the work object's object frame as
// it stands at construction) and MoveL or MoveJ instructions appended to a
// path. Ids are reserved at construction, so every redo rebuilds the same
// objects; target names continue the task's numbering on each redo.
class CreateMoveInstructionsCommand : public QUndoCommand {
public:
    // The path, the data items, the motion type and the list sizes are
    // checked here (std::logic_error, std::out_of_range) before any change.
    CreateMoveInstructionsCommand(const std::vector<vtl::rob::Pose>& poses,
                                  const std::vector<vtl::rob::ExtJoint>& extJoints, unsigned pathId,
                                  unsigned speeddataId, unsigned zonedataId, unsigned wobjId, unsigned tooldataId,
                                  sdf::ObjectType motionType, std::vector<std::string> comments);
    // Targets carry the external axes of a target made from a pose alone.
    CreateMoveInstructionsCommand(const std::vector<vtl::rob::Pose>& poses, unsigned pathId, unsigned speeddataId,
                                  unsigned zonedataId, unsigned wobjId, unsigned tooldataId,
                                  sdf::ObjectType motionType, std::vector<std::string> comments);

    void undo() override;
    void redo() override;

    const std::vector<unsigned>& instructionIds() const { return m_instructionIds; }
    const std::vector<unsigned>& targetIds() const { return m_targetIds; }

private:
    void prepare(const std::vector<vtl::rob::Pose>& poses, const std::vector<vtl::rob::ExtJoint>* extJoints);

    unsigned m_pathId;
    MoveData m_data;
    sdf::ObjectType m_motionType;
    std::vector<unsigned> m_targetIds;
    std::vector<unsigned> m_instructionIds;
    std::vector<vtl::rob::RobTarget> m_targets;
    std::vector<std::string> m_comments;
};

// Gives a generic operation or a process sub-operation that has no path a
// new, empty one under an id reserved at construction.
class CreateEmptyPathCommand : public QUndoCommand {
public:
    // std::logic_error "wrong operation type" for any other kind of
    // operation, "operation already has a path" for one with a path.
    explicit CreateEmptyPathCommand(unsigned operationId, QUndoCommand* parent = nullptr);

    unsigned pathId() const { return m_pathId; }

    void undo() override;
    void redo() override;

private:
    unsigned m_operationId;
    unsigned m_pathId;
};

// Replaces every instruction of a path by moves to targets made from world
// poses. Undo rebuilds the old instructions and their targets from their
// kept elements under their old ids.
class ReplacePathCommand : public QUndoCommand {
public:
    ReplacePathCommand(const std::vector<vtl::rob::Pose>& poses, std::vector<std::string> comments, unsigned pathId,
                       unsigned speeddataId, unsigned zonedataId, unsigned wobjId, unsigned tooldataId,
                       sdf::ObjectType motionType);

    void undo() override;
    void redo() override;

private:
    void refreshViews();

    unsigned m_pathId;
    PathContents m_old;
    MoveData m_data;
    sdf::ObjectType m_motionType;
    std::vector<unsigned> m_targetIds;
    std::vector<unsigned> m_instructionIds;
    std::vector<vtl::rob::RobTarget> m_targets;
    std::vector<std::string> m_comments;
};

}  // namespace plugin::process
