// Linked into every benchmark program of a build that compiles them without
// optimisation (./test.sh's, which builds them only so that they keep
// compiling): their figures would mislead, so they say so as they start.
#include <cstdio>

namespace {

const bool warned = [] {
    std::fputs("built without optimisation: bench/run-all.sh builds the benchmarks to measure\n", stderr);
    return true;
}();

} // namespace
