#pragma once
// A second kind of projectile, started from a scene binding with FireNow. Three modes: an
// instant ray of `Range` metres, an instant line test of the same reach, or a projectile that
// flies at `speed`. Whatever it hits gets the impact effect and "Damage" (or, on a collider
// tagged "Head", "HeadShot" with 1000) on the hit collider's own object; the projectile then
// goes one frame later.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/LayerMaskField.h"
#include "framework/effects/Surface.h"

namespace game {

/// How a QX_Bullet finds what it hits.
enum class HitScanType {
    Raycast = 0,    ///< instant ray up to Range
    Lincast = 1,    ///< instant line test from the position to Range ahead
    BulletFly = 2,  ///< flies at speed, one ray per frame
};

}  // namespace game

template <>
struct engine::EnumNames<game::HitScanType> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"Raycast", 0}, {"Lincast", 1}, {"BulletFly", 2}};
};

namespace game {

class QX_Bullet final : public engine::Component {
    ORLO_COMPONENT(QX_Bullet)
public:
    /// Damage a head hit sends.
    static constexpr float kHeadShotDamage = 1000.0f;

    float Range = 100.0f;       ///< Reach of the instant modes in metres. [Limit: >= 0]
    float damage = 1.0f;        ///< Damage sent with the message; 1000 after a head hit. [Limit: >= 0]
    framework::ImpactEvent ImpactEvent = framework::ImpactEvent::Bullet;  ///< Kind of impact for the surface effects.
    float maxLifeTime = 3.0f;   ///< Seconds of game time a flying projectile lives. [Limit: >= 0]
    float speed = 200.0f;       ///< Metres per second in the flying mode. [Limit: >= 0]
    HitScanType myHitScanType = HitScanType::Raycast;
    /// Layers tested; by default every layer a ray may hit (all but "Ignore Raycast").
    engine::LayerMask LayerMask = engine::Physics::kDefaultRaycastLayers;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"Range", &QX_Bullet::Range, engine::Min{0.0f}},
        engine::Field{"damage", &QX_Bullet::damage, engine::Min{0.0f}},
        engine::Field{"ImpactEvent", &QX_Bullet::ImpactEvent},
        engine::Field{"maxLifeTime", &QX_Bullet::maxLifeTime, engine::Min{0.0f}},
        engine::Field{"speed", &QX_Bullet::speed, engine::Min{0.0f}},
        engine::Field{"myHitScanType", &QX_Bullet::myHitScanType},
        engine::Field{"LayerMask", &QX_Bullet::LayerMask},
    };

    /// Starts the projectile in its mode (bound to a control or an animation event).
    void FireNow();

    static constexpr auto Messages = engine::MessageList{
        engine::Message{"FireNow", &QX_Bullet::FireNow},
    };

    /// The position and forward direction of the last instant test (or of the flight's start).
    const engine::Ray& myRay() const { return myRay_; }
    /// The last hit.
    const engine::RaycastHit& myHit() const { return myHit_; }
    /// True while the projectile flies.
    bool canFire_b() const { return canFire_b_; }

    void Update() override;

private:
    engine::Sequence InstantHit();
    engine::Sequence RemoveNextFrame();
    engine::Sequence LifeTimer();
    void FlyStep();
    void HitSteps();

    engine::Ray myRay_;
    engine::RaycastHit myHit_;
    bool canFire_b_ = false;
};

}  // namespace game
