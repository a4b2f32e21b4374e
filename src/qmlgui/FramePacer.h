#pragma once

#include <atomic>
#include <cstdint>
#include <limits>

namespace vtl::gui {

// Spaces the frames that scene changes ask for. A frame starts no sooner
// than one display interval after the last began, and never while the last
// is still being drawn: a change that comes then waits for that frame to
// reach the screen and is drawn right after it. Asking Qt for a frame while
// one is drawn would hold the GUI thread in the next synchronisation until
// the render thread is done, so input would wait for every frame; asked for
// once the frame is out, the GUI thread handles what came meanwhile first.
// So an orbiting camera or a running simulation gets frames back to back on
// a slow renderer and the display's rate on a fast one, and nothing is drawn
// while nothing changes.
//
// The render thread reports frames; the GUI thread asks how long to wait.
// Times are steady-clock nanoseconds.
class FramePacer
{
public:
    // How long a frame may stay unreported before the pacer stops waiting
    // for it (a frame that swapped nothing, a stalled one), so a view stays
    // live on the slowest renderer.
    static constexpr std::int64_t MaxIntervalNs = 200'000'000;

    // The steady clock in nanoseconds, the times the pacer takes.
    static std::int64_t clockNs();

    // A window frame began (its synchronisation) / reached the screen.
    void frameBegan(std::int64_t now);
    void frameShown(std::int64_t now);
    // Whether the last frame begun has not reached the screen yet (and began
    // less than MaxIntervalNs ago).
    bool inFlight(std::int64_t now) const;
    // How long to wait before asking for the next frame once none is in
    // flight; 0 when it may be asked for now. A non-positive display interval
    // counts as 60 Hz.
    std::int64_t delay(std::int64_t now, std::int64_t displayIntervalNs) const;
    // The recent frames' duration (an average), 0 before the first.
    std::int64_t frameCost() const { return cost.load(); }

private:
    static constexpr std::int64_t Never = std::numeric_limits<std::int64_t>::min();
    std::atomic<std::int64_t> began{Never};
    std::atomic<std::int64_t> shown{Never};
    std::atomic<std::int64_t> cost{0};
};

} // namespace vtl::gui
