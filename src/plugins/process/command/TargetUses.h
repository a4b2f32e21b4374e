#pragma once

#include <unordered_map>

namespace vtl::task {
class Task;
}

namespace plugin::process {

// How many moves of a task refer to each target item, as target or circle
// point, counted before a deletion starts: a deleted move's items go only
// when no remaining move still uses them.
class TargetUses {
public:
    explicit TargetUses(vtl::task::Task& task);

    // One use of the item fewer; removes the item when none is left and
    // returns whether it did. Id 0 does nothing.
    bool release(unsigned itemId);

private:
    std::unordered_map<unsigned, unsigned> m_uses;
};

}  // namespace plugin::process
