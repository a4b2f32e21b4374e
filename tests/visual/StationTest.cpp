/*
 * Takes the fixture up in stages, where a skip or a failed assertion leaves SetUp at once, and
 * relies on gtest running TearDown even then.
 */
#include "StationTest.h"

#include "MainWindow.h"

#include "esys/ActionManager.h"

#include <QGuiApplication>
#include <QImage>

#include <exception>

namespace visualtest {

void StationTest::SetUp()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "drawing needs a display";
    window = MainWindow();
    ASSERT_NE(window, nullptr) << "the main window did not come up";
    ASSERT_TRUE(WaitForScene());
    ASSERT_TRUE(OpenFixtureStation(dir.path()));
    Settle();
}

void StationTest::TearDown()
{
    // A skipped test leaves the window null and has opened no station to close.
    if (window)
        vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.closeStation"), {});
}

void StationTest::onRenderThread(const std::function<void()>& task)
{
    try {
        OnRenderThread(task);
    } catch (const std::exception& error) {
        FAIL() << error.what();
    }
}

} // namespace visualtest
