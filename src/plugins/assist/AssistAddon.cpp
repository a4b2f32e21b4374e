/*
 * Reads the port and the optional bind address from the command line in initialize(), and passes
 * each entry of AllPatterns to the server in extensionsInitialized().
 */
#include "plugins/assist/AssistAddon.h"

#include "assist/PatternHandlers.h"
#include "esys/CommandLineParser.h"
#include "plugins/assist/AssistServer.h"

namespace plugin::assist {

AssistAddon::AssistAddon() : vtl::IPlugin(nullptr) {}

AssistAddon::~AssistAddon() = default;

bool AssistAddon::initialize()
{
    const QString value = vtl::CommandLineParser::GetValue(QStringLiteral("a"));
    // Without a port the plugin still reports success, and the bind address is not even read.
    if (value.isEmpty())
        return true;
    AssistServer::start(PortFromOption(value));
    const QString address = vtl::CommandLineParser::GetValue(QStringLiteral("assist-bind"));
    if (!address.isEmpty())
        AssistServer::inst()->setBindAddress(address);
    return true;
}

void AssistAddon::extensionsInitialized()
{
    for (const vtl::assist::NamedPattern& pattern : vtl::assist::AllPatterns)
        AssistServer::inst()->addPattern(pattern.name, *pattern.handler);
}

} // namespace plugin::assist

#include "moc_AssistAddon.cpp"
