/*
 * Writes the text to the log before looking for the Core plug-in, so the entry exists even when
 * there is no plug-in object to show the message.
 */
#include "plugins/process/ReportFailure.h"

#include "common/AppLogger.h"
#include "esys/PluginManager.h"
#include "esys/IPlugin.h"
#include "esys/PluginSpec.h"

#include <QMetaObject>

namespace plugin::process {

void ReportFailure(const QString& text)
{
    vtl::AppLogger::inst().error(text.toStdString());
    if (vtl::PluginSpec* core = vtl::PluginManager::Spec(QStringLiteral("Core"))) {
        if (QObject* plugin = core->plugin())
            QMetaObject::invokeMethod(plugin, "showMessage", Q_ARG(QString, text));
    }
}

}  // namespace plugin::process
