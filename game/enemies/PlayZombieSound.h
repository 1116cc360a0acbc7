#pragma once
// Sound events of the zombie's clips: the attack's grunts and the hit reaction's cry, each a
// flat sound at the sound volume.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class PlayZombieSound final : public engine::Component {
    ORLO_COMPONENT(PlayZombieSound)
public:
    engine::AudioClipPtr attack1Sound;
    engine::AudioClipPtr attack2Sound;
    engine::AudioClipPtr damagedSound;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"attack1Sound", &PlayZombieSound::attack1Sound},
        engine::Field{"attack2Sound", &PlayZombieSound::attack2Sound},
        engine::Field{"damagedSound", &PlayZombieSound::damagedSound},
    };

    /// Events of the attack clip.
    void Play_attack1Sound();
    void Play_attack2Sound();
    /// Event of the hit clip.
    void Play_damageSound();

    static constexpr auto Messages = engine::MessageList{
        engine::Message{"Play_attack1Sound", &PlayZombieSound::Play_attack1Sound},
        engine::Message{"Play_attack2Sound", &PlayZombieSound::Play_attack2Sound},
        engine::Message{"Play_damageSound", &PlayZombieSound::Play_damageSound},
    };
};

}  // namespace game
