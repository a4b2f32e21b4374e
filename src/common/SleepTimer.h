#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace vtl::common {

// Paces a loop at a fixed wall-clock period and keeps a simulated elapsed time
// that grows by period × speed factor on every tick. Deadlines follow each
// other on the steady clock, so a late tick shortens the next wait; after
// falling more than a period behind, pacing restarts from now rather than
// racing to catch up.
//
// tick() runs on one thread; the elapsed counters and the speed factor may be
// read and set from any thread.
class SleepTimer {
public:
    explicit SleepTimer(std::int64_t periodNs);

    // Starts pacing from now. The elapsed time is kept (setElapsed resets it).
    void start();
    // Blocks until the next period is due, then advances the elapsed time.
    // Returns false without advancing when stop() woke it.
    bool tick();
    // tick() in its two halves, for a loop that must decide after the wait
    // whether the period counts (a run paused while it waited keeps its
    // clock): wait() returns false when stop() woke it; advance() adds one
    // period × speed factor.
    bool wait();
    void advance();
    // Wakes a blocked tick() and makes later ticks return at once, until the
    // next start().
    void stop();

    void setSpeedFactor(double factor);
    double getSpeedFactor() const { return speedFactor_.load(); }
    std::int64_t getPeriodNs() const { return periodNs_; }

    std::int64_t getElapsedNs() const;
    std::int64_t getElapsedMs() const;
    double getElapsedSec() const;
    void setElapsed(std::int64_t ns);

private:
    using Clock = std::chrono::steady_clock;

    const std::int64_t periodNs_;
    std::atomic<double> speedFactor_{1.0};
    // Kept in double nanoseconds so fractional speed factors do not drift.
    std::atomic<double> elapsedNs_{0.0};

    std::mutex mutex_;
    std::condition_variable wake_;
    bool started_ = false;
    bool stopped_ = false;
    Clock::time_point next_;
};

} // namespace vtl::common
