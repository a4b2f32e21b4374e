#include "TestSupport.h"

#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QQmlApplicationEngine>

#include <vector>

using vtl::PluginManager;

namespace {

class PluginManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PluginManager::SetIID(QStringLiteral(VTL_PLUGIN_IID));
        esystest::takeEvents();
    }
    void TearDown() override { PluginManager::inst()->shutdown(); }
};

TEST_F(PluginManagerTest, FolderWithoutCorePlugin_GivesErrorSpecAndLoadsNothing)
{
    const QString folders[] = {esystest::folders().noCore, esystest::folders().noCore + QStringLiteral("/missing")};
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        PluginManager::SetPluginPaths({folder});
        EXPECT_FALSE(PluginManager::LoadPlugin(QStringLiteral("Core")));

        vtl::PluginSpec* core = PluginManager::Spec(QStringLiteral("Core"));
        ASSERT_NE(core, nullptr);
        EXPECT_TRUE(core->hasError());
        EXPECT_FALSE(core->errorString().isEmpty());
        EXPECT_EQ(core->plugin(), nullptr);
        EXPECT_EQ(PluginManager::Spec(QStringLiteral("Good")), nullptr);
        EXPECT_TRUE(esystest::takeEvents().isEmpty());
        PluginManager::inst()->shutdown();
    }
}

TEST_F(PluginManagerTest, DependentsLoadAfterCore_OthersSkipped_InDocumentedOrder)
{
    PluginManager::SetPluginPaths({esystest::folders().withCore});
    ASSERT_TRUE(PluginManager::LoadPlugin(QStringLiteral("Core")));

    vtl::PluginSpec* core = PluginManager::Spec(QStringLiteral("Core"));
    ASSERT_NE(core, nullptr);
    EXPECT_FALSE(core->hasError()) << core->errorString().toStdString();
    EXPECT_EQ(core->id(), QStringLiteral("core"));
    ASSERT_NE(core->plugin(), nullptr);
    EXPECT_EQ(PluginManager::Spec(QStringLiteral("Nope")), nullptr);

    for (const char* name : {"Good", "ADep"}) {
        SCOPED_TRACE(name);
        vtl::PluginSpec* spec = PluginManager::Spec(QString::fromLatin1(name));
        ASSERT_NE(spec, nullptr);
        EXPECT_FALSE(spec->hasError()) << spec->errorString().toStdString();
        EXPECT_NE(spec->plugin(), nullptr);
    }
    // Without the core dependency, or with another interface identifier.
    EXPECT_EQ(PluginManager::Spec(QStringLiteral("NoDep")), nullptr);
    EXPECT_EQ(PluginManager::Spec(QStringLiteral("OtherIid")), nullptr);

    // "adep" sorts first in the folder but depends on "good", so it comes
    // after it; extensionsInitialized runs in reverse load order, before the
    // core plug-in builds its window.
    const QStringList expected = {
        "good:construct core=yes",
        "adep:construct core=yes",
        "good:initialize coreInitialized=yes",
        "adep:initialize coreInitialized=yes",
        "adep:extensionsInitialized window=no",
        "good:extensionsInitialized window=no",
    };
    EXPECT_EQ(esystest::takeEvents(), expected);
    EXPECT_FALSE(esystest::engine().rootObjects().isEmpty());

    // Delayed initialisation waits for the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(esystest::takeEvents(),
              QStringList({"good:delayedInitialize", "adep:delayedInitialize"}));

    PluginManager::inst()->shutdown();
    EXPECT_EQ(esystest::takeEvents(),
              QStringList({"adep:aboutToShutdown", "good:aboutToShutdown"}));
    EXPECT_EQ(PluginManager::Spec(QStringLiteral("Core")), nullptr);
    EXPECT_EQ(PluginManager::Spec(QStringLiteral("Good")), nullptr);
}

TEST_F(PluginManagerTest, ThrowingInitialize_FailsThatPluginAndItsDependents_NotTheCore)
{
    qApp->setProperty("esys_test_fail_initialize", QStringLiteral("good"));
    PluginManager::SetPluginPaths({esystest::folders().withCore});
    const bool loaded = PluginManager::LoadPlugin(QStringLiteral("Core"));
    qApp->setProperty("esys_test_fail_initialize", QVariant());
    EXPECT_TRUE(loaded);

    EXPECT_FALSE(PluginManager::Spec(QStringLiteral("Core"))->hasError());
    for (const char* name : {"Good", "ADep"}) {
        SCOPED_TRACE(name);
        vtl::PluginSpec* spec = PluginManager::Spec(QString::fromLatin1(name));
        ASSERT_NE(spec, nullptr);
        EXPECT_TRUE(spec->hasError());
    }
    EXPECT_TRUE(PluginManager::Spec(QStringLiteral("Good"))->errorString().contains(QStringLiteral("on purpose")));
    // Neither finishes its initialisation.
    for (const QString& event : esystest::takeEvents())
        EXPECT_FALSE(event.contains(QStringLiteral("extensionsInitialized"))) << event.toStdString();
}

TEST_F(PluginManagerTest, OtherInterfaceIdentifier_FindsNoCorePlugin)
{
    PluginManager::SetPluginPaths({esystest::folders().withCore});
    PluginManager::SetIID(QStringLiteral("io.stavrin.OtherPlugin"));
    EXPECT_FALSE(PluginManager::LoadPlugin(QStringLiteral("Core")));
    ASSERT_NE(PluginManager::Spec(QStringLiteral("Core")), nullptr);
    EXPECT_TRUE(PluginManager::Spec(QStringLiteral("Core"))->hasError());
    EXPECT_TRUE(esystest::takeEvents().isEmpty());
}

TEST_F(PluginManagerTest, ShutdownBeforeEventLoop_DropsDelayedInitialize)
{
    PluginManager::SetPluginPaths({esystest::folders().withCore});
    ASSERT_TRUE(PluginManager::LoadPlugin(QStringLiteral("Core")));
    PluginManager::inst()->shutdown();
    esystest::takeEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(esystest::takeEvents().isEmpty());
}

// Its libraries are loaded one by one ahead of the plug-in, and that loading
// stops silently at a library that cannot load: the plug-in itself must then
// fail with the linker's reason.
TEST_F(PluginManagerTest, LibraryThatCannotLoad_FailsThePluginWithTheLinkersReason)
{
    PluginManager::SetPluginPaths({QStringLiteral(ESYS_BROKEN_PLUGIN_DIR)});
    EXPECT_FALSE(PluginManager::LoadPlugin(QStringLiteral("Broken")));
    vtl::PluginSpec* spec = PluginManager::Spec(QStringLiteral("Broken"));
    ASSERT_NE(spec, nullptr);
    EXPECT_TRUE(spec->hasError());
    EXPECT_TRUE(spec->errorString().contains(QStringLiteral("libesys_preload_gone.so")))
        << spec->errorString().toStdString();
    EXPECT_EQ(spec->plugin(), nullptr);
    EXPECT_TRUE(esystest::takeEvents().isEmpty());
}

// Deep binding would let a plug-in's libraries pass by whatever was put in
// front of them: their memory would come from one allocator and go back to
// another.
TEST(PluginLibraryBinding, OwnSymbolsFirst_OnlyWhenNothingStandsInFrontOfTheLibraries)
{
    struct Case {
        const char* probe;
        const char* preload;
        const char* expected;
        const char* switchedOff = nullptr;
    };
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizer's allocator is in every program of such a build, and a
    // program with an allocator of its own does not start there (the runtime
    // allocates through it before it is set up): the plain probe stands for
    // the allocator probe.
    const std::vector<Case> cases = {
        {BINDING_PROBE, "", "0"},
        {BINDING_PROBE, "libc.so.6", "0"},
        {BINDING_PROBE, "", "0", "0"},
    };
#else
    const std::vector<Case> cases = {
        {BINDING_PROBE, "", "1"},
        {BINDING_PROBE, "libc.so.6", "0"},
        {BINDING_PROBE_ALLOCATOR, "", "0"},
        {BINDING_PROBE, "", "0", "0"},
    };
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.probe) + " LD_PRELOAD=" + c.preload + (c.switchedOff ? " switched off" : ""));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("LD_PRELOAD"));
        environment.remove(QStringLiteral("KORVELLE_PLUGIN_DEEP_BINDING"));
        if (c.switchedOff)
            environment.insert(QStringLiteral("KORVELLE_PLUGIN_DEEP_BINDING"), QString::fromLatin1(c.switchedOff));
        if (*c.preload) {
            environment.insert(QStringLiteral("LD_PRELOAD"), QString::fromLatin1(c.preload));
            // An address-sanitized probe would refuse to start behind it.
            const QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
            environment.insert(QStringLiteral("ASAN_OPTIONS"),
                               options + (options.isEmpty() ? "" : ":") + "verify_asan_link_order=0");
        }
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QString::fromLatin1(c.probe), {});
        ASSERT_TRUE(probe.waitForFinished(30000)) << probe.errorString().toStdString();
        EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
        EXPECT_EQ(probe.readAllStandardOutput().trimmed().toStdString(), c.expected);
    }
}

}  // namespace
