#include "plugins/smart/SmartAddon.h"

#include "plugins/smart/component/Attacher.h"
#include "plugins/smart/component/Declare.h"
#include "plugins/smart/component/Detacher.h"

#include "common/AppLogger.h"
#include "esys/ActionManager.h"
#include "sdformat/ObjectType.h"
#include "sdk/SdkMetaTypes.h"
#include "smartcomp/SmartComponentApi.h"

#include <mutex>

namespace plugin::smart {

SmartAddon::SmartAddon() : vtl::IPlugin(nullptr)
{
    installPluginTranslator(QStringLiteral("smartaddon"));
    qRegisterMetaType<vtl::rob::Pose>("vtl::rob::Pose");
}

SmartAddon::~SmartAddon() = default;

void SmartAddon::RegisterComponentTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterComponentType<Attacher>();
        RegisterComponentType<Detacher>();
    });
}

bool SmartAddon::initialize()
{
    RegisterComponentTypes();
    return true;
}

void SmartAddon::RefuseStationLogicDelete(unsigned id)
{
    vtl::AppLogger::inst().warn("The station logic (" + std::to_string(id) + ") is not deleted: every smart "
                                "component of the station belongs to it");
}

void SmartAddon::extensionsInitialized()
{
    auto* actions = vtl::ActionManager::inst();
    // The station logic shares the smart-component kinds, but deleting it
    // would take every component of the station with it.
    actions->registerObjectDeleteCommand(int(sdf::ObjectType::StationLogic), &SmartAddon::RefuseStationLogicDelete);
    actions->registerSlot(QStringLiteral("vtl.loadSmartComponents"), this, [this] { loadSmartComponents(); });
}

void SmartAddon::loadSmartComponents()
{
    vtl::smartcomp::Load();
}

} // namespace plugin::smart
