#pragma once

#include "plugins/simulation/model/ScenariosModel.h"
#include "plugins/simulation/model/SimulationState.h"

#include <QMutex>
#include <QObject>
#include <QQmlListProperty>
#include <QString>
#include <QStringList>
#include <QList>

namespace plugin::simulation {

// The QML face of the simulation engine: run control, the motion status the
// panes of every plug-in bind to, the simulation time, and the run as one
// undo step that restoring the station takes back. One per process, GUI
// thread; published as "simulationControlModel".
class SimulationControlModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(MotionStatus motionStatus READ motionStatus WRITE setMotionStatus NOTIFY motionStatusChanged)
    Q_PROPERTY(bool finished READ finished NOTIFY motionStatusChanged)
    Q_PROPERTY(uint activeScenario READ activeScenario NOTIFY activeScenarioChanged)
    Q_PROPERTY(plugin::simulation::ScenariosModel* scenarios READ scenarios CONSTANT)
    Q_PROPERTY(QQmlListProperty<plugin::simulation::SimulationState> savedStates READ savedStates NOTIFY savedStatesChanged)
    Q_PROPERTY(double simulationTime READ simulationTime WRITE setSimulationTime NOTIFY simulationTimeChanged)
    Q_PROPERTY(bool restorable READ restorable WRITE setRestorable NOTIFY restorableChanged)

public:
    enum MotionStatus { Finished = 0, InMotion = 1, Paused = 2, Error = 3 };
    Q_ENUM(MotionStatus)
    enum TimeMode { FreeRun = 0, TimeSlice = 1 };
    Q_ENUM(TimeMode)

    // Made by the plug-in at start-up; QML cannot make one.
    static SimulationControlModel* inst();
    // Also for tests: a model with its broker connections, not published.
    SimulationControlModel();
    // The model the commands and setup trees work with: the last one made
    // that still lives, else the published one.
    static SimulationControlModel* Current();
    ~SimulationControlModel() override;

    MotionStatus motionStatus() const { return status; }
    void setMotionStatus(MotionStatus value);
    bool finished() const { return status == Finished; }
    uint activeScenario() const;
    ScenariosModel* scenarios() const { return scenarioList; }
    // The engine's saved states, newest first. The wrappers stay the same
    // from one change of the states to the next; a change lets the old ones
    // go with deleteLater, so QML never holds a deleted one.
    QQmlListProperty<SimulationState> savedStates();
    // Renames the scenario in the list and in the engine.
    void renameScenario(uint id, const QString& name);
    double simulationTime() const { return time; }
    void setSimulationTime(double value);
    bool restorable() const { return canRestore; }
    void setRestorable(bool value);

    Q_INVOKABLE void startSimulation();
    Q_INVOKABLE void syncAndPlay() {}
    Q_INVOKABLE void recordToViewer() {}
    Q_INVOKABLE void pauseSimulation();
    Q_INVOKABLE void resumeSimulation();
    Q_INVOKABLE void stepSimulation();
    Q_INVOKABLE void stopSimulationByUser();
    Q_INVOKABLE void restoreSimulation();
    Q_INVOKABLE void setActiveScenario(uint s);
    Q_INVOKABLE TimeMode getTimeMode(uint id);
    Q_INVOKABLE void setTimeMode(TimeMode mode);
    Q_INVOKABLE bool isContinuousMode(uint id);
    Q_INVOKABLE QString getEntry(uint id);
    Q_INVOKABLE QStringList getProcedures(uint ctlId, uint ctlTaskId);
    Q_INVOKABLE QList<uint> getControllers(uint s);
    Q_INVOKABLE uint getControllerFromTask(uint id);
    Q_INVOKABLE bool isIdle() const { return status == Finished || status == Error; }
    Q_INVOKABLE uint getSavedStateCount();

    // Empties the scenario and state lists once no station is open; a station
    // opened again in the meantime keeps its lists.
    Q_SLOT void onStationClosed();

    // The end of a robot task, as the controllers report it, for the engine.
    static void ForwardTaskStatus(unsigned taskId, int taskStatus);

signals:
    void motionStatusChanged();
    void activeScenarioChanged(uint s);
    void scenariosChanged();
    void savedStatesChanged();
    void simulationTimeChanged(double time);
    void restorableChanged();
    void toSetSimulationTime(double time);
    // A run mode or an entry routine of the active scenario changed.
    void scenarioSettingsChanged();

private:
    bool switchStatus(MotionStatus from, MotionStatus to);
    void dropSavedStates();
    void onStationLoaded();

    MotionStatus status = Finished;
    QMutex statusMutex;
    double time = 0;
    bool canRestore = false;
    ScenariosModel* scenarioList;
    QList<SimulationState*> states;
    bool statesRead = false;
};

} // namespace plugin::simulation
