/*
 * Moves a projectile by raycasts and settles what its hit does. OnEnable records the starting ray
 * and starts the life timer, OnMessage_CanFire releases the flight, and Update advances it until a
 * raycast fills myHit_. HitBullet or HitMissal then reads that hit, stops the timer, clears
 * canMove_ and gives the object up through QX_Utility::Destroy.
 */
#include "game/combat/PlayerBullet.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "framework/effects/SurfaceEffects.h"
#include "game/common/QX_Utility.h"
#include "game/combat/BodyPushTarget.h"
#include "game/state/GameData.h"

namespace game {

ORLO_DEFINE_COMPONENT(PlayerBullet)

namespace {
const engine::NameId kDamage = engine::InternName("Damage");
const engine::NameId kHeadShot = engine::InternName("HeadShot");
constexpr std::string_view kLifeTimer = "LifeTimer";
}  // namespace

void PlayerBullet::OnEnable() {
    myTransform_ = &transform();
    StartSequence(kLifeTimer, LifeTimer());
    if (engine::TrailRenderer* trail = myTrailRenderer.Get()) trail->SetEnabled(false);
    // Kept from the start because ImpactEffect later turns the transform to the surface normal,
    // while the push still needs the flight direction.
    myRay_ = engine::Ray(myTransform_->position(), myTransform_->forward());
}

void PlayerBullet::OnMessage_CanFire() {
    canMove_ = true;
    // Tracers only for players who turned the screen shake off.
    if (engine::TrailRenderer* trail = myTrailRenderer.Get()) trail->SetEnabled(GameData::ShouldShake == 0);
}

void PlayerBullet::Update() {
    if (!canMove_) return;
    // The ray is as long as the frame's move, so nothing is skipped between frames: 1000 m/s over
    // 0.02 s tests and then covers 20 m.
    const float step = speed * engine::Time::deltaTime();
    if (!engine::Physics::Raycast(myTransform_->position(), myTransform_->forward(), myHit_, step, layerMask)) {
        myTransform_->Translate(engine::vec3::forward * step, true);
        return;
    }
    if (CurrentBulletType == BulletType::Missal) {
        HitMissal();
    } else {
        HitBullet();
    }
}

void PlayerBullet::HitBullet() {
    ImpactEffect();
    TryDamage();
    TryAddForce();
    // Ends the pending wait, so that it does not ask for a second removal.
    StopSequence(kLifeTimer);
    // Cleared before the removal: a pooled projectile waits for its next "OnMessage_CanFire".
    canMove_ = false;
    QX_Utility::Destroy(&gameObject());
}

// Sends no damage or push of its own; the only thing it creates is explosionObj at the hit point.
void PlayerBullet::HitMissal() {
    myTransform_->SetPosition(myHit_.point);
    myTransform_->SetForward(myHit_.normal);
    StopSequence(kLifeTimer);
    QX_Utility::Instantiate(explosionObj.Get(), myHit_.point, engine::QuatIdentity(), nullptr);
    canMove_ = false;
    QX_Utility::Destroy(&gameObject());
}

void PlayerBullet::ImpactEffect() {
    myTransform_->SetPosition(myHit_.point);
    myTransform_->SetForward(myHit_.normal);
    framework::SurfaceEffects::SpawnImpact(myHit_.point, myHit_.normal, myHit_.collider(), ImpactEvent);
}

void PlayerBullet::TryDamage() {
    engine::GameObject* hitObject = myHit_.gameObject();
    engine::Transform* root = myHit_.root();
    if (!hitObject || !root) return;
    // Objects on this layer get the impact effect, already made by now, but no damage message.
    if (hitObject->layer() == engine::Layers::NameToLayer("MapMod")) return;
    engine::log::Debug("TryDamage");
    // The tag is read from the part that was hit, but the message goes to the root. A head hit
    // sends the fixed 1000 and ignores the damage field.
    if (hitObject->CompareTag("Head")) {
        root->gameObject().SendMessage(kHeadShot, kHeadShotDamage);
    } else {
        root->gameObject().SendMessage(kDamage, damage);
    }
}

void PlayerBullet::TryAddForce() {
    engine::Transform* root = myHit_.root();
    if (!root || !root->gameObject().CompareTag("Enemy")) return;
    myRig_ = myHit_.rigidbody();
    engine::Rigidbody* rig = myRig_.Get();
    if (!rig) return;
    // The soldier's Enemy or the zombie's Zombie on the root takes the push.
    engine::GameObject& target = root->gameObject();
    // The root needs both the "Enemy" tag and one of these exact names, so a zombie carries that
    // tag too.
    if (target.name() != "Enemy" && target.name() != "Zombie") return;
    if (BodyPushTarget* body = target.GetComponent<BodyPushTarget>()) body->TryAddForce(rig, myRay_, myHit_.point, force);
}

engine::Sequence PlayerBullet::LifeTimer() {
    co_await engine::Wait(maxLifeTime);
    // An object that is already inactive when the wait ends is left alone.
    if (gameObject().activeSelf()) QX_Utility::Destroy(&gameObject());
}

}  // namespace game
