/*
 * Exercises concurrent processor counting, thread numbering inside and outside an OpenMP region,
 * the text of an integer pair and the summing of timer intervals. The tests share no data, and
 * within a test each thread writes only its own vector element, so the values are compared once
 * the threads have joined or the region has ended.
 */
#include "misc/RunTime.h"
#include "misc/Timer.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

TEST(RunTime, ProcessorCountIsTheSameForConcurrentFirstCalls)
{
    // Starting at -1 makes an element no thread wrote fail the checks below.
    std::vector<int> counts(8, -1);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&counts, i] { counts[i] = misc::GetNumberOfProcessors(); });
    for (std::thread& t : threads)
        t.join();
    for (int c : counts)
        EXPECT_EQ(c, counts[0]);
    EXPECT_GE(counts[0], 1);
    EXPECT_EQ(misc::GetThreadSlotCount(false), 1);
    EXPECT_GE(misc::GetThreadSlotCount(true), std::max(counts[0], omp_get_max_threads()));
}

TEST(RunTime, ThreadNumberFollowsTheOpenMpTeam)
{
    EXPECT_EQ(disttool::GetOmpThreadNum(), 0);
    EXPECT_FALSE(misc::InParallel());
    std::vector<int> numbers(3, -1);
    // Ints rather than bools, because std::vector<bool> packs its elements and neighbouring writes
    // would race.
    std::vector<int> inParallel(3, 0);
#pragma omp parallel num_threads(3)
    {
        const int n = omp_get_thread_num();
        numbers[n] = disttool::GetOmpThreadNum();
        inParallel[n] = misc::InParallel();
    }
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(inParallel, (std::vector<int>{1, 1, 1}));
}

TEST(RunTime, WriteIntPairWritesBareParentheses)
{
    std::ostringstream out;
    misc::WriteIntPair(out, {3, -4});
    EXPECT_EQ(out.str(), "(3,-4)");
}

TEST(RunTime, TimerAddsUpRunningIntervals)
{
    using namespace std::chrono_literals;
    dist::Timer timer;
    timer.start();
    std::this_thread::sleep_for(20ms);
    // A timer that has not been stopped yet still reports zero.
    EXPECT_EQ(timer.elapsed_seconds(), 0);
    timer.stop();
    const double first = timer.elapsed_seconds();
    EXPECT_GE(first, 0.02);
        // Resuming keeps the first 0.02 s, so the total reaches at least 0.04 s.
        timer.resume();
    std::this_thread::sleep_for(20ms);
    timer.stop();
    const double total = timer.elapsed_seconds();
    EXPECT_GE(total, first + 0.02);
    timer.reset();
    EXPECT_EQ(timer.elapsed_seconds(), 0);
}
