#pragma once

#include <stdexcept>

namespace additive {

// An invariant of the additive code, checked in every build: its text is
// the checked expression.
inline void Require(bool condition, const char* text)
{
    if (!condition)
        throw std::logic_error(text);
}

} // namespace additive
