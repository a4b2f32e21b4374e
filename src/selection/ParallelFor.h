#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace vtl::selection {

// The worker count of the picking's parallel loops: one per hardware thread,
// 4 when the hardware reports none.
inline unsigned PickWorkers()
{
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 4 : n;
}

// Runs work(i) for every i below count on at most PickWorkers() threads (the
// caller's among them) and returns when all are done. The first exception a
// call throws is rethrown here, after every thread has been joined.
template <typename Work>
void ParallelFor(std::size_t count, Work&& work)
{
    if (count == 0)
        return;
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto run = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (...) {
                std::lock_guard lock(failureMutex);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    };
    const std::size_t helpers = std::min<std::size_t>(PickWorkers(), count) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    try {
        for (std::size_t t = 0; t < helpers; ++t)
            threads.emplace_back(run);
    } catch (...) {
        // No thread to spare: the ones started and this one finish the work.
    }
    run();
    for (std::thread& t : threads)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace vtl::selection
