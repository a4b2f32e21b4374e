/*
 * Converts document text to typed std::any values and back, using four maps that are filled
 * together. The constructor registers every document type through add, which stores a parser and a
 * printer instantiated for that type. Reading goes from type name to type_index to parser, while
 * writing starts from the type held in the std::any and goes straight to its printer. Looking up
 * something unregistered ends in std::out_of_range, whereas unreadable text does not fail.
 */
#include "sdformat/TypeManager.h"

#include "rob/JointTargetA.h"
#include "rob/Pose.h"
#include "rob/RobTarget.h"
#include "rob/SpeedData.h"
#include "rob/ToolData.h"
#include "rob/Vec3.h"
#include "rob/WObjData.h"
#include "rob/ZoneData.h"

#include <charconv>
#include <cstdint>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <type_traits>

namespace sdf {

namespace {

// Station documents must read the same in every locale (Qt sets the C
// library's locale from the environment), hence the classic locale.
template <typename T>
std::any parseText(std::string_view text)
{
    // Value-initialised, so an empty text gives a numeric type zero rather than an indeterminate
    // value.
    T value{};
    if (text.empty())
        return value;
    try {
        // Extraction stops at the first character that does not fit and the stream state is not
        // examined: as int, "12abc" gives 12 and "abc" gives 0.
        std::istringstream in{std::string(text)};
        in.imbue(std::locale::classic());
        in >> value;
    } catch (...) {
        // Bad text is no error: whatever was read so far is the value.
    }
    return value;
}

// Strings bypass the stream because operator>> stops at white space: "Tool 1" would come back as
// "Tool".
template <>
std::any parseText<std::string>(std::string_view text)
{
    return std::string(text);
}

// Only an empty text and the exact texts "0" and "false" are false; every
// other text, "False" and "no" included, is true. Existing documents depend on
// this reading, so it is kept.
template <>
std::any parseText<bool>(std::string_view text)
{
    // The text is compared as it stands, without trimming or number parsing, so " 0" and "0.0" are
    // both true.
    return !(text.empty() || text == "0" || text == "false");
}

template <typename T>
std::string printValue(const std::any& value)
{
    const T& typed = std::any_cast<const T&>(value);
    // bool has to be tested before is_arithmetic_v, which also holds for it; std::to_chars accepts
    // no bool.
    if constexpr (std::is_same_v<T, bool>) {
        return typed ? "true" : "false";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return typed;
    } else if constexpr (std::is_arithmetic_v<T>) {
        // Shortest text that reads back to the same number.
        char buffer[64];
        // The longest shortest-form double has 24 characters and a 64-bit integer at most 20, so
        // the buffer suffices and result.ec needs no test. No terminator is written; result.ptr
        // marks the end.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, typed);
        return std::string(buffer, result.ptr);
    } else {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << typed;
        return out.str();
    }
}

std::out_of_range notRegistered(std::string_view what)
{
    return std::out_of_range("sdf type '" + std::string(what) + "' is not registered");
}

} // namespace

TypeManager& TypeManager::inst()
{
    // Constructed on the first call, and the language guarantees that concurrent first callers
    // wait for it to finish.
    static TypeManager instance;
    return instance;
}

TypeManager::TypeManager()
{
    // The maps are keyed by type as well as name, so each line needs a distinct C++ type; an alias
    // of one already listed would make the constructor throw.
    add<bool>("bool");
    add<int>("int");
    add<unsigned int>("unsigned int");
    add<std::uint64_t>("uint64_t");
    add<double>("double");
    add<std::string>("string");
    add<vtl::rob::Vec3Template<double>>("vector3");
    add<vtl::rob::PosTemplate<double>>("pos");
    add<vtl::rob::OrientTemplate<double>>("orient");
    add<vtl::rob::PoseTemplate<double>>("pose");
    add<vtl::rob::ToolData>("tooldata");
    add<vtl::rob::WObjData>("wobjdata");
    add<vtl::rob::SpeedData>("speeddata");
    add<vtl::rob::ZoneData>("zonedata");
    add<vtl::rob::RobTarget>("robtarget");
    add<vtl::rob::JointTargetA>("jointtarget");
}

TypeManager::~TypeManager() = default;

template <typename T>
void TypeManager::add(std::string_view name)
{
    const std::type_index type(typeid(T));
    // Both keys are checked before the first insertion, so a refused duplicate leaves the four
    // maps in step.
    if (_types.find(name) != _types.end() || _names.find(type) != _names.end())
        throw std::logic_error("sdf type '" + std::string(name) + "' has been registered");
    _names.emplace(type, std::string(name));
    _types.emplace(std::string(name), type);
    // Taking the address of parseText<T> picks the bool and string specialisations where they
    // apply.
    _parsers.emplace(type, &parseText<T>);
    _printers.emplace(type, &printValue<T>);
}

// The header only declares the template, so calls from other source files link against these
// instantiations.
template void TypeManager::add<bool>(std::string_view);
template void TypeManager::add<int>(std::string_view);
template void TypeManager::add<unsigned int>(std::string_view);
template void TypeManager::add<std::uint64_t>(std::string_view);
template void TypeManager::add<double>(std::string_view);
template void TypeManager::add<std::string>(std::string_view);
template void TypeManager::add<vtl::rob::Vec3Template<double>>(std::string_view);
template void TypeManager::add<vtl::rob::PosTemplate<double>>(std::string_view);
template void TypeManager::add<vtl::rob::OrientTemplate<double>>(std::string_view);
template void TypeManager::add<vtl::rob::PoseTemplate<double>>(std::string_view);
template void TypeManager::add<vtl::rob::ToolData>(std::string_view);
template void TypeManager::add<vtl::rob::WObjData>(std::string_view);
template void TypeManager::add<vtl::rob::SpeedData>(std::string_view);
template void TypeManager::add<vtl::rob::ZoneData>(std::string_view);
template void TypeManager::add<vtl::rob::RobTarget>(std::string_view);
template void TypeManager::add<vtl::rob::JointTargetA>(std::string_view);

bool TypeManager::contains(std::type_index type) const
{
    return _names.find(type) != _names.end();
}

bool TypeManager::contains(const std::type_info& type) const
{
    return contains(std::type_index(type));
}

bool TypeManager::contains(std::string_view name) const
{
    return _types.find(name) != _types.end();
}

std::any TypeManager::fromString(std::string_view text, std::string_view typeName) const
{
    const auto type = _types.find(typeName);
    if (type == _types.end())
        throw notRegistered(typeName);
    // at() finds a parser for every type in _types, since add fills both maps. For example, "1.5"
    // with "double" runs parseText<double>.
    return _parsers.at(type->second)(text);
}

std::string TypeManager::toString(const std::any& value) const
{
    // An empty std::any reports typeid(void), which is not registered, and so takes the same exit
    // as an unknown type.
    const auto printer = _printers.find(std::type_index(value.type()));
    if (printer == _printers.end())
        throw notRegistered(value.type().name());
    return printer->second(value);
}

const std::string& TypeManager::typeName(std::type_index type) const
{
    const auto name = _names.find(type);
    if (name == _names.end())
        throw notRegistered(type.name());
    // The reference points into a map node, which rehashing does not move.
    return name->second;
}

} // namespace sdf
