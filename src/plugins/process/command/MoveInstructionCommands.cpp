/*
 * Creates, fills and replaces robot paths through undoable commands. The constructors check their
 * input and reserve ids, so a bad argument throws before the station changes and a redo reuses the
 * same ids. Creating and replacing share reserveTargets, which prepares ids and frame-relative
 * targets, and appendMoves, which turns them into objects on redo. Commands hold ids and look the
 * path up on each run, since its object may have been rebuilt by other undo steps. Scene and
 * station model are updated only when they exist.
 */
#include "plugins/process/command/MoveInstructionCommands.h"

#include "plugins/process/Lookup.h"
#include "plugins/process/command/PathContents.h"

#include "broker/SignalBroker.h"
#include "qmlgui/model/StationDataModel.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"
#include "visual/Scene.h"

#include <stdexcept>
#include <tuple>
#include <utility>

namespace plugin::process {

namespace {


// An empty list is accepted and means that none were given. For 5 poses, 0 or 5 entries pass and 3
// throw; for no poses, any entry throws.
void checkCounts(std::size_t poses, std::size_t others, const char* what)
{
    if (others != 0 && others != poses)
        throw std::logic_error(std::string("one ") + what + " per pose expected, " + std::to_string(others) +
                               " for " + std::to_string(poses) + " poses");
}

// Reserves a target id and an instruction id per pose, in that order, and
// expresses each pose in the frame.
void reserveTargets(const std::vector<vtl::rob::Pose>& poses, const std::vector<vtl::rob::ExtJoint>* extJoints,
             const vtl::rob::Pose& frame, std::vector<unsigned>& targetIds, std::vector<unsigned>& instructionIds,
             std::vector<vtl::rob::RobTarget>& targets)
{
    // The three lists grow together, so index i stands for the same pose in each of them;
    // appendMoves relies on that.
    targetIds.reserve(poses.size());
    instructionIds.reserve(poses.size());
    targets.reserve(poses.size());
    for (std::size_t i = 0; i < poses.size(); ++i) {
        targetIds.push_back(sdf::SdfManager::GenerateNextId());
        instructionIds.push_back(sdf::SdfManager::GenerateNextId());
        // The target is stored relative to the frame, so the result depends on where the frame
        // stands when this runs.
        const vtl::rob::Pose local = poses[i].relativeTo(frame);
        // A null extJoints means no external axes were given. Otherwise the list needs an entry
        // per pose, which the calling constructor has checked.
        targets.push_back(extJoints ? vtl::rob::RobTarget(local, (*extJoints)[i]) : vtl::rob::RobTarget(local));
    }
}

// Builds the targets and then the moves at the path's end; returns the moves.
std::vector<vtl::task::MoveInst*> appendMoves(vtl::task::Path& path, const std::vector<unsigned>& targetIds,
                                   const std::vector<unsigned>& instructionIds,
                                   const std::vector<vtl::rob::RobTarget>& targets,
                                   const std::vector<std::string>& comments, sdf::ObjectType type,
                                   const MoveData& data)
{
    // All targets are built before the first move, because InsertMove refers to them by id.
    vtl::task::Task* task = Lookup<vtl::task::Task>(path.getTaskId(), "task");
    for (std::size_t i = 0; i < targetIds.size(); ++i)
        BuildTarget(*task, targetIds[i], targets[i]);
    // Read once before the loop, since path.size() grows with each insertion. A path of 4
    // instructions receives 3 new moves at 4, 5 and 6.
    const auto first = static_cast<unsigned>(path.size());
    std::vector<vtl::task::MoveInst*> moves;
    moves.reserve(instructionIds.size());
    for (std::size_t i = 0; i < instructionIds.size(); ++i) {
        const auto index = first + static_cast<unsigned>(i);
        vtl::task::MoveInst* move = InsertMove(path, index, instructionIds[i], type, targetIds[i], 0, data);
        // Either the whole list or a single entry may be empty; in both cases the move gets no
        // comment from here. The earlier count check keeps comments[i] in range.
        if (!comments.empty() && !comments[i].empty())
            move->setComment(comments[i]);
        vtl::broker::SignalBroker::instructionAdded(move, &path, index);
        moves.push_back(move);
    }
    return moves;
}

}  // namespace

// MoveData takes the tool before the work object, while the parameters come in the opposite order.
// Both are plain unsigned ids, so the compiler would not notice a swap.
CreateMoveInstructionsCommand::CreateMoveInstructionsCommand(const std::vector<vtl::rob::Pose>& poses,
                                                             const std::vector<vtl::rob::ExtJoint>& extJoints,
                                                             unsigned pathId, unsigned speeddataId,
                                                             unsigned zonedataId, unsigned wobjId,
                                                             unsigned tooldataId, sdf::ObjectType motionType,
                                                             std::vector<std::string> comments)
    : m_pathId(pathId),
      m_data{speeddataId, zonedataId, tooldataId, wobjId},
      m_motionType(motionType),
      m_comments(std::move(comments))
{
    // Stricter than the check on comments: an empty list is refused too unless there are no poses,
    // because reserveTargets reads an entry for each pose.
    if (extJoints.size() != poses.size())
        throw std::logic_error("one set of external axes per pose expected");
    prepare(poses, &extJoints);
}

CreateMoveInstructionsCommand::CreateMoveInstructionsCommand(const std::vector<vtl::rob::Pose>& poses,
                                                             unsigned pathId, unsigned speeddataId,
                                                             unsigned zonedataId, unsigned wobjId,
                                                             unsigned tooldataId, sdf::ObjectType motionType,
                                                             std::vector<std::string> comments)
    : m_pathId(pathId),
      m_data{speeddataId, zonedataId, tooldataId, wobjId},
      m_motionType(motionType),
      m_comments(std::move(comments))
{
    prepare(poses, nullptr);
}

// Needs the members to be set, as it reads the path id, motion type, data and comments from them.
// Ids are reserved after the checks, so a refused command uses none up.
void CreateMoveInstructionsCommand::prepare(const std::vector<vtl::rob::Pose>& poses,
                                            const std::vector<vtl::rob::ExtJoint>* extJoints)
{
    checkCounts(poses.size(), m_comments.size(), "comment");
    CheckLinearOrJoint(m_motionType);
    const vtl::task::Path* path = Lookup<vtl::task::Path>(m_pathId, "path");
    CheckMoveData(*Lookup<vtl::task::Task>(path->getTaskId(), "task"), m_data);
    reserveTargets(poses, extJoints, ObjectFrameWorldPose(m_data.wobj), m_targetIds, m_instructionIds, m_targets);
}

void CreateMoveInstructionsCommand::redo()
{
    vtl::task::Path* path = Lookup<vtl::task::Path>(m_pathId, "path");
    // Must be read before the append, or it would be one of the new moves. It is null for a path
    // that has no move yet.
    vtl::task::MoveInst* previous = path->getLastMoveInstruction().value_or(nullptr);
    const std::vector<vtl::task::MoveInst*> moves =
        appendMoves(*path, m_targetIds, m_instructionIds, m_targets, m_comments, m_motionType, m_data);
    // One call after all moves exist, each paired with the move before it.
    std::vector<std::tuple<vtl::task::MoveInst*, vtl::task::MoveInst*, std::uint32_t>> visuals;
    visuals.reserve(moves.size());
    // With P as the last old move and A and B as the new ones, the pairs are P-A and A-B; on a
    // path without moves the first pair is null-A.
    for (vtl::task::MoveInst* move : moves) {
        visuals.emplace_back(previous, move, move->getWObjItem()->oframe()->getId());
        previous = move;
    }
    if (auto* scene = vtl::visual::Scene::Get())
        scene->buildMoveInstructions(std::move(visuals));
}

void CreateMoveInstructionsCommand::undo()
{
    RemoveInstructions(*Lookup<vtl::task::Path>(m_pathId, "path"), m_instructionIds, m_targetIds);
}

CreateEmptyPathCommand::CreateEmptyPathCommand(unsigned operationId, QUndoCommand* parent)
    : QUndoCommand(parent), m_operationId(operationId)
{
    // Looked up as a plain operation first, so that another kind of operation gets the "wrong
    // operation type" error. The type check is also what makes the static_cast below valid.
    auto* operation = Lookup<vtl::task::Operation>(operationId, "operation");
    if (!operation->isType(sdf::ObjectType::ProcessSubOperation) &&
        !operation->isType(sdf::ObjectType::GenericOperation))
        throw std::logic_error("wrong operation type");
    if (static_cast<vtl::task::PathOperation*>(operation)->hasPath())
        throw std::logic_error("operation " + std::to_string(operationId) + " already has a path");
    // redo builds the path in the operation's task, so an operation outside any task is refused
    // here.
    if (operation->taskId() == 0)
        throw std::logic_error("operation " + std::to_string(operationId) + " belongs to no task");
    m_pathId = sdf::SdfManager::GenerateNextId();
}

void CreateEmptyPathCommand::redo()
{
    auto* operation = Lookup<vtl::task::PathOperation>(m_operationId, "path operation");
    if (!operation->isType(sdf::ObjectType::ProcessSubOperation) &&
        !operation->isType(sdf::ObjectType::GenericOperation))
        throw std::logic_error("wrong operation type");
    // The path must exist under its id before addPath links the operation to it, and the scene
    // gets it last.
    vtl::task::Path* path = vtl::task::Path::Build(operation->task(), m_pathId, m_operationId);
    operation->addPath(m_pathId);
    if (auto* scene = vtl::visual::Scene::Get())
        scene->addPath(path);
}

void CreateEmptyPathCommand::undo()
{
    // The visual goes first, while the path it shows still exists.
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removePathVisual(m_pathId);
    Lookup<vtl::task::PathOperation>(m_operationId, "path operation")->removePath();
}

// m_old is initialised from the lookup, so an unknown path id throws before the checks in the
// body. It captures the path before any change.
ReplacePathCommand::ReplacePathCommand(const std::vector<vtl::rob::Pose>& poses, std::vector<std::string> comments,
                                       unsigned pathId, unsigned speeddataId, unsigned zonedataId, unsigned wobjId,
                                       unsigned tooldataId, sdf::ObjectType motionType)
    : m_pathId(pathId),
      m_old(*Lookup<vtl::task::Path>(pathId, "path")),
      m_data{speeddataId, zonedataId, tooldataId, wobjId},
      m_motionType(motionType),
      m_comments(std::move(comments))
{
    // Checks the member, because the comments parameter has already been moved from.
    checkCounts(poses.size(), m_comments.size(), "comment");
    CheckLinearOrJoint(motionType);
    vtl::task::Path* path = Lookup<vtl::task::Path>(pathId, "path");
    CheckMoveData(*Lookup<vtl::task::Task>(path->getTaskId(), "task"), m_data);
    // The work object's frame is read once here; moving the work object later does not change the
    // stored targets that redo uses.
    reserveTargets(poses, nullptr, ObjectFrameWorldPose(wobjId), m_targetIds, m_instructionIds, m_targets);
}

void ReplacePathCommand::redo()
{
    vtl::task::Path* path = Lookup<vtl::task::Path>(m_pathId, "path");
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removePathVisual(m_pathId);
    // The old contents leave before the append; otherwise the new moves would be placed after
    // them.
    m_old.takeOut(*path);
    appendMoves(*path, m_targetIds, m_instructionIds, m_targets, m_comments, m_motionType, m_data);
    refreshViews();
}

void ReplacePathCommand::undo()
{
    vtl::task::Path* path = Lookup<vtl::task::Path>(m_pathId, "path");
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removePathVisual(m_pathId);
    // The reverse order of redo: the new moves and targets go first, then the old contents return
    // to a path free of them.
    RemoveInstructions(*path, m_instructionIds, m_targetIds);
    m_old.putBack(*path);
    refreshViews();
}

// Hands over the path as a whole, so it must follow the last change to its contents. appendMoves
// sends a signal per move but builds no visuals, hence the addPath here.
void ReplacePathCommand::refreshViews()
{
    vtl::task::Path* path = Lookup<vtl::task::Path>(m_pathId, "path");
    if (auto* scene = vtl::visual::Scene::Get())
        scene->addPath(path);
    if (auto* model = vtl::gui::StationDataModel::Get())
        model->replacePath(path);
}

}  // namespace plugin::process
