#include "esys/IPlugin.h"

#include "esys/PluginManager_p.h"

#include "common/AppLogger.h"
#include "common/Format.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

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

    auto translator = std::make_unique<QTranslator>(this);
    for (const QString& folder : folders) {
        for (const QString& dir : {folder, folder + QStringLiteral("/translations")}) {
            if (translator->load(QLocale(), baseName, QStringLiteral("_"), dir)) {
                QCoreApplication::installTranslator(translator.get());
                AppLogger::inst().debug(common::format("Translation {} installed",
                                                       translator->filePath().toStdString()));
                translator.release(); // owned by this plug-in object
                return true;
            }
        }
    }
    return false;
}

}  // namespace vtl
