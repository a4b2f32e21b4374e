// The view tests draw: with a display they run on it through OpenGL; without
// one they run offscreen and the drawing tests skip.
#include "FixtureStation.h"

#include "qmlgui/ViewTypes.h"

#include "esys/PluginManager.h"
#include "support/ViewTestEnvironment.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>

#include <string>

int main(int argc, char** argv)
{
    // "--write-fixture FILE" writes the fixture station for a look by hand.
    if (argc == 3 && std::string(argv[1]) == "--write-fixture") {
        visualtest::WriteFixtureStation(argv[2]);
        return 0;
    }
    QTemporaryDir home;
    korvelle::test::PrepareViewTests(argc, argv, home, RESOURCE_ZIP);
    QGuiApplication app(argc, argv);
    vtl::gui::RegisterViewTypes();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (vtl::PluginManager::inst())
        vtl::PluginManager::inst()->shutdown();
    // The main window's engine goes after the plug-ins, as the program's does
    // (what it holds would show as leaked).
    delete qvariant_cast<QQmlApplicationEngine*>(app.property("qmlengine"));
    app.setProperty("qmlengine", QVariant());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
