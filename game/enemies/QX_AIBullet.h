#pragma once
// The enemies' projectile. It waits where it was spawned until the shooter releases it with
// "OnMessage_CanFire" (so the shooter can turn it for spread first), then flies straight along
// its forward axis at `speed`, testing each frame exactly the distance it covers with one ray.
// On a hit it shows the surface's impact effect and sends "Damage" to what it hit, unless that
// is map geometry or another enemy; then it goes back to the pool. Unreleased or missing, it
// is removed after maxLifeTime.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/LayerMaskField.h"
#include "framework/effects/Surface.h"

namespace engine {
class TrailRenderer;
}  // namespace engine

namespace game {

class QX_AIBullet final : public engine::Component {
    ORLO_COMPONENT(QX_AIBullet)
public:
    float speed = 1000.0f;     ///< Flight speed, m/s. [Limit: >= 0]
    float maxLifeTime = 3.0f;  ///< Seconds of game time before removal when nothing is hit. [Limit: >= 0]
    float damage = 20.0f;      ///< Amount sent with "Damage". [Limit: >= 0]
    engine::LayerMask layerMask{};  ///< Layers the flight ray can hit.
    framework::ImpactEvent ImpactEvent = framework::ImpactEvent::EnemyBullet;  ///< Picks the impact effect.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"speed", &QX_AIBullet::speed, engine::Min{0.0f}},
        engine::Field{"maxLifeTime", &QX_AIBullet::maxLifeTime, engine::Min{0.0f}},
        engine::Field{"damage", &QX_AIBullet::damage, engine::Min{0.0f}},
        engine::Field{"layerMask", &QX_AIBullet::layerMask},
        engine::Field{"ImpactEvent", &QX_AIBullet::ImpactEvent},
    };

    /// Releases the projectile (message "OnMessage_CanFire"); it stays released for good.
    void OnMessage_CanFire() { canMove = true; }
    static constexpr auto Messages = engine::MessageList{
        engine::Message{"OnMessage_CanFire", &QX_AIBullet::OnMessage_CanFire},
    };

    /// One flight step over this frame's distance (run every frame while released).
    void Move();
    /// Puts the projectile on the hit point facing out of the surface and shows the impact.
    void TrySpawnFX();
    /// Sends "Damage" to the hit collider's object unless it is map geometry or an enemy.
    void TryDamage();

    /// True once released.
    bool released() const { return canMove; }
    /// The last hit of the flight ray.
    const engine::RaycastHit& lastHit() const { return hit; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    /// The life-time routine: after maxLifeTime the projectile goes back to the pool.
    engine::Sequence SetTimeToDestroy();

    engine::RaycastHit hit;
    engine::Transform* myTransform = nullptr;
    bool canMove = false;
    engine::TrailRenderer* myTrailRenderer = nullptr;
};

}  // namespace game
