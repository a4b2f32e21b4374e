/*
 * Removes instructions from their paths, together with targets that are released with them, and
 * puts them back on undo. Each constructor gathers its instructions differently but ends in
 * record, which saves the ids and elements needed to rebuild them. redo adds the path index and
 * whether each target was removed, and undo walks the records backwards using both. The order of
 * the records is therefore part of the saved state.
 */
#include "plugins/process/command/DeleteInstructionsCommand.h"

#include "plugins/process/Lookup.h"
#include "plugins/process/command/TargetUses.h"

#include "broker/SignalBroker.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/Element.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Path.h"
#include "task/Task.h"
#include "visual/Scene.h"

#include <map>
#include <memory>

namespace plugin::process {

// Without a selection model nothing is recorded. Selected ids that do not exist or do not yield an
// instruction are passed over, since a tree selection can hold other things.
DeleteInstructionsCommand::DeleteInstructionsCommand(QObject* receiver) : vtl::ActionCommand(receiver)
{
    const auto* selection = vtl::gui::TreeSelectionModel::Get();
    if (!selection)
        return;
    for (const unsigned id : selection->getSelectedIds()) {
        if (!sdf::SdfManager::Exists(id))
            continue;
        if (auto* instruction = sdf::SdfManager::Get<vtl::task::Instruction>(id))
            record(instruction);
    }
}

DeleteInstructionsCommand::DeleteInstructionsCommand(const std::vector<unsigned>& ids)
{
    // All looked up first: a bad id leaves nothing half recorded.
    std::vector<vtl::task::Instruction*> instructions;
    instructions.reserve(ids.size());
    for (const unsigned id : ids)
        instructions.push_back(Lookup<vtl::task::Instruction>(id, "instruction"));
    for (vtl::task::Instruction* instruction : instructions)
        record(instruction);
}

DeleteInstructionsCommand::DeleteInstructionsCommand(const std::vector<vtl::task::Instruction*>& instructions)
{
    // The whole list is tested before the first record is made, so a null entry throws with
    // nothing recorded.
    for (vtl::task::Instruction* instruction : instructions) {
        if (!instruction)
            throw std::logic_error("no instruction to delete");
    }
    for (vtl::task::Instruction* instruction : instructions)
        record(instruction);
}

// Runs before anything is removed, while the instruction can still be asked for its path and its
// targets. The circle entry is filled only for moves that have one.
void DeleteInstructionsCommand::record(vtl::task::Instruction* instruction)
{
    Record entry;
    entry.instructionId = instruction->getId();
    entry.pathId = instruction->getPathId();
    entry.element = instruction->getElement();
    if (const auto* move = dynamic_cast<const vtl::task::MoveInst*>(instruction)) {
        entry.move = true;
        entry.target = {move->getTargetItemId(), move->getTargetItem()->getElement()};
        if (move->hasCircleTarget())
            entry.circle = {move->getCircleItemId(), move->getCircleItem()->getElement()};
    }
    m_paths.insert(entry.pathId);
    m_records.push_back(std::move(entry));
}

void DeleteInstructionsCommand::redo()
{
    auto* scene = vtl::visual::Scene::Get();
    // Counted once per task before anything goes, over all its paths.
    std::map<unsigned, TargetUses> uses;
    for (Record& entry : m_records) {
        auto* instruction = Lookup<vtl::task::Instruction>(entry.instructionId, "instruction");
        vtl::task::Path* path = instruction->getPath();
        vtl::broker::SignalBroker::instructionRemoved(entry.instructionId, path->getId());
        if (entry.move && scene)
            scene->removeVisual(entry.instructionId);
        // A task is counted when its first instruction comes up, before that instruction leaves
        // the path; later records of the task draw on the same count.
        auto taskUses = uses.find(path->getTaskId());
        if (taskUses == uses.end())
            taskUses = uses.emplace(path->getTaskId(), TargetUses(*path->getTask())).first;
        // The index is the one at the moment of removal, with earlier records already gone:
        // deleting neighbours at 2 and 3 in that order stores 2 and 2.
        entry.index = path->removeInstruction(instruction);
        // The answer is kept because undo recreates only the items marked as removed.
        entry.target.removed = taskUses->second.release(entry.target.id);
        entry.circle.removed = taskUses->second.release(entry.circle.id);
    }
    updatePaths();
}

void DeleteInstructionsCommand::undo()
{
    auto* scene = vtl::visual::Scene::Get();
    // Backwards, so each index fits the path as it was when stored. For stored indices 2 and 2 the
    // later instruction returns to 2 first, then the earlier one takes 2 and pushes it to 3.
    for (auto entry = m_records.rbegin(); entry != m_records.rend(); ++entry) {
        auto* path = Lookup<vtl::task::Path>(entry->pathId, "path");
        vtl::task::Task* task = path->getTask();
        // The targets have to exist again before the instruction that refers to them is created.
        for (const Item* item : {&entry->target, &entry->circle}) {
            if (item->removed)
                vtl::task::DataItem::Create(item->element, task);
        }
        vtl::task::Instruction* instruction = path->createInstruction(entry->index, entry->element);
        if (auto* move = dynamic_cast<vtl::task::MoveInst*>(instruction); move && scene)
            scene->buildMoveInstruction(move);
        vtl::broker::SignalBroker::instructionAdded(instruction, path, entry->index);
    }
    updatePaths();
}

// Called once after all records are handled, so the scene refreshes paths in their final state and
// not after each instruction.
void DeleteInstructionsCommand::updatePaths() const
{
    if (auto* scene = vtl::visual::Scene::Get()) {
        for (const unsigned pathId : m_paths)
            scene->updatePath(pathId);
    }
}

}  // namespace plugin::process
