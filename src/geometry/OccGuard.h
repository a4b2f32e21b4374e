#pragma once

// Used only inside the library's sources: OpenCASCADE exceptions must not
// reach callers, who know only standard exceptions.

#include <Standard_Failure.hxx>

#include <stdexcept>
#include <string>
#include <utility>

namespace vtl::geometry::detail {

inline std::string occMessage(const Standard_Failure& failure)
{
    std::string text = failure.DynamicType()->Name();
    const char* message = failure.GetMessageString();
    if (message && *message)
        text += std::string(": ") + message;
    return text;
}

// Runs fn and turns an OpenCASCADE failure into std::runtime_error with its message.
template <typename Fn>
decltype(auto) occGuard(Fn&& fn)
{
    try {
        return std::forward<Fn>(fn)();
    } catch (const Standard_Failure& failure) {
        throw std::runtime_error(occMessage(failure));
    }
}

} // namespace vtl::geometry::detail
