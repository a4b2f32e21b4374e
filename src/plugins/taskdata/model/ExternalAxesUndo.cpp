/*
 * Compares a snapshot of external axes with the live values and turns each difference into an undo
 * command. Both functions identify targets by id rather than by pointer, so a target that is gone
 * by the second call is skipped instead of being dereferenced.
 */
#include "plugins/taskdata/model/ExternalAxesUndo.h"

#include "plugins/taskdata/command/TargetCommands.h"

#include "esys/CommandManager.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"

#include <tuple>

namespace plugin::taskdata {

ExternalAxes CaptureExternalAxes(const std::vector<vtl::task::DataItem*>& targets)
{
    ExternalAxes axes;
    for (auto* item : targets) {
        if (auto* target = dynamic_cast<vtl::task::RobTargetDataItem*>(item))
            axes.emplace_back(target->getId(), target->getExtJoint());
    }
    return axes;
}

int PushExternalAxesChanges(const ExternalAxes& before)
{
    // Differences are collected before the macro opens, so an unchanged snapshot returns 0 without
    // beginning an undo step.
    std::vector<std::tuple<unsigned, vtl::rob::ExtJoint, vtl::rob::ExtJoint>> changes;
    for (const auto& [id, old] : before) {
        if (!sdf::SdfManager::ExistsAs<vtl::task::RobTargetDataItem>(id))
            continue;
        const vtl::rob::ExtJoint now = sdf::SdfManager::Get<vtl::task::RobTargetDataItem>(id)->getExtJoint();
        bool same = true;
        for (unsigned axis = 1; axis <= 6; ++axis)
            same = same && now[axis] == old[axis];
        if (!same)
            changes.emplace_back(id, old, now);
    }
    if (changes.empty())
        return 0;
    auto* commands = vtl::CommandManager::inst();
    commands->beginMacro();
    try {
        for (const auto& [id, old, now] : changes)
            commands->pushInternal(new ModifyExtJointCommand(id, old, now));
    } catch (...) {
        // The macro is closed on failure too, which keeps beginMacro and endMacro paired before
        // the exception goes on to the caller.
        commands->endMacro();
        throw;
    }
    commands->endMacro();
    return int(changes.size());
}

}  // namespace plugin::taskdata
