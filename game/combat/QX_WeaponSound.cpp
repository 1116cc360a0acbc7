/*
 * Plays a clip at the weapon's position through a sound player looked up lazily and kept.
 */
#include "game/combat/QX_WeaponSound.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "game/frontend/SoundManager.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_WeaponSound)

void QX_WeaponSound::Play(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    if (!soundManager_) {
        engine::GameObject* tagged = engine::GameObject::FindWithTag("QX_SoundManager");
        // A tagged object without a SoundManager yields null, not the shared instance, and the
        // next call searches again.
        soundManager_ = tagged ? tagged->GetComponent<SoundManager>() : SoundManager::Instance();
    }
    if (SoundManager* player = soundManager_.Get())
        player->Play3DSound(transform().position(), clip, SoundManager::soundVolume, 0.0f);
}

}  // namespace game
