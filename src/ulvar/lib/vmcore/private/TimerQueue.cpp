/*
 * Runs timer callbacks on one thread that add starts on first use. Two containers describe the
 * armed timers and change together under m_mutex: m_timers by number, and m_due by time, with each
 * entry holding its iterator into m_due. The run loop takes the earliest due item, re-arms or
 * removes it, then calls the callback unlocked. The one condition variable wakes both the timer
 * thread and threads waiting in cancel, hence notify_all.
 */
#include "ulvar/lib/vmcore/private/TimerQueue.h"

#include <exception>
#include <iostream>
#include <system_error>

namespace ulvar {

TimerQueue::~TimerQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_condition.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

std::uint64_t TimerQueue::add(Clock::duration first, Clock::duration period, Callback callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stop)
        return 0;
    if (!m_thread.joinable()) {
        try {
            m_thread = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            return 0;
        }
    }
    const std::uint64_t id = m_next++;
    Entry& entry = m_timers[id];
    entry.period = period;
    entry.callback = std::move(callback);
    entry.due = m_due.emplace(Clock::now() + first, id);
    m_condition.notify_all();
    return id;
}

void TimerQueue::cancel(std::uint64_t id)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (const auto it = m_timers.find(id); it != m_timers.end()) {
        // The stored iterator removes exactly this timer, even when others are due at the same
        // instant.
        m_due.erase(it->second.due);
        m_timers.erase(it);
    }
    if (std::this_thread::get_id() == m_thread.get_id())
        return;
    // Waiting releases the mutex, which run needs to clear m_running after the callback.
    m_condition.wait(lock, [&] { return m_running != id; });
}

std::size_t TimerQueue::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_timers.size();
}

void TimerQueue::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        if (m_due.empty()) {
            m_condition.wait(lock);
            continue;
        }
        const auto next = m_due.begin();
        // A copy, because cancel may erase the map node during the wait below.
        const Clock::time_point due = next->first;
        if (due > Clock::now()) {
            m_condition.wait_until(lock, due);
            continue;
        }
        const std::uint64_t id = next->second;
        m_due.erase(next);
        Entry& entry = m_timers.at(id);
        // Copied since the callback runs unlocked, when cancel may erase the entry; a single
        // timer's entry is gone even earlier.
        Callback callback = entry.callback;
        if (entry.period > Clock::duration::zero()) {
            // ticks missed while the thread was late are dropped, not bunched up
            Clock::time_point again = due + entry.period;
            const Clock::time_point now = Clock::now();
            // With due 100, period 10 and now 135, again starts at 110 and moves by (25 / 10 + 1)
            // * 10 to 140, later than now and still in step.
            if (again <= now)
                again += ((now - again) / entry.period + 1) * entry.period;
            entry.due = m_due.emplace(again, id);
        } else {
            m_timers.erase(id);
        }
        m_running = id;
        lock.unlock();
        try {
            callback();
        } catch (const std::exception& error) {
            std::cerr << "timer callback failed: " << error.what() << '\n';
        } catch (...) {
            std::cerr << "timer callback failed\n";
        }
        lock.lock();
        m_running = 0;
        m_condition.notify_all();
    }
}

} // namespace ulvar
