/*
 * Builds the exception's message from the error number, which is also stored so handlers need not
 * parse text.
 */
#include "ulvar/lib/vmcore/UlvarError.h"

#include <string>

namespace ulvar {

UlvarError::UlvarError(int number, std::string_view file, int line)
    : BaseError("language error " + std::to_string(number), file, line), m_number(number)
{
}

UlvarError::UlvarError(const UlvarError& other) = default;

UlvarError::~UlvarError() = default;

} // namespace ulvar
