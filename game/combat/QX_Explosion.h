#pragma once
// Area damage. On its first frame after activation the explosion creates its effects, finds
// every collider within `radius` on `damageLayer`, and sends each hit object's root "Damage"
// scaled by distance (and, one object at a time, "AddBodyForce" after storing its position in
// GameData::bombPos); it plays its sound with a random pitch and, when the sound has finished,
// removes itself (back to the pool when one is active), ready to explode again when reused.
// It also shakes the player's first-person camera, harder once the player was caught in it.
//
// The rocket of the player's launcher sets one off where it hits.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/LayerMaskField.h"

#include <vector>

namespace engine {
class AudioSource;
class Collider;
}  // namespace engine

namespace framework {
class FPCamera;
}  // namespace framework

namespace game {

class QX_Explosion final : public engine::Component {
    ORLO_COMPONENT(QX_Explosion)
public:
    float radius = 15.0f;          ///< Reach in metres. [Limit: > 0]
    float damage = 10.0f;          ///< Damage at the centre, falling linearly to 0 at the radius. [Limit: >= 0]
    float force = 500.0f;          ///< Push at the centre, in newtons. [Limit: >= 0]
    bool allowMultiDamage = false; ///< Damage every hit collider (no push) instead of each object once.
    /// Share of the camera shake left when the player asked for fewer effects. [Limit: 0-1]
    static constexpr float kReducedShake = 0.25f;
    float cameraShake = 0.2f;      ///< Strength of the camera shake; 0.5 once the player was in reach. [Limit: >= 0]
    engine::LayerMask damageLayer{};  ///< Layers searched for colliders.
    engine::AudioClipPtr explosionSound;
    float soundMinPitch = 0.8f;    ///< Lowest pitch drawn for the sound. [Limit: 0.01-3]
    float soundMaxPitch = 1.2f;    ///< Highest pitch drawn for the sound. [Limit: 0.01-3]
    std::vector<engine::TemplateRef> effectPrefabs;  ///< Effects created at the explosion, in order.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"radius", &QX_Explosion::radius, engine::Min{0.001f}},
        engine::Field{"damage", &QX_Explosion::damage, engine::Min{0.0f}},
        engine::Field{"force", &QX_Explosion::force, engine::Min{0.0f}},
        engine::Field{"allowMultiDamage", &QX_Explosion::allowMultiDamage},
        engine::Field{"cameraShake", &QX_Explosion::cameraShake, engine::Min{0.0f}},
        engine::Field{"damageLayer", &QX_Explosion::damageLayer},
        engine::Field{"explosionSound", &QX_Explosion::explosionSound},
        engine::Field{"soundMinPitch", &QX_Explosion::soundMinPitch, engine::Min{0.01f}, engine::Max{3.0f}},
        engine::Field{"soundMaxPitch", &QX_Explosion::soundMaxPitch, engine::Min{0.01f}, engine::Max{3.0f}},
        engine::Field{"effectPrefabs", &QX_Explosion::effectPrefabs},
    };

    /// True from the first frame until the explosion removes itself.
    bool hadExploded() const { return hadExploded_; }

    void Awake() override;
    void Update() override;

private:
    void Explode();
    float DistanceModifier();
    void SendDamage();
    void SendPush();
    void ShakeCamera();

    bool hadExploded_ = false;
    std::vector<const engine::Transform*> myRootTransformsHitByThisExplosion;
    std::vector<engine::Collider*> overlaps_;
    engine::Collider* myTargetCollider = nullptr;
    engine::Transform* myTargetTransform = nullptr;
    float m_DistanceModifier = 0.0f;
    engine::Transform* m_Transform = nullptr;
    engine::AudioSource* m_Audio = nullptr;
    engine::Ref<framework::FPCamera> m_FPCamera;
};

}  // namespace game
