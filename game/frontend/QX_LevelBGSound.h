#pragma once
// A battle scene's ambience: 2 s after the scene starts, and then every 4 s for the life of the
// scene, one clip picked at random from LevelBGSounds plays once on the ambience source (cutting
// off the one before), at the player's volume; above half volume each clip is up to 0.2 quieter,
// drawn at random. Nothing plays while music is muted.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

#include <cstdint>
#include <vector>

namespace game {

class QX_LevelBGSound final : public engine::Component {
    ORLO_COMPONENT(QX_LevelBGSound)
public:
    /// Seconds of game time from the start to the first clip.
    static constexpr float kStartDelay = 2.0f;
    /// Seconds of game time between two clips.
    static constexpr float kPeriod = 4.0f;
    /// Largest step down of a clip's volume above half volume.
    static constexpr float kVolumeSpread = 0.2f;

    engine::Ref<engine::AudioSource> BGMusicAudioSource;  ///< Where the clips play.
    std::vector<engine::AudioClipPtr> LevelBGSounds;      ///< The clips to pick from.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"BGMusicAudioSource", &QX_LevelBGSound::BGMusicAudioSource},
        engine::Field{"LevelBGSounds", &QX_LevelBGSound::LevelBGSounds},
    };

    /// Starts the ambience sequence.
    void PlayMusic();
    /// A clip's volume at volume `v` for a draw `u` in [0, 1]: v up to half volume, else
    /// between v - 0.2 and v.
    static float ClipVolume(float v, float u);

    void Start() override;
    void Update() override;

private:
    engine::Sequence PlayAmbience();
    float Draw();  // in [0, 1], from the ambience's own generator: the game's stays untouched

    uint64_t rng_ = 0x9E3779B97F4A7C15ull;
    float drawnScale_ = 1.0f;  // the clip's volume over the volume it was drawn at
};

}  // namespace game
