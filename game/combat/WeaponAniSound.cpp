/*
 * Sends clips to the shared SoundManager, fetched anew per call.
 */
#include "game/combat/WeaponAniSound.h"

#include "engine/core/ComponentType.h"
#include "game/frontend/SoundManager.h"

namespace game {

ORLO_DEFINE_COMPONENT(WeaponAniSound)

void WeaponAniSound::Play(const engine::AudioClipPtr& clip) {
    // An event whose clip is unassigned stays silent.
    if (!clip) return;
    if (SoundManager* player = SoundManager::Instance()) player->Play2DSound(clip, SoundManager::soundVolume, 0.0f);
}

}  // namespace game
