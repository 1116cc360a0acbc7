#pragma once
// Tells the player that progress could not be saved. The stores report every write that did not
// reach the disk (and keep what the disk holds, so the next write tries again); the notice shows
// at the first failure and then at most once per interval, so a full disk does not cover the
// screen in notices while every write keeps failing.

#include <filesystem>

namespace game {

class SaveFailureNotice {
public:
    /// Least real time between two notices, seconds. [Limit: > 0]
    static constexpr double kIntervalSeconds = 30.0;

    /// Called for a failed write of `file`: shows "CouldNotSaveUI" through the services' tips
    /// when the last notice is at least the interval old. Without the services root the failure
    /// stays in the log only and the next one may show.
    void OnWriteFailed(const std::filesystem::path& file);

    /// True when a notice at real time `now` (seconds) is due; counts it as shown.
    bool Due(double now);

private:
    bool shown_ = false;
    double lastShown_ = 0.0;
};

}  // namespace game
