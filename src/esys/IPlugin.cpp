#include "esys/IPlugin.h"

#include "esys/PluginManager_p.h"
#include "esys/UiLanguage.h"

#include "common/AppLogger.h"
#include "common/Format.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vtl {

IPlugin::IPlugin(QObject* parent) : QObject(parent) {}

IPlugin::~IPlugin() = default;

bool IPlugin::delayedInitialize()
{
    return false;
}

IPlugin::ShutdownFlag IPlugin::aboutToShutdown()
{
    return SynchronousShutdown;
}

bool IPlugin::installPluginTranslator(const QString& baseName)
{
    if (!QCoreApplication::instance()) {
        AppLogger::inst().warn(common::format("No application object for the translation of {}",
                                              baseName.toStdString()));
        return false;
    }
    QStringList folders;
    const QString loading = detail::LoadingPluginFile();
    if (!loading.isEmpty())
        folders << QFileInfo(loading).absolutePath();
    folders << detail::PluginFolders();
    folders.removeDuplicates();
    QStringList dirs;
    for (const QString& folder : folders)
        dirs << folder << folder + QStringLiteral("/translations");
    return UiLanguage::inst()->addCatalogue(this, baseName, dirs);
}

}  // namespace vtl

#include "moc_IPlugin.cpp"
