#pragma once
// Counts every heap allocation of a benchmark program through operator new. Include it in one
// .cpp of the program only: the operators below replace the program's.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {
/// Allocations through operator new since the program started.
inline std::atomic<uint64_t> g_allocs{0};
}  // namespace bench

void* operator new(size_t n) {
    ++bench::g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The blocks come from malloc, so free is their match; GCC cannot see that new and delete are
// replaced together.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
