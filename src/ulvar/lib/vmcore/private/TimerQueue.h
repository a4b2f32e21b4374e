#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace ulvar {

// The timers of one executor: a single thread that runs each timer's callback
// when it is due, in due order. Callbacks only queue work for others and
// must be short; an exception they throw is reported and swallowed.
class TimerQueue {
public:
    using Clock = std::chrono::steady_clock;
    using Callback = std::function<void()>;

    TimerQueue() = default;
    ~TimerQueue();
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    // Calls the callback `first` from now, then every `period` (zero: once).
    // Returns the timer's number, or 0 when the timer thread cannot start.
    std::uint64_t add(Clock::duration first, Clock::duration period, Callback callback);
    // Afterwards no callback of the timer runs: one already running is waited
    // for, except when cancel is called from that very callback.
    void cancel(std::uint64_t id);
    // timers still armed (a single timer is disarmed once it has fired)
    std::size_t size() const;

private:
    struct Entry {
        Clock::duration period{};
        Callback callback;
        std::multimap<Clock::time_point, std::uint64_t>::iterator due;
    };

    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_condition;
    std::map<std::uint64_t, Entry> m_timers;
    std::multimap<Clock::time_point, std::uint64_t> m_due;
    std::uint64_t m_next = 1;
    std::uint64_t m_running = 0;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace ulvar
