#pragma once

#include "esys/IPlugin.h"

namespace plugin::gammatest {

class TestReplayer;

// With the option "--gamma SCRIPT" it replays the script's automation events
// at the application's first activation; otherwise it stays idle.
class GammaTestAddon : public vtl::IPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VTL_PLUGIN_IID FILE "gammatest.json")
    Q_INTERFACES(vtl::IPlugin)

public:
    GammaTestAddon();
    ~GammaTestAddon() override;

    bool initialize() override;
    void extensionsInitialized() override;

public slots:
    void onApplicationStateChanged(Qt::ApplicationState state);

private:
    TestReplayer* replayer = nullptr;
};

}  // namespace plugin::gammatest
