/*
 * Runs the GoogleTest suite in a temporary private home that is put in place before the Qt
 * application is created.
 */
#include "support/PrivateHome.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    korvelle::test::UsePrivateHome(home);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
