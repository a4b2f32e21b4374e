#pragma once

#include <atomic>
#include <cstdint>
#include <limits>

namespace vtl::gui {

// Spaces the frames that scene changes ask for. A simulation moves the scene
// at every tick, and each move asks for a frame of the whole window; drawn in
// software, a frame takes longer than a tick, so the render thread drew back
// to back, took every processor the rasteriser could get and held the GUI
// thread in each synchronisation. The next frame starts no sooner than one
// display interval after the last began, nor before the render thread has
// been idle as long as its recent frames took: a fast renderer keeps the
// display's rate, a slow one draws about half as often as it could.
//
// The render thread reports frames; the GUI thread asks how long to wait.
// Times are steady-clock nanoseconds.
class FramePacer
{
public:
    // The longest wait asked for, so a view stays live on the slowest
    // renderer (and after one frame that stalled).
    static constexpr std::int64_t MaxIntervalNs = 200'000'000;

    // The steady clock in nanoseconds, the times the pacer takes.
    static std::int64_t clockNs();

    // A window frame began (its synchronisation) / reached the screen.
    void frameBegan(std::int64_t now);
    void frameShown(std::int64_t now);
    // How long to wait before asking for the next frame; 0 when it may be
    // asked for now. A non-positive display interval counts as 60 Hz.
    std::int64_t delay(std::int64_t now, std::int64_t displayIntervalNs) const;
    // The recent frames' duration (an average), 0 before the first.
    std::int64_t frameCost() const { return cost.load(); }

private:
    static constexpr std::int64_t Never = std::numeric_limits<std::int64_t>::min();
    std::atomic<std::int64_t> began{Never};
    std::atomic<std::int64_t> cost{0};
};

} // namespace vtl::gui
