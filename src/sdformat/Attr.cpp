/*
 * Holds one typed value and moves it between text and its type-erased form through TypeManager.
 * Parsing follows the declared type name, whereas formatting is given only the stored value. Both
 * fromString and set mark the attribute as set; construction and clone do not.
 */
#include "sdformat/Attr.h"

#include "sdformat/TypeManager.h"

#include <typeindex>

namespace sdf {

Attr::Attr() = default;

Attr::Attr(std::string_view label, std::string_view type, std::any value, bool required)
    : _label(label)
    , _required(required)
    , _type(type)
    , _value(std::move(value))
{
}

Attr::Attr(const AttrTemplate& attrTemplate)
    : _label(attrTemplate._label)
    , _required(attrTemplate._required)
    , _type(attrTemplate._type)
    , _value(attrTemplate._default)
{
}

std::string Attr::asString() const
{
    return TypeManager::inst().toString(_value);
}

void Attr::fromString(std::string_view text)
{
    // Converted before the flag changes, so a throwing conversion leaves the value and _set
    // untouched.
    _value = TypeManager::inst().fromString(text, _type);
    _set = true;
}

std::shared_ptr<Attr> Attr::clone() const
{
    return std::make_shared<Attr>(_label, _type, _value, _required);
}

void Attr::set(const std::any& value)
{
    // Character pointers and views are copied into a std::string, since the attribute may outlive
    // the text they point to; a null pointer becomes an empty string.
    if (const auto* text = std::any_cast<const char*>(&value))
        _value = std::string(*text ? *text : "");
    else if (const auto* mutableText = std::any_cast<char*>(&value))
        _value = std::string(*mutableText ? *mutableText : "");
    else if (const auto* view = std::any_cast<std::string_view>(&value))
        _value = std::string(*view);
    else if (_value.type() == typeid(unsigned int) && value.type() == typeid(int))
        _value = static_cast<unsigned int>(std::any_cast<int>(value));
    else
        _value = value;
    _set = true;
}

const std::string& Attr::Type(const std::type_info& type)
{
    return TypeManager::inst().typeName(std::type_index(type));
}

} // namespace sdf
