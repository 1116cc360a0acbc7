/*
 * Paces frames against an absolute schedule, so oversleeping in one frame shortens the next wait
 * instead of adding up.
 */
#include "engine/render/FramePacer.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <thread>

namespace engine::render {

FramePacer::FramePacer() : last_(Clock::now()), next_(last_) {}

float FramePacer::Wait() {
    const int fps = Time::targetFrameRate();
    if (fps > 0) {
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        next_ += period;
        const Clock::time_point now = Clock::now();
        // At 60 fps the period is about 16.7 ms: a deadline 10 ms past is kept and made up, one 20
        // ms past is dropped.
        if (next_ < now - period) next_ = now;  // far behind: do not rush to catch up
        else std::this_thread::sleep_until(next_);
    }
    const Clock::time_point now = Clock::now();
    const float seconds = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return std::clamp(seconds, 0.0f, kMaxFrameSeconds);
}

}  // namespace engine::render
