/*
 * Measures elapsed time as a sum of intervals. Timer tracks whether it is running and leaves the
 * clock work to an implementation object behind an abstract interface.
 */
#pragma once

#include <chrono>
#include <memory>

// The distance tool's stopwatch: it adds up the intervals between start (or
// resume) and stop.
namespace dist {

class TimerImpl
{
public:
    // Timer destroys its implementation through this base class, so the destructor has to be
    // virtual.
    virtual ~TimerImpl() = default;
    virtual void reset() = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void resume() = 0;
    virtual double seconds() const = 0;
};

// On the monotonic clock, which every supported system has.
class TimerImplSteady : public TimerImpl
{
public:
    TimerImplSteady() { reset(); }
    void reset() override
    {
        accumulated = Clock::duration::zero();
        startTime = Clock::time_point();
    }
    void start() override
    {
        // Starting discards the earlier sum, while resume keeps it: 2 seconds, then a resumed 3
        // seconds, give 5, but a fresh start gives 3.
        reset();
        startTime = Clock::now();
    }
    // Adds the time since the latest start or resume, so each stop needs one of them before it.
    void stop() override { accumulated += Clock::now() - startTime; }
    void resume() override { startTime = Clock::now(); }
    double seconds() const override { return std::chrono::duration<double>(accumulated).count(); }

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration accumulated;
    Clock::time_point startTime;
};

class Timer
{
public:
    Timer() : impl(std::make_unique<TimerImplSteady>()) {}

    void reset()
    {
        running = false;
        impl->reset();
    }
    void start()
    {
        running = true;
        impl->start();
    }
    void stop()
    {
        impl->stop();
        running = false;
    }
    void resume()
    {
        impl->resume();
        running = true;
    }
    // 0 while running.
    double elapsed_seconds() const { return running ? 0.0 : impl->seconds(); }

private:
    std::unique_ptr<TimerImpl> impl;
    bool running = false;
};

} // namespace dist
