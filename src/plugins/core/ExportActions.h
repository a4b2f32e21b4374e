#pragma once

#include <QProperty>

class QObject;
class QQmlEngine;

namespace plugin::core {

// "vtl.exportToRAPID", "vtl.exportToKRL" and "vtl.exportToUlvar": each sets
// the exporter plug-in's language and opens its settings in the action
// dialog. Enabled while `stationOpen` holds.
void RegisterExportActions(QObject* receiver, QQmlEngine* engine, QBindable<bool> stationOpen);

} // namespace plugin::core
