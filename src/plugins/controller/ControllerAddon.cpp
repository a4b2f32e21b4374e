/*
 * Brings the controller plug-in up in stages: the constructor publishes the models to QML and
 * connects to the signal broker, initialize() adds the activity entry and applies the settings,
 * and extensionsInitialized() registers the actions and the output panel. After that the broker
 * drives it, with requests to create a controller put off to the event loop and checked again
 * there, and removals handled directly. The main window is reached only through the core plug-in's
 * object, by method name.
 */
#include "plugins/controller/ControllerAddon.h"
#include "plugins/controller/Guarded.h"

#include "plugins/controller/ControllerLifecycle.h"
#include "plugins/controller/model/ControllerModel.h"
#include "plugins/controller/model/GroupModels.h"
#include "plugins/controller/model/JogJointModel.h"
#include "plugins/controller/model/JogLinearModel.h"
#include "plugins/controller/model/SynchronizationModel.h"
#include "plugins/controller/model/TaskModel.h"
#include "plugins/controller/model/MechanicalUnitModel.h"
#include "plugins/controller/model/OpenedDocsModel.h"
#include "plugins/controller/model/ProgramOutputModel.h"
#include "plugins/controller/model/SignalModels.h"
#include "plugins/controller/model/SignalRouter.h"

#include "broker/SignalBrokerPrivate.h"
#include "collision/CollisionSystem.h"
#include "common/AppLogger.h"
#include "controller/Controller.h"
#include "controller/Manager.h"
#include "controller/MotionTask.h"
#include "esys/UiLanguage.h"
#include "esys/ActionManager.h"
#include "esys/MethodAction.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "layout/Manipulator.h"
#include "motion/Manager.h"
#include "motion/Settings.h"
#include "rob/ExtJoint.h"
#include "rob/JointTargetA.h"
#include "rob/RobJointA.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "station/StationData.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QVariantMap>
#include <QtQml>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace plugin::controller {

namespace {

vtl::AppLogger& logger()
{
    return vtl::AppLogger::inst();
}

} // namespace

// The model is the shared instance and is not owned here, whereas the router, the output model and
// the opened documents are children of this object and are deleted with it.
ControllerAddon::ControllerAddon(QObject* parent)
    : vtl::IPlugin(parent), model(ControllerModel::inst()), router(new ControllerSignalRouter(this)),
      output(new ProgramOutputModel(this))
{
    installPluginTranslator(QStringLiteral("controlleraddon"));
    RegisterQmlTypes();
    vtl::PluginSpec* spec = vtl::PluginManager::Spec(QStringLiteral("Core"));
    // A missing core plug-in stops construction with an exception. A core whose plug-in object is
    // null does not, hence the tests of core further down.
    if (!spec)
        throw std::logic_error("the controller plug-in needs the core plug-in");
    core = spec->plugin();
    docs = new OpenedDocsModel(core, this);
    // The engine is handed over as a property of the application. Where none is set the cast gives
    // null and the models are simply not published.
    if (auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")))) {
        engine->rootContext()->setContextProperty(QStringLiteral("controllerModel"), model);
        engine->rootContext()->setContextProperty(QStringLiteral("openedDocsModel"), docs);
        engine->rootContext()->setContextProperty(QStringLiteral("programOutputModel"), output);
    }

    using B = vtl::broker::SignalBrokerPrivate;
    auto* broker = B::inst();
    connect(broker, &B::controllerDeleted, this, [this](uint, const std::string& name) {
        if (core)
            QMetaObject::invokeMethod(core, "removeEditor", Q_ARG(QString, SignalEditorTitle(QString::fromStdString(name))));
    });
    // The controller is made from the event loop, after the importing code
    // has returned; what travels is the robot's id and its station, so a
    // robot (or station) gone by then gets none.
    connect(broker, &B::createController, this, [this](vtl::layout::Manipulator* manipulator) {
        if (!manipulator)
            return;
        const unsigned id = manipulator->getId();
        // A weak pointer, so that a waiting request does not keep a closed station alive. With no
        // station open it is empty, and the queued call then makes nothing.
        const std::weak_ptr<sdf::Element> station = vtl::station::IsOpen() ? vtl::GetStationElem() : nullptr;
        QMetaObject::invokeMethod(
            this, [id, station] { Guarded("creating a controller", [&] { CreateQueuedController(id, station); }); },
            Qt::QueuedConnection);
    });
    // Not put off like creating: for a signal sent from this object's own thread, the removal is
    // over when the sender continues.
    connect(broker, &B::removeController, this,
            [](uint id) { Guarded("removing a controller", [&] { ControllerLifecycle::inst().remove(id); }); });
}

ControllerAddon::~ControllerAddon() = default;

// Decides afresh whether the request still holds, since the station and the robot may have changed
// while it waited in the queue. Each reason to give up is logged as information, not as an error.
void ControllerAddon::CreateQueuedController(unsigned manipulatorId, const std::weak_ptr<sdf::Element>& station)
{
    const auto current = vtl::station::IsOpen() ? vtl::GetStationElem() : nullptr;
    // The elements are compared, not just ids: if a robot 12 was imported and another station with
    // its own robot 12 is open by now, that one gets no controller from the old request. The null
    // test is needed because, with no station open, an expired pointer would compare equal to
    // null.
    if (!current || station.lock() != current) {
        logger().info("No controller made for robot " + std::to_string(manipulatorId) + ": its station was closed");
        return;
    }
    // The robot may have been taken out again (an undone import), or have
    // its controller by now.
    if (!sdf::SdfManager::ExistsAs<vtl::layout::Manipulator>(manipulatorId)) {
        logger().info("No controller made for robot " + std::to_string(manipulatorId) + ": it is gone");
        return;
    }
    auto* manipulator = sdf::SdfManager::Get<vtl::layout::Manipulator>(manipulatorId);
    // Two requests for the same robot give one controller: the second finds it in place and does
    // nothing.
    if (!manipulator->getController())
        ControllerLifecycle::inst().create(manipulator);
}

bool ControllerAddon::initialize()
{
    if (core)
        vtl::UiLanguage::inst()->follow(this, [this] {
            // The first "Controller" is a fixed id, while the second is translated inside the
            // callback, so each run uses the language of that moment.
            QMetaObject::invokeMethod(core, "addActivityControl", Q_ARG(QString, QStringLiteral("Controller")),
                                      Q_ARG(QString, tr("Controller")),
                                      Q_ARG(QString, QStringLiteral("qrc:/controller/controller_pane.svg")),
                                      Q_ARG(QString, QStringLiteral("qrc:/controller/ControllerPane.qml")));
            // "Save File" of the open program module.
            QMetaObject::invokeMethod(core, "addToolGroup", Q_ARG(QString, QStringLiteral("Controller")),
                                      Q_ARG(QString, tr("Controller")), Q_ARG(QString, QString()));
        });
    QSettings store;
    // On a first run this also writes the default values into the application's settings.
    ApplySettings(store);
    return true;
}

void ControllerAddon::extensionsInitialized()
{
    // Done even without a core, since the actions do not depend on it; only the panel below does.
    RegisterActions(this, core, docs);
    // After the other plug-ins' panels: the event log stays the one shown first.
    if (core)
        vtl::UiLanguage::inst()->follow(this, [this] {
            QMetaObject::invokeMethod(core, "addPanel", Q_ARG(QString, QStringLiteral("Output")),
                                      Q_ARG(QString, tr("Output")),
                                      Q_ARG(QString, QStringLiteral("qrc:/controller/ProgramOutputPane.qml")));
        });
    logger().trace("controller plugin loaded");
}

} // namespace plugin::controller

#include "moc_ControllerAddon.cpp"
