#pragma once

#include "common/AppLogger.h"

#include <exception>
#include <functional>
#include <string>

namespace plugin::simulation {

// Runs what Qt's event loop or QML calls: an exception is logged, never
// passed on, and gives `fallback`.
template <typename Result>
Result Guarded(const char* what, Result fallback, const std::function<Result()>& body)
{
    try {
        return body();
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string(what) + ": " + error.what());
        return fallback;
    }
}

inline void Guarded(const char* what, const std::function<void()>& body)
{
    Guarded<bool>(what, false, [&] {
        body();
        return true;
    });
}

} // namespace plugin::simulation
