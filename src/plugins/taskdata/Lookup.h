#pragma once

#include "qmlgui/model/NameManager.h"
#include "sdformat/SdfManager.h"

#include <stdexcept>
#include <string>

namespace plugin::taskdata {

// The object of that id and kind. Ids reach the plug-in from trees, panes
// and other plug-ins and may be dangling: a clear error, never a null object.
template <typename T>
T* Require(unsigned id, const char* what)
{
    T* object = sdf::SdfManager::Exists(id) ? sdf::SdfManager::Get<T>(id) : nullptr;
    if (!object)
        throw std::invalid_argument(std::to_string(id) + " names no " + what);
    return object;
}

// The application's name manager; tests without the GUI start get one of
// their own.
inline vtl::gui::NameManager* Names()
{
    if (auto* manager = vtl::gui::NameManager::Get())
        return manager;
    static vtl::gui::NameManager fallback;
    return &fallback;
}

}  // namespace plugin::taskdata
