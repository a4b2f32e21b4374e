/*
 * Keeps the last frame's start, the last shown time and an average cost in three atomics, so the
 * render thread can write them while the GUI thread reads without a lock.
 */
#include "qmlgui/FramePacer.h"

#include <algorithm>
#include <chrono>

namespace vtl::gui {

std::int64_t FramePacer::clockNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void FramePacer::frameBegan(std::int64_t now)
{
    began.store(now);
}

void FramePacer::frameShown(std::int64_t now)
{
    const std::int64_t start = began.load();
    if (start == Never || now < start)
        return;
    shown.store(now);
    // Capped, so one stalled frame (a shader compiled, a texture made) does
    // not weigh on the average for long.
    const std::int64_t took = std::min(now - start, MaxIntervalNs);
    const std::int64_t before = cost.load();
    // The new frame weighs a quarter: 20 ms before and 40 ms now give 25 ms. The first is taken
    // whole.
    cost.store(before == 0 ? took : (3 * before + took) / 4);
}

bool FramePacer::inFlight(std::int64_t now) const
{
    const std::int64_t start = began.load();
    // Never is tested first, since subtracting the smallest integer from now would overflow.
    return start != Never && shown.load() < start && now - start < MaxIntervalNs;
}

std::int64_t FramePacer::delay(std::int64_t now, std::int64_t displayIntervalNs) const
{
    const std::int64_t start = began.load();
    if (start == Never)
        return 0;
    const std::int64_t display = displayIntervalNs > 0 ? displayIntervalNs : 1'000'000'000 / 60;
    return std::max<std::int64_t>(0, start + display - now);
}

} // namespace vtl::gui
