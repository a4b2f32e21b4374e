#include "plugins/assist/AssistAddon.h"
#include "plugins/assist/AssistServer.h"

#include "common/AppLogger.h"
#include "esys/CommandLineParser.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using plugin::assist::AssistAddon;
using plugin::assist::AssistServer;

int createdLines()
{
    QFile file(QString::fromStdString(vtl::AppLogger::inst().file().string()));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).count("Assist server created.") : 0;
}

TEST(AssistAddonTest, RegistersThePatternsAndListensOnlyWithAPort)
{
    vtl::CommandLineParser::AddOptions({QCommandLineOption({"a", "assist"}, "assist", "port", ""),
                                        QCommandLineOption(QStringList{"assist-bind"}, "bind", "address", "")});
    const int before = createdLines();

    vtl::CommandLineParser::Parse({"korvelle"});
    AssistAddon withoutOption;
    EXPECT_TRUE(withoutOption.initialize());
    withoutOption.extensionsInitialized();
    EXPECT_EQ(createdLines(), before + 1) << "the server exists even without the option";
    EXPECT_FALSE(AssistServer::inst()->isListening());

    vtl::CommandLineParser::Parse({"korvelle", "-a", "1001"});
    AssistAddon withPort;
    EXPECT_TRUE(withPort.initialize());
    EXPECT_EQ(AssistServer::inst()->port(), 1001);
    EXPECT_FALSE(AssistServer::inst()->isListening()) << "not before the application is active";

    // Any start would set the port again, to 8076 for an empty number.
    vtl::CommandLineParser::Parse({"korvelle", "-a", ""});
    AssistAddon emptyValue;
    EXPECT_TRUE(emptyValue.initialize());
    EXPECT_EQ(AssistServer::inst()->port(), 1001) << "an empty value is no option: nothing is started";
    EXPECT_EQ(createdLines(), before + 1) << "one server per process";
}

} // namespace
