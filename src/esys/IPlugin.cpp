#include "esys/IPlugin.h"

#include "esys/UiLanguage.h"

#include "common/AppLogger.h"
#include "common/Format.h"

#include <QCoreApplication>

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
    // A plug-in carries its catalogue in its own resources, so a plug-in file
    // copied anywhere on its own still reads in the chosen language.
    return UiLanguage::inst()->addCatalogue(this, baseName, {QStringLiteral(":/i18n")});
}

}  // namespace vtl

#include "moc_IPlugin.cpp"
