#pragma once
// The ears of the game, usually on the camera: positioned sounds are heard from its position,
// panned by its right direction. With several enabled, the one enabled last is heard; with none,
// positioned sounds are heard from the world origin facing +z. Pausing the listener holds every
// sound where it is (each source keeps its place and still counts as playing) until it resumes.

#include "engine/core/ComponentType.h"

#include <vector>

namespace engine {

class AudioListener final : public Component {
    ORLO_COMPONENT(AudioListener)
public:
    /// The listener sounds are heard through, or null when none is enabled.
    static AudioListener* Active();
    /// Holds (true) or lets go on (false) every sound at once, as when the game is covered.
    static void SetPause(bool paused) { paused_ = paused; }
    /// True while every sound is held.
    static bool pause() { return paused_; }

    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unlist();

    static inline bool paused_ = false;
};

}  // namespace engine
