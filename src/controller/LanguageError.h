#pragma once

#include "ulvar/lib/UlvarNative.h"

#include <stdexcept>
#include <string>

namespace vtl::controller {

// Raises the named language error in the calling program; while a program
// runs this leaves the native routine by unwinding. Without a program
// context (a caller that is no program) std::runtime_error carries the name.
inline void RaiseLanguageError(void* ctx, const char* name)
{
    if (!ctx)
        throw std::runtime_error(name);
    ulvar_throw_error(ctx, name);
}

} // namespace vtl::controller
