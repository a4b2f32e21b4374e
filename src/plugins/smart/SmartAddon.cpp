#include "plugins/smart/SmartAddon.h"

#include "plugins/smart/SmartShell.h"
#include "plugins/smart/model/EditSmartComponentModel.h"

#include "sdk/SdkMetaTypes.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>

namespace plugin::smart {

SmartAddon::SmartAddon() : vtl::IPlugin(nullptr)
{
    installPluginTranslator(QStringLiteral("smartaddon"));
    qRegisterMetaType<vtl::rob::Pose>("vtl::rob::Pose");
    // The editor's change feed, for the component editor's panes.
    if (auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine"))))
        engine->rootContext()->setContextProperty(QStringLiteral("editSmartComponentModel"),
                                                  EditSmartComponentModel::inst());
}

SmartAddon::~SmartAddon() = default;

bool SmartAddon::initialize()
{
    RegisterComponentTypes();
    return true;
}

void SmartAddon::extensionsInitialized()
{
    RegisterSmartActions(this);
}

} // namespace plugin::smart
