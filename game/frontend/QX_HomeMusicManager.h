#pragma once
// Starts the home scene's music 1.5 s after the scene starts, at the player's volume (nothing
// while music is muted). The clip and its looping are the music source's. Works as
// QX_HomeBGSound does; a home scene carries one or the other.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace game {

class QX_HomeMusicManager final : public engine::Component {
    ORLO_COMPONENT(QX_HomeMusicManager)
public:
    engine::Ref<engine::AudioSource> BGMusicAudioSource;  ///< The music, set up with its clip.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"BGMusicAudioSource", &QX_HomeMusicManager::BGMusicAudioSource},
    };

    /// Starts the music source.
    void PlayBGMusic();

    void Start() override;
    void Update() override;
};

}  // namespace game
