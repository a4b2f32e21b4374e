/*
 * Prepares one process for the plug-in manager tests and runs them. main sets the environment,
 * builds application and engine, then fills three temporary folders: core with test plug-ins, core
 * alone, test plug-ins alone. Tests reach these through folders() and engine(), which are ready
 * only once main has set them.
 */
#include "TestSupport.h"

#include "esys/CommandLineParser.h"
#include "esys/PluginManager.h"

#include <gtest/gtest.h>

#include <QCommandLineOption>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>

namespace esystest {

namespace {
Folders g_folders;
QQmlApplicationEngine* g_engine = nullptr;

// QFile::copy does not overwrite: a file of that name already in the folder makes this return
// false.
bool copyInto(const QString& file, const QString& folder)
{
    return QFile::copy(file, folder + QLatin1Char('/') + QFileInfo(file).fileName());
}
}  // namespace

const Folders& folders()
{
    return g_folders;
}

QQmlApplicationEngine& engine()
{
    return *g_engine;
}

// Reading also clears the property, so a second call with no new events between returns an empty
// list.
QStringList takeEvents()
{
    const QStringList events = qApp->property("esys_test_events").toStringList();
    qApp->setProperty("esys_test_events", QVariant());
    return events;
}

}  // namespace esystest

int main(int argc, char** argv)
{
    // Qt reads this when the application object is constructed; a platform already set is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings written by the core plug-in stay out of the user's home.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toUtf8());

    vtl::PluginManager::ConfigApplication();
    vtl::CommandLineParser::AddOptions(
        {QCommandLineOption({QStringLiteral("s"), QStringLiteral("size")},
                            QStringLiteral("Set the window size in format <width>x<height>"), QStringLiteral("size"))});
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);

    QQmlApplicationEngine engine;
    esystest::g_engine = &engine;
    // RecordingPlugin finds the engine through this property.
    app.setProperty("qmlengine", QVariant::fromValue(&engine));

    using esystest::g_folders;
    g_folders.withCore = QDir(home.path()).filePath(QStringLiteral("withcore"));
    g_folders.coreOnly = QDir(home.path()).filePath(QStringLiteral("coreonly"));
    g_folders.noCore = QDir(home.path()).filePath(QStringLiteral("nocore"));
    for (const QString& folder : {g_folders.withCore, g_folders.coreOnly, g_folders.noCore})
        QDir().mkpath(folder);
    bool copied = esystest::copyInto(QStringLiteral(CORE_PLUGIN_FILE), g_folders.withCore) &&
                  esystest::copyInto(QStringLiteral(CORE_PLUGIN_FILE), g_folders.coreOnly);
    const auto testPlugins = QDir(QStringLiteral(ESYS_TEST_PLUGIN_DIR)).entryInfoList(QDir::Files);
    for (const QFileInfo& info : testPlugins)
        copied = copied && esystest::copyInto(info.absoluteFilePath(), g_folders.withCore) &&
                 esystest::copyInto(info.absoluteFilePath(), g_folders.noCore);
    // One failed copy keeps copied false and skips the later ones; three test plug-ins, all
    // copied, still end with 1.
    if (!copied || testPlugins.size() < 4) {
        fprintf(stderr, "could not prepare the plug-in folders\n");
        return 1;
    }

    const int result = RUN_ALL_TESTS();
    // Runs while engine and app still exist; both are destroyed when main returns.
    vtl::PluginManager::inst()->shutdown();
    return result;
}
