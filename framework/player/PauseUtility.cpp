#include "framework/player/PauseUtility.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/player/InputState.h"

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
    PauseState& s = engine::World::Current().GetService<PauseState>();
    if (paused == s.paused) return;
    InputState& input = InputState::Get();
    if (paused) {
        s.savedTimeScale = engine::Time::timeScale();
        s.savedCursorLock = input.cursorLocked();
        engine::Time::SetTimeScale(0.0f);
        input.SetCursorLocked(false);
    } else {
        engine::Time::SetTimeScale(s.savedTimeScale);
        input.SetCursorLocked(s.savedCursorLock);
    }
    s.paused = paused;
}

bool PauseUtility::IsPaused() {
    return engine::World::HasCurrent() && engine::World::Current().GetService<PauseState>().paused;
}

}  // namespace framework
