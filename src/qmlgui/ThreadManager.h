#pragma once

#include <functional>
#include <string>
#include <thread>

namespace vtl::gui {

// Runs one long job at a time on a worker thread, so the GUI stays
// responsive. GUI thread only; the job hands its results back itself (a
// queued signal, for example).
class ThreadManager
{
public:
    static ThreadManager* Get();

    // Waits for the running job, then starts `fn` on a new worker. A job's
    // exception is caught on the worker, logged and reported as an event.
    // Throws std::invalid_argument("ThreadManager::run: fn is empty") for an
    // empty function, before touching the worker.
    void run(std::function<void()> fn);
    // Waits until the current job has finished; returns at once without one.
    void cleanup();

    // What a failed job leaves for the user: logs the failure and reports
    // event "90001" with its text.
    static void ReportFailure(const std::string& what);

    ThreadManager(const ThreadManager&) = delete;
    ThreadManager& operator=(const ThreadManager&) = delete;

private:
    ThreadManager() = default;
    ~ThreadManager();

    std::thread worker;
};

} // namespace vtl::gui
