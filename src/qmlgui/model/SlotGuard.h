#pragma once

#include "common/AppLogger.h"
#include "sdformat/SdfManager.h"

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

template <typename Body>
void Guarded(const char* who, const char* what, Body&& body)
{
    Guarded(who, what, true, [&] {
        body();
        return true;
    });
}

// The registered object of that id and type, or null: ids from events and
// QML may name objects that are gone or of another kind.
template <typename T = sdf::SdfObject>
T* LookupObject(unsigned id)
{
    return id != 0 && sdf::SdfManager::ExistsAs<T>(id) ? sdf::SdfManager::Get<T>(id) : nullptr;
}

} // namespace vtl::gui
