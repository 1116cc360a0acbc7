#pragma once
// Frame time as components read it. Game time is scaled by timeScale (0 pauses it); real time
// runs on regardless. What covers the whole game (a full-screen ad) holds game time still
// without touching the game's own scale, which applies again once the hold ends: a game paused
// before stays paused, and a scale the game sets meanwhile waits for the end of the hold.

#include <cstdint>

namespace engine {

namespace detail {
struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double realtime = 0.0;
    float timeScale = 1.0f;  // the game's own scale
    int holds = 0;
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
    /// Scale applied to game time: the game's own, or 0 while game time is held. [Limit: >= 0]
    static float timeScale() { return state_.holds > 0 ? 0.0f : state_.timeScale; }
    /// Sets the game's scale of game time (applied once no hold is left); negative values count as 0.
    static void SetTimeScale(float scale) { state_.timeScale = scale < 0.0f ? 0.0f : scale; }
    /// The scale the game set, whether or not game time is held now.
    static float gameTimeScale() { return state_.timeScale; }
    /// Holds game time still until the matching ReleaseGameTime; holds may nest.
    static void HoldGameTime() { ++state_.holds; }
    /// Ends one hold; with none left, game time goes on at the game's own scale.
    static void ReleaseGameTime() {
        if (state_.holds > 0) --state_.holds;
    }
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
