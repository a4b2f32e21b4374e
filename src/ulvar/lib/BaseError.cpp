/*
 * Constructs and throws the library's internal errors and turns a caught exception into text,
 * adding the source position only for a BaseError.
 */
#include "ulvar/lib/BaseError.h"

namespace ulvar {

BaseError::BaseError(const std::string& message, std::string_view file, int line)
    : std::runtime_error(message), m_file(file), m_line(line)
{
}

BaseError::BaseError(const BaseError& other) = default;

BaseError::~BaseError() = default;

void ThrowUnexpected(std::string_view file, int line)
{
    throw BaseError("unexpected", file, line);
}

std::string DescribeError(const std::exception& error)
{
    // The pointer cast yields null for other exception types, so those show only what().
    if (const auto* internal = dynamic_cast<const BaseError*>(&error))
        return "internal error: " + std::string(internal->what()) + " (" + internal->file() + ":"
               + std::to_string(internal->line()) + ")";
    return error.what();
}

} // namespace ulvar
