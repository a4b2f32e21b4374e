#pragma once

#include "sdformat/SdfManager.h"

#include <stdexcept>
#include <string>

namespace vtl::gui {
class NameManager;
}

namespace plugin::process {

// The object of that id as T. Ids reach the commands from actions, panes and
// other plug-ins: an id the registry does not hold throws its
// std::out_of_range, an object of another kind std::logic_error, before
// anything is changed.
template <typename T>
T* Lookup(unsigned id, const char* what)
{
    T* object = sdf::SdfManager::Get<T>(id);
    if (!object)
        throw std::logic_error("object " + std::to_string(id) + " is no " + what);
    return object;
}

// The application's name manager; without the GUI (tests, scripts) one of the
// plug-in's own.
vtl::gui::NameManager* Names();

}  // namespace plugin::process
