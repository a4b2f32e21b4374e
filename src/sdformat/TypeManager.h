#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace sdf {

// The process-wide registry of the value types a station document may hold:
// each registered name maps to one C++ type with one text parser and one text
// printer. Filled once on first use and read-only afterwards, so lookups need
// no lock. Internal to the format library (and its tests).
class TypeManager
{
public:
    using Parser = std::function<std::any(std::string_view)>;
    using Printer = std::function<std::string(const std::any&)>;

    static TypeManager& inst();

    TypeManager(const TypeManager&) = delete;
    TypeManager& operator=(const TypeManager&) = delete;

    // Registers T under name. Only the constructor registers types; a name or
    // a type registered twice is a std::logic_error and changes nothing.
    // Instantiated for the sixteen document value types only.
    template <typename T>
    void add(std::string_view name);

    bool contains(std::type_index type) const;
    bool contains(const std::type_info& type) const;
    bool contains(std::string_view name) const;

    // Never fails on bad text (the result is what could be read); an unknown
    // type name is std::out_of_range.
    std::any fromString(std::string_view text, std::string_view typeName) const;
    // Chosen by the value's dynamic type; an unregistered (or empty) value is
    // std::out_of_range.
    std::string toString(const std::any& value) const;
    const std::string& typeName(std::type_index type) const;

private:
    TypeManager();
    ~TypeManager();

    struct NameHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept
        {
            return std::hash<std::string_view>{}(text);
        }
    };

    std::unordered_map<std::type_index, std::string> _names;
    std::unordered_map<std::string, std::type_index, NameHash, std::equal_to<>> _types;
    std::unordered_map<std::type_index, Parser> _parsers;
    std::unordered_map<std::type_index, Printer> _printers;
};

} // namespace sdf
