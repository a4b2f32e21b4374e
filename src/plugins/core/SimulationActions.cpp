/*
 * Registers the simulation's named actions and keeps their enabled states in step with the
 * simulation control and the station. attach() stores the control, connects its change signals to
 * refresh() and registers the actions; refresh() then recomputes the flags to which the actions'
 * enabled states are bound. The control is reached only by the names of its properties, signals
 * and methods, so those strings must match it. disabledReason() explains a disabled action from
 * the same state, and savedStateEntries() builds the menu for loading a state.
 */
#include "plugins/core/SimulationActions.h"

#include "plugins/core/StationCommands.h"

#include "esys/ActionManager.h"
#include "esys/MethodAction.h"
#include "qmlgui/SignalAssistant.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QVariantMap>

namespace plugin::core {

// The station must not be null and must outlive this object, as refresh() and disabledReason()
// call it without a check.
SimulationActions::SimulationActions(StationCommands* station_, QObject* parent) : QObject(parent), station(station_)
{
}

void SimulationActions::attach(QObject* control)
{
    // Only the first control counts; a later call returns here, so the signals are connected and
    // the actions registered once.
    if (!control || model)
        return;
    model = control;
    // These signals are looked up by text at run time: a name the control lacks gives a warning
    // and no connection, not a compile error.
    connect(control, SIGNAL(motionStatusChanged()), this, SLOT(refresh()));
    connect(control, SIGNAL(restorableChanged()), this, SLOT(refresh()));
    connect(control, SIGNAL(savedStatesChanged()), this, SLOT(refresh()));
    connect(station, &StationCommands::stationChanged, this, &SimulationActions::refresh);
    // Sets the flags before the actions are bound to them, so that they start with the right
    // state.
    refresh();

    auto* actions = vtl::ActionManager::inst();
    auto call = [this](const char* method) {
        // The lambda keeps the bare pointer, so the method name must be a string literal or live
        // as long as the action.
        return [this, method] {
            if (model)
                QMetaObject::invokeMethod(model, method);
        };
    };
    actions->registerSlot(QStringLiteral("vtl.startSimulation"), this, call("startSimulation"),
                          Qt::makePropertyBinding(canStart));
    actions->registerSlot(QStringLiteral("vtl.pauseSimulation"), this, call("pauseSimulation"),
                          Qt::makePropertyBinding(canPause));
    actions->registerSlot(QStringLiteral("vtl.resumeSimulation"), this, call("resumeSimulation"),
                          Qt::makePropertyBinding(canResume));
    // A step is possible only from a pause, hence the same flag as for resuming.
    actions->registerSlot(QStringLiteral("vtl.stepSimulation"), this, call("stepSimulation"),
                          Qt::makePropertyBinding(canResume));
    actions->registerSlot(QStringLiteral("vtl.stopSimulation"), this, call("stopSimulationByUser"),
                          Qt::makePropertyBinding(canStop));
    // A restore without a finished run would take the undo stack back to
    // index 0: only after a run, and never while one goes on.
    actions->registerSlot(QStringLiteral("vtl.restoreStationState"), this, call("restoreSimulation"),
                          Qt::makePropertyBinding(canRestore));
    // The setup and the saved states change only between runs.
    auto pane = [](const char* method) {
        // The engine and the plug-in are looked up on each run of the action, so the plug-in may
        // appear after registration. Without either one the action does nothing.
        return [method] {
            auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")));
            QObject* plugin =
                engine ? qvariant_cast<QObject*>(engine->rootContext()->contextProperty(QStringLiteral("vtlsim")))
                       : nullptr;
            if (plugin)
                QMetaObject::invokeMethod(plugin, method);
        };
    };
    actions->registerSlot(QStringLiteral("vtl.setSimulation"), this, pane("openSimulationSetupPane"),
                          Qt::makePropertyBinding(canEdit));
    actions->registerSlot(QStringLiteral("vtl.saveCurrentState"), this, pane("openSaveStatePane"),
                          Qt::makePropertyBinding(canEdit));
    // Answers with a menu of the saved states, newest first; picking one loads it.
    actions->registerSlot(
        QStringLiteral("vtl.loadState"), this, [this] { vtl::MethodAction::InjectReturn(this, savedStateEntries()); },
        Qt::makePropertyBinding(canLoad));
    // The signal tools work during a run too: the I/O simulator sends its
    // presses through the engine then, and the analyzer shows the run live.
    auto dialog = [](const char* url) {
        // The assistant too is fetched when the action runs, and without it nothing opens.
        return [url] {
            if (auto* assistant = vtl::gui::SignalAssistant::Get())
                emit assistant->openActionDialog1(QString::fromLatin1(url), {});
        };
    };
    actions->registerSlot(QStringLiteral("vtl.ioSimulator"), this, dialog("qrc:/simulation/IOSimulatorPane.qml"),
                          Qt::makePropertyBinding(canOpen));
    actions->registerSlot(QStringLiteral("vtl.signalHistory"), this, dialog("qrc:/simulation/SignalHistoryPane.qml"),
                          Qt::makePropertyBinding(canOpen));
    actions->registerSlot(QStringLiteral("vtl.signalSetup"), this, pane("openSignalSetupPane"),
                          Qt::makePropertyBinding(canOpen));
    actions->registerSlot(QStringLiteral("vtl.signalAnalyzer"), this, pane("openSignalAnalyzerPane"),
                          Qt::makePropertyBinding(canOpen));
}

void SimulationActions::refresh()
{
    if (!model)
        return;
    const int status = model->property("motionStatus").toInt();
    // A run that ended in an error counts as idle, so a new one can start from it.
    const bool idle = status == Finished || status == Error;
    const bool open = station->stationOpen();
    // A finished run that can no longer be restored was restored; set before
    // the restore action is disabled, so its reason reads it.
    const bool restorable = open && model->property("restorable").toBool();
    // After a run, restorable is true and wasRestorable remembers it. When a restore makes it
    // false while idle, restored becomes true and stays so through further refreshes, until a new
    // run begins or the station closes.
    if (!open || !idle)
        restored = false;
    else if (wasRestorable && !restorable)
        restored = true;
    wasRestorable = restorable;
    canStart = open && idle;
    canPause = open && status == InMotion;
    canResume = open && status == Paused;
    canStop = open && (status == InMotion || status == Paused);
    // No test of open is needed here: restorable already includes it.
    canRestore = idle && restorable;
    canEdit = open && idle;
    // Stays 0 if the call fails, which leaves loading disabled. The return type must match the
    // method's own for the call to work.
    uint states = 0;
    QMetaObject::invokeMethod(model, "getSavedStateCount", Q_RETURN_ARG(uint, states));
    canLoad = open && idle && states > 0;
    canOpen = open;
}

QString SimulationActions::disabledReason(const QString& name) const
{
    // An empty text means there is nothing to explain: no control yet, an unknown action or one
    // that is enabled.
    if (!model || !vtl::ActionManager::inst()->hasAction(name) || vtl::ActionManager::inst()->isEnabled(name))
        return {};
    // The prefix is optional for the comparisons below, but the action manager above is asked with
    // the name exactly as given.
    const QString action = name.startsWith(QStringLiteral("vtl.")) ? name.mid(4) : name;
    // Tested first, because a closed station disables every action registered here, whatever the
    // simulation's status.
    if (!station->stationOpen())
        return tr("Open or create a station first.");
    const int status = model->property("motionStatus").toInt();
    const bool running = status == InMotion || status == Paused;
    if (action == QLatin1String("pauseSimulation"))
        return tr("No simulation is running.");
    // In motion, the pause is what is missing; when idle, it is the run itself.
    if (action == QLatin1String("resumeSimulation") || action == QLatin1String("stepSimulation"))
        return running ? tr("The simulation is not paused.") : tr("No simulation is running.");
    if (action == QLatin1String("stopSimulation"))
        return tr("No simulation is running.");
    // Must come after the pause, resume, step and stop cases, which need a run; for the actions
    // left, the run is the obstacle.
    if (running)
        return tr("Not available while a simulation runs.");
    if (action == QLatin1String("restoreStationState"))
        return restored ? tr("Nothing to restore: the station was restored to where the last simulation began.")
                        : tr("Nothing to restore: no simulation has run since the station was opened.");
    if (action == QLatin1String("loadState"))
        return tr("No state has been saved yet: save one with \"Save state\".");
    return {};
}

QVariantList SimulationActions::savedStateEntries() const
{
    QVariantList entries;
    if (!model)
        return entries;
    // The model hands out wrappers that live until its next read: copy them.
    const QQmlListReference states(model, "savedStates");
    // Keeps the model's order. If the property is missing or is no list, the reference is invalid
    // and its count is 0, so the menu is empty.
    for (qsizetype i = 0; i < states.count(); ++i) {
        const QObject* state = states.at(i);
        const QString when = QLocale().toString(state->property("timestamp").toDateTime(), QLocale::ShortFormat);
        // Picking an entry runs its "action" with "args", so the state is found by its id and two
        // states of the same name stay distinct.
        entries.append(QVariantMap{{QStringLiteral("text"), state->property("name").toString() + QStringLiteral("  ") + when},
                                   {QStringLiteral("detail"), state->property("desc").toString()},
                                   {QStringLiteral("icon"), QStringLiteral("qrc:/images/load_state.svg")},
                                   {QStringLiteral("action"), QStringLiteral("vtl.loadSimulationState")},
                                   {QStringLiteral("args"), QVariantList{state->property("stateId").toUInt()}}});
    }
    return entries;
}

} // namespace plugin::core

#include "moc_SimulationActions.cpp"
