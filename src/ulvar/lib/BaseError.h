#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace ulvar {

// Thrown when an internal invariant of the language library is broken: a
// state that correct code never reaches. The message is almost always
// "unexpected"; the source unit and line say which check failed.
class BaseError : public std::runtime_error {
public:
    BaseError(const std::string& message, std::string_view file, int line);
    BaseError(const BaseError& other);
    ~BaseError() override;

    const std::string& file() const { return m_file; }
    int line() const { return m_line; }

private:
    std::string m_file;
    int m_line = 0;
};

// Throws BaseError "unexpected" for the given source unit and line.
[[noreturn]] void ThrowUnexpected(std::string_view file, int line);

// What an error that stopped a compilation says, in words: for a BaseError
// "internal error: " with its message and the check's source unit and line.
std::string DescribeError(const std::exception& error);

} // namespace ulvar
