/*
 * Passes work between threads: add() appends under the mutex and then signals, and drain() takes
 * the whole queue at once and runs it.
 */
#include "visual/RenderTaskQueue.h"

#include "common/AppLogger.h"

#include <algorithm>
#include <exception>
#include <string>

namespace vtl::visual {

void RenderTaskQueue::add(Task task, std::uint64_t key)
{
    {
        std::lock_guard lock(mutex);
        // With keys 5, 0, 7 pending, posting key 5 again leaves 0, 7, 5.
        if (key != 0)
            std::erase_if(tasks, [key](const auto& entry) { return entry.first == key; });
        tasks.emplace_back(key, std::move(task));
    }
    // After the unlock: a receiver of the frame request may post again.
    if (posted)
        posted();
}

void RenderTaskQueue::drain()
{
    std::deque<std::pair<std::uint64_t, Task>> running;
    {
        std::lock_guard lock(mutex);
        // Swapping keeps the lock short and lets a running task call add() without deadlocking.
        running.swap(tasks);
    }
    for (auto& [key, task] : running) {
        try {
            task();
        } catch (const std::exception& error) {
            AppLogger::inst().error(std::string("render task failed: ") + error.what());
        } catch (...) {
            AppLogger::inst().error("render task failed");
        }
    }
}

std::size_t RenderTaskQueue::size() const
{
    std::lock_guard lock(mutex);
    return tasks.size();
}

} // namespace vtl::visual
