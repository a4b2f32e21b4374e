/*
 * Checks the replay of JSON scripts from loading to exit code, first on the replayer alone and
 * then through the plug-in that owns it. A test writes a script, builds a replayer on it, adds
 * fake patterns for the actions and runs the application's event loop. The outcome shows in the
 * loop's exit code, the captured log lines and the _vtl_exit_code property of qApp. That property,
 * GAMMARAY_WAIT_TIME and the message handler are process-wide, so they are reset or restored
 * between tests. The tests need an existing QGuiApplication.
 */
#include "plugins/gammatest/GammaTestAddon.h"
#include "plugins/gammatest/TestReplayer.h"

#include "esys/CommandLineParser.h"

#include "support/PluginRecord.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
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
    // Qt takes a plain function pointer as handler, so the lambda can capture nothing and finds
    // its log through the static pointer, which must be set before the handler is installed. Only
    // one log may live at a time, because the destructor sets the pointer to null and not back to
    // an outer log.
    MessageLog()
    {
        current = this;
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            current->lines << text;
        });
    }
    ~MessageLog()
    {
        // The old handler goes back first, so that no later message reaches the lambda once the
        // pointer is null.
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    // Matches a whole line, not a part of one, so expected texts must hold the level prefix and
    // the quotes that QDebug puts around a QString.
    bool has(const QString& line) const { return lines.contains(line); }
    bool hasLoadLine() const { return !lines.filter(QStringLiteral("\"Loaded ")).isEmpty(); }
    QStringList lines;
    static inline MessageLog* current = nullptr;

private:
    QtMessageHandler previous = nullptr;
};

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder and a
// script count of 0.
class ReplayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An invalid QVariant removes the dynamic property, so a test can tell "no exit code kept"
        // from a kept code.
        qApp->setProperty("_vtl_exit_code", QVariant());
        qunsetenv("GAMMARAY_WAIT_TIME");
    }
    void TearDown() override
    {
        // A queued exit of a failed load must not end a later test's loop.
        QCoreApplication::processEvents();
        qApp->setProperty("_vtl_exit_code", QVariant());
    }

    // Each call writes a file of its own (script1.json, script2.json and so on). The file is
    // closed on return, so its text is on disk before a replayer opens it.
    QString script(const QByteArray& text)
    {
        const QString path = folder.filePath(QStringLiteral("script%1.json").arg(++count));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // Starts the replay and runs the event loop until it ends (or the guard's time passes).
    static int play(TestReplayer& replayer, int guardMs = 20000)
    {
        replayer.start();
        QTimer guard;
        guard.setSingleShot(true);
        // 99 is a code no script here asks for, so a replay that hangs is told apart from one that
        // ends with 0, 1 or its own code.
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(guardMs);
        return QCoreApplication::exec();
    }

    // Only "ok" and "finish" add to the count, so it tells how many of those events ran. The
    // counter is held by pointer and must outlive the replay.
    static void addFakes(TestReplayer& replayer, int* calls)
    {
        replayer.addPattern(QStringLiteral("ok"), [calls](const QJsonObject&, QJsonObject&) {
            ++*calls;
            return StatusCode::OK;
        });
        replayer.addPattern(QStringLiteral("fail"), [](const QJsonObject&, QJsonObject&) { return StatusCode::Failed; });
        replayer.addPattern(QStringLiteral("finish"), [calls](const QJsonObject& request, QJsonObject&) {
            ++*calls;
            // The exit is posted, not made at once, so that the pattern first returns OK and the
            // replayer can log the action as passed. An event without "code" exits with 0.
            QTimer::singleShot(0, [code = request.value(QLatin1String("code")).toInt()] { QCoreApplication::exit(code); });
            return StatusCode::OK;
        });
        // Runs until the replay has timed out.
        replayer.addPattern(QStringLiteral("block"), [](const QJsonObject&, QJsonObject&) {
            // qWaitFor keeps handling events while it waits, so the replay's timeout can fire
            // inside this step. Its 90 s limit lies above the one-minute timeout and below the 120
            // s guard of the test that uses it.
            EXPECT_TRUE(QTest::qWaitFor(
                [] { return MessageLog::current && MessageLog::current->has(timeoutLine()); }, 90000));
            return StatusCode::OK;
        });
    }

    static QString timeoutLine() { return QStringLiteral("[FAIL] \"Replay timeout\""); }

    // The load message of a script of that many events.
    static QString loaded(int count, const QString& path)
    {
        return QStringLiteral("[DEBUG] \"Loaded %1 events from %2\"").arg(count).arg(path);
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
        // Cleared for each case, or the 1 kept by the case before would satisfy the check below.
        qApp->setProperty("_vtl_exit_code", QVariant());
        // Loading happens in the constructor: the messages are checked without a call to start().
        TestReplayer replayer(c.text.isEmpty() ? missing : script(c.text), nullptr);
        EXPECT_TRUE(log.has(c.message)) << c.what << ": " << log.lines.join('\n').toStdString();
        EXPECT_FALSE(log.hasLoadLine()) << c.what << ": no events loaded";
        // Made before the event loop runs: the code is kept and the exit queued.
        EXPECT_EQ(qApp->property("_vtl_exit_code"), QVariant(1)) << c.what;
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(5000);
        // The loop is run directly and not through play(), which would start the replay; the 1 can
        // then come only from the exit queued at load.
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
    // The 7 comes from the timer above, which shows that the finished replay queued no exit of its
    // own.
    EXPECT_EQ(QCoreApplication::exec(), 7);
}

TEST_F(ReplayerTest, OnlyObjectsAreEventsAndTheyPlayInOrder)
{
    MessageLog log;
    int calls = 0;
    // Of the five elements only two are objects. Actions are numbered by event and not by place in
    // the array, so "finish", the fifth element, is action 2.
    const QString path = script(R"([1, {"action": "ok"}, "x", null, {"action": "finish", "code": 5}])");
    TestReplayer replayer(path, nullptr);
    addFakes(replayer, &calls);
    EXPECT_TRUE(log.has(loaded(2, path)));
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
    // The case's event is the second of four. The first "ok" makes the count 1; were the third
    // event played too, it would be 2.
    for (const auto& c : cases) {
        MessageLog log;
        int calls = 0;
        const QString path =
            script(QByteArray(R"([{"action": "ok"}, )") + c.second + R"(, {"action": "ok"}, {"action": "finish"}])");
        TestReplayer replayer(path, nullptr);
        addFakes(replayer, &calls);
        EXPECT_TRUE(log.has(loaded(4, path))) << c.what << ": loaded, failing only at its turn";
        EXPECT_EQ(play(replayer), 1) << c.what;
        EXPECT_EQ(calls, 1) << c.what;
        EXPECT_TRUE(log.has(QStringLiteral("[DEBUG] \"Action 1 passed\""))) << c.what;
        EXPECT_TRUE(log.has(QStringLiteral("[ERROR] \"Action 2 faield\""))) << c.what;
        EXPECT_FALSE(log.has(QStringLiteral("[DEBUG] \"Action 3 passed\""))) << c.what;
        // A failure during play is reported by the loop's exit code alone, unlike a failure at
        // load, which also keeps its code in the property.
        EXPECT_FALSE(qApp->property("_vtl_exit_code").isValid()) << c.what;
    }
}

// A step that runs for a minute: the run fails then, not earlier.
TEST_F(ReplayerTest, ABlockedStepTimesOutAfterAMinute)
{
    MessageLog log;
    int calls = 0;
    TestReplayer replayer(script(R"([{"action": "block"}])"), nullptr);
    addFakes(replayer, &calls);
    QElapsedTimer clock;
    clock.start();
    // The guard is twice the expected minute, so a result of 1 means the replay's own timeout and
    // a 99 means that it never came.
    EXPECT_EQ(play(replayer, 120000), 1);
    EXPECT_TRUE(log.has(timeoutLine()));
    EXPECT_GE(clock.elapsed(), 60000);
}

// Each event waits GAMMARAY_WAIT_TIME milliseconds first, 50 when it is
// unset, empty, 0 or no number: consecutive events are at least that far apart.
TEST_F(ReplayerTest, EachEventWaitsGammarayWaitTimeFirst)
{
    const struct {
        const char* value;  // null: unset
        // In milliseconds. "12x" gives 50 and not 12: a number with trailing text counts as no
        // number.
        int wait;
    } cases[] = {{nullptr, 50}, {"", 50}, {"0", 50}, {"x", 50}, {"12x", 50}, {"200", 200}};
    const QString path = script(R"([{"action": "mark"}, {"action": "mark"}, {"action": "mark"}, {"action": "finish"}])");
    for (const auto& c : cases) {
        const char* what = c.value ? c.value : "unset";
        if (c.value)
            qputenv("GAMMARAY_WAIT_TIME", c.value);
        else
            qunsetenv("GAMMARAY_WAIT_TIME");
        // Built after the variable is set, so each case's replayer sees its own value.
        TestReplayer replayer(path, nullptr);
        int calls = 0;
        addFakes(replayer, &calls);
        QElapsedTimer clock;
        QList<qint64> marks;
        replayer.addPattern(QStringLiteral("mark"), [&](const QJsonObject&, QJsonObject&) {
            marks << clock.nsecsElapsed();
            return StatusCode::OK;
        });
        clock.start();
        // The "finish" event carries no code, hence 0.
        EXPECT_EQ(play(replayer), 0) << what;
        ASSERT_EQ(marks.size(), 3) << what;
        // Only the lower bound is checked, so a slow machine cannot fail the test. For "200" the
        // gap between two marks must be at least 200 * 1000000 = 200000000 ns.
        for (int i = 1; i < marks.size(); ++i)
            EXPECT_GE(marks[i] - marks[i - 1], qint64(c.wait) * 1000000) << what << ", event " << i + 1;
    }
    // The plug-in tests below do not use the fixture, so its SetUp would not clear the variable
    // for them.
    qunsetenv("GAMMARAY_WAIT_TIME");
}

TEST(GammaTestAddonTest, OnlyTheFirstActivationStartsTheReplay)
{
    // The option must be known to the parser before the command lines below are parsed.
    vtl::CommandLineParser::AddOptions(
        {QCommandLineOption(QStringList{"gamma"}, "Specify a gamma script to run gamma test", "json", "")});
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("items.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"([{"action": "items"}])");
    file.close();

    // First a run without a script: the plug-in must initialize, create no replayer and still let
    // go of the activation signal.
    vtl::CommandLineParser::Parse({"korvelle"});
    {
        GammaTestAddon idle;
        EXPECT_TRUE(idle.initialize());
        idle.extensionsInitialized();
        EXPECT_EQ(idle.findChild<TestReplayer*>(), nullptr);
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        // disconnect() returns false when there is no such connection, so it serves here as a
        // probe for whether the slot is still attached.
        EXPECT_FALSE(QObject::disconnect(qApp, &QGuiApplication::applicationStateChanged, &idle,
                                         &GammaTestAddon::onApplicationStateChanged))
            << "the slot disconnects itself also without a script";
    }

    // Created after the idle plug-in is gone, so the load line found below belongs to the second
    // one.
    MessageLog log;
    vtl::CommandLineParser::Parse({"korvelle", "--gamma", path});
    GammaTestAddon addon;
    EXPECT_TRUE(addon.initialize());
    EXPECT_NE(addon.findChild<TestReplayer*>(), nullptr) << "the replayer is the plug-in's child";
    EXPECT_TRUE(log.has(QStringLiteral("[DEBUG] \"Loaded 1 events from %1\"").arg(path))) << "loaded at once";
    addon.extensionsInitialized();
    const QString passed = QStringLiteral("[DEBUG] \"Action 1 passed\"");
    // States other than active must neither start the replay nor use up the one activation the
    // plug-in waits for.
    for (Qt::ApplicationState state : {Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationSuspended})
        emit qApp->applicationStateChanged(state);
    // The first step would come 500 ms after a start.
    EXPECT_FALSE(QTest::qWaitFor([&] { return log.has(passed); }, 1500)) << "no start before the first activation";
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.has(QStringLiteral("[DEBUG] Replay finished")); }, 10000));
    EXPECT_TRUE(log.has(passed)) << "the automation patterns are registered: " << log.lines.join('\n').toStdString();
    EXPECT_FALSE(QObject::disconnect(qApp, &QGuiApplication::applicationStateChanged, &addon,
                                     &GammaTestAddon::onApplicationStateChanged))
        << "later activations reach no slot";
}

TEST(GammaTestAddonTest, ItsMetadataIsTheRecordOfSevenKeys)
{
    korvelle::test::ExpectTestPluginMetadata("libgammatestaddon.so", "GammaTestAddon", "gammatest", "GammaTest", "Test plugin for operation replay");
}

}  // namespace
