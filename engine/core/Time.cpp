/*
 * Advances the frame clocks once per frame.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(float realSeconds) {
    realSeconds = std::max(realSeconds, 0.0f);
    state_.unscaledDeltaTime = realSeconds;
    // With the default cap, a 2 s hitch moves game time by 1/3 s at scale 1, but real time by 2 s.
    state_.deltaTime = std::min(realSeconds, state_.maximumDeltaTime) * timeScale();
    state_.time += state_.deltaTime;
    state_.realtime += realSeconds;
    ++state_.frameCount;
}

void Time::Reset() { state_ = detail::TimeState{}; }

}  // namespace engine
