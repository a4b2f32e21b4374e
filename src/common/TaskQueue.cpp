/*
 * Callers push tasks under the mutex, and loop() pops them one by one and runs each with the mutex
 * released. One condition variable announces new tasks, stop requests and finished tasks, so
 * notify_all is needed to reach the right waiter. A stop is a flag that stays set until run()
 * starts a new thread.
 */
#include "common/TaskQueue.h"

#include "common/AppLogger.h"
#include "common/Format.h"

#include <pthread.h>

namespace vtl::common {

TaskQueue::TaskQueue(std::string name) : name_(std::move(name)) {}

TaskQueue::~TaskQueue()
{
    if (isWorkerThread()) {
        // Destroyed by its own task: the thread cannot join itself. Ending the
        // process beats leaving a thread that runs over freed memory.
        AppLogger::inst().error(format("Task queue {} destroyed by one of its own tasks", name_));
        std::terminate();
    }
    terminate();
}

void TaskQueue::run()
{
    std::lock_guard lock(mutex_);
    if (thread_.joinable() && !stopRequested_)
        return;
    if (thread_.joinable()) {
        if (std::this_thread::get_id() == workerId_)
            return; // asked to stop from its own task; it cannot restart itself
        thread_.join();
    }
    stopRequested_ = false;
    thread_ = std::thread([this] { loop(); });
    // Set while the mutex is still held. The new thread must take that mutex before its first
    // task, so a task cannot see an old id.
    workerId_ = thread_.get_id();
}

void TaskQueue::addTask(std::function<void()> task)
{
    if (!task)
        return;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    changed_.notify_all();
}

void TaskQueue::terminate()
{
    std::thread finished;
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable())
            return;
        stopRequested_ = true;
        // On the worker the thread stays in thread_, still joinable, for a later call to join.
        if (std::this_thread::get_id() == workerId_) {
            changed_.notify_all();
            return;
        }
        // Moved out under the lock so that a second caller finds nothing to join. The join itself
        // runs unlocked, since the worker needs the mutex to finish.
        finished = std::move(thread_);
    }
    changed_.notify_all();
    finished.join();
    std::lock_guard lock(mutex_);
    workerId_ = {};
    if (!tasks_.empty()) {
        AppLogger::inst().trace(format("Task queue {} stopped with {} tasks left", name_, tasks_.size()));
        tasks_.clear();
    }
}

void TaskQueue::waitIdle()
{
    std::unique_lock lock(mutex_);
    // A stop request also ends the wait, even with tasks left, because those will not run.
    changed_.wait(lock, [this] { return !thread_.joinable() || stopRequested_ || (tasks_.empty() && !busy_); });
}

bool TaskQueue::isRunning() const
{
    std::lock_guard lock(mutex_);
    return thread_.joinable() && !stopRequested_;
}

bool TaskQueue::isWorkerThread() const
{
    std::lock_guard lock(mutex_);
    return thread_.joinable() && std::this_thread::get_id() == workerId_;
}

void TaskQueue::loop()
{
    // Thread names are at most 15 characters.
    pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopRequested_ || !tasks_.empty(); });
        // Tested before the queue is touched, so waiting tasks are left for terminate() to drop.
        if (stopRequested_)
            break;
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        busy_ = true;
        // Unlocked so that others, and the task itself, can call addTask() meanwhile; busy_ keeps
        // waitIdle() waiting.
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            AppLogger::inst().error(format("Task queue {}: a task failed: {}", name_, e.what()));
        } catch (...) {
            AppLogger::inst().error(format("Task queue {}: a task failed with an unknown exception", name_));
        }
        task = nullptr; // captured state is released on the worker, before the queue counts as idle
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
    busy_ = false;
    changed_.notify_all();
}

} // namespace vtl::common
