#pragma once

// The targets whose readers run under the geometry library's signal guard.

#include "geometry/SignalGuard.h"

#include <sanitizer/lsan_interface.h>

namespace fuzz {

// What a stopped read held is lost by design: each input is handled first
// with leak tracking off, and again with it on only when nothing stopped it,
// so that the reader's own leaks are still found.
template <typename Handle>
void handleGuardedInput(Handle&& handle)
{
    const unsigned long faults = vtl::geometry::detail::guardedFaultCount();
    __lsan_disable();
    handle();
    __lsan_enable();
    if (vtl::geometry::detail::guardedFaultCount() == faults)
        handle();
}

} // namespace fuzz
