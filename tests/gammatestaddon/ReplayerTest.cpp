#include "plugins/gammatest/GammaTestAddon.h"
#include "plugins/gammatest/TestReplayer.h"

#include "esys/CommandLineParser.h"

#include "support/PluginRecord.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using plugin::gammatest::GammaTestAddon;
using plugin::gammatest::TestReplayer;
using vtl::assist::StatusCode;

// The messages of Qt's debug and warning channels while it lives, as the
// default stream wrote them.
class MessageLog {
public:
    MessageLog()
    {
        current = this;
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            current->lines << text;
        });
    }
    ~MessageLog()
    {
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    bool has(const QString& line) const { return lines.contains(line); }
    QStringList lines;

private:
    static inline MessageLog* current = nullptr;
    QtMessageHandler previous = nullptr;
};

class ReplayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qApp->setProperty("_vtl_exit_code", QVariant());
        qunsetenv("GAMMARAY_WAIT_TIME");
    }
    void TearDown() override
    {
        // A queued exit of a failed load must not end a later test's loop.
        QCoreApplication::processEvents();
        qApp->setProperty("_vtl_exit_code", QVariant());
    }

    QString script(const QByteArray& text)
    {
        const QString path = folder.filePath(QStringLiteral("script%1.json").arg(++count));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // Starts the replay and runs the event loop until it ends (or 20 s pass).
    static int play(TestReplayer& replayer)
    {
        replayer.start();
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(20000);
        return QCoreApplication::exec();
    }

    static void addFakes(TestReplayer& replayer, int* calls)
    {
        replayer.addPattern(QStringLiteral("ok"), [calls](const QJsonObject&, QJsonObject&) {
            ++*calls;
            return StatusCode::OK;
        });
        replayer.addPattern(QStringLiteral("fail"), [](const QJsonObject&, QJsonObject&) { return StatusCode::Failed; });
        replayer.addPattern(QStringLiteral("finish"), [calls](const QJsonObject& request, QJsonObject&) {
            ++*calls;
            QTimer::singleShot(0, [code = request.value(QLatin1String("code")).toInt()] { QCoreApplication::exit(code); });
            return StatusCode::OK;
        });
        replayer.addPattern(QStringLiteral("block"), [](const QJsonObject&, QJsonObject&) {
            QTest::qWait(3000);
            return StatusCode::OK;
        });
    }

    QTemporaryDir folder;
    int count = 0;
};

TEST_F(ReplayerTest, ScriptsThatCannotBeUsedFailAtLoadAndKeepTheirExitCode)
{
    struct Case {
        const char* what;
        QByteArray text;  // empty: no file at all
        QString message;
    };
    const QString missing = folder.filePath(QStringLiteral("missing.json"));
    const Case cases[] = {
        {"missing file", {}, QStringLiteral("[FAIL] \"Failed to open replay script: %1\"").arg(missing)},
        {"invalid JSON", "[{\"action\": ", QStringLiteral("[FAIL] \"Replay script has wrong content\"")},
        {"top-level object", "{\"action\": \"quit\"}", QStringLiteral("[FAIL] \"Replay script has wrong content\"")},
    };
    for (const Case& c : cases) {
        MessageLog log;
        qApp->setProperty("_vtl_exit_code", QVariant());
        TestReplayer replayer(c.text.isEmpty() ? missing : script(c.text), nullptr);
        EXPECT_TRUE(log.has(c.message)) << c.what << ": " << log.lines.join('\n').toStdString();
        EXPECT_EQ(replayer.pendingEvents(), 0) << c.what;
        // Made before the event loop runs: the code is kept and the exit queued.
        EXPECT_EQ(qApp->property("_vtl_exit_code"), QVariant(1)) << c.what;
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(5000);
        EXPECT_EQ(QCoreApplication::exec(), 1) << c.what << ": the queued exit ends the loop";
    }
}

TEST_F(ReplayerTest, AnEmptyScriptFinishesAndTheProgramRunsOn)
{
    MessageLog log;
    const QString path = script("[]");
    TestReplayer replayer(path, nullptr);
    EXPECT_TRUE(log.has(QStringLiteral("[DEBUG] \"Loaded 0 events from %1\"").arg(path)));
    replayer.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.has(QStringLiteral("[DEBUG] Replay finished")); }, 3000));
    EXPECT_FALSE(qApp->property("_vtl_exit_code").isValid());
    // Nothing asked the loop to end: it runs until something else ends it.
    QTimer::singleShot(300, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QCoreApplication::exec(), 7);
}

TEST_F(ReplayerTest, OnlyObjectsAreEventsAndTheyPlayInOrder)
{
    MessageLog log;
    int calls = 0;
    TestReplayer replayer(script(R"([1, {"action": "ok"}, "x", null, {"action": "finish", "code": 5}])"), nullptr);
    addFakes(replayer, &calls);
    EXPECT_EQ(replayer.pendingEvents(), 2);
    EXPECT_EQ(play(replayer), 5);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(log.has(QStringLiteral("[DEBUG] \"Action 1 passed\"")));
    EXPECT_TRUE(log.has(QStringLiteral("[DEBUG] \"Action 2 passed\"")));
}

TEST_F(ReplayerTest, AFailingEventEndsTheRunWithOneAndNothingAfterItPlays)
{
    const struct {
        const char* what;
        const char* second;
    } cases[] = {
        {"no action", R"({"id": "root"})"},
        {"action not a string", R"({"action": 3})"},
        {"unknown action", R"({"action": "fly"})"},
        {"failing pattern", R"({"action": "fail"})"},
    };
    for (const auto& c : cases) {
        MessageLog log;
        int calls = 0;
        TestReplayer replayer(
            script(QByteArray(R"([{"action": "ok"}, )") + c.second + R"(, {"action": "ok"}, {"action": "finish"}])"),
            nullptr);
        addFakes(replayer, &calls);
        EXPECT_EQ(replayer.pendingEvents(), 4) << c.what << ": loaded, failing only at its turn";
        EXPECT_EQ(play(replayer), 1) << c.what;
        EXPECT_EQ(calls, 1) << c.what;
        EXPECT_TRUE(log.has(QStringLiteral("[DEBUG] \"Action 1 passed\""))) << c.what;
        EXPECT_TRUE(log.has(QStringLiteral("[ERROR] \"Action 2 faield\""))) << c.what;
        EXPECT_FALSE(log.has(QStringLiteral("[DEBUG] \"Action 3 passed\""))) << c.what;
        EXPECT_FALSE(qApp->property("_vtl_exit_code").isValid()) << c.what;
    }
}

TEST_F(ReplayerTest, ABlockedStepTimesOut)
{
    MessageLog log;
    int calls = 0;
    TestReplayer replayer(script(R"([{"action": "block"}])"), nullptr, 300);
    addFakes(replayer, &calls);
    EXPECT_EQ(play(replayer), 1);
    EXPECT_TRUE(log.has(QStringLiteral("[FAIL] \"Replay timeout\"")));
}

TEST_F(ReplayerTest, TheWaitComesFromGammarayWaitTime)
{
    const struct {
        const char* value;  // null: unset
        int wait;
    } cases[] = {{nullptr, 50}, {"", 50}, {"0", 50}, {"x", 50}, {"12x", 50}, {"200", 200}};
    const QString path = script("[]");
    for (const auto& c : cases) {
        if (c.value)
            qputenv("GAMMARAY_WAIT_TIME", c.value);
        else
            qunsetenv("GAMMARAY_WAIT_TIME");
        TestReplayer replayer(path, nullptr);
        EXPECT_EQ(replayer.waitTime(), c.wait) << (c.value ? c.value : "unset");
    }
    qunsetenv("GAMMARAY_WAIT_TIME");
}

TEST(GammaTestAddonTest, OnlyTheFirstActivationStartsTheReplay)
{
    vtl::CommandLineParser::AddOptions(
        {QCommandLineOption(QStringList{"gamma"}, "Specify a gamma script to run gamma test", "json", "")});
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("empty.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[]");
    file.close();

    vtl::CommandLineParser::Parse({"korvelle"});
    {
        GammaTestAddon idle;
        EXPECT_TRUE(idle.initialize());
        idle.extensionsInitialized();
        EXPECT_EQ(idle.testReplayer(), nullptr);
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        EXPECT_FALSE(QObject::disconnect(qApp, &QGuiApplication::applicationStateChanged, &idle,
                                         &GammaTestAddon::onApplicationStateChanged))
            << "the slot disconnects itself also without a script";
    }

    vtl::CommandLineParser::Parse({"korvelle", "--gamma", path});
    GammaTestAddon addon;
    EXPECT_TRUE(addon.initialize());
    ASSERT_NE(addon.testReplayer(), nullptr);
    EXPECT_TRUE(addon.testReplayer()->patternNames().isEmpty());
    addon.extensionsInitialized();
    const QStringList names = addon.testReplayer()->patternNames();
    EXPECT_EQ(names.size(), 14);
    for (const char* name : {"select_window", "click", "click_menu", "click_tree", "input", "items", "quit", "grab",
                             "create_station", "save_station", "import_robot", "import_tool", "create_assembly",
                             "rename_item"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    for (Qt::ApplicationState state : {Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationSuspended}) {
        emit qApp->applicationStateChanged(state);
        EXPECT_FALSE(addon.testReplayer()->isStarted()) << state;
    }
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(addon.testReplayer()->isStarted());
    EXPECT_FALSE(QObject::disconnect(qApp, &QGuiApplication::applicationStateChanged, &addon,
                                     &GammaTestAddon::onApplicationStateChanged))
        << "later activations reach no slot";
}

TEST(GammaTestAddonTest, ItsMetadataIsTheRecordOfSevenKeys)
{
    korvelle::test::ExpectTestPluginMetadata("libgammatestaddon.so", "GammaTestAddon", "gammatest", "GammaTest", "Test plugin for operation replay");
}

}  // namespace
