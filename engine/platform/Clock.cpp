/*
 * Hands out one process-wide clock through an atomic pointer in which null stands for the system
 * clock, so nothing has to be installed before the first use.
 */
#include "engine/platform/Clock.h"

#include <atomic>
#include <ctime>

namespace engine::platform {

namespace {
const SystemClock g_systemClock;
std::atomic<const Clock*> g_current{nullptr};
}  // namespace

Clock::TimePoint SystemClock::Now() const { return std::chrono::system_clock::now(); }

std::chrono::seconds SystemClock::UtcOffset() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r reads TZ itself; tm_gmtoff already includes daylight saving time.
    if (localtime_r(&now, &local) == nullptr) return std::chrono::seconds{0};
    return std::chrono::seconds{local.tm_gmtoff};
}

const Clock& CurrentClock() {
    // Loaded once, so the null check and the dereference use the same pointer even if another
    // thread swaps it in between.
    const Clock* clock = g_current.load(std::memory_order_acquire);
    return clock != nullptr ? *clock : g_systemClock;
}

void SetCurrentClock(const Clock* clock) { g_current.store(clock, std::memory_order_release); }

ScopedClock::ScopedClock(const Clock& clock)
    : previous_(g_current.exchange(&clock, std::memory_order_acq_rel)) {}

// Puts back the clock found at construction, so nested scopes must end in reverse order.
ScopedClock::~ScopedClock() { g_current.store(previous_, std::memory_order_release); }

}  // namespace engine::platform
