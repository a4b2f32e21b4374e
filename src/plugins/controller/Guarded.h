#pragma once

#include "common/AppLogger.h"

#include <exception>
#include <functional>
#include <string>

namespace plugin::controller {

// Runs a handler that Qt's event loop calls: an exception is logged, never
// passed on.
inline void Guarded(const char* what, const std::function<void()>& body)
{
    try {
        body();
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string(what) + ": " + error.what());
    }
}

} // namespace plugin::controller
