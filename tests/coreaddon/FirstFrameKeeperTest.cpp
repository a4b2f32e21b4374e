// The main window's first frame is asked for again until it comes: an update
// that Qt dropped (its render thread not running yet) or an expose that drew
// nothing must not leave the window undrawn.
#include "plugins/core/FirstFrameKeeper.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using plugin::core::FirstFrameKeeper;

TEST(FirstFrameKeeper, AsksAgainWhileExposedWithoutAFrameAndStopsAtTheFirstOne)
{
    QObject owner;
    bool exposed = false;
    int asked = 0;
    // Every request is dropped, as Qt drops one made before its render
    // thread runs: no frame follows any of them.
    auto* keeper = new FirstFrameKeeper(&owner, [&] { return exposed; }, [&] { ++asked; }, 10ms);

    // Not exposed: nothing to ask for, the expose will.
    QTest::qWait(60);
    EXPECT_EQ(asked, 0);

    exposed = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked >= 3; }, 5000)) << asked;
    EXPECT_FALSE(keeper->done());
    EXPECT_EQ(keeper->requests(), asked);

    keeper->frameShown();
    const int after = asked;
    QTest::qWait(60);
    EXPECT_TRUE(keeper->done());
    EXPECT_EQ(asked, after);
}

TEST(FirstFrameKeeper, AttachedToAWindowStopsAtItsFirstFrame)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        GTEST_SKIP() << "no X display";
    QQuickWindow window;
    window.resize(120, 80);
    FirstFrameKeeper* keeper = FirstFrameKeeper::Attach(&window, 10ms);
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return keeper->done(); }, 20000));
    const int after = keeper->requests();
    QTest::qWait(60);
    EXPECT_EQ(keeper->requests(), after);
}

} // namespace
