#include "visual/RenderTaskQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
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
    queue.add([] { throw 5; });
    queue.add([&] { ran.push_back(4); });
    EXPECT_NO_THROW(queue.drain());
    EXPECT_EQ(ran, (std::vector<int>{1, 4}));
}
