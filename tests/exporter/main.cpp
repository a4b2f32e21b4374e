/*
 * Runs the GoogleTest suite inside one Qt application, with a temporary home set up before it and
 * the main window closed after the last test.
 */
#include "support/Display.h"

#include "esys/CommandLineParser.h"
#include "esys/PluginManager.h"
#include "support/MainWindowDriver.h"

#include <gtest/gtest.h>

#include <QCommandLineOption>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    testsupport::UseDisplayOrOffscreen(argc, argv);
    // Settings and their text editor stay out of the user's home.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toUtf8());
    qputenv("HOME", home.path().toUtf8());

    vtl::PluginManager::ConfigApplication();
    vtl::CommandLineParser::AddOptions(
        {QCommandLineOption({QStringLiteral("s"), QStringLiteral("size")},
                            QStringLiteral("Set the window size in format <width>x<height>"), QStringLiteral("size"))});
    // Qt takes its own options out of argc and argv first, so GoogleTest parses what remains.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);

    QQmlApplicationEngine engine;
    // The property holds a bare pointer: engine, declared after app, is destroyed before it.
    app.setProperty("qmlengine", QVariant::fromValue(&engine));

    const int result = RUN_ALL_TESTS();
    // Must run while engine and app still exist, hence the saved result.
    korvelle::test::CloseMainWindow();
    return result;
}
