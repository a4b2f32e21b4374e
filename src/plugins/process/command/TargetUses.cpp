/*
 * Counts how often the moves of a task's paths use each target item, then gives the uses back one
 * by one, removing an item with its last use.
 */
#include "plugins/process/command/TargetUses.h"

#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Path.h"
#include "task/Task.h"

namespace plugin::process {

TargetUses::TargetUses(vtl::task::Task& task)
{
    for (vtl::task::Path* path : task.getPaths()) {
        for (vtl::task::MoveInst* move : path->getMoveInstructions()) {
            ++m_uses[move->getTargetItemId()];
            if (move->hasCircleTarget())
                ++m_uses[move->getCircleItemId()];
        }
    }
}

bool TargetUses::release(unsigned itemId)
{
    if (itemId == 0)
        return false;
    auto found = m_uses.find(itemId);
    // With a count of 3, two releases only lower it and the third falls through to the removal; an
    // id never counted falls through at once.
    if (found != m_uses.end() && found->second > 1) {
        --found->second;
        return false;
    }
    m_uses.erase(itemId);
    if (!sdf::SdfManager::Exists(itemId))
        return false;
    vtl::task::DataItem::Remove(itemId);
    return true;
}

}  // namespace plugin::process
