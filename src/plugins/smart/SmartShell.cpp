#include "plugins/smart/SmartShell.h"

#include "plugins/smart/component/Attacher.h"
#include "plugins/smart/component/Declare.h"
#include "plugins/smart/component/Detacher.h"
#include "plugins/smart/component/LinearMover.h"
#include "plugins/smart/component/LogicGate.h"
#include "plugins/smart/component/Queue.h"

#include "common/AppLogger.h"
#include "esys/ActionManager.h"
#include "sdformat/ObjectType.h"
#include "smartcomp/SmartComponentApi.h"

#include <mutex>
#include <string>

namespace plugin::smart {

void RegisterComponentTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterComponentType<Attacher>();
        RegisterComponentType<Detacher>();
        RegisterComponentType<LinearMover>();
        RegisterComponentType<RangedLinearMover>();
        RegisterComponentType<Queue>();
        RegisterComponentType<LogicGate>();
    });
}

void RefuseStationLogicDelete(unsigned id)
{
    vtl::AppLogger::inst().warn("The station logic (" + std::to_string(id) +
                                ") is not deleted: every smart component of the station belongs to it");
}

void RegisterSmartActions(QObject* receiver)
{
    auto* actions = vtl::ActionManager::inst();
    // The station logic shares the smart-component kinds, but deleting it
    // would take every component of the station with it.
    actions->registerObjectDeleteCommand(int(sdf::ObjectType::StationLogic), &RefuseStationLogicDelete);
    actions->registerSlot(QStringLiteral("vtl.loadSmartComponents"), receiver, [] { vtl::smartcomp::Load(); });
}

} // namespace plugin::smart
