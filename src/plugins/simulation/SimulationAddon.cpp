#include "plugins/simulation/SimulationAddon.h"

#include "plugins/simulation/command/SimulationActions.h"
#include "plugins/simulation/model/ScenarioModel.h"
#include "plugins/simulation/model/SimulationControlModel.h"

#include "common/AppLogger.h"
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
    qmlRegisterType<ScenarioModel>("plugin.simulation", 1, 0, "ScenarioModel");
    // Under the widget module's URI, so every plug-in's panes can compare the motion status.
    qmlRegisterUncreatableType<SimulationControlModel>("vantrel", 1, 0, "SimulationControlModel",
                                                       QStringLiteral("published as simulationControlModel"));
    installPluginTranslator(QStringLiteral("simulationaddon"));
    if (auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine"))))
        engine->rootContext()->setContextProperty(QStringLiteral("vtlsim"), this);
    vtl::PluginSpec* spec = vtl::PluginManager::Spec(QStringLiteral("Core"));
    if (!spec)
        throw std::logic_error("the simulation plug-in needs the core plug-in");
    core = spec->plugin();
    SimulationControlModel::inst();
}

SimulationAddon::~SimulationAddon() = default;

bool SimulationAddon::initialize()
{
    if (!core)
        return true;
    QMetaObject::invokeMethod(core, "addToolGroup", Q_ARG(QString, QStringLiteral("Simulation")),
                              Q_ARG(QString, tr("Simulation")),
                              Q_ARG(QString, QStringLiteral("qrc:/simulation/SimulationToolBar.qml")));
    QMetaObject::invokeMethod(core, "addStatusControl",
                              Q_ARG(QString, QStringLiteral("qrc:/simulation/SimulationStatusBar.qml")));
    // The core made the environment by now; a closed station leaves no
    // scenario or saved state listed.
    if (auto* environment = vtl::gui::Environment::Get())
        connect(environment, &vtl::gui::Environment::closeStation, SimulationControlModel::inst(),
                &SimulationControlModel::onStationClosed, Qt::QueuedConnection);
    return true;
}

void SimulationAddon::extensionsInitialized()
{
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
    if (core)
        QMetaObject::invokeMethod(core, "removeEditor", Q_ARG(QString, tr("Save Current State")));
}

} // namespace plugin::simulation
