#pragma once
// Keeps the window loop at Time::targetFrameRate() (60 unless the game sets another): Wait()
// sleeps until the next frame is due and returns the real time the frame covers. A loop that
// falls behind starts counting afresh instead of rushing frames to catch up.

#include <chrono>

namespace engine::render {

class FramePacer {
public:
    /// Longest frame time handed to the world, seconds (a stall, a dragged window).
    static constexpr float kMaxFrameSeconds = 0.25f;

    FramePacer();
    /// Sleeps until the next frame is due; returns the seconds since the previous call.
    float Wait();

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point last_;
    Clock::time_point next_;
};

}  // namespace engine::render
