#pragma once

namespace vtl::assist {

// The result of every automation pattern.
enum class StatusCode : int {
    OK = 0,
    Failed = 1,
    // No window has the keyboard focus, or the current window is not shown.
    NoWindow = 2,
};

} // namespace vtl::assist
