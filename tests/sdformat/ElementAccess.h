#pragma once

#include "sdformat/Element.h"

namespace sdf {

// Members of an element that only the description and the reader use, opened
// for the tests.
struct ElementAccess
{
    static std::shared_ptr<Attr> attribute(const Element& element, std::string_view name)
    {
        return element.attribute(name);
    }
    static const ElementTemplate* description(const Element& element) { return element._template; }
};

} // namespace sdf
