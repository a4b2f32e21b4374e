#pragma once

#include <charconv>
#include <filesystem>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace vtl::common {

namespace detail {

template <typename T>
void appendValue(std::string& out, const T& value)
{
    using Type = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<Type, bool>) {
        out.append(value ? "true" : "false");
    } else if constexpr (std::is_same_v<Type, char>) {
        out.push_back(value);
    } else if constexpr (std::is_pointer_v<Type> && std::is_convertible_v<Type, const char*>) {
        out.append(value ? static_cast<const char*>(value) : "(null)");
    } else if constexpr (std::is_convertible_v<const Type&, std::string_view>) {
        out.append(std::string_view(value));
    } else if constexpr (std::is_arithmetic_v<Type>) {
        // Never the C library's locale: shortest text that reads back the same.
        char buffer[64];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out.append(buffer, result.ptr);
    } else if constexpr (std::is_enum_v<Type>) {
        appendValue(out, static_cast<std::underlying_type_t<Type>>(value));
    } else if constexpr (std::is_same_v<Type, std::filesystem::path>) {
        out.append(value.string());
    } else {
        std::ostringstream stream;
        stream.imbue(std::locale::classic());
        stream << value;
        out.append(stream.str());
    }
}

inline void formatInto(std::string& out, std::string_view pattern)
{
    out.append(pattern);
}

template <typename First, typename... Rest>
void formatInto(std::string& out, std::string_view pattern, const First& first, const Rest&... rest)
{
    auto pos = pattern.find("{}");
    if (pos == std::string_view::npos) {
        out.append(pattern); // more values than placeholders: the extra ones are dropped
        return;
    }
    out.append(pattern.substr(0, pos));
    appendValue(out, first);
    formatInto(out, pattern.substr(pos + 2), rest...);
}

} // namespace detail

// Fills each "{}" of the pattern with the next value, in order. Placeholders
// left without a value stay as "{}"; nothing else in the pattern is special.
// Values: texts, characters, bool, numbers (shortest round-trip form, never
// locale-dependent), enums (their number), paths, and anything with an
// operator<< (streamed in the classic locale).
template <typename... Args>
std::string format(std::string_view pattern, const Args&... args)
{
    std::string out;
    out.reserve(pattern.size() + 16 * sizeof...(Args));
    detail::formatInto(out, pattern, args...);
    return out;
}

} // namespace vtl::common
