/*
 * Holds a process-wide switch, off at first, that decides whether a failed assertion aborts.
 */
#include "engine/core/Assert.h"

#include <atomic>
#include <cstdlib>

namespace engine::detail {

namespace {
std::atomic<bool> g_aborts{false};
}

void AssertFailed() {
    if (g_aborts.load()) std::abort();
}

void SetAssertAborts(bool aborts) { g_aborts.store(aborts); }

}  // namespace engine::detail
