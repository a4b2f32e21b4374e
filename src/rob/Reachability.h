#pragma once

namespace vtl::rob {

// Whether a target can be reached, and in which configuration.
enum class Reachability : int {
    // In the target's own configuration.
    reachable = 0,
    noSolution = 1,
    // Only in another configuration.
    otherConfiguration = 2,
};

} // namespace vtl::rob
