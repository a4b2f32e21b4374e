/*
 * Runs the tests in a prepared view environment, which must be set up before the QGuiApplication
 * and closed while that still exists.
 */
#include "support/MainWindowDriver.h"
#include "support/ViewTestEnvironment.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    korvelle::test::PrepareViewTests(argc, argv, home, RESOURCE_ZIP);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    korvelle::test::CloseMainWindow();
    return result;
}
