/*
 * Moves a projectile along its forward axis and ends it on the first ray hit or when its lifetime
 * runs out, whichever comes first. Each activation starts the lifetime routine and switches the
 * trail on again, which lets one instance fly more than once. Move fills the hit member, and
 * TrySpawnFX and TryDamage read it, so both depend on a successful cast just before them.
 */
#include "game/enemies/QX_AIBullet.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/TrailRenderer.h"
#include "framework/effects/SurfaceEffects.h"
#include "game/common/QX_Utility.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_AIBullet)

namespace {
const engine::NameId kDamage = engine::InternName("Damage");
constexpr const char* kLifeTime = "SetTimeToDestroy";
}  // namespace

void QX_AIBullet::Awake() { myTrailRenderer = gameObject().GetComponentInChildren<engine::TrailRenderer>(true); }

void QX_AIBullet::OnEnable() {
    myTransform = &transform();
    StartSequence(kLifeTime, SetTimeToDestroy());
    if (myTrailRenderer) myTrailRenderer->SetEnabled(true);
}

void QX_AIBullet::OnDisable() {
    if (myTrailRenderer) myTrailRenderer->SetEnabled(false);
}

void QX_AIBullet::Update() {
    if (canMove) Move();
}

engine::Sequence QX_AIBullet::SetTimeToDestroy() {
    co_await engine::Wait(maxLifeTime);
    // Deactivation ends this routine, so a projectile that already went back is not sent twice.
    if (gameObject().activeInHierarchy()) QX_Utility::Destroy(&gameObject());
}

void QX_AIBullet::Move() {
    // The ray is as long as this frame's travel: speed 100 over 0.02 s casts 2 units and, with no
    // hit, moves 2.
    const float step = speed * engine::Time::deltaTime();
    if (engine::Physics::Raycast(myTransform->position(), myTransform->forward(), hit, step, layerMask)) {
        TrySpawnFX();
        TryDamage();
        // Ends the pending timer before the projectile goes back, so it cannot run out for a
        // flight that is already over.
        StopSequence(kLifeTime);
        QX_Utility::Destroy(&gameObject());
        return;
    }
    myTransform->Translate(engine::Vec3(0.0f, 0.0f, step), true);
}

void QX_AIBullet::TrySpawnFX() {
    myTransform->SetPosition(hit.point);
    myTransform->SetRotation(engine::LookRotation(hit.normal));
    framework::SurfaceEffects::SpawnImpact(hit.point, hit.normal, hit.collider(), ImpactEvent, true);
}

void QX_AIBullet::TryDamage() {
    engine::GameObject* target = hit.gameObject();
    if (!target) return;
    const int layer = target->layer();
    if (layer == engine::Layers::NameToLayer("MapMod") || layer == engine::Layers::NameToLayer("Enemy")) return;  // walls, and enemies do not hurt each other
    target->SendMessage(kDamage, damage);
}

}  // namespace game
