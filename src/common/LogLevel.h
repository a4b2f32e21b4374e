#pragma once

#include <optional>
#include <string_view>

namespace vtl {

// Severity of a log line; a logger writes the lines at or above its level.
// The numeric values are part of the interface (callers pass "0" for trace).
enum class LogLevel : int {
    trace = 0,
    debug = 1,
    info = 2,
    warn = 3,
    error = 4,
    off = 5,
};

// "trace", "debug", ... as written in log lines.
std::string_view toString(LogLevel level);

// Reads "trace", "debug", "info", "warn"/"warning", "error", "off" (any case)
// or the numbers 0 to 5; nothing for anything else.
std::optional<LogLevel> parseLogLevel(std::string_view text);

} // namespace vtl
