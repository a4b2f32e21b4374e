#pragma once

#include "common/AppLogger.h"

#include <exception>
#include <string>

namespace vtl::gui {

// Runs `body`; an exception is logged under `who` and `fallback` returned,
// so nothing escapes into Qt's event loop or QML.
template <typename Result, typename Body>
Result Guarded(const char* who, const char* what, Result fallback, Body&& body)
{
    try {
        return body();
    } catch (const std::exception& error) {
        AppLogger::inst().error(std::string(who) + ": " + what + " failed: " + error.what());
    } catch (...) {
        AppLogger::inst().error(std::string(who) + ": " + what + " failed");
    }
    return fallback;
}

} // namespace vtl::gui
