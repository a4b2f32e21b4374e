#include "app/vantrel/ObjectHook.h"
#include "assist/SceneManager.h"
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
    // As the program does when automation is asked for, before the library looks.
    app.setProperty("vtlhook", QVariant::fromValue(vtl::ObjectHook::inst(&app)));
    // Made first, so that it sees every focus change.
    vtl::assist::SceneManager::inst();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
