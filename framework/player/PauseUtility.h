#pragma once
// Pauses and resumes the game: pausing stops game time (time scale 0), so that timed sequences,
// timers, movement and the view stand still, and frees a cursor captured for mouse look;
// resuming puts back the time scale and the cursor capture it found. The state belongs to the
// current world.

namespace framework {

class PauseUtility {
public:
    /// Pauses (true) or resumes (false). Pausing twice keeps the first saved state; resuming
    /// when this utility did not pause changes nothing.
    static void Pause(bool paused);
    /// True while the game is paused by this utility.
    static bool IsPaused();
};

}  // namespace framework
