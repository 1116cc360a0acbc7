#pragma once
// The ears of the game, usually on the camera: positioned sounds are heard from its position,
// panned by its right direction. With several enabled, the one enabled last is heard; with none,
// positioned sounds are heard from the world origin facing +z.

#include "engine/core/ComponentType.h"

#include <vector>

namespace engine {

class AudioListener final : public Component {
    ORLO_COMPONENT(AudioListener)
public:
    /// The listener sounds are heard through, or null when none is enabled.
    static AudioListener* Active();

    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unlist();
};

}  // namespace engine
