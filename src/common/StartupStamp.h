#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace vtl::common {

// With KORVELLE_STARTUP_STAMPS set, prints "stamp <step> <nanoseconds since
// the epoch>" to standard error, so the start-up benchmark can say where the
// time to the first frame goes. The wall clock, as the benchmark's own.
// Header-only: the program and every plug-in stamp without linking anything.
inline void StartupStamp(const char *step)
{
    static const bool enabled = std::getenv("KORVELLE_STARTUP_STAMPS") != nullptr;
    if (!enabled)
        return;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::fprintf(stderr, "stamp %s %lld\n", step,
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

} // namespace vtl::common
