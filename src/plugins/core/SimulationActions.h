#pragma once

#include <QObject>
#include <QPointer>
#include <QProperty>
#include <QString>
#include <QVariantList>

namespace plugin::core {

class StationCommands;

// The "Simulation" tool group's run-control actions ("vtl.startSimulation",
// "vtl.pauseSimulation", "vtl.resumeSimulation", "vtl.stepSimulation",
// "vtl.stopSimulation", "vtl.restoreStationState") over the simulation
// plug-in's published run-control model, reached by name. Each is enabled
// only where it makes sense: start with a station and an idle simulation,
// pause while in motion, resume and step while paused, stop in either,
// restore after a finished run while idle. "vtl.setSimulation" and
// "vtl.saveCurrentState" open the simulation plug-in's setup and save-state
// panes while a station is open and the simulation idle. "vtl.ioSimulator",
// "vtl.signalHistory", "vtl.signalSetup" and "vtl.signalAnalyzer" open the
// plug-in's signal panes while a station is open. "vtl.loadState" answers,
// while the simulation is idle and holds saved states, with the menu of
// those states, each entry loading its state.
class SimulationActions : public QObject {
    Q_OBJECT
public:
    SimulationActions(StationCommands* station, QObject* parent = nullptr);

    // Registers the actions over `model`; nothing without one.
    void attach(QObject* model);

    // Why one of these actions is disabled, in words; empty for other names
    // or while it is enabled.
    QString disabledReason(const QString& name) const;

    // The model's motion status values.
    enum Status { Finished = 0, InMotion = 1, Paused = 2, Error = 3 };

private slots:
    void refresh();

private:
    QVariantList savedStateEntries() const;

    StationCommands* station;
    QPointer<QObject> model;
    // The last run was restored, and none has started since.
    bool restored = false;
    bool wasRestorable = false;
    QProperty<bool> canStart{false};
    QProperty<bool> canPause{false};
    QProperty<bool> canResume{false};
    QProperty<bool> canStop{false};
    QProperty<bool> canRestore{false};
    QProperty<bool> canEdit{false};
    QProperty<bool> canLoad{false};
    QProperty<bool> canOpen{false};
};

} // namespace plugin::core
