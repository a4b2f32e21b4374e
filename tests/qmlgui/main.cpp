#include "qmlgui/ViewTypes.h"

#include "support/ViewTestEnvironment.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // A home of its own: the GUI start writes the user's STEP defaults there.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    korvelle::test::PrepareViewTests(argc, argv, home, RESOURCE_ZIP);
    QGuiApplication app(argc, argv);
    vtl::gui::RegisterViewTypes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
