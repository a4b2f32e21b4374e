#include "support/MainWindowDriver.h"
#include "support/ViewTestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

// The plug-ins' models need an event loop, their window tests a display.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    korvelle::test::PrepareViewTests(argc, argv, home, RESOURCE_ZIP);
    // Never the user's own model library.
    qputenv("KORVELLE_LIBRARY", QDir(home.path()).filePath(QStringLiteral("library")).toUtf8());
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    korvelle::test::CloseMainWindow();
    return result;
}
