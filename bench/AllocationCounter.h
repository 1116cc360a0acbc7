#pragma once
// Heap allocations of a benchmark program, counted. AllocationCounter.cpp, linked into every
// benchmark program, replaces the global operator new with one that counts each call; the
// libraries' own allocation hooks count theirs through CountedMalloc.

#include <cstddef>
#include <cstdint>

namespace bench {

/// Allocations counted so far in this program.
uint64_t Allocations();
/// malloc that counts (never null for a size of 0): for a library's allocation hook.
void* CountedMalloc(size_t size);
/// free for what CountedMalloc gave.
void CountedFree(void* p);
/// Decides, at each allocation, whether it counts (and may note where it came from); null
/// counts every allocation. Set it before the measured part of the program.
using AllocationFilter = bool (*)();
void SetAllocationFilter(AllocationFilter filter);

}  // namespace bench
