#pragma once

#include "esys/IPlugin.h"

namespace plugin::smart {

// The smart-component plug-in: registers the component types with the
// smart-component core and builds an opened station's components
// ("vtl.loadSmartComponents", which the core runs with its load actions).
class SmartAddon : public vtl::IPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VTL_PLUGIN_IID FILE "smart.json")
    Q_INTERFACES(vtl::IPlugin)

public:
    SmartAddon();
    ~SmartAddon() override;

    bool initialize() override;
    void extensionsInitialized() override;
};

} // namespace plugin::smart
