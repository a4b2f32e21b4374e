#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

namespace vtl::visual {

// Work handed to the render thread. A non-zero key keeps only the newest
// pending task of that key (in its own place at the back); key 0 is never
// dropped. Tasks run in posting order, outside the lock, so a task may post
// more: those run in the next drain.
class RenderTaskQueue
{
public:
    using Task = std::function<void()>;

    // `posted` runs after every post, once the queue is unlocked again (the
    // scene asks for a frame there).
    explicit RenderTaskQueue(std::function<void()> posted = {}) : posted(std::move(posted)) {}

    void add(Task task, std::uint64_t key = 0);
    // Runs what was posted before the call. A task that throws is logged
    // (with `what`) and the others still run.
    void drain();
    std::size_t size() const;

private:
    mutable std::mutex mutex;
    std::deque<std::pair<std::uint64_t, Task>> tasks;
    std::function<void()> posted;
};

} // namespace vtl::visual
