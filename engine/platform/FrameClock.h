#pragma once
// The wall clock of a headless run. Headless frames are worked out far faster than the 1/60 s
// each stands for (a bot plays ten thousand of them in a few seconds), so a clock read from the
// device would see almost no time pass. This clock starts at the device's time and zone and then
// moves only with the world's frames, by the real time each frame covers: whatever is measured
// on the wall clock (the interstitial interval, the time away, fetch throttling, reward days)
// then meets its rules in a headless run as it would for a person. A window keeps the device's
// clock.
//
//     engine::World world(options);
//     std::optional<engine::platform::FrameClock> clock;
//     if (headless) clock.emplace(world);  // the current clock until it goes, before the world
//
// Now() may be read from any thread; it changes once per frame, at the start of the frame.

#include "engine/platform/Clock.h"

#include <atomic>
#include <cstdint>

namespace engine {
class World;
}

namespace engine::platform {

class FrameClock final : public Clock {
public:
    /// Starts at `start`'s time and zone of now and becomes the current clock; from then on it
    /// moves with `world`'s frames. Destroy it before the world.
    explicit FrameClock(World& world, const Clock& start = CurrentClock());
    ~FrameClock() override;
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    TimePoint Now() const override;
    std::chrono::seconds UtcOffset() const override { return offset_; }

private:
    TimePoint origin_;
    std::chrono::seconds offset_;
    double startRealtime_ = 0.0;                 // the world's real time when the clock started
    std::atomic<int64_t> elapsedMicroseconds_{0};
    World* world_ = nullptr;
    uint64_t hook_ = 0;
    const Clock* previous_ = nullptr;
};

}  // namespace engine::platform
