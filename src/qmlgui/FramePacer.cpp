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
    // Capped, so one stalled frame (a shader compiled, a texture made) does
    // not slow the frames after it for long.
    const std::int64_t took = std::min(now - start, MaxIntervalNs);
    const std::int64_t before = cost.load();
    cost.store(before == 0 ? took : (3 * before + took) / 4);
}

std::int64_t FramePacer::delay(std::int64_t now, std::int64_t displayIntervalNs) const
{
    const std::int64_t start = began.load();
    if (start == Never)
        return 0;
    const std::int64_t display = displayIntervalNs > 0 ? displayIntervalNs : 1'000'000'000 / 60;
    const std::int64_t interval = std::min(std::max(display, 2 * cost.load()), MaxIntervalNs);
    return std::max<std::int64_t>(0, start + interval - now);
}

} // namespace vtl::gui
