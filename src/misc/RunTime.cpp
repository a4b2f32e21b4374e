/*
 * Answers how many processors and OpenMP threads there are, so that per-thread data can be sized
 * and indexed. The processor count is read on first use and kept.
 */
#include "misc/RunTime.h"

#include <omp.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <thread>

namespace misc {

namespace {

std::mutex processorMutex;
bool processorCountDone = false;
int processorCount = 0;

} // namespace

void InitProcessorCount()
{
    std::lock_guard lock(processorMutex);
    if (processorCountDone)
        return;
    processorCountDone = true;
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 on failure and hardware_concurrency may return 0, hence the final minimum
    // of 1.
    if (count < 1)
        count = static_cast<long>(std::thread::hardware_concurrency());
    processorCount = static_cast<int>(std::max(count, 1L));
}

int GetNumberOfProcessors()
{
    InitProcessorCount();
    return processorCount;
}

bool InParallel()
{
    return omp_in_parallel() > 0;
}

int GetThreadSlotCount(bool multiThread)
{
    if (!multiThread)
        return 1;
    // With 8 processors and an OpenMP limit of 12 this gives 12, so thread numbers 0 to 11 each
    // find a slot.
    return std::max({1, GetNumberOfProcessors(), omp_get_max_threads()});
}

std::ostream& WriteIntPair(std::ostream& stream, const std::pair<std::int64_t, std::int64_t>& pair)
{
    return stream << '(' << pair.first << ',' << pair.second << ')';
}

} // namespace misc

namespace disttool {

int GetOmpThreadNum()
{
    return omp_get_thread_num();
}

} // namespace disttool
