/*
 * Turns the broker's motion signals into an ordered log of text lines that a test can wait on and
 * compare. The constructor connects each signal to a slot that formats its arguments and appends a
 * line under the mutex, which wakes the waiting test. The broker is one shared object, so every
 * live recorder logs every event, whichever runner caused it.
 */
#pragma once

#include "broker/SignalBrokerPrivate.h"

#include <QObject>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace motiontest {

// The broker's motion events in order, recorded on whatever thread emits
// them: "motion code id text", "simulation code id", "event code",
// "pathError", "pathEnd", "pathBeginning", "target", "time index ms",
// "jumpSucceeded", "jumpFailed", "jogSucceeded", "jogFailed code".
class MotionEvents {
public:
    using Strings = std::vector<std::string>;

    MotionEvents()
    {
        using B = vtl::broker::SignalBrokerPrivate;
        auto* broker = B::inst();
        // A direct connection runs the slot inside the emit, on the emitting thread. The log thus
        // keeps the order of emission and needs no event loop.
        const auto on = [&](auto signal, auto slot) {
            connections.push_back(QObject::connect(broker, signal, broker, slot, Qt::DirectConnection));
        };
        on(&B::reportMotionEvent, [this](std::string code, uint id, std::string text) {
            add("motion " + code + " " + std::to_string(id) + " " + text);
        });
        on(&B::reportSimulationEvent,
           [this](std::string code, uint id) { add("simulation " + code + " " + std::to_string(id)); });
        on(&B::reportEvent, [this](std::string code, std::string, std::string, std::string) { add("event " + code); });
        on(&B::pathError, [this] { add("pathError"); });
        on(&B::pathEndReached, [this] { add("pathEnd"); });
        on(&B::pathBeginningReached, [this] { add("pathBeginning"); });
        on(&B::targetReached, [this] { add("target"); });
        on(&B::motionTimeChanged, [this](uint index, qint64 time) {
            if (onTime)
                onTime();
            // Nanoseconds are cut to whole milliseconds, so 19999999 is logged as 19.
            add("time " + std::to_string(index) + " " + std::to_string(time / 1000000));
        });
        on(&B::jumpToTargetSucceeded, [this] { add("jumpSucceeded"); });
        on(&B::jumpToTargetFailed, [this] { add("jumpFailed"); });
        on(&B::jogLinearSucceeded, [this](const vtl::rob::Pose&) { add("jogSucceeded"); });
        on(&B::jogLinearFailed, [this](int code, const vtl::rob::Pose&) { add("jogFailed " + std::to_string(code)); });
    }
    // The slots hold this recorder's address, but their context object is the broker, so Qt does
    // not drop them with the recorder. Left connected, a later signal would write to a destroyed
    // log.
    ~MotionEvents()
    {
        for (const auto& connection : connections)
            QObject::disconnect(connection);
    }
    MotionEvents(const MotionEvents&) = delete;
    MotionEvents& operator=(const MotionEvents&) = delete;

    Strings lines() const
    {
        std::lock_guard lock(mutex);
        return log;
    }
    // The events other than the playback clock's.
    Strings withoutTimes() const
    {
        Strings kept;
        for (const auto& line : lines())
            if (line.rfind("time ", 0) != 0)
                kept.push_back(line);
        return kept;
    }
    int count(const std::string& line) const
    {
        std::lock_guard lock(mutex);
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }
    // Counts the lines since the last clear(), not since the call. Returns false if they have not
    // arrived within 20 seconds.
    bool waitForCount(std::size_t n)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return log.size() >= n; });
    }
    bool waitFor(const std::string& line, int n = 1)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20),
                                [&] { return std::count(log.begin(), log.end(), line) >= n; });
    }
    // Also restarts the counts that waitFor and waitForCount look at.
    void clear()
    {
        std::lock_guard lock(mutex);
        log.clear();
    }

    // Called on the emitting thread before a clock event is recorded.
    std::function<void()> onTime;

private:
    // Notifies after the lock is given up, so that a woken waiter can take it at once.
    void add(const std::string& line)
    {
        {
            std::lock_guard lock(mutex);
            log.push_back(line);
        }
        changed.notify_all();
    }

    // Guards the log. The connections need no lock, as they are touched in the constructor and
    // destructor alone.
    mutable std::mutex mutex;
    std::condition_variable changed;
    Strings log;
    std::vector<QMetaObject::Connection> connections;
};

} // namespace motiontest
