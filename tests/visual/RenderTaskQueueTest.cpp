/*
 * Exercises a queue of closures that add() stores and drain() runs on the calling thread. A task
 * added under the key of a pending one takes its place, a task added during a drain waits for the
 * next one, and an exception does not stop the tasks behind it. The callback given to the
 * constructor is called on each add, after the task is stored.
 */
#include "visual/RenderTaskQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using vtl::visual::RenderTaskQueue;

TEST(RenderTaskQueue, SameKeyKeepsOnlyTheNewestPendingTask)
{
    std::vector<std::string> ran;
    int posted = 0;
    RenderTaskQueue queue([&] { ++posted; });
    queue.add([&] { ran.push_back("a"); }, 0);
    queue.add([&] { ran.push_back("b"); }, 7);
    queue.add([&] { ran.push_back("c"); }, 7);
    EXPECT_EQ(queue.size(), 2u);
    // The callback counts adds, not pending tasks: replacing "b" by "c" still calls it, giving
    // three calls for two tasks.
    EXPECT_EQ(posted, 3);
    queue.drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "c"}));

    queue.add([&] { ran.push_back("d"); }, 7);
    queue.drain();
    EXPECT_EQ(ran.back(), "d") << "a drained key does not hold back a new one";
}

TEST(RenderTaskQueue, TasksPostedByATaskRunInTheNextDrain)
{
    RenderTaskQueue queue;
    std::vector<int> ran;
    queue.add([&] {
        ran.push_back(1);
        queue.add([&] { ran.push_back(2); });
    });
    queue.drain();
    EXPECT_EQ(ran, (std::vector<int>{1}));
    queue.drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(RenderTaskQueue, AThrowingTaskIsLoggedAndTheOthersRun)
{
    RenderTaskQueue queue;
    std::vector<int> ran;
    queue.add([&] { ran.push_back(1); });
    queue.add([] { throw std::runtime_error("gone"); });
    // An int is no std::exception, so drain() has to catch more than that type for task 4 to run.
    queue.add([] { throw 5; });
    queue.add([&] { ran.push_back(4); });
    EXPECT_NO_THROW(queue.drain());
    EXPECT_EQ(ran, (std::vector<int>{1, 4}));
}

// The frame request after a post is made with the queue unlocked: a receiver
// may look at the queue or post again without waiting on itself.
TEST(RenderTaskQueue, TheFrameRequestMayUseTheQueue)
{
    struct Shared
    {
        RenderTaskQueue* queue = nullptr;
        std::size_t seen = 0;
    };
    // Left behind, not freed, should the poster never come back.
    auto* shared = new Shared;
    shared->queue = new RenderTaskQueue([shared] { shared->seen = shared->queue->size(); });
    std::packaged_task<void()> post([shared] { shared->queue->add([] {}); });
    std::future<void> done = post.get_future();
    std::thread poster(std::move(post));
    // The wait is bounded so that a deadlock becomes a failure. Destroying a joinable std::thread
    // would terminate the process, hence the detach before FAIL returns.
    if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        poster.detach();
        FAIL() << "posting waited on its own frame request";
    }
    poster.join();
    EXPECT_EQ(shared->seen, 1u);
    delete shared->queue;
    delete shared;
}
