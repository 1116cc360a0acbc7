#pragma once
// The wall clock and the local time zone, behind one small interface so tests can move the
// device clock. Game time (pausable, scaled) lives in engine::Time, not here.

#include <chrono>
#include <memory>

namespace engine::platform {

/// Wall clock and time zone of the device.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;

    /// Current time in UTC.
    virtual TimePoint Now() const = 0;
    /// Offset of local time from UTC at this moment (east positive, whole seconds).
    virtual std::chrono::seconds UtcOffset() const = 0;
};

/// The device's real clock and time zone (the TZ environment variable and /etc/localtime).
class SystemClock final : public Clock {
public:
    TimePoint Now() const override;
    std::chrono::seconds UtcOffset() const override;
};

/// The clock the process uses now: the system clock unless a test installed another.
const Clock& CurrentClock();

/// Installs a clock as the current one (nullptr restores the system clock). The caller keeps it
/// alive until it is replaced; tests use ScopedClock instead.
void SetCurrentClock(const Clock* clock);

/// Installs a clock for the lifetime of this object and restores the previous one afterwards.
class ScopedClock {
public:
    explicit ScopedClock(const Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    const Clock* previous_;
};

}  // namespace engine::platform
