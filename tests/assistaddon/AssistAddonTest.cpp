#include "plugins/assist/AssistAddon.h"

#include "common/AppLogger.h"
#include "esys/CommandLineParser.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTcpServer>
#include <QTest>

#include <httplib.h>

#include <chrono>
#include <future>

namespace {

using plugin::assist::AssistAddon;

int createdLines()
{
    QFile file(QString::fromStdString(vtl::AppLogger::inst().file().string()));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).count("Assist server created.") : 0;
}

// The status of POST "/alive" at the port; -1 when nothing answers there.
int aliveAt(int port)
{
    httplib::Client client("127.0.0.1", port);
    const httplib::Result result = client.Post("/alive", "", "application/json");
    return result ? result->status : -1;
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

    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const int port = probe.serverPort();
    probe.close();
    vtl::CommandLineParser::Parse({"korvelle", "-a", QString::number(port)});
    AssistAddon withPort;
    EXPECT_TRUE(withPort.initialize());
    EXPECT_EQ(aliveAt(port), -1) << "not before the application is active";

    // Any start would set the port again, to 8076 for an empty number.
    vtl::CommandLineParser::Parse({"korvelle", "-a", ""});
    AssistAddon emptyValue;
    EXPECT_TRUE(emptyValue.initialize());
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(QTest::qWaitFor([&] { return aliveAt(port) == 200; }, 10000))
        << "listening at the option's port once active: an empty value is no option, nothing was started";
    httplib::Client client("127.0.0.1", port);
    auto items = std::async(std::launch::async, [&] { return client.Post("/items", "{}", "application/json"); });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return items.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000));
    const httplib::Result reply = items.get();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200) << "the patterns are its routes";
    EXPECT_NE(reply->body.find("\"items\""), std::string::npos) << reply->body;
    EXPECT_EQ(createdLines(), before + 1) << "one server per process";
}

} // namespace
