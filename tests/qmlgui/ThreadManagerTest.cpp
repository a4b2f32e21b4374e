#include "qmlgui/ThreadManager.h"

#include "broker/SignalBrokerPrivate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using vtl::gui::ThreadManager;

class Log
{
public:
    void add(std::string entry)
    {
        std::lock_guard lock(mutex);
        entries.push_back(std::move(entry));
    }
    std::vector<std::string> get()
    {
        std::lock_guard lock(mutex);
        return entries;
    }

private:
    std::mutex mutex;
    std::vector<std::string> entries;
};

TEST(ThreadManager, OneJobAtATime)
{
    ThreadManager* manager = ThreadManager::Get();
    manager->cleanup();
    manager->cleanup(); // no job running: returns at once

    Log log;
    manager->run([&] {
        log.add("first begins");
        // Long enough that a second job not waiting for it would overlap it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        log.add("first ends");
    });
    // The second job may start as soon as run returns: it waits until the
    // log has been read.
    std::promise<void> read;
    manager->run([&, done = read.get_future().share()] {
        done.wait();
        log.add("second");
    });
    EXPECT_EQ(log.get(), (std::vector<std::string>{"first begins", "first ends"}))
        << "run returns only after the first job ended";
    read.set_value();
    manager->cleanup();
    EXPECT_EQ(log.get(), (std::vector<std::string>{"first begins", "first ends", "second"}));
}

TEST(ThreadManager, AnEmptyJobIsRefusedWithoutWaitingForTheRunningOne)
{
    ThreadManager* manager = ThreadManager::Get();
    std::promise<void> release;
    manager->run([done = release.get_future().share()] { done.wait(); });
    try {
        manager->run({});
        ADD_FAILURE() << "no throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "ThreadManager::run: fn is empty");
    }
    release.set_value();
    manager->cleanup();
}

TEST(ThreadManager, AFailingJobIsReportedAndTheProcessGoesOn)
{
    // The broker emits on the worker: the listener runs there.
    Log events;
    const auto connection = QObject::connect(
        vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::reportEvent,
        [&](std::string code, std::string what, std::string, std::string) { events.add(code + ": " + what); });
    ThreadManager* manager = ThreadManager::Get();
    manager->run([] { throw std::runtime_error("disk full"); });
    manager->cleanup();
    QObject::disconnect(connection);
    EXPECT_EQ(events.get(), std::vector<std::string>{"90001: disk full"});

    // The worker is free for the next job.
    bool ran = false;
    manager->run([&] { ran = true; });
    manager->cleanup();
    EXPECT_TRUE(ran);
}

} // namespace
