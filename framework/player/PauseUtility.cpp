/*
 * Keeps one PauseState per world and acts only when the request differs from it, so pauses don't
 * nest: a single resume ends any number of Pause(true) calls.
 */
#include "framework/player/PauseUtility.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"

namespace framework {

namespace {
struct PauseState {
    bool paused = false;
    float savedTimeScale = 1.0f;
    bool savedCursorLock = false;
};
}  // namespace

void PauseUtility::Pause(bool paused) {
    if (!engine::World::HasCurrent()) return;
    PauseState& s = engine::World::Current().Service<PauseState>();
    if (paused == s.paused) return;
    if (paused) {
        s.savedTimeScale = engine::Time::gameTimeScale();  // not the 0 of a hold under an ad
        // Read before the unlock below; afterwards it would record a free cursor and resuming
        // could not capture it again.
        s.savedCursorLock = engine::Input::cursorLocked();
        engine::Time::SetTimeScale(0.0f);
        engine::Input::SetCursorLocked(false);  // the pause panel needs the pointer
    } else {
        engine::Time::SetTimeScale(s.savedTimeScale);
        engine::Input::SetCursorLocked(s.savedCursorLock);
    }
    s.paused = paused;
}

bool PauseUtility::IsPaused() {
    return engine::World::HasCurrent() && engine::World::Current().Service<PauseState>().paused;
}

}  // namespace framework
