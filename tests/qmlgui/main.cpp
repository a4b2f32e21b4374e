#include "qmlgui/ViewTypes.h"

#include "support/ViewTestEnvironment.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    korvelle::test::PrepareViewTests(argc, argv, home, RESOURCE_ZIP);
    QGuiApplication app(argc, argv);
    vtl::gui::RegisterViewTypes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
