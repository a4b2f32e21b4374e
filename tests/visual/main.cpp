// The view tests draw: with a display they run on it through OpenGL; without
// one they run offscreen and the drawing tests skip.
#include "qmlgui/ViewTypes.h"

#include "esys/PluginManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    const bool display = qEnvironmentVariableIsSet("DISPLAY") && !qgetenv("DISPLAY").isEmpty();
    qputenv("QT_QPA_PLATFORM", display ? "xcb" : "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toUtf8());
    qputenv("KORVELLE_RESOURCES", RESOURCE_ZIP);

    vtl::PluginManager::ConfigApplication();
    QGuiApplication app(argc, argv);
    vtl::gui::RegisterViewTypes();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (vtl::PluginManager::inst())
        vtl::PluginManager::inst()->shutdown();
    return result;
}
