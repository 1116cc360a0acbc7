#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {

namespace {
std::atomic<uint64_t> g_allocations{0};
std::atomic<AllocationFilter> g_filter{nullptr};

void Count() {
    const AllocationFilter filter = g_filter.load(std::memory_order_relaxed);
    if (!filter || filter()) g_allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

uint64_t Allocations() { return g_allocations.load(); }

void* CountedMalloc(size_t size) {
    Count();
    return std::malloc(size ? size : 1);
}

void CountedFree(void* p) { std::free(p); }

void SetAllocationFilter(AllocationFilter filter) { g_filter = filter; }

}  // namespace bench

// The replaced global allocation functions take their memory from malloc, so free() is the
// right way to give it back; GCC cannot know that the two belong together here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
    if (void* p = bench::CountedMalloc(n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
