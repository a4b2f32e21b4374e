/*
 * Registers one action per export language, differing only in the name's suffix and the captured
 * language. When triggered, an action fetches the "exporter" object from the QML root context,
 * sets its language and then emits the signal that asks for the settings pane.
 */
#include "plugins/core/ExportActions.h"

#include "esys/ActionManager.h"
#include "qmlgui/SignalAssistant.h"

#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStringList>

#include <stdexcept>

namespace plugin::core {

void RegisterExportActions(QObject* receiver, QQmlEngine* engine, QBindable<bool> stationOpen)
{
    const QPointer<QQmlEngine> qml(engine);
    for (const QString& language : {QStringLiteral("RAPID"), QStringLiteral("KRL"), QStringLiteral("Ulvar")}) {
        auto open = [qml, language] {
            // Looked up on each trigger, so the exporter may join the context after registration.
            // A destroyed engine gives null here, just as a missing exporter does.
            QObject* exporter = qml ? qml->rootContext()->contextProperty(QStringLiteral("exporter")).value<QObject*>()
                                    : nullptr;
            if (!exporter)
                throw std::runtime_error("the exporter plug-in is not loaded");
            exporter->setProperty("language", language);
            emit vtl::gui::SignalAssistant::Get()->openActionDialog1(QStringLiteral("qrc:/exporter/ExporterConfig.qml"),
                                                                     {});
        };
        vtl::ActionManager::inst()->registerSlot(QStringLiteral("vtl.exportTo") + language, receiver, open,
                                                 stationOpen.makeBinding());
    }
}

} // namespace plugin::core
