/*
 * Creates the replayer in initialize when the option is present, hands it the pattern handlers in
 * extensionsInitialized and starts it at the first activation, so the handlers are in place before
 * the first event plays.
 */
#include "plugins/gammatest/GammaTestAddon.h"

#include "assist/PatternHandlers.h"
#include "esys/CommandLineParser.h"
#include "plugins/gammatest/TestReplayer.h"

#include <QGuiApplication>

namespace plugin::gammatest {

GammaTestAddon::GammaTestAddon() : vtl::IPlugin(nullptr) {}

GammaTestAddon::~GammaTestAddon()
{
    // Deleting the child here also takes it off its parent's list, so QObject does not delete it
    // again; null is fine when the option was absent.
    delete replayer;
}

bool GammaTestAddon::initialize()
{
    if (vtl::CommandLineParser::IsSet(QStringLiteral("gamma")))
        replayer = new TestReplayer(vtl::CommandLineParser::GetValue(QStringLiteral("gamma")), this);
    return true;
}

void GammaTestAddon::extensionsInitialized()
{
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &GammaTestAddon::onApplicationStateChanged);
    if (!replayer)
        return;
    for (const vtl::assist::NamedPattern& pattern : vtl::assist::AllPatterns)
        replayer->addPattern(QString::fromLatin1(pattern.name), *pattern.handler);
}

void GammaTestAddon::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive)
        return;
    // Disconnected before the replay starts, so a later return to the foreground cannot start it
    // again.
    disconnect(qApp, &QGuiApplication::applicationStateChanged, this, &GammaTestAddon::onApplicationStateChanged);
    if (replayer)
        replayer->start();
}

}  // namespace plugin::gammatest

#include "moc_GammaTestAddon.cpp"
