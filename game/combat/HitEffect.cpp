/*
 * Does all its work once in Awake: it plays one random sound and books the object's destruction.
 */
#include "game/combat/HitEffect.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/frontend/SoundManager.h"

namespace game {

ORLO_DEFINE_COMPONENT(HitEffect)

void HitEffect::Awake() {
    if (SoundManager::soundVolume != 0.0f && !m_HitSounds.empty()) {
        // The pick indexes the list directly, so the upper bound must be exclusive: three sounds
        // give 0 to 2.
        const int pick = engine::Random::Range(0, static_cast<int>(m_HitSounds.size()));
        const engine::AudioClipPtr& clip = m_HitSounds[static_cast<size_t>(pick)];
        if (auto* source = GetComponent<engine::AudioSource>(); source && clip) source->PlayOneShot(clip);
    }
    // Outside the sound check, so a muted effect still goes away.
    engine::Destroy(&gameObject(), m_HitEffectLifeTime);
}

}  // namespace game
