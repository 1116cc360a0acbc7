#include "game/combat/QX_Bullet.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/effects/SurfaceEffects.h"
#include "game/common/QX_Utility.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_Bullet)

namespace {
const engine::NameId kDamage = engine::InternName("Damage");
const engine::NameId kHeadShot = engine::InternName("HeadShot");
}  // namespace

void QX_Bullet::FireNow() {
    if (myHitScanType == HitScanType::BulletFly) {
        // The removal timer lives as a sequence of this component so that it dies with the
        // flight: a pooled projectile that was already removed by its hit is not removed twice.
        StartSequence("LifeTimer", LifeTimer());
        canFire_b_ = true;
        FlyStep();
        return;
    }
    StartSequence("InstantHit", InstantHit());
}

engine::Sequence QX_Bullet::InstantHit() {
    co_await engine::EndOfFrame();
    engine::Transform& t = transform();
    myRay_ = engine::Ray(t.position(), t.forward());
    bool hit = false;
    if (myHitScanType == HitScanType::Raycast) {
        hit = engine::Physics::Raycast(myRay_, myHit_, Range, LayerMask);
    } else {
        hit = engine::Physics::Linecast(myRay_.origin, myRay_.origin + myRay_.direction * Range, myHit_, LayerMask);
    }
    if (hit) {
        HitSteps();
    } else {
        StartSequence("Remove", RemoveNextFrame());
    }
}

void QX_Bullet::Update() {
    if (canFire_b_) FlyStep();
}

void QX_Bullet::FlyStep() {
    engine::Transform& t = transform();
    const float step = speed * engine::Time::deltaTime();
    if (engine::Physics::Raycast(t.position(), t.forward(), myHit_, step, LayerMask)) {
        // One hit per flight: the projectile stays at the hit point until it goes, and must not
        // find the same surface again there.
        canFire_b_ = false;
        t.SetPosition(myHit_.point);
        HitSteps();
        return;
    }
    t.Translate(engine::vec3::forward * step, true);
}

void QX_Bullet::HitSteps() {
    engine::Transform& t = transform();
    t.SetPosition(myHit_.point);
    t.SetForward(myHit_.normal);
    framework::SurfaceEffects::SpawnImpact(myHit_.point, myHit_.normal, myHit_.collider(), ImpactEvent);
    if (engine::GameObject* target = myHit_.gameObject()) {
        if (target->CompareTag("Head")) {
            damage = kHeadShotDamage;
            target->SendMessage(kHeadShot, damage);
            engine::log::Debug("QX_Bullet Head Damage");
        } else {
            target->SendMessage(kDamage, damage);
            engine::log::Debug("QX_Bullet  Damage");
        }
    }
    StartSequence("Remove", RemoveNextFrame());
}

engine::Sequence QX_Bullet::RemoveNextFrame() {
    co_await engine::NextFrame();
    QX_Utility::Destroy(&gameObject());
}

engine::Sequence QX_Bullet::LifeTimer() {
    co_await engine::Wait(maxLifeTime);
    QX_Utility::Destroy(&gameObject());
}

}  // namespace game
