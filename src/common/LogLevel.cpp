/*
 * Turns log levels into their lower-case names and reads them back from text. The two directions
 * use separate lists, a switch and a table, so a new level needs an entry in both.
 */
#include "common/LogLevel.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace vtl {

std::string_view toString(LogLevel level)
{
    switch (level) {
    case LogLevel::trace: return "trace";
    case LogLevel::debug: return "debug";
    case LogLevel::info: return "info";
    case LogLevel::warn: return "warn";
    case LogLevel::error: return "error";
    case LogLevel::off: return "off";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "unknown";
}

std::optional<LogLevel> parseLogLevel(std::string_view text)
{
    std::string lower(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr std::array<std::pair<std::string_view, LogLevel>, 13> names{{
        {"trace", LogLevel::trace}, {"0", LogLevel::trace},
        {"debug", LogLevel::debug}, {"1", LogLevel::debug},
        {"info", LogLevel::info},   {"2", LogLevel::info},
        {"warn", LogLevel::warn},   {"warning", LogLevel::warn}, {"3", LogLevel::warn},
        {"error", LogLevel::error}, {"4", LogLevel::error},
        {"off", LogLevel::off},     {"5", LogLevel::off},
    }};
    // The whole text must match, so "6" or "info " gives nullopt.
    for (const auto& [name, level] : names)
        if (lower == name)
            return level;
    return std::nullopt;
}

} // namespace vtl
