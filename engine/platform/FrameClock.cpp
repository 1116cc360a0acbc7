/*
 * Installs itself as the process's current clock on construction and puts the earlier one back on
 * destruction; in between, a hook in the world's input phase publishes the elapsed time that Now
 * adds to a fixed origin.
 */
#include "engine/platform/FrameClock.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <cmath>

namespace engine::platform {

FrameClock::FrameClock(World& world, const Clock& start)
    : origin_(start.Now()), offset_(start.UtcOffset()), startRealtime_(Time::realtimeSinceStartup()), world_(&world) {
    // In the frame's input step, ahead of the hooks added after it (the services').
    hook_ = world.AddHook(FramePhase::Input, [this] {
        const double seconds = Time::realtimeSinceStartup() - startRealtime_;
        elapsedMicroseconds_.store(std::llround(seconds * 1e6), std::memory_order_release);
    }, "frame clock");
    previous_ = &CurrentClock();
    SetCurrentClock(this);
}

FrameClock::~FrameClock() {
    // Left alone when another clock has been installed since, which must not be displaced.
    if (&CurrentClock() == this) SetCurrentClock(previous_);
    // The hook captures this object, so it must go while the world exists.
    if (World::HasCurrent() && &World::Current() == world_) world_->RemoveHook(hook_);
}

Clock::TimePoint FrameClock::Now() const {
    return origin_ + std::chrono::duration_cast<TimePoint::duration>(
                         std::chrono::microseconds(elapsedMicroseconds_.load(std::memory_order_acquire)));
}

}  // namespace engine::platform
