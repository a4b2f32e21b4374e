#pragma once

#include <any>
#include <string>

namespace sdf {

// Description of one typed attribute (or of the value of a typed element) as
// the schema declares it. Attributes of new elements are made from these.
struct AttrTemplate
{
    std::string _label;    // attribute name, or the element's name for its value
    std::string _type;     // registered value-type name
    std::any _default;     // already parsed from the schema's default text
    bool _required = false;
};

} // namespace sdf
