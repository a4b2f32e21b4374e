/*
 * Takes a path's instructions and the target items of its moves out of a task and rebuilds them
 * later from the same elements. The constructor records ids and elements in path order; takeOut
 * and putBack only read that record, so the pair can run repeatedly. Instructions are announced
 * through SignalBroker as they go and come back, and TargetUses decides which items may go.
 */
#include "plugins/process/command/PathContents.h"

#include "plugins/process/Lookup.h"
#include "plugins/process/command/TargetUses.h"

#include "broker/SignalBroker.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Path.h"
#include "task/Task.h"
#include "visual/Scene.h"

namespace plugin::process {

PathContents::PathContents(const vtl::task::Path& path)
{
    for (vtl::task::Instruction* instruction : const_cast<vtl::task::Path&>(path).getInstructions()) {
        Instruction kept;
        kept.instruction = {instruction->getId(), instruction->getElement()};
        if (const auto* move = dynamic_cast<const vtl::task::MoveInst*>(instruction)) {
            kept.target = {move->getTargetItemId(), move->getTargetItem()->getElement()};
            if (move->hasCircleTarget())
                kept.circle = {move->getCircleItemId(), move->getCircleItem()->getElement()};
        }
        m_instructions.push_back(std::move(kept));
    }
}

void PathContents::takeOut(vtl::task::Path& path) const
{
    // Counted while the moves are still in the path; counting after the loop would miss their
    // uses.
    TargetUses uses(*path.getTask());
    for (const Instruction& kept : m_instructions) {
        // Announced, so that tables listing the path drop their rows.
        vtl::broker::SignalBroker::instructionRemoved(kept.instruction.id, path.getId());
        path.removeInstruction(Lookup<vtl::task::Instruction>(kept.instruction.id, "instruction"));
    }
    // Items go only after all instructions are out. If just two kept moves share a target, its
    // count is 2: the first release lowers it to 1, the second removes the item. Moves without a
    // circle point pass id 0, which is ignored.
    for (const Instruction& kept : m_instructions) {
        uses.release(kept.target.id);
        uses.release(kept.circle.id);
    }
}

void PathContents::putBack(vtl::task::Path& path) const
{
    vtl::task::Task* task = Lookup<vtl::task::Task>(path.getTaskId(), "task");
    // Ascending k rebuilds the old order, provided the path was emptied before: when instruction k
    // goes in, k are already there.
    for (unsigned k = 0; k < m_instructions.size(); ++k) {
        const Instruction& kept = m_instructions[k];
        for (const Kept* item : {&kept.target, &kept.circle}) {
            // Items that another instruction kept in use never went.
            if (item->id != 0 && !sdf::SdfManager::Exists(item->id))
                vtl::task::DataItem::Create(item->element, task);
        }
        vtl::task::Instruction* instruction = path.createInstruction(k, kept.instruction.element);
        vtl::broker::SignalBroker::instructionAdded(instruction, &path, k);
    }
}

void RemoveInstructions(vtl::task::Path& path, const std::vector<unsigned>& instructionIds,
                        const std::vector<unsigned>& targetIds)
{
    auto* scene = vtl::visual::Scene::Get();
    for (const unsigned id : instructionIds) {
        vtl::broker::SignalBroker::instructionRemoved(id, path.getId());
        if (scene)
            scene->removeVisual(id);
        path.removeInstruction(Lookup<vtl::task::Instruction>(id, "instruction"));
    }
    // No use count is taken here, so the caller must pass only items that no other move needs.
    for (const unsigned id : targetIds)
        vtl::task::DataItem::Remove(id);
}

}  // namespace plugin::process
