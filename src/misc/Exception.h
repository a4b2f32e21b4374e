#pragma once

#include <exception>
#include <string>

namespace misc {

// The base of the kernel's own exception classes.
class Exception : public std::exception
{
public:
    Exception() = default;
    explicit Exception(std::string message_) : message(std::move(message_)) {}

    const char* what() const noexcept override { return message.c_str(); }

private:
    std::string message;
};

// A parameter value was refused. The refusal is told by the type alone:
// the reason handed in is not kept.
class ParamsEx : public Exception
{
public:
    ParamsEx() = default;
    explicit ParamsEx(const std::string&) {}
};

} // namespace misc
