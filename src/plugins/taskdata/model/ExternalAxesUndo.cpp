#include "plugins/taskdata/model/ExternalAxesUndo.h"

#include "plugins/taskdata/command/TargetCommands.h"

#include "esys/CommandManager.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"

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
    int pushed = 0;
    for (const auto& [id, old] : before) {
        if (!sdf::SdfManager::ExistsAs<vtl::task::RobTargetDataItem>(id))
            continue;
        const vtl::rob::ExtJoint now = sdf::SdfManager::Get<vtl::task::RobTargetDataItem>(id)->getExtJoint();
        bool same = true;
        for (unsigned axis = 1; axis <= 6; ++axis)
            same = same && now[axis] == old[axis];
        if (same)
            continue;
        vtl::CommandManager::inst()->pushInternal(new ModifyExtJointCommand(id, old, now));
        ++pushed;
    }
    return pushed;
}

}  // namespace plugin::taskdata
