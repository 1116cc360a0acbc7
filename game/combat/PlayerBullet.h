#pragma once
// The player's projectile. The weapon creates it at the muzzle facing the aim and then sends it
// "OnMessage_CanFire"; from then on it flies straight at `speed`, tests the stretch it covers
// each frame with one raycast, and on its first hit either hurts what it met (Bullet: impact
// effect, "Damage" or "HeadShot" to the hit object's root, a push on a dead enemy's body part)
// or sets off its explosion there (Missal). A projectile that never flies, or flies into
// nothing, goes after `maxLifeTime`. Pooled: every activation starts a fresh life.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LayerMaskField.h"
#include "engine/render/TrailRenderer.h"
#include "framework/effects/Surface.h"

namespace game {

/// What a player projectile does when it hits.
enum class BulletType {
    Bullet = 0,  ///< damage, impact effect and push
    Missal = 1,  ///< an explosion at the hit point
};

}  // namespace game

template <>
struct engine::EnumNames<game::BulletType> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"Bullet", 0}, {"Missal", 1}};
};

namespace game {

class PlayerBullet final : public engine::Component {
    ORLO_COMPONENT(PlayerBullet)
public:
    /// Headshot damage the player's projectiles send.
    static constexpr int kHeadShotDamage = 1000;

    BulletType CurrentBulletType = BulletType::Bullet;  ///< What happens on a hit.
    engine::TemplateRef explosionObj;                   ///< Created at the hit point of a Missal.
    float speed = 1000.0f;       ///< Flight speed in metres per second. [Limit: >= 0]
    float maxLifeTime = 3.0f;    ///< Seconds of game time before an unfired or missing projectile goes. [Limit: >= 0]
    float damage = 20.0f;        ///< Damage sent with "Damage". [Limit: >= 0]
    float force = 500.0f;        ///< Push given to a dead enemy's hit body part, in newtons. [Limit: >= 0]
    engine::LayerMask layerMask{};  ///< Layers the flight raycast tests.
    framework::ImpactEvent ImpactEvent = framework::ImpactEvent::Bullet;  ///< Kind of impact for the surface effects.
    engine::Ref<engine::TrailRenderer> myTrailRenderer;  ///< The tracer (shown in flight when the shake is off).

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"CurrentBulletType", &PlayerBullet::CurrentBulletType},
        engine::Field{"explosionObj", &PlayerBullet::explosionObj},
        engine::Field{"speed", &PlayerBullet::speed, engine::Min{0.0f}},
        engine::Field{"maxLifeTime", &PlayerBullet::maxLifeTime, engine::Min{0.0f}},
        engine::Field{"damage", &PlayerBullet::damage, engine::Min{0.0f}},
        engine::Field{"force", &PlayerBullet::force, engine::Min{0.0f}},
        engine::Field{"layerMask", &PlayerBullet::layerMask},
        engine::Field{"ImpactEvent", &PlayerBullet::ImpactEvent},
        engine::Field{"myTrailRenderer", &PlayerBullet::myTrailRenderer},
    };

    /// Lets the projectile fly; sent by the weapon right after creating it.
    void OnMessage_CanFire();

    static constexpr auto Messages = engine::MessageList{
        engine::Message{"OnMessage_CanFire", &PlayerBullet::OnMessage_CanFire},
    };

    /// The position and forward direction the projectile had when it became active.
    const engine::Ray& myRay() const { return myRay_; }
    /// The last hit.
    const engine::RaycastHit& myHit() const { return myHit_; }
    /// The rigid body of the last pushed hit, if any.
    engine::Rigidbody* myRig() const { return myRig_.Get(); }
    /// True from "OnMessage_CanFire" until the hit.
    bool canMove() const { return canMove_; }

    void OnEnable() override;
    void Update() override;

private:
    void HitBullet();
    void HitMissal();
    void ImpactEffect();
    void TryDamage();
    void TryAddForce();
    engine::Sequence LifeTimer();

    engine::Transform* myTransform_ = nullptr;
    engine::Ray myRay_;
    engine::RaycastHit myHit_;
    engine::Ref<engine::Rigidbody> myRig_;
    bool canMove_ = false;
};

}  // namespace game
