#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace vtl::common {

// A named worker thread that runs tasks one after another in the order they
// were added. A task that throws is logged and the queue goes on. The queue
// owns its thread: terminate() (or the destructor) stops and joins it.
class TaskQueue {
public:
    explicit TaskQueue(std::string name);
    ~TaskQueue();
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    // Starts the worker thread; tasks added before it start run first.
    // Does nothing when it is already running.
    void run();
    // Queues a task; it runs on the worker thread once running.
    void addTask(std::function<void()> task);
    // Lets the running task finish, drops the tasks still waiting and joins
    // the thread. Called from a task, it only asks the thread to stop; the
    // join happens on the next terminate(), run() or destruction.
    void terminate();
    // Blocks until the queue is empty and no task runs (returns at once when
    // not running). Must not be called from a task.
    void waitIdle();

    bool isRunning() const;
    // True on this queue's worker thread.
    bool isWorkerThread() const;
    const std::string& name() const { return name_; }

private:
    void loop();

    std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    std::thread thread_;
    std::thread::id workerId_;
    bool stopRequested_ = false;
    bool busy_ = false;
};

} // namespace vtl::common
