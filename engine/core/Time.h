#pragma once
// Frame time as components read it. Game time is scaled by timeScale (0 pauses it); real time
// runs on regardless.

#include <cstdint>

namespace engine {

namespace detail {
struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double realtime = 0.0;
    float timeScale = 1.0f;
    uint64_t frameCount = 0;
    int targetFrameRate = 60;
    float maximumDeltaTime = 1.0f / 3.0f;
};
}  // namespace detail

class Time {
public:
    /// Seconds of game time the current frame covers (scaled, clamped to maximumDeltaTime).
    static float deltaTime() { return state_.deltaTime; }
    /// Seconds of real time the current frame covers.
    static float unscaledDeltaTime() { return state_.unscaledDeltaTime; }
    /// Game time in seconds since the world started (stands still while timeScale is 0).
    static double time() { return state_.time; }
    /// Real time in seconds since the world started.
    static double realtimeSinceStartup() { return state_.realtime; }
    /// Scale applied to game time. [Limit: >= 0]
    static float timeScale() { return state_.timeScale; }
    /// Sets the scale of game time; negative values count as 0.
    static void SetTimeScale(float scale) { state_.timeScale = scale < 0.0f ? 0.0f : scale; }
    /// Frames started since the world started.
    static uint64_t frameCount() { return state_.frameCount; }
    /// Frames per second the window loop aims for; 0 or less means "as fast as possible".
    static int targetFrameRate() { return state_.targetFrameRate; }
    static void SetTargetFrameRate(int fps) { state_.targetFrameRate = fps; }
    /// Longest game-time step of one frame, in seconds. [Limit: > 0]
    static float maximumDeltaTime() { return state_.maximumDeltaTime; }

    /// Starts a frame of `realSeconds`; called by the world's frame loop only.
    static void BeginFrame(float realSeconds);
    /// Back to the state of a fresh world.
    static void Reset();

private:
    static inline detail::TimeState state_{};
};

}  // namespace engine
