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
#include "plugins/controller/model/SignalModels.h"
#include "plugins/controller/model/SignalRouter.h"

#include "broker/SignalBrokerPrivate.h"
#include "collision/CollisionSystem.h"
#include "common/AppLogger.h"
#include "controller/Controller.h"
#include "controller/Manager.h"
#include "controller/MotionTask.h"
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

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QVariantMap>
#include <QtQml>

#include <exception>
#include <functional>
#include <stdexcept>

namespace plugin::controller {

namespace {

vtl::AppLogger& logger()
{
    return vtl::AppLogger::inst();
}

} // namespace

ControllerAddon::ControllerAddon(QObject* parent)
    : vtl::IPlugin(parent), model(ControllerModel::inst()), router(new ControllerSignalRouter(this))
{
    installPluginTranslator(QStringLiteral("controlleraddon"));
    qmlRegisterUncreatableType<ControllerModel>("plugin.controller", 1, 0, "ControllerModel",
                                                QStringLiteral("the controller model is published as controllerModel"));
    qmlRegisterType<AddMechanicalUnitModel>("plugin.controller", 1, 0, "AddMechanicalUnitModel");
    qmlRegisterType<SetAsExternalAxisUnitModel>("plugin.controller", 1, 0, "SetAsExternalAxisUnitModel");
    qmlRegisterType<MechanicalUnitModel>("plugin.controller", 1, 0, "MechanicalUnitModel");
    qmlRegisterType<MechanicalUnitGroupModel>("plugin.controller", 1, 0, "MechanicalUnitGroupModel");
    qmlRegisterType<JogJointModel>("plugin.controller", 1, 0, "JogJointModel");
    qmlRegisterType<JogJointSliderModel>("plugin.controller", 1, 0, "JogJointSliderModel");
    qmlRegisterType<JogLinearModel>("plugin.controller", 1, 0, "JogLinearModel");
    qmlRegisterType<SynchronizationModel>("plugin.controller", 1, 0, "SynchronizationModel");
    qmlRegisterType<TaskModel>("plugin.controller", 1, 0, "TaskModel");
    qmlRegisterType<ControllerSignalModel>("plugin.controller", 1, 0, "ControllerSignalModel");
    qmlRegisterType<ControllerSignalsTableModel>("plugin.controller", 1, 0, "ControllerSignalsTableModel");
    vtl::PluginSpec* spec = vtl::PluginManager::Spec(QStringLiteral("Core"));
    if (!spec)
        throw std::logic_error("the controller plug-in needs the core plug-in");
    core = spec->plugin();
    if (auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")))) {
        engine->rootContext()->setContextProperty(QStringLiteral("controllerModel"), model);
        engine->rootContext()->setContextProperty(QStringLiteral("openedDocsModel"), OpenedDocsModel::inst());
    }

    using B = vtl::broker::SignalBrokerPrivate;
    auto* broker = B::inst();
    connect(broker, &B::controllerDeleted, this, [this](uint, const std::string& name) {
        if (core)
            QMetaObject::invokeMethod(core, "removeEditor", Q_ARG(QString, SignalEditorTitle(QString::fromStdString(name))));
    });
    connect(
        broker, &B::createController, this,
        [](vtl::layout::Manipulator* manipulator) {
            Guarded("creating a controller", [&] {
                // The request waited in the queue: the robot may have been
                // taken out again (an undone import), or have its controller.
                bool registered = false;
                for (const auto& entry : sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Manipulator))
                    registered = registered || entry.second == manipulator;
                if (registered && !manipulator->getController())
                    ControllerLifecycle::inst().create(manipulator);
            });
        },
        Qt::QueuedConnection);
    connect(broker, &B::removeController, this,
            [](uint id) { Guarded("removing a controller", [&] { ControllerLifecycle::inst().remove(id); }); });
}

ControllerAddon::~ControllerAddon() = default;

bool ControllerAddon::initialize()
{
    if (core)
        QMetaObject::invokeMethod(core, "addActivityControl", Q_ARG(QString, QStringLiteral("Controller")),
                                  Q_ARG(QString, tr("Controller")),
                                  Q_ARG(QString, QStringLiteral("qrc:/controller/controller_pane.svg")),
                                  Q_ARG(QString, QStringLiteral("qrc:/controller/ControllerPane.qml")));
    // "Save File" of the open program module.
    if (core)
        QMetaObject::invokeMethod(core, "addToolGroup", Q_ARG(QString, QStringLiteral("Controller")),
                                  Q_ARG(QString, tr("Controller")), Q_ARG(QString, QString()));
    QSettings store;
    vtl::motion::InitSettings(ReadMotionSettings(store));
    ApplyEditorSettings(store);
    return true;
}

void ControllerAddon::extensionsInitialized()
{
    RegisterActions(this, core);
    logger().trace("controller plugin loaded");
}

} // namespace plugin::controller
