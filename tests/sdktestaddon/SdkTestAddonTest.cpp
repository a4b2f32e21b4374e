/*
 * Drives the SDK test plug-in through the command line, initialize() and hand-emitted application
 * state changes, and reads its verdict from the application property "_vtl_exit_code". A library
 * that can't run stores its code during initialize() and queues an exit; one that can waits for
 * the first activation, which stores 4 until the run's own result replaces it. Options must be
 * parsed before the plug-in is initialized. The property belongs to the application and outlives
 * each plug-in, so it is cleared between tests and between table rows.
 */
#include "plugins/sdktest/SdkTestAddon.h"

#include "esys/CommandLineParser.h"

#include "support/PluginRecord.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using plugin::sdktest::SdkTestAddon;

// The folder comes from a macro set by the build; sample("passing") ends in
// "/libsdksample_passing.so".
QString sample(const char* name)
{
    return QStringLiteral(KORVELLE_SDK_SAMPLES "/libsdksample_%1.so").arg(QLatin1String(name));
}

class SdkTestAddonTest : public ::testing::Test {
protected:
    // Registered once for the suite, before the first Parse, which needs to know the option.
    static void SetUpTestSuite()
    {
        vtl::CommandLineParser::AddOptions(
            {QCommandLineOption(QStringList{"sdktest"}, "Specify a dynamic library to run sdk test", "dll", "")});
    }
    // Setting an invalid QVariant removes a dynamic property, so exitCode().isValid() later tells
    // whether anything was stored.
    void SetUp() override { qApp->setProperty("_vtl_exit_code", QVariant()); }
    void TearDown() override
    {
        // Queued exits and quits must not end a later test's loop.
        QCoreApplication::processEvents();
        qApp->setProperty("_vtl_exit_code", QVariant());
    }

    static QVariant exitCode() { return qApp->property("_vtl_exit_code"); }

    // Activates the application and waits for the run a second later: the
    // failed Home switch's 4 (no core plug-in here) is replaced by its result.
    static void activateAndRun(SdkTestAddon& addon)
    {
        // The signal is emitted directly, so no window is needed to change state. Neither of these
        // states may start the run.
        for (Qt::ApplicationState state : {Qt::ApplicationInactive, Qt::ApplicationHidden})
            emit qApp->applicationStateChanged(state);
        EXPECT_FALSE(exitCode().isValid()) << "nothing before the first activation";
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        // disconnect() returns false when there is no such connection. Here that shows the plug-in
        // dropped its own connection at the first activation, so a later one can't start a second
        // run.
        EXPECT_FALSE(QObject::disconnect(qApp, &QGuiApplication::applicationStateChanged, &addon,
                                         &SdkTestAddon::onApplicationStateChanged))
            << "the run is scheduled once";
        EXPECT_EQ(exitCode(), QVariant(4));
        // The wait keeps events flowing for up to 20 seconds and ends when the code is no longer
        // 4. A library whose own result was 4 would therefore time out here.
        EXPECT_TRUE(QTest::qWaitFor([] { return exitCode() != QVariant(4); }, 20000)) << "the run ended";
    }
};

TEST_F(SdkTestAddonTest, WithoutTheOptionNothingHappens)
{
    vtl::CommandLineParser::Parse({"korvelle"});
    SdkTestAddon addon;
    EXPECT_TRUE(addon.initialize());
    // False here means that initialize() never connected to the state change.
    EXPECT_FALSE(QObject::disconnect(qApp, &QGuiApplication::applicationStateChanged, &addon,
                                     &SdkTestAddon::onApplicationStateChanged));
    EXPECT_FALSE(exitCode().isValid());
}

TEST_F(SdkTestAddonTest, LibrariesThatCannotRunAskForTheirExitCodeAtLoad)
{
    QTemporaryDir folder;
    const QString text = folder.filePath(QStringLiteral("notes.so"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library\n");
    file.close();
    // The codes tell the stages apart: 1 for a path with no file, 2 for a file that is not a
    // library, 3 for a library that lacks the expected symbol.
    const struct {
        QString path;
        int code;
    } cases[] = {{folder.filePath(QStringLiteral("missing.so")), 1}, {text, 2}, {sample("no_symbol"), 3}};
    for (const auto& c : cases) {
        qApp->setProperty("_vtl_exit_code", QVariant());
        vtl::CommandLineParser::Parse({"korvelle", "--sdktest", c.path});
        SdkTestAddon addon;
        EXPECT_TRUE(addon.initialize());
        EXPECT_EQ(exitCode(), QVariant(c.code)) << c.path.toStdString();
        // Without a queued exit, exec() would not return. The timer then ends it after 5 seconds
        // with 99, a code no row expects. It is destroyed with each row, so it can't end the next
        // row's loop.
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(5000);
        // An exit() called before exec() has no effect, so the plug-in has to queue it for this
        // loop to end with the row's code.
        EXPECT_EQ(QCoreApplication::exec(), c.code) << "the queued exit ends the loop";
        EXPECT_FALSE(QObject::disconnect(qApp, &QGuiApplication::applicationStateChanged, &addon,
                                         &SdkTestAddon::onApplicationStateChanged))
            << "no run is prepared";
    }
}

TEST_F(SdkTestAddonTest, TheTestsResultBecomesTheExitCode)
{
    // No core plug-in here: the Home switch fails and stores 4, which the
    // completed run then replaces.
    const struct {
        const char* library;
        int code;
    } cases[] = {{"passing", 0}, {"failing", 2}, {"not_constructible", 5}};
    for (const auto& c : cases) {
        vtl::CommandLineParser::Parse({"korvelle", "--sdktest", sample(c.library)});
        SdkTestAddon addon;
        EXPECT_TRUE(addon.initialize());
        activateAndRun(addon);
        EXPECT_EQ(exitCode(), QVariant(c.code)) << c.library;
        // The next row's activateAndRun expects no code before its first activation.
        qApp->setProperty("_vtl_exit_code", QVariant());
    }
}

TEST_F(SdkTestAddonTest, AFailedHomeSwitchIsKeptUntilTheTestEnds)
{
    vtl::CommandLineParser::Parse({"korvelle", "--sdktest", sample("passing")});
    SdkTestAddon addon;
    ASSERT_TRUE(addon.initialize());
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    // Checked before any event is processed: the 4 is stored during the emit itself, while the run
    // comes later from the event loop.
    EXPECT_EQ(exitCode(), QVariant(4));
    EXPECT_TRUE(QTest::qWaitFor([] { return exitCode() == QVariant(0); }, 20000));
}

TEST_F(SdkTestAddonTest, ItsMetadataIsTheRecordOfSevenKeys)
{
    korvelle::test::ExpectTestPluginMetadata("libsdktestaddon.so", "SdkTestAddon", "sdktest", "SdkTest", "Test plugin for SDK API");
}

}  // namespace
