/*
 * Turns requests for moves into undo commands. Both entry points look up their object first, which
 * throws for a wrong id, and then push to the command manager. Adding moves needs one command when
 * the operation has a path and two grouped ones when the path must be made first; replacing a path
 * borrows its settings from a move already in it.
 */
#include "plugins/process/ProcessInstructions.h"

#include "plugins/process/Lookup.h"
#include "plugins/process/command/MacroScope.h"
#include "plugins/process/command/MoveInstructionCommands.h"
#include "plugins/process/command/Targets.h"

#include "esys/CommandManager.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"

#include <memory>
#include <stdexcept>

namespace plugin::process {

namespace {

std::unique_ptr<CreateMoveInstructionsCommand> movesCommand(sdf::ObjectType motionType,
                                                            const std::vector<vtl::rob::Pose>& poses,
                                                            const std::vector<vtl::rob::ExtJoint>& extJoints,
                                                            const std::vector<std::string>& comments,
                                                            unsigned pathId, const MoveData& data)
{
    // The constructor without axes is chosen by the empty list alone, so zero poses with zero axis
    // sets also end here.
    if (extJoints.empty())
        return std::make_unique<CreateMoveInstructionsCommand>(poses, pathId, data.speed, data.zone, data.wobj,
                                                               data.tool, motionType, comments);
    return std::make_unique<CreateMoveInstructionsCommand>(poses, extJoints, pathId, data.speed, data.zone,
                                                           data.wobj, data.tool, motionType, comments);
}

}  // namespace

void CreateInstructions(sdf::ObjectType motionType, const std::vector<vtl::rob::Pose>& poses,
                        const std::vector<vtl::rob::ExtJoint>& extJoints, const std::vector<std::string>& comments,
                        unsigned opId, unsigned speeddataId, unsigned zonedataId, unsigned wobjId,
                        unsigned tooldataId)
{
    auto* operation = Lookup<vtl::task::PathOperation>(opId, "path operation");
    // The tool comes before the work object here, the reverse of the parameter list. All four are
    // plain unsigned ids, so a swap would compile unnoticed.
    const MoveData data{speeddataId, zonedataId, tooldataId, wobjId};
    auto* commands = vtl::CommandManager::inst();
    if (operation->hasPath()) {
        commands->pushInternal(
            movesCommand(motionType, poses, extJoints, comments, operation->getPathId(), data).release());
        return;
    }
    // Checked before the path is made, so a refusal leaves no empty path.
    CheckLinearOrJoint(motionType);
    CheckMoveData(*Lookup<vtl::task::Task>(operation->taskId(), "task"), data);
    auto emptyPath = std::make_unique<CreateEmptyPathCommand>(opId);
    // The path's id is fixed when the command is constructed, which lets the moves name the path;
    // it must be read before release() gives the command away.
    const unsigned pathId = emptyPath->pathId();
    // Opened after the checks and the construction above, so an exception from those starts no
    // undo step. The moves command is built only after the path command has been pushed.
    MacroScope step;
    commands->pushInternal(emptyPath.release());
    commands->pushInternal(movesCommand(motionType, poses, extJoints, comments, pathId, data).release());
}

void ReplacePath(const std::vector<vtl::rob::Pose>& poses, const std::vector<std::string>& comments,
                 unsigned pathId)
{
    auto* path = Lookup<vtl::task::Path>(pathId, "path");
    for (vtl::task::MoveInst* move : path->getMoveInstructions()) {
        // In a path of MoveAbsJ, MoveJ, MoveL the MoveJ supplies the settings.
        if (!move->isType(sdf::ObjectType::MoveL) && !move->isType(sdf::ObjectType::MoveJ))
            continue;
        vtl::CommandManager::inst()->pushInternal(
            new ReplacePathCommand(poses, comments, pathId, move->getSpeedItemId(), move->getZoneItemId(),
                                   move->getWObjItemId(), move->getToolItemId(), move->getType()));
        // Leaves at once, because the push replaces the instructions this loop is walking over.
        return;
    }
    // Also reached for an empty path and for one holding only other kinds of moves.
    throw std::logic_error("Path has no move instruction");
}

}  // namespace plugin::process
