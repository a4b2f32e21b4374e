#pragma once

#include "esys/IPlugin.h"

#include <QPointer>

namespace plugin::simulation {

// The simulation plug-in: the "Simulation" tool group and status control,
// the run-control model every pane binds to, and loading the station's
// scenarios. Published to QML as "vtlsim".
class SimulationAddon : public vtl::IPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VTL_PLUGIN_IID FILE "simulation.json")
    Q_INTERFACES(vtl::IPlugin)

public:
    explicit SimulationAddon(QObject* parent = nullptr);
    ~SimulationAddon() override;

    bool initialize() override;
    void extensionsInitialized() override;

    Q_INVOKABLE void loadScenarios();
    Q_INVOKABLE void openSimulationSetupPane();
    Q_INVOKABLE void openSaveStatePane();
    Q_INVOKABLE void closeSaveStatePane();

private:
    QPointer<QObject> core;
};

} // namespace plugin::simulation
