#pragma once

// Ends the test program when the work of a scope has not ended in time: code
// that spins fails its test at once instead of holding the suite until the
// test's limit, and says what it was doing.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace korvelle::test {

class Deadline
{
public:
    Deadline(std::chrono::seconds limit, const char* what)
        : watcher([this, limit, what] {
              std::unique_lock lock(mutex);
              if (!ended.wait_for(lock, limit, [this] { return done; })) {
                  std::fprintf(stderr, "%s did not end within %lld s\n", what, static_cast<long long>(limit.count()));
                  std::abort();
              }
          })
    {
    }

    ~Deadline()
    {
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        ended.notify_one();
    }

    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::jthread watcher;
};

} // namespace korvelle::test
