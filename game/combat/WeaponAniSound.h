#pragma once
// The handling sounds of the player's weapon models, played by their clips' animation events
// (the reload clip's clip-out, clip-in, bolt and pump steps): each a flat sound at the sound
// player's own volume. One clip field per event, named after it without "Play_".

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

// Each entry: the clip field; the event is Play_ followed by it.
#define ORLO_WEAPON_ANI_SOUNDS(X)                                                                  \
    X(w01Beretta92Fs_clipin) X(w01Beretta92Fs_clipout) X(w02M16A2_clipin) X(w02M16A2_clipout)      \
    X(w02M16A2_boltpull) X(w03W066_boltpull) X(w03W066_clipin) X(w03W066_clipout)                  \
    X(w04RemingtonM870_pump) X(w04RemingtonM870_insertshell) X(w05M134_clipoff) X(w05M134_clipon)  \
    X(w05M134_pinpull) X(w06Bazooka_boltdown) X(w06Bazooka_boltpull1) X(w07Barrett_boltpull)       \
    X(w07Barrett_clipin) X(w07Barrett_clipout)

namespace game {

class WeaponAniSound final : public engine::Component {
    ORLO_COMPONENT(WeaponAniSound)
public:
#define ORLO_CLIP_FIELD(clip) engine::AudioClipPtr clip;
    ORLO_WEAPON_ANI_SOUNDS(ORLO_CLIP_FIELD)
#undef ORLO_CLIP_FIELD

#define ORLO_FIELD_ENTRY(clip) engine::Field{#clip, &WeaponAniSound::clip},
    static constexpr auto Fields = engine::FieldList{ORLO_WEAPON_ANI_SOUNDS(ORLO_FIELD_ENTRY)};
#undef ORLO_FIELD_ENTRY

    /// Animation events: each plays its clip.
#define ORLO_PLAY_OPERATION(clip) \
    void Play_##clip() { Play(clip); }
    ORLO_WEAPON_ANI_SOUNDS(ORLO_PLAY_OPERATION)
#undef ORLO_PLAY_OPERATION

#define ORLO_MESSAGE_ENTRY(clip) engine::Message{"Play_" #clip, &WeaponAniSound::Play_##clip},
    static constexpr auto Messages = engine::MessageList{ORLO_WEAPON_ANI_SOUNDS(ORLO_MESSAGE_ENTRY)};
#undef ORLO_MESSAGE_ENTRY

private:
    void Play(const engine::AudioClipPtr& clip);
};

}  // namespace game
