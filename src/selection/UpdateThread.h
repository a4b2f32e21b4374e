#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vtl::selection {

// A worker that runs its job once after each request, requests made while it
// runs folding into one more run. The 3D view rebuilds the picking trees on it
// after every frame.
class UpdateThread
{
public:
    // The job must not throw; whatever it throws is reported and dropped.
    explicit UpdateThread(std::function<void()> job);
    ~UpdateThread();
    UpdateThread(const UpdateThread&) = delete;
    UpdateThread& operator=(const UpdateThread&) = delete;

    void request();
    // Blocks until every request made so far has been served.
    void drain();

private:
    void run();

    std::function<void()> job;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    bool pending = false;
    bool running = false;
    bool stopping = false;
    std::thread thread;
};

// The view's rebuild job: the scene held still while the service updates.
void UpdatePicking();

} // namespace vtl::selection
