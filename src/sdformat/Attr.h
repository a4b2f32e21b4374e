#pragma once

#include "sdformat/AttrTemplate.h"

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace sdf {

class Element;
class ElementTemplate;
class SDF;
struct AttrAccess;

// One typed value of a station document: an XML attribute of an element, or
// the text value of a leaf element (then the label is the element's tag).
// Values are held type-erased and converted to and from text through the
// value-type registry.
class Attr
{
public:
    Attr(std::string_view label, std::string_view type, std::any value, bool required);
    // Label, type, a copy of the default and the required flag; not yet set.
    explicit Attr(const AttrTemplate& attrTemplate);

    Attr(const Attr&) = default;
    Attr(Attr&&) noexcept = default;
    Attr& operator=(const Attr&) = default;
    Attr& operator=(Attr&&) noexcept = default;
    ~Attr() = default;

    std::string asString() const;
    // Parses text through the declared type and marks the attribute set. An
    // unregistered type is std::out_of_range and leaves everything unchanged.
    void fromString(std::string_view text);

    bool isRequired() const { return _required; }
    bool isSet() const { return _set; }
    const std::string& label() const { return _label; }
    const std::string& type() const { return _type; }

private:
    // The element (and its header-only typed accessors) work on values
    // directly; AttrAccess opens the same members to code outside the element
    // tree, such as tests.
    friend class Element;
    friend class ElementTemplate;
    friend class SDF;
    friend struct AttrAccess;

    Attr();

    // Same label, type, value and required flag; the copy starts unset.
    std::shared_ptr<Attr> clone() const;
    // Stores a value without text conversion: text stays text whatever the
    // declared type, and a signed int given to an unsigned int value is
    // converted. Marks the attribute set.
    void set(const std::any& value);
    std::any value() const { return _value; }

    static const std::string& Type(const std::type_info& type);

    std::string _label;
    bool _required = false;
    bool _set = false;
    std::string _type;
    std::any _value;
};

} // namespace sdf
