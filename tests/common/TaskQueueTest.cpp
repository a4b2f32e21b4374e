/*
 * Checks that a TaskQueue runs its tasks one after another on a single worker thread, and how it
 * stops. The tasks write to plain variables without a lock, which works because one worker runs
 * them and the test reads them after waitIdle(), terminate() or the destructor.
 */
#include "common/TaskQueue.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

using vtl::common::TaskQueue;

TEST(TaskQueueTest, RunsTasksInOrderOnOneWorkerThread)
{
    TaskQueue queue("MotionController");
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    // Builds a task that keeps its own copy of i but shares both vectors with the test.
    auto record = [&](int i) {
        return [&, i] {
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
        };
    };
    // Tasks queued before run() go first.
    for (int i = 0; i < 10; ++i)
        queue.addTask(record(i));
    EXPECT_FALSE(queue.isRunning());
    queue.run();
    queue.run(); // already running: no second worker
    for (int i = 10; i < 200; ++i)
        queue.addTask(record(i));
    queue.waitIdle();
    queue.terminate();

    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_NE(threads.front(), std::this_thread::get_id());
    for (const auto& id : threads)
        EXPECT_EQ(id, threads.front());
    EXPECT_FALSE(queue.isRunning());
}

// An exception must end neither the worker nor the tasks behind it. The thrown int is not a
// std::exception, so a handler for that type alone would miss it.
TEST(TaskQueueTest, SurvivesThrowingTasks)
{
    TaskQueue queue("UlvarTaskManager");
    std::vector<int> done;
    queue.run();
    queue.addTask([] { throw std::runtime_error("task failed"); });
    queue.addTask([&] { done.push_back(1); });
    queue.addTask([] { throw 42; });
    queue.addTask([&] { done.push_back(2); });
    queue.waitIdle();
    EXPECT_TRUE(queue.isRunning());
    EXPECT_EQ(done, (std::vector<int>{1, 2}));
}

TEST(TaskQueueTest, TerminateFromATaskDropsTheRestAndCanRunAgain)
{
    TaskQueue queue("GuiDebugger");
    std::vector<int> done;
    queue.addTask([&] {
        done.push_back(1);
        EXPECT_TRUE(queue.isWorkerThread());
        queue.terminate(); // on its own thread: only asks to stop
    });
    queue.addTask([&] { done.push_back(2); });
    queue.run();
    // Must return although the second task was dropped and will never run.
    queue.waitIdle();
    // The call inside the task could not join its own thread; this one, from outside, can.
    queue.terminate();
    EXPECT_EQ(done, std::vector<int>{1});
    EXPECT_FALSE(queue.isWorkerThread());

    queue.run();
    std::promise<void> ran;
    queue.addTask([&] { ran.set_value(); });
    // Returns only if the restarted worker really runs the task.
    ran.get_future().wait();
}

TEST(TaskQueueTest, DestructorLetsTheRunningTaskFinishAndJoins)
{
    std::promise<void> started;
    std::promise<void> release;
    auto releaseFuture = release.get_future().share();
    bool finished = false;
    {
        TaskQueue queue("MotionController");
        queue.run();
        queue.addTask([&] {
            started.set_value();
            releaseFuture.wait();
            finished = true;
        });
        // These stay queued behind the blocked task, so the destructor meets a queue that is not
        // empty.
        for (int i = 0; i < 10; ++i)
            queue.addTask([] {});
        // Makes sure the task is already running when the queue is destroyed; one still waiting in
        // the queue might be dropped.
        started.get_future().wait();
        // Has to come before the block ends, because the destructor waits for the task and the
        // task waits for this.
        release.set_value();
    }
    EXPECT_TRUE(finished);
}
