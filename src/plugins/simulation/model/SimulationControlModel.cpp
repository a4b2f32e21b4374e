/*
 * Connects the user's simulation controls with the engine and keeps what they show: motion status,
 * clock, restore flag, scenarios and saved states. Start, pause and resume change the status first
 * and then call the engine, while pauses, errors and ends of a run come back as broker signals.
 * Several of those connections are queued, so their effect arrives through the event loop and not
 * inside the emitting call. Wrappers for the saved states are built on first read and kept until
 * the states change.
 */
#include "plugins/simulation/model/SimulationControlModel.h"

#include "plugins/simulation/model/Guarded.h"
#include "plugins/simulation/model/ScenariosModel.h"
#include "plugins/simulation/model/SimulationState.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "esys/CommandManager.h"
#include "simulation/Manager.h"
#include "simulation/Scenario.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationObject.h"
#include "simulation/State.h"
#include "sdformat/CheckedGet.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "task/Task.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>

#include <algorithm>
#include <exception>
#include <functional>
#include <vector>

namespace plugin::simulation {

namespace {

using Engine = vtl::simulation::Simulation;

Engine* simulationEngine()
{
    return Engine::inst();
}

SimulationControlModel*& lastMade()
{
    // Handed out by reference, so the constructor and destructor can assign to it.
    static SimulationControlModel* model = nullptr;
    return model;
}

} // namespace

SimulationControlModel* SimulationControlModel::Current()
{
    // The most recently constructed model wins; inst() is asked only when none is registered.
    return lastMade() ? lastMade() : inst();
}

SimulationControlModel* SimulationControlModel::inst()
{
    // The initializer of a local static runs once, so the model is made and published on the first
    // call only.
    static SimulationControlModel* model = [] {
        auto* made = new SimulationControlModel();
        if (auto* qml = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine"))))
            qml->rootContext()->setContextProperty(QStringLiteral("simulationControlModel"), made);
        return made;
    }();
    return model;
}

SimulationControlModel::SimulationControlModel() : scenarioList(new ScenariosModel(this))
{
    // Set before the connections are made, so Current() returns this object from here on and does
    // not enter inst() while its static is still being initialized.
    lastMade() = this;
    using B = vtl::broker::SignalBrokerPrivate;
    auto* broker = B::inst();
    connect(broker, &B::stationLoaded, this, &SimulationControlModel::onStationLoaded);
    connect(broker, &B::addScenario, this, [this](uint id, const std::string& name) {
        scenarioList->addScenario(id, QString::fromStdString(name));
    });
    connect(broker, &B::removeScenario, this, [this](uint id) {
        Guarded("removing a scenario from the list", [&] { scenarioList->removeScenario(id); });
    });
    connect(broker, &B::setActiveScenario, this, [this](uint id) { emit activeScenarioChanged(id); });
    connect(broker, &B::savedStatesChanged, this, [this] {
        // The old wrappers must go before the signal, or a view reading the list in response would
        // get the outdated ones.
        dropSavedStates();
        emit savedStatesChanged();
    });
    connect(broker, &B::taskStatusChanged, this, [](uint id, int s) { ForwardTaskStatus(id, s); });
    // A collision takes the same path as a pause by the user, so it has no effect unless the
    // status is InMotion.
    connect(broker, &B::pauseSimulationOnCollision, this, &SimulationControlModel::pauseSimulation);
    connect(broker, &B::simulationTimeChanged, this, &SimulationControlModel::setSimulationTime);
    // Relayed through this class's own signal, whose queued connection below calls
    // setSimulationTime later from the event loop.
    connect(broker, &B::setSimulationTime, this, &SimulationControlModel::toSetSimulationTime);
    connect(broker, &B::setRestorable, this, [this](bool value) {
        canRestore = value;
        emit restorableChanged();
    });
    // Queued, so the status changes only after control is back in this object's event loop, not in
    // the middle of the engine's work.
    connect(broker, &B::setMotionPaused, this, [this] { setMotionStatus(Paused); }, Qt::QueuedConnection);
    connect(broker, &B::setMotionError, this, [this] { setMotionStatus(Error); }, Qt::QueuedConnection);
    connect(
        broker, &B::setMotionFinished, this,
        [this] {
            setMotionStatus(Finished);
            vtl::broker::SignalBroker::cleanChanged(false);
        },
        Qt::QueuedConnection);
    connect(broker, &B::startPESimulation, this, [this] { setMotionStatus(InMotion); });
    connect(broker, &B::endPESimulation, this, [this] { setMotionStatus(Finished); });
    // Start and end are both queued to this object and so are handled in the order they were
    // emitted, which keeps beginMacro ahead of its endMacro.
    connect(
        broker, &B::startSimulation, this, [] { vtl::CommandManager::inst()->beginMacro(QStringLiteral("Simulation")); },
        Qt::QueuedConnection);
    connect(
        broker, &B::endSimulation, this, [] { vtl::CommandManager::inst()->endMacro(); }, Qt::QueuedConnection);
    connect(broker, &B::setUndoStackCurrentIndex, this, [](int index) { vtl::CommandManager::inst()->setIndex(index); });
    connect(this, &SimulationControlModel::toSetSimulationTime, this, &SimulationControlModel::setSimulationTime,
            Qt::QueuedConnection);
}

SimulationControlModel::~SimulationControlModel()
{
    // A model made later may have taken the place already; it must stay registered when an older
    // one goes.
    if (lastMade() == this)
        lastMade() = nullptr;
    qDeleteAll(states);
}

QQmlListProperty<SimulationState> SimulationControlModel::savedStates()
{
    // One set of wrappers per change of the states: a view reads the list
    // more than once while it builds its rows, and wrappers deleted on each
    // read would leave the rows it built pointing at freed objects.
    if (!statesRead) {
        // A separate flag, because an empty list is also a valid result. It is set before the
        // reading, so the states are not read again until dropSavedStates clears it.
        statesRead = true;
        Guarded("listing the saved states", [this] {
            // The pointers are copied into a vector because the container of states cannot be put
            // in display order itself.
            std::vector<const vtl::simulation::State*> held;
            for (const auto& [id, state] : vtl::simulation::GetStates())
                held.push_back(state);
            // Newest first; among states of one second the later id first.
            std::sort(held.begin(), held.end(), [](const auto* a, const auto* b) {
                // States with time 50 and id 3, time 50 and id 7, time 40 and id 9 come out as 7,
                // 3, 9.
                return a->timestamp != b->timestamp ? a->timestamp > b->timestamp : a->getId() > b->getId();
            });
            for (const auto* state : held)
                states.append(new SimulationState(*state));
        });
    }
    // The property refers to the member list and does not copy it, so the list has to live as long
    // as the model.
    return QQmlListProperty<SimulationState>(this, &states);
}

void SimulationControlModel::dropSavedStates()
{
    // The member is emptied before the wrappers are released, and deleteLater lets rows still
    // bound to them finish the current event. Callers emit savedStatesChanged afterwards so that
    // views read anew.
    for (SimulationState* state : std::exchange(states, {}))
        state->deleteLater();
    statesRead = false;
}

void SimulationControlModel::renameScenario(uint id, const QString& name)
{
    scenarioList->renameScenario(id, name);
}

void SimulationControlModel::onStationLoaded()
{
    Guarded("listing the scenarios", [this] { scenarioList->reload(); });
    emit activeScenarioChanged(activeScenario());
}

void SimulationControlModel::onStationClosed()
{
    // Nothing is reset while a station is still open.
    if (vtl::station::IsOpen())
        return;
    scenarioList->reload();
    dropSavedStates();
    emit savedStatesChanged();
    // Zero stands for no active scenario.
    emit activeScenarioChanged(0);
    // The status bar must not show the closed station's clock or offer to restore its start.
    setSimulationTime(0);
    if (canRestore) {
        canRestore = false;
        emit restorableChanged();
    }
    if (status != Finished)
        setMotionStatus(Finished);
}

// Emits even when the value is unchanged; a caller that wants to avoid that tests first, as
// onStationClosed does.
void SimulationControlModel::setMotionStatus(MotionStatus value)
{
    status = value;
    emit motionStatusChanged();
}

uint SimulationControlModel::activeScenario() const
{
    return vtl::simulation::GetActiveScenarioId();
}

void SimulationControlModel::setSimulationTime(double value)
{
    time = value;
    emit simulationTimeChanged(value);
}

void SimulationControlModel::setRestorable(bool value)
{
    if (value == canRestore)
        return;
    canRestore = value;
    emit restorableChanged();
}

void SimulationControlModel::startSimulation()
{
    const MotionStatus before = motionStatus();
    // Set before the engine is called, so whatever reacts during the start already sees a run in
    // motion.
    setMotionStatus(InMotion);
    QString refusal;
    try {
        // The engine receives the current position in the command history along with the start. A
        // true result means the run was taken and the status stays InMotion.
        if (simulationEngine()->start(vtl::CommandManager::inst()->index()))
            return;
        refusal = tr("a run is still going on; stop it first");
    } catch (const std::exception& error) {
        // A refusal by exception and one by a false result meet below: both put the earlier status
        // back and show one message.
        vtl::AppLogger::inst().error(std::string("starting the simulation: ") + error.what());
        refusal = QString::fromUtf8(error.what());
    }
    // A start the engine did not take claims no run: the controls bound to
    // the status would stay locked with nothing running.
    setMotionStatus(before);
    vtl::broker::SignalBroker::messageBox(tr("The simulation did not start: %1").arg(refusal).toStdString());
}

// The test and the change are one step under the mutex; the engine is called
// after it is released.
bool SimulationControlModel::switchStatus(MotionStatus from, MotionStatus to)
{
    {
        QMutexLocker lock(&statusMutex);
        // A second pause request finds Paused instead of InMotion and returns false, so the engine
        // is paused once.
        if (status != from)
            return false;
        status = to;
    }
    // Emitted after the lock's scope has ended: a slot that calls switchStatus again would
    // otherwise block on the mutex its own thread holds.
    emit motionStatusChanged();
    return true;
}

void SimulationControlModel::pauseSimulation()
{
    // The engine is called only by the caller that won the change of status; a pause without a run
    // in motion is ignored.
    if (switchStatus(InMotion, Paused))
        Guarded("pausing the simulation", [] { simulationEngine()->pause(); });
}

void SimulationControlModel::resumeSimulation()
{
    if (switchStatus(Paused, InMotion))
        Guarded("resuming the simulation", [] { simulationEngine()->resume(); });
}

void SimulationControlModel::stepSimulation()
{
    // Leaves the status as it is, and so does stopSimulationByUser; neither claims a state on the
    // engine's behalf.
    Guarded("stepping the simulation", [] { simulationEngine()->step(); });
}

void SimulationControlModel::stopSimulationByUser()
{
    Guarded("stopping the simulation", [] { simulationEngine()->stopByUser(); });
}

void SimulationControlModel::restoreSimulation()
{
    try {
        simulationEngine()->restore();
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("restoring the station: ") + error.what());
        // The user sees the station as the run left it: say so.
        vtl::broker::SignalBroker::messageBox(
            tr("The station could not be restored to where the run started: %1").arg(QString::fromUtf8(error.what()))
                .toStdString());
    }
    // Reached after success and after a reported failure alike: the offer to restore is withdrawn
    // and the broker is told in both cases.
    canRestore = false;
    emit restorableChanged();
    vtl::broker::SignalBroker::restoreSimulation();
}

void SimulationControlModel::setActiveScenario(uint s)
{
    // Emits nothing itself; activeScenarioChanged is passed on when the broker reports
    // setActiveScenario.
    Guarded("choosing the active scenario", [s] { vtl::simulation::SetActiveScenarioId(s); });
}

SimulationControlModel::TimeMode SimulationControlModel::getTimeMode(uint)
{
    auto* scenario = vtl::simulation::GetActiveScenario();
    // TimeSlice is also the answer when no scenario is active. The id argument is not used, as the
    // mode is read from the active scenario.
    return scenario && scenario->getTimeMode() == vtl::simulation::Scenario::TimeMode::FreeRun ? FreeRun : TimeSlice;
}

void SimulationControlModel::setTimeMode(TimeMode mode)
{
    // Without an active scenario the choice is dropped.
    if (auto* scenario = vtl::simulation::GetActiveScenario())
        scenario->setTimeMode(mode == FreeRun ? vtl::simulation::Scenario::TimeMode::FreeRun
                                              : vtl::simulation::Scenario::TimeMode::TimeSlice);
}

bool SimulationControlModel::isContinuousMode(uint id)
{
    auto* scenario = vtl::simulation::GetActiveScenario();
    if (id == 0 || !scenario)
        return false;
    // The id names a controller of the active scenario; one that is not found there counts as not
    // continuous.
    const auto found = scenario->controllers().find(id);
    return found != scenario->controllers().end() && found->second->isContinuousMode();
}

QString SimulationControlModel::getEntry(uint id)
{
    auto* scenario = vtl::simulation::GetActiveScenario();
    // Falls back to "main" for id 0, for no active scenario and for a task the scenario does not
    // know.
    if (id == 0 || !scenario)
        return QStringLiteral("main");
    auto* task = scenario->getTask(id);
    return task ? QString::fromStdString(task->entry()) : QStringLiteral("main");
}

QStringList SimulationControlModel::getProcedures(uint, uint)
{
    // Empty for any arguments.
    return {};
}

QList<uint> SimulationControlModel::getControllers(uint)
{
    QList<uint> ids;
    if (auto* scenario = vtl::simulation::GetActiveScenario())
        for (const unsigned id : scenario->controllerIds())
            ids.append(id);
    return ids;
}

uint SimulationControlModel::getControllerFromTask(uint id)
{
    // The 0 given to Guarded is the fallback result, the same id that isContinuousMode answers
    // with false.
    return Guarded<uint>("finding a task's controller", 0u,
                         [id] { return sdf::GetAs<vtl::task::Task>(id, "a task")->getControllerId(); });
}

uint SimulationControlModel::getSavedStateCount()
{
    // Counts the simulation's own states, so asking for the number does not build the wrappers.
    return static_cast<uint>(vtl::simulation::GetStates().size());
}

// Translates a task's status number into the engine call that ends its run. Status 5 for task 12
// becomes stopByController(12, Error), status 6 becomes taskStopped(12), and numbers without a
// case are ignored.
void SimulationControlModel::ForwardTaskStatus(unsigned taskId, int taskStatus)
{
    Guarded("ending a task's run", [&] {
        switch (taskStatus) {
        case 0:
            simulationEngine()->stopByController(taskId, Engine::MotionStatus::Stopped);
            break;
        case 5:
            simulationEngine()->stopByController(taskId, Engine::MotionStatus::Error);
            break;
        case 6:
            simulationEngine()->taskStopped(taskId);
            break;
        default:
            break;
        }
    });
}

} // namespace plugin::simulation

#include "moc_SimulationControlModel.cpp"
