#pragma once

#include "esys/IPlugin.h"

namespace plugin::assist {

// Lets an outside automation client drive the workstation: with the option
// "-a PORT" it starts the assistant server at that port; in every case it
// registers the fourteen automation requests with the server.
class AssistAddon : public vtl::IPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VTL_PLUGIN_IID FILE "assist.json")
    Q_INTERFACES(vtl::IPlugin)

public:
    AssistAddon();
    ~AssistAddon() override;

    bool initialize() override;
    void extensionsInitialized() override;
};

} // namespace plugin::assist
