#pragma once
// An impact-effect object that plays one of its hit sounds when it is created (none while the
// sound player's volume is 0) and is destroyed by the engine after its life time.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <vector>

namespace game {

class HitEffect final : public engine::Component {
    ORLO_COMPONENT(HitEffect)
public:
    std::vector<engine::AudioClipPtr> m_HitSounds;  ///< One is played, chosen uniformly; empty plays nothing.
    float m_HitEffectLifeTime = 1.0f;  ///< Seconds of game time before the object is destroyed. [Limit: >= 0]

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"m_HitSounds", &HitEffect::m_HitSounds},
        engine::Field{"m_HitEffectLifeTime", &HitEffect::m_HitEffectLifeTime, engine::Min{0.0f}},
    };

    void Awake() override;
};

}  // namespace game
