/*
 * Turns an exception from a user's move into a log entry and an on-screen message, and rejects
 * values that are not finite before they are used.
 */
#include "plugins/home/model/MoveFailure.h"

#include "common/AppLogger.h"
#include "esys/PluginManager.h"
#include "esys/IPlugin.h"
#include "esys/PluginSpec.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cmath>
#include <stdexcept>

namespace plugin::home {

void ReportMoveFailure(const QString& what, const std::exception& failure)
{
    const QString text = what + QStringLiteral(": ") + QString::fromUtf8(failure.what());
    vtl::AppLogger::inst().error(text.toStdString());
    vtl::PluginSpec* core = vtl::PluginManager::Spec(QStringLiteral("Core"));
    // The call goes by method name, so Core's own type is not needed here; without a Core plugin
    // the log entry alone remains.
    if (QObject* host = core ? core->plugin() : nullptr)
        QMetaObject::invokeMethod(host, "showMessage", Q_ARG(QString, text));
}

void RequireNumber(double value, const QString& what)
{
    if (!std::isfinite(value))
        throw std::invalid_argument(
            QCoreApplication::translate("MoveFailure", "%1 must be a number.").arg(what).toStdString());
}

} // namespace plugin::home
