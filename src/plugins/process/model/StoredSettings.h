#pragma once

#include "sdformat/Element.h"

#include <memory>

namespace plugin::process {

// Reads of an operation's stored settings that leave the field alone when
// the setting is missing, without adding anything to the document.
inline void ReadIfPresent(const std::shared_ptr<sdf::Element>& e, const char* key, bool& field)
{
    if (e->exists(key))
        field = e->asBool(key);
}

inline void ReadIfPresent(const std::shared_ptr<sdf::Element>& e, const char* key, double& field)
{
    if (e->exists(key))
        field = e->asDouble(key);
}

}  // namespace plugin::process
