#pragma once

#include "sdformat/SdfManager.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace sdf {

// The typed lookup for ids that come from outside (action arguments, panes,
// documents): std::out_of_range for an unregistered id, std::logic_error
// "object <id> is not <what>" (what: "a task", "a manipulator", ...) for an
// object of another kind, where Get gives null.
template <typename T>
T* GetAs(unsigned objectId, std::string_view what)
{
    T* object = SdfManager::Get<T>(objectId);
    if (!object)
        throw std::logic_error("object " + std::to_string(objectId) + " is not " + std::string(what));
    return object;
}

} // namespace sdf
