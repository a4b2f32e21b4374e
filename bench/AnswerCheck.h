// Side-by-side benchmarks time the same work on both sides only when both
// give the same answers: each case checks its answers against the peer's
// (or an exact reference) and fails when they differ by more than the stated
// tolerance, since its time would then be for other work.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace benchcheck {

// Records `difference` as the counter `name` and fails the case when it is
// not within `tolerance` (a non-finite difference never is).
inline bool WithinTolerance(benchmark::State& state, const std::string& name, double difference, double tolerance,
                            const std::string& what)
{
    state.counters[name] = difference;
    if (std::isfinite(difference) && std::abs(difference) <= tolerance)
        return true;
    state.SkipWithError((what + " differ from the peer's by " + std::to_string(difference) + " (tolerance " +
                         std::to_string(tolerance) + ")")
                            .c_str());
    return false;
}

} // namespace benchcheck
