/*
 * Paces one looping thread through wait() and advance(), while other threads may stop it or read
 * its clock. The mutex guards the flags and the deadline; the speed factor and elapsed time are
 * atomics read without it.
 */
#include "common/SleepTimer.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace vtl::common {

SleepTimer::SleepTimer(std::int64_t periodNs) : periodNs_(periodNs)
{
    if (periodNs <= 0)
        throw std::invalid_argument("SleepTimer: the period must be positive, not " + std::to_string(periodNs));
}

void SleepTimer::start()
{
    std::lock_guard lock(mutex_);
    started_ = true;
    stopped_ = false;
    next_ = Clock::now();
}

bool SleepTimer::tick()
{
    if (!wait())
        return false;
    advance();
    return true;
}

bool SleepTimer::wait()
{
    const auto period = std::chrono::nanoseconds(periodNs_);
    {
        std::unique_lock lock(mutex_);
        if (!started_) {
            started_ = true;
            next_ = Clock::now();
        }
        // Counted from the last deadline, not from now: with a 10 ms period, a loop body that took
        // 3 ms leaves a wait of 7 ms.
        next_ += period;
        // The predicate ignores spurious wake-ups and also sees a stop() made before the wait
        // began.
        if (wake_.wait_until(lock, next_, [this] { return stopped_; }))
            return false;
        // Far behind (a stall, a debugger): restart pacing instead of a burst
        // of immediate ticks.
        auto now = Clock::now();
        if (now - next_ > period)
            next_ = now;
    }
    return true;
}

void SleepTimer::advance()
{
    double step = static_cast<double>(periodNs_) * speedFactor_.load();
    elapsedNs_.fetch_add(step);
}

void SleepTimer::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    wake_.notify_all();
}

void SleepTimer::setSpeedFactor(double factor)
{
    // Zero is allowed: ticks go on while the elapsed time stands still.
    if (!std::isfinite(factor) || factor < 0)
        throw std::invalid_argument("SleepTimer: the speed factor must be a finite number >= 0");
    speedFactor_.store(factor);
}

std::int64_t SleepTimer::getElapsedNs() const
{
    return std::llround(elapsedNs_.load());
}

std::int64_t SleepTimer::getElapsedMs() const
{
    // Drops the fraction: 1999999 ns gives 1 ms.
    return getElapsedNs() / 1000000;
}

double SleepTimer::getElapsedSec() const
{
    return elapsedNs_.load() / 1e9;
}

void SleepTimer::setElapsed(std::int64_t ns)
{
    elapsedNs_.store(static_cast<double>(ns));
}

} // namespace vtl::common
