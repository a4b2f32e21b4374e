#include "plugins/modeling/Messages.h"

#include "common/AppLogger.h"
#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"

#include <QMetaObject>

namespace plugin::modeling {

void ShowMessage(const QString& text)
{
    vtl::AppLogger::inst().warn(text.toStdString());
    vtl::PluginSpec* core = vtl::PluginManager::Spec(QStringLiteral("Core"));
    if (QObject* host = core ? core->plugin() : nullptr)
        QMetaObject::invokeMethod(host, "showMessage", Q_ARG(QString, text));
}

}  // namespace plugin::modeling
