#include "plugins/smart/SmartAddon.h"

#include "plugins/smart/SmartShell.h"

#include "sdk/SdkMetaTypes.h"

namespace plugin::smart {

SmartAddon::SmartAddon() : vtl::IPlugin(nullptr)
{
    installPluginTranslator(QStringLiteral("smartaddon"));
    qRegisterMetaType<vtl::rob::Pose>("vtl::rob::Pose");
}

SmartAddon::~SmartAddon() = default;

bool SmartAddon::initialize()
{
    RegisterComponentTypes();
    return true;
}

void SmartAddon::extensionsInitialized()
{
    RegisterSmartActions(this);
}

} // namespace plugin::smart
