#pragma once

#include <chrono>
#include <string>

namespace vtl::common {

// Times the scope it lives in; on destruction logs "<label>: <ms> ms" at
// level trace through AppLogger.
class Timer {
public:
    explicit Timer(std::string label);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Milliseconds since construction.
    double elapsedMs() const;

private:
    std::string label_;
    std::chrono::steady_clock::time_point start_;
};

} // namespace vtl::common
