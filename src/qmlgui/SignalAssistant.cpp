/*
 * Publishes the first hub made through Get() and offers a hub to QML by name, for which gQmlEngine
 * must be set before the hub is constructed.
 */
#include "qmlgui/SignalAssistant.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace vtl::gui {

QQmlEngine* gQmlEngine = nullptr;

namespace {

SignalAssistant* gSignalAssistant = nullptr;

} // namespace

SignalAssistant* SignalAssistant::Get() { return gSignalAssistant; }

SignalAssistant::SignalAssistant()
{
    // The local static registers the QML type once, however many hubs are made.
    static const int registered = qmlRegisterType<SignalAssistant>("vantrel", 1, 0, "SignalAssistant");
    (void)registered;
    if (!gSignalAssistant)
        gSignalAssistant = this;
    if (gQmlEngine)
        gQmlEngine->rootContext()->setContextProperty(QStringLiteral("signalAssistant"), this);
}

SignalAssistant::~SignalAssistant()
{
    // Nobody may reach a destroyed hub through Get().
    if (gSignalAssistant == this)
        gSignalAssistant = nullptr;
}

} // namespace vtl::gui

#include "moc_SignalAssistant.cpp"
