#include "plugins/simulation/SimulationAddon.h"

#include "plugins/simulation/model/SimulationControlModel.h"

#include "common/AppLogger.h"
#include "esys/ActionManager.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "simulation/Manager.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml>

#include <stdexcept>

namespace plugin::simulation {

SimulationAddon::SimulationAddon(QObject* parent) : vtl::IPlugin(parent)
{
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
    return true;
}

void SimulationAddon::extensionsInitialized()
{
    vtl::ActionManager::inst()->registerSlot(QStringLiteral("vtl.loadScenarios"), this, [this] { loadScenarios(); });
    vtl::AppLogger::inst().trace("simulation plugin loaded");
}

void SimulationAddon::loadScenarios()
{
    vtl::simulation::Load();
}

} // namespace plugin::simulation
