#pragma once

#include <cstdint>
#include <ostream>
#include <utility>

// Run-time services of the CAM kernel: the processor count that sizes
// per-thread data, and the OpenMP thread number that picks them.
namespace misc {

// The number of logical processors, read from the system once per process.
int GetNumberOfProcessors();
void InitProcessorCount();

// True inside an active OpenMP parallel region.
bool InParallel();

// How many per-thread slots an object used from OpenMP loops prepares:
// max(processors, OpenMP's thread limit) when it serves several threads,
// else 1.
int GetThreadSlotCount(bool multiThread);

// Writes "(first,second)" with the stream's integer formatting.
std::ostream& WriteIntPair(std::ostream& stream, const std::pair<std::int64_t, std::int64_t>& pair);

} // namespace misc

namespace disttool {

// The caller's thread number in its innermost OpenMP team; 0 outside.
int GetOmpThreadNum();

} // namespace disttool
