/*
 * Brings the smart-component plug-in into the application in three steps. The constructor installs
 * the translations and makes the models known to QML, initialize() registers the component types,
 * and extensionsInitialized() adds the delete handlers and named actions. The editor's model is
 * published as a context property only if the application holds a QML engine in its "qmlengine"
 * property by the time of construction.
 */
#include "plugins/smart/SmartAddon.h"

#include "plugins/smart/SmartShell.h"
#include "plugins/smart/model/EditSmartComponentModel.h"
#include "plugins/smart/model/ListModels.h"
#include "plugins/smart/model/PaneModels.h"
#include "plugins/smart/model/SmartComponentModel.h"
#include "plugins/smart/model/TableModels.h"
#include "plugins/smart/model/DesignCanvasRules.h"
#include "plugins/smart/model/StateModel.h"

#include "sdk/SdkMetaTypes.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>

namespace plugin::smart {

SmartAddon::SmartAddon() : vtl::IPlugin(nullptr)
{
    installPluginTranslator(QStringLiteral("smartaddon"));
    qRegisterMetaType<vtl::rob::Pose>("vtl::rob::Pose");
    // QML files import this name with version 1.0, so changing either breaks their import lines.
    constexpr const char* uri = "plugin.smart";
    qmlRegisterType<SignalBaseModel>(uri, 1, 0, "SignalBaseModel");
    qmlRegisterType<ComponentSignalModel>(uri, 1, 0, "ComponentSignalModel");
    qmlRegisterType<CreateBindingPaneModel>(uri, 1, 0, "CreateBindingPaneModel");
    qmlRegisterType<CreateSignalConnectionModel>(uri, 1, 0, "CreateSignalConnectionModel");
    qmlRegisterType<SmartComponentModel>(uri, 1, 0, "SmartComponentModel");
    qmlRegisterType<ControllerSystemModel>(uri, 1, 0, "ControllerSystemModel");
    qmlRegisterType<DynamicPropertyTableModel>(uri, 1, 0, "DynamicPropertyTableModel");
    qmlRegisterType<PropertyConnectionsTableModel>(uri, 1, 0, "PropertyConnectionsTableModel");
    qmlRegisterType<SignalConnectionsTableModel>(uri, 1, 0, "SignalConnectionsTableModel");
    qmlRegisterType<SignalsTableModel>(uri, 1, 0, "SignalsTableModel");
    qmlRegisterType<StateModel>(uri, 1, 0, "StateModel");
    qmlRegisterType<IndexPropertyValueListModel>(uri, 1, 0, "IndexPropertyValueListModel");
    // QML can use the three state types by name and read objects handed to it, but an attempt to
    // create one fails with this text.
    qmlRegisterUncreatableType<ComponentState>(uri, 1, 0, "ComponentState", QStringLiteral("read only"));
    qmlRegisterUncreatableType<AttributeState>(uri, 1, 0, "AttributeState", QStringLiteral("read only"));
    qmlRegisterUncreatableType<PoseState>(uri, 1, 0, "PoseState", QStringLiteral("read only"));
    qmlRegisterType<DesignCanvasRules>(uri, 1, 0, "DesignCanvasRules");
    // The editor's change feed, for the component editor's panes.
    if (auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine"))))
        engine->rootContext()->setContextProperty(QStringLiteral("editSmartComponentModel"),
                                                  EditSmartComponentModel::inst());
}

SmartAddon::~SmartAddon() = default;

bool SmartAddon::initialize()
{
    // A repeated call does no harm, as the registration behind it runs once per process.
    RegisterComponentTypes();
    return true;
}

void SmartAddon::extensionsInitialized()
{
    // The plug-in object is the receiver, so the actions read their call arguments from it.
    RegisterSmartActions(this);
}

} // namespace plugin::smart

#include "moc_SmartAddon.cpp"
