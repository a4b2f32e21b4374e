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

// A parameter value was refused. It keeps the reason as its message, so a
// refused value reaches the user with an explanation.
class ParamsEx : public Exception
{
public:
    ParamsEx() = default;
    explicit ParamsEx(std::string message_) : Exception(std::move(message_)) {}
};

} // namespace misc
