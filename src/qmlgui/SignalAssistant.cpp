#include "qmlgui/SignalAssistant.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace vtl::gui {

QQmlEngine* gQmlEngine = nullptr;

namespace {

SignalAssistant* instance = nullptr;

} // namespace

SignalAssistant* SignalAssistant::Get() { return instance; }

SignalAssistant::SignalAssistant()
{
    static const int registered = qmlRegisterType<SignalAssistant>("vantrel", 1, 0, "SignalAssistant");
    (void)registered;
    if (!instance)
        instance = this;
    if (gQmlEngine)
        gQmlEngine->rootContext()->setContextProperty(QStringLiteral("signalAssistant"), this);
}

SignalAssistant::~SignalAssistant()
{
    // Nobody may reach a destroyed hub through Get().
    if (instance == this)
        instance = nullptr;
}

} // namespace vtl::gui
