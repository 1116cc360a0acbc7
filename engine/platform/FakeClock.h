#pragma once
// A clock that stands still until told otherwise: tests set the device time and time zone.

#include "engine/platform/Clock.h"

namespace engine::platform {

/// Settable wall clock and time zone for tests.
class FakeClock final : public Clock {
public:
    /// Starts at the given UTC time with the given local offset.
    explicit FakeClock(TimePoint start = TimePoint{}, std::chrono::seconds utcOffset = {})
        : now_(start), offset_(utcOffset) {}

    TimePoint Now() const override { return now_; }
    std::chrono::seconds UtcOffset() const override { return offset_; }

    /// Sets the current UTC time (may go backwards, as a user moving the device clock can).
    void Set(TimePoint now) { now_ = now; }
    /// Moves the clock by a (possibly negative) amount.
    void Advance(std::chrono::system_clock::duration by) { now_ += by; }
    /// Sets the local time zone's offset from UTC (east positive).
    void SetUtcOffset(std::chrono::seconds offset) { offset_ = offset; }

private:
    TimePoint now_;
    std::chrono::seconds offset_;
};

}  // namespace engine::platform
