/*
 * Swaps the shape of a feature operation and rebuilds its path from generated poses as one
 * undoable step. ModifyFeatureShape builds the changed shape, generates poses from it and pushes
 * the command. The constructor reserves ids and names in the order in which redo consumes them, so
 * the two loops over m_targetPoses must stay in step. redo and undo follow the same course: set
 * the shape, drop the path visual, exchange the path's contents with the help of m_kept, then
 * refresh the scene and the station model.
 */
#include "plugins/process/command/EditFeatureOperationCommand.h"

#include "plugins/process/Lookup.h"
#include "plugins/process/command/Targets.h"

#include "broker/SignalBroker.h"
#include "esys/CommandManager.h"
#include "process/FeatureTargetPoseGenerator.h"
#include "qmlgui/model/NameManager.h"
#include "qmlgui/model/StationDataModel.h"
#include "sdformat/SdfManager.h"
#include "task/ActionInst.h"
#include "task/FeatureOperation.h"
#include "task/FeatureShape.h"
#include "task/FeatureShapeBuilder.h"
#include "task/Operation.h"
#include "task/MoveInst.h"
#include "task/Path.h"
#include "task/Task.h"
#include "visual/Scene.h"

#include <optional>
#include <stdexcept>

namespace plugin::process {

namespace {

// Move type that takes two targets, an end and a via point; any other value gives a MoveL with one
// target.
constexpr int kCircularShape = 2;

vtl::task::FeatureOperation* editedFeatureOperation(unsigned id)
{
    return Lookup<vtl::task::FeatureOperation>(id, "feature operation");
}

}  // namespace

EditFeatureOperationCommand::EditFeatureOperationCommand(unsigned operationId,
                                                         std::shared_ptr<vtl::task::FeatureShape> newShape,
                                                         std::vector<vtl::process::TargetPose> targetPoses,
                                                         const vtl::process::PathGenParams& params)
    : m_operationId(operationId),
      m_newShape(std::move(newShape)),
      m_targetPoses(std::move(targetPoses)),
      m_params(params)
{
    vtl::task::FeatureOperation* operation = editedFeatureOperation(operationId);
    if (!operation->hasPath())
        throw std::logic_error("feature operation " + operation->getName() + " has no path");
    m_taskId = operation->taskId();
    m_oldShape = operation->getFeatureShape();
    m_pathId = operation->getPathId();
    // Taken while the path still holds its old instructions, because redo and undo take them out
    // and put them back through this object.
    m_kept = std::make_unique<PathContents>(*Lookup<vtl::task::Path>(m_pathId, "path"));

    const auto reserveTarget = [this] {
        m_targetIds.push_back(sdf::SdfManager::GenerateNextId());
        m_targetNames.push_back("Target_" + std::to_string(Names()->getNextTargetId(m_taskId)));
    };
    // Reads the member because the parameter has been moved from. A pose reserves one instruction
    // id for its move and one per non-zero action, and a second target when circular: a circular
    // pose with actionBefore 1 and actionAfter 0 takes two instruction ids, two target ids and two
    // names.
    for (const vtl::process::TargetPose& pose : m_targetPoses) {
        if (pose.actionBefore != 0)
            m_instructionIds.push_back(sdf::SdfManager::GenerateNextId());
        reserveTarget();
        if (pose.moveType == kCircularShape)
            reserveTarget();
        m_instructionIds.push_back(sdf::SdfManager::GenerateNextId());
        if (pose.actionAfter != 0)
            m_instructionIds.push_back(sdf::SdfManager::GenerateNextId());
    }
}

void EditFeatureOperationCommand::setShape(const std::shared_ptr<vtl::task::FeatureShape>& shape) const
{
    // An operation that no longer exists is skipped, where Lookup would throw.
    if (sdf::SdfManager::Exists(m_operationId))
        editedFeatureOperation(m_operationId)->setFeatureShape(shape);
}

vtl::task::Path* EditFeatureOperationCommand::path() const
{
    // Null tells redo and undo that the path is gone; they then stop after setting the shape.
    return sdf::SdfManager::Exists(m_pathId) ? Lookup<vtl::task::Path>(m_pathId, "path") : nullptr;
}

// Runs last in redo and undo, once the path has its final contents, because both views take the
// path as a whole. Either view may be absent.
void EditFeatureOperationCommand::refreshViews(vtl::task::Path& path) const
{
    if (auto* scene = vtl::visual::Scene::Get())
        scene->addPath(&path);
    if (auto* model = vtl::gui::StationDataModel::Get())
        model->replacePath(&path);
}

void EditFeatureOperationCommand::redo()
{
    setShape(m_newShape);
    vtl::task::Path* path = this->path();
    if (!path)
        return;
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removePathVisual(m_pathId);
    m_kept->takeOut(*path);

    vtl::task::Task* task = Lookup<vtl::task::Task>(m_taskId, "task");
    // The frame is worked out on each redo, while the kept poses stay in world coordinates.
    const auto frame = ObjectFrameWorldPose(m_params.workobject);
    unsigned index = 0;
    // The three cursors walk the reserved lists in the constructor's order. Taking one id too many
    // or too few would shift the ids of the objects that follow.
    auto instruction = m_instructionIds.begin();
    auto target = m_targetIds.begin();
    auto name = m_targetNames.begin();
    // Advances index after the signal, so it must run once per inserted instruction. A first pose
    // with both actions announces indices 0, 1 and 2.
    const auto added = [&](vtl::task::Instruction* made) {
        vtl::broker::SignalBroker::instructionAdded(made, path, index++);
    };
    // Kind 1 gives "wireon", any other kind "wireoff"; callers filter out 0, which means no
    // action.
    const auto action = [&](int kind) {
        added(path->insertInstruction<vtl::task::ActionInst>(index, *instruction++, std::nullopt,
                                                             kind == 1 ? "wireon" : "wireoff", ""));
    };
    const auto build = [&](const vtl::rob::PoseTemplate<double>& world) {
        const unsigned id = *target++;
        BuildTarget(*task, id, vtl::rob::RobTarget(world.relativeTo(frame)), *name++);
        return id;
    };
    for (const vtl::process::TargetPose& pose : m_targetPoses) {
        if (pose.actionBefore != 0)
            action(pose.actionBefore);
        // The end target takes the first reserved id and name, the via target of a circular move
        // the next ones.
        const unsigned end = build(pose.pose);
        const unsigned moveId = *instruction++;
        // A pose's own speed wins; speedId 0 falls back to the speed in the parameters.
        const MoveData data{pose.speedId != 0 ? static_cast<unsigned>(pose.speedId) : m_params.speed, m_params.zone,
                            m_params.tooldata, m_params.workobject};
        vtl::task::MoveInst* move =
            pose.moveType == kCircularShape
                ? InsertMove(*path, index, moveId, sdf::ObjectType::MoveC, end, build(pose.viaPose), data)
                : InsertMove(*path, index, moveId, sdf::ObjectType::MoveL, end, 0, data);
        added(move);
        if (pose.actionAfter != 0)
            action(pose.actionAfter);
    }
    refreshViews(*path);
}

void EditFeatureOperationCommand::undo()
{
    setShape(m_oldShape);
    vtl::task::Path* path = this->path();
    if (!path)
        return;
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removePathVisual(m_pathId);
    // The generated instructions leave before the old ones return, so that they don't shift the
    // old places.
    RemoveInstructions(*path, m_instructionIds, m_targetIds);
    m_kept->putBack(*path);
    refreshViews(*path);
}

bool ModifyFeatureShape(unsigned operationId, const vtl::task::FeatureShapeParams& params)
{
    auto* operation = sdf::SdfManager::Exists(operationId)
                          ? sdf::SdfManager::Get<vtl::task::FeatureOperation>(operationId)
                          : nullptr;
    if (!operation || !operation->hasFeatureShape())
        return false;
    auto shape = vtl::task::FeatureShapeBuilder::BuildModified(operation->getFeatureShape(), params);
    if (!shape)
        return false;
    // These defaults stay in force when the operation has no parent, or its parent no longer
    // exists or is no process operation.
    vtl::process::PathGenParams pathGen;
    if (operation->hasParent() && sdf::SdfManager::Exists(operation->parentId())) {
        if (auto* parent = sdf::SdfManager::Get<vtl::task::ProcessOperation>(operation->parentId()))
            pathGen = vtl::task::ProcessOperation::loadPathGenParams(parent->getElement()->get("path_gen"));
    }
    // Generated before the shape is moved into the command, and with the same settings the command
    // receives.
    auto poses = vtl::process::FeatureTargetPoseGenerator::Generate(*shape, pathGen);
    vtl::CommandManager::inst()->pushInternal(
        new EditFeatureOperationCommand(operationId, std::move(shape), std::move(poses), pathGen));
    return true;
}

}  // namespace plugin::process
