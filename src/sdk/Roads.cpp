#include "sdk/Roads.h"

#include "esys/ActionManager.h"
#include "esys/PluginManager.h"
#include "esys/IPlugin.h"
#include "esys/PluginSpec.h"

#include <QCoreApplication>
#include <QThread>

namespace vtl::sdk {

void RequireGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        throw std::logic_error("the SDK is called on the GUI thread only");
}

QObject* GetPlugin(const char* name)
{
    const PluginSpec* spec = PluginManager::Spec(QString::fromUtf8(name));
    QObject* plugin = spec ? spec->plugin() : nullptr;
    if (!plugin)
        throw std::runtime_error(std::string("plug-in ") + name + " is not loaded");
    return plugin;
}

void CheckInvoked(bool invoked, const char* plugin, const char* method)
{
    if (!invoked)
        throw std::runtime_error(std::string("plug-in ") + plugin + " has no method " + method +
                                 " taking these arguments");
}

QVariant InvokeAction(const QString& name, const QVariantList& arguments)
{
    RequireGuiThread();
    ActionManager* actions = ActionManager::inst();
    const QString fullName = ActionManager::FullName(name);
    if (!actions->hasAction(fullName))
        throw std::runtime_error("action " + fullName.toStdString() + " is not registered");
    if (!actions->isEnabled(fullName))
        throw std::runtime_error("action " + fullName.toStdString() + " is disabled");
    QString failure;
    const QMetaObject::Connection watch = QObject::connect(
        actions, &ActionManager::actionFailed, [&failure, &fullName](const QString& failed, const QString& message) {
            if (failed == fullName)
                failure = message;
        });
    const QVariant result = actions->invokeAction(fullName, arguments);
    QObject::disconnect(watch);
    if (!failure.isNull())
        throw std::runtime_error("action " + fullName.toStdString() + " failed: " + failure.toStdString());
    return result;
}

} // namespace vtl::sdk
