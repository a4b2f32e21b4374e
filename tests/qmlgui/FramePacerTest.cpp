#include "qmlgui/FramePacer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using vtl::gui::FramePacer;

constexpr std::int64_t Ms = 1'000'000;
constexpr std::int64_t Display = 16 * Ms;

// Frames that each took `took`, the last one begun at `start`.
void drawn(FramePacer& pacer, std::int64_t start, std::int64_t took, int frames = 8)
{
    for (int i = frames - 1; i >= 0; --i) {
        const std::int64_t begin = start - i * 100 * Ms;
        pacer.frameBegan(begin);
        pacer.frameShown(begin + took);
    }
}

TEST(FramePacer, TheFirstFrameAndOneLongAfterTheLastAreAskedForAtOnce)
{
    EXPECT_EQ(FramePacer().delay(5 * Ms, Display), 0);
    EXPECT_FALSE(FramePacer().inFlight(5 * Ms));
    FramePacer pacer;
    drawn(pacer, 0, 40 * Ms);
    EXPECT_EQ(pacer.delay(1000 * Ms, Display), 0);
}

TEST(FramePacer, FramesKeepTheDisplaysRateAndASlowOneIsFollowedAtOnce)
{
    struct Case
    {
        const char* what;
        std::int64_t took;
        std::int64_t display;
        std::int64_t askedAt;
        std::int64_t delay;
    };
    const Case cases[] = {
        {"a fast renderer keeps the display's rate", 2 * Ms, Display, 5 * Ms, 11 * Ms},
        {"an unknown display counts as 60 Hz", 2 * Ms, 0, 0, 1'000'000'000 / 60},
        // A slow renderer draws back to back: no idle time is left between
        // its frames while the scene keeps changing.
        {"a slow one, right after its frame is out", 115 * Ms, Display, 115 * Ms, 0},
        {"a slow one past the interval, at once", 30 * Ms, Display, 61 * Ms, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePacer pacer;
        drawn(pacer, 0, c.took);
        EXPECT_FALSE(pacer.inFlight(c.askedAt));
        EXPECT_EQ(pacer.delay(c.askedAt, c.display), c.delay);
    }
}

TEST(FramePacer, AFrameIsInFlightUntilItReachesTheScreenOrStalls)
{
    FramePacer pacer;
    drawn(pacer, 0, 10 * Ms);
    pacer.frameBegan(1000 * Ms);
    EXPECT_TRUE(pacer.inFlight(1050 * Ms));
    // One that never reports (it swapped nothing) is waited for no longer than the cap.
    EXPECT_FALSE(pacer.inFlight(1000 * Ms + FramePacer::MaxIntervalNs));
    pacer.frameShown(1110 * Ms);
    EXPECT_FALSE(pacer.inFlight(1111 * Ms));
}

TEST(FramePacer, OneStalledFrameSlowsTheNextFewOnly)
{
    FramePacer pacer;
    drawn(pacer, 0, 10 * Ms);
    pacer.frameBegan(100 * Ms);
    pacer.frameShown(900 * Ms);
    EXPECT_LE(pacer.frameCost(), FramePacer::MaxIntervalNs);
    std::int64_t start = 1000 * Ms;
    for (int i = 0; i < 12; ++i, start += 100 * Ms) {
        pacer.frameBegan(start);
        pacer.frameShown(start + 10 * Ms);
    }
    EXPECT_LT(pacer.frameCost(), 12 * Ms);
    // A frame that "ended" before it began (clock readings of two threads) is ignored.
    const std::int64_t cost = pacer.frameCost();
    pacer.frameBegan(start);
    pacer.frameShown(start - Ms);
    EXPECT_EQ(pacer.frameCost(), cost);
    EXPECT_TRUE(pacer.inFlight(start + Ms));
}

} // namespace
