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

} // namespace ulvar
