/*
 * Checks the periodic timer that adds the period times the speed factor to its elapsed time on
 * each tick. The expected values are exact, since elapsed time is counted per tick and not
 * measured from a clock. Another thread may end a waiting tick with stop().
 */
#include "common/SleepTimer.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <thread>

using vtl::common::SleepTimer;

TEST(SleepTimerTest, ElapsedGrowsByPeriodTimesSpeedFactorPerTick)
{
    constexpr std::int64_t period = 1000000; // 1 ms keeps the test short
    struct Case {
        double factor;
        int ticks;
        std::int64_t expectedNs;
    };
    // At factor 0.5, four ticks of 1 ms add 2 ms, and at 0.0 ticks still succeed but time stands
    // still. At one third each tick adds 333333.33 ns; dropping the fraction every time would end
    // at 999999 instead of 1000000.
    const Case cases[]{
        {1.0, 5, 5 * period},
        {0.5, 4, 2 * period},
        {2.5, 4, 10 * period},
        {0.0, 3, 0},
        {1.0 / 3.0, 3, period}, // fractions add up without drift
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        SleepTimer timer(period);
        // A factor of 1.0 is left unset, so that the first case also covers the default.
        if (c.factor != 1.0)
            timer.setSpeedFactor(c.factor);
        timer.start();
        for (int i = 0; i < c.ticks; ++i)
            EXPECT_TRUE(timer.tick());
        EXPECT_EQ(timer.getElapsedNs(), c.expectedNs);
        EXPECT_EQ(timer.getElapsedMs(), c.expectedNs / 1000000);
        EXPECT_NEAR(timer.getElapsedSec(), static_cast<double>(c.expectedNs) / 1e9, 1e-12);
    }
}

TEST(SleepTimerTest, SpeedChangesAndSetElapsedApplyFromThenOn)
{
    SleepTimer timer(20000000);
    EXPECT_EQ(timer.getSpeedFactor(), 1.0);
    // Set before start(), which must keep it: 1000 ms plus one tick of 20 ms gives 1020 ms.
    timer.setElapsed(1000000000);
    timer.start();
    timer.tick();
    EXPECT_EQ(timer.getElapsedNs(), 1020000000);
    timer.setSpeedFactor(2.0);
    timer.tick();
    // The new factor counts from this tick on: 1020 ms plus 2 times 20 ms.
    EXPECT_EQ(timer.getElapsedNs(), 1060000000);
    EXPECT_EQ(timer.getElapsedMs(), 1060);
    timer.setElapsed(0);
    timer.tick();
    EXPECT_EQ(timer.getElapsedNs(), 40000000);
    EXPECT_DOUBLE_EQ(timer.getElapsedSec(), 0.04);
}

TEST(SleepTimerTest, StopWakesABlockedTick)
{
    SleepTimer timer(3600LL * 1000000000LL); // an hour: only stop() can end the wait
    timer.start();
    // Starts as true, so that a false at the end must come from tick().
    bool ticked = true;
    std::thread worker([&] { ticked = timer.tick(); });
    // May run before or after the worker has entered tick(); both orders must give false and add
    // no time.
    timer.stop();
    worker.join();
    EXPECT_FALSE(ticked);
    EXPECT_EQ(timer.getElapsedNs(), 0);
}

TEST(SleepTimerTest, RejectsBadPeriodAndFactor)
{
    EXPECT_THROW(SleepTimer(0), std::invalid_argument);
    EXPECT_THROW(SleepTimer(-5), std::invalid_argument);
    SleepTimer timer(1000);
    EXPECT_THROW(timer.setSpeedFactor(-1.0), std::invalid_argument);
    // NaN compares false with everything, so a check for less than zero would not catch it.
    EXPECT_THROW(timer.setSpeedFactor(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
}
