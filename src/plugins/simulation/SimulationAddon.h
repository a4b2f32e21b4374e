#pragma once

#include "esys/IPlugin.h"

#include <QPointer>

namespace plugin::simulation {

class SimulationEventPaneModel;
class SignalSetupModel;
class SignalAnalyzerModel;
class SignalHistoryModel;

// The simulation plug-in: the "Simulation" tool group, status control and
// "Simulation Event" right pane, the run-control model every pane binds to,
// the signal recording models, and loading the station's scenarios.
// Published to QML as "vtlsim".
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
    Q_INVOKABLE void openSignalSetupPane();
    Q_INVOKABLE void openSignalAnalyzerPane();

private:
    QPointer<QObject> core;
    SimulationEventPaneModel* eventModel = nullptr;
    // Process-wide: they outlive the plug-in object.
    SignalSetupModel* setupModel = nullptr;
    SignalAnalyzerModel* analyzerModel = nullptr;
    SignalHistoryModel* historyModel = nullptr;
};

} // namespace plugin::simulation
