/*
 * Builds the simulation models, hands them to QML as registered types or context properties, and
 * adds the simulation panes to the window owned by the core plug-in. The constructor finds the QML
 * engine and the core and makes the models; initialize() then asks the core for its tool group,
 * status control and event pane and ties the models to the closing of a station.
 * extensionsInitialized() registers the named actions. The core is reached by invoking methods by
 * name, so a changed method name or argument type there shows up at run time, not when compiling.
 */
#include "plugins/simulation/SimulationAddon.h"

#include "plugins/simulation/command/SimulationActions.h"
#include "plugins/simulation/model/IOSimulatorModel.h"
#include "plugins/simulation/model/ScenarioModel.h"
#include "plugins/simulation/model/SignalAnalyzerModel.h"
#include "plugins/simulation/model/SignalHistoryModel.h"
#include "plugins/simulation/model/SignalSetupModel.h"
#include "plugins/simulation/model/SimulationControlModel.h"
#include "plugins/simulation/model/SimulationEventPaneModel.h"

#include "common/AppLogger.h"
#include "esys/UiLanguage.h"
#include "esys/ActionManager.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "qmlgui/Environment.h"
#include "simulation/Manager.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QVariantMap>
#include <QtQml>

#include <stdexcept>

namespace plugin::simulation {

SimulationAddon::SimulationAddon(QObject* parent) : vtl::IPlugin(parent)
{
    // The types are registered before the plug-in shows a QML page, because an import of
    // "plugin.simulation" 1.0 resolves against these calls.
    qmlRegisterType<IOSimulatorModel>("plugin.simulation", 1, 0, "IOSimulatorModel");
    qmlRegisterType<ScenarioModel>("plugin.simulation", 1, 0, "ScenarioModel");
    qmlRegisterType<SimulationEventPaneModel>("plugin.simulation", 1, 0, "SimulationEventPaneModel");
    // Under the widget module's URI, so every plug-in's panes can compare the
    // motion status.
    qmlRegisterType<SimulationControlModel>("vantrel", 1, 0, "SimulationControlModel");
    installPluginTranslator(QStringLiteral("simulationaddon"));
    // An application without the "qmlengine" property gives an invalid variant, which both casts
    // turn into null. The models are then still made, and just the context properties are left
    // out.
    auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")));
    if (engine)
        engine->rootContext()->setContextProperty(QStringLiteral("vtlsim"), this);
    vtl::PluginSpec* spec = vtl::PluginManager::Spec(QStringLiteral("Core"));
    if (!spec)
        throw std::logic_error("the simulation plug-in needs the core plug-in");
    // The QPointer turns null when the core object is destroyed, which is why the later methods
    // test it before each use.
    core = spec->plugin();
    eventModel = new SimulationEventPaneModel(this);
    if (engine)
        engine->rootContext()->setContextProperty(QStringLiteral("simulationEventModel"), eventModel);
    SimulationControlModel::inst();
    setupModel = new SignalSetupModel();
    if (engine)
        engine->rootContext()->setContextProperty(QStringLiteral("signalSetupModel"), setupModel);
    historyModel = new SignalHistoryModel();
    // The analyzer takes both other models as arguments, so it has to be made after them.
    analyzerModel = new SignalAnalyzerModel(setupModel, historyModel);
}

SimulationAddon::~SimulationAddon()
{
    // The model is also a child of this object. Deleting it here takes it off the child list, so
    // QObject's destructor does not delete it again, and it goes while `core` and the other
    // members still exist.
    delete eventModel;
}

bool SimulationAddon::initialize()
{
    // Without a core there is no window to add to, and that does not count as a failed start.
    if (!core)
        return true;
    vtl::UiLanguage::inst()->follow(this, [this] {
        // The first argument stays the same in every language and identifies the group; the second
        // is the translated title. Q_ARG type names must match the invoked method's signature
        // exactly, or the call is not made.
        QMetaObject::invokeMethod(core, "addToolGroup", Q_ARG(QString, QStringLiteral("Simulation")),
                                  Q_ARG(QString, tr("Simulation")),
                                  Q_ARG(QString, QStringLiteral("qrc:/simulation/SimulationToolBar.qml")));
    });
    QMetaObject::invokeMethod(core, "addStatusControl",
                              Q_ARG(QString, QStringLiteral("qrc:/simulation/SimulationStatusBar.qml")));
    QMetaObject::invokeMethod(core, "openRightPane", Q_ARG(QString, tr("Simulation Event")),
                              Q_ARG(QString, QStringLiteral("qrc:/simulation/SimulationEventPane.qml")));
    // A new event shows the pane again when the user closed it.
    connect(eventModel, &QAbstractItemModel::rowsInserted, this, [this] {
        // The pane is opened again just when the right side is empty, so another pane the user has
        // put there is not replaced by a new event.
        if (core && core->property("rightPaneUrl").toString().isEmpty())
            QMetaObject::invokeMethod(core, "openRightPane", Q_ARG(QString, tr("Simulation Event")),
                                      Q_ARG(QString, QStringLiteral("qrc:/simulation/SimulationEventPane.qml")));
    });
    // The core made the environment by now; a closed station leaves no
    // scenario or saved state listed.
    if (auto* environment = vtl::gui::Environment::Get()) {
        // Being queued, this handler runs from the event loop after closeStation has been
        // delivered, unlike the connections below, which use the default type.
        connect(environment, &vtl::gui::Environment::closeStation, SimulationControlModel::inst(),
                &SimulationControlModel::onStationClosed, Qt::QueuedConnection);
        // Nothing of a closed station stays set up or recorded: its ids would
        // name nothing, or another station's objects.
        connect(environment, &vtl::gui::Environment::closeStation, setupModel, &SignalSetupModel::onStationClosed);
        connect(environment, &vtl::gui::Environment::closeStation, analyzerModel,
                &SignalAnalyzerModel::onStationClosed);
        connect(environment, &vtl::gui::Environment::closeStation, eventModel, &SimulationEventPaneModel::reset);
    }
    return true;
}

void SimulationAddon::extensionsInitialized()
{
    // `this` is the receiver for this action as well as for those registered by the next call.
    vtl::ActionManager::inst()->registerSlot(QStringLiteral("vtl.loadScenarios"), this, [this] { loadScenarios(); });
    RegisterSimulationActions(this);
    vtl::AppLogger::inst().trace("simulation plugin loaded");
}

void SimulationAddon::loadScenarios()
{
    vtl::simulation::Load();
}

void SimulationAddon::openSimulationSetupPane()
{
    // This pane alone passes a size; the other openers use addEditor without that argument, so the
    // core has to accept both forms.
    const QVariantMap size{{QStringLiteral("height"), 800}, {QStringLiteral("width"), 600}};
    if (core)
        QMetaObject::invokeMethod(core, "addEditor", Q_ARG(QString, tr("Simulation Setup")),
                                  Q_ARG(QString, QStringLiteral("qrc:/simulation/SimulationSetupPane.qml")),
                                  Q_ARG(QVariantMap, size));
}

void SimulationAddon::openSaveStatePane()
{
    if (core)
        QMetaObject::invokeMethod(core, "addEditor", Q_ARG(QString, tr("Save Current State")),
                                  Q_ARG(QString, QStringLiteral("qrc:/simulation/SaveStatePane.qml")));
}

void SimulationAddon::closeSaveStatePane()
{
    // The pane is named to the core by its title, so this text must stay the same as the one in
    // openSaveStatePane().
    if (core)
        QMetaObject::invokeMethod(core, "removeEditor", Q_ARG(QString, tr("Save Current State")));
}

void SimulationAddon::openSignalSetupPane()
{
    if (core)
        QMetaObject::invokeMethod(core, "addEditor", Q_ARG(QString, tr("Signal Setup")),
                                  Q_ARG(QString, QStringLiteral("qrc:/simulation/SignalSetupPane.qml")));
}

void SimulationAddon::openSignalAnalyzerPane()
{
    if (core)
        QMetaObject::invokeMethod(core, "addEditor", Q_ARG(QString, tr("Signal Analyzer")),
                                  Q_ARG(QString, QStringLiteral("qrc:/simulation/SignalAnalyzerPane.qml")));
}

} // namespace plugin::simulation

#include "moc_SimulationAddon.cpp"
