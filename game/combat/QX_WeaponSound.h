#pragma once
// Handling sounds of weapon models with positioned sound, played by their clips' animation
// events: each plays its clip where the weapon is, at the sound player's own volume. One clip
// field per event, named after the event in lower case without "Play_" (two differ: the
// Deagle's clip-in and the AUG's fore-arm).

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

// Each entry: the event (Play_ followed by the name) and its clip field.
#define ORLO_WEAPON_SOUNDS(X)                                                                     \
    X(AK47_boltpull, ak47_boltpull) X(AK47_clipin, ak47_clipin) X(AK47_clipout, ak47_clipout)      \
    X(Deagel_clipin, deagle_clipin) X(Deagle_clipout, deagle_clipout)                              \
    X(M4A1_boltpull, m4a1_boltpull) X(M4A1_clipin, m4a1_clipin) X(M4A1_clipout, m4a1_clipout)      \
    X(M4A1_deploy, m4a1_deploy) X(M4A1_silencer_off, m4a1_silencer_off)                            \
    X(M4A1_silencer_on, m4a1_silencer_on) X(MAC10_boltpull, mac10_boltpull)                        \
    X(MAC10_clipin, mac10_clipin) X(MAC10_clipout, mac10_clipout) X(P90_boltpull, p90_boltpull)    \
    X(P90_clipin, p90_clipin) X(P90_clipout, p90_clipout) X(P90_cliprelease, p90_cliprelease)      \
    X(AUG_clipin, aug_clipin) X(AUG_clipout, aug_clipout) X(AUG_clipforearm, aug_forearm)          \
    X(AUG_boltpull, aug_boltpull) X(AUG_boltslap, aug_boltslap) X(MP5_clipin, mp5_clipin)          \
    X(MP5_clipout, mp5_clipout) X(MP5_slideback, mp5_slideback) X(M3_pump, m3_pump)                \
    X(M3_insertshell, m3_insertshell) X(SG552_clipin, sg552_clipin) X(SG552_clipout, sg552_clipout) \
    X(SG552_boltpull, sg552_boltpull) X(AWP_deploy, awp_deploy) X(AWP_clipin, awp_clipin)          \
    X(AWP_clipout, awp_clipout) X(Grenade_throw, grenade_throw) X(Grenade_bounce, grenade_bounce)

namespace game {

class SoundManager;

class QX_WeaponSound final : public engine::Component {
    ORLO_COMPONENT(QX_WeaponSound)
public:
#define ORLO_CLIP_FIELD(event, clip) engine::AudioClipPtr clip;
    ORLO_WEAPON_SOUNDS(ORLO_CLIP_FIELD)
#undef ORLO_CLIP_FIELD

#define ORLO_FIELD_ENTRY(event, clip) engine::Field{#clip, &QX_WeaponSound::clip},
    static constexpr auto Fields = engine::FieldList{ORLO_WEAPON_SOUNDS(ORLO_FIELD_ENTRY)};
#undef ORLO_FIELD_ENTRY

    /// Animation events: each plays its clip at the weapon.
#define ORLO_PLAY_OPERATION(event, clip) \
    void Play_##event() { Play(clip); }
    ORLO_WEAPON_SOUNDS(ORLO_PLAY_OPERATION)
#undef ORLO_PLAY_OPERATION

#define ORLO_MESSAGE_ENTRY(event, clip) engine::Message{"Play_" #event, &QX_WeaponSound::Play_##event},
    static constexpr auto Messages = engine::MessageList{ORLO_WEAPON_SOUNDS(ORLO_MESSAGE_ENTRY)};
#undef ORLO_MESSAGE_ENTRY

private:
    void Play(const engine::AudioClipPtr& clip);

    engine::Ref<SoundManager> soundManager_;  // the sound player tagged "QX_SoundManager", found on first use
};

}  // namespace game
