/*
 * Turns what the main camera's centre ray meets into a speed factor for the touch look; a missing
 * camera or "Enemy" layer leaves the speed unchanged.
 */
#include "game/battle/AimAssist.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/state/AimSettings.h"

namespace game {

bool AimAssist::EnemyUnderCrosshair(engine::Vec3 from, engine::Vec3 view) {
    const int enemy = engine::Layers::NameToLayer("Enemy");
    if (enemy < 0) return false;
    // Walls and props block the test the way they block a bullet.
    engine::LayerMask mask{1u << enemy};
    // A name without a layer gives a negative index, which must not be used as a shift count.
    for (const char* name : {"Default", "MapMod"}) {
        if (const int layer = engine::Layers::NameToLayer(name); layer >= 0) mask.value |= 1u << layer;
    }
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(from, view, hit, kRange, mask, engine::QueryTriggerInteraction::Ignore)) return false;
    const engine::GameObject* object = hit.gameObject();
    // Walls are in the mask too, so a hit alone proves nothing.
    return object && object->layer() == enemy;
}

float AimAssist::LookFactor() {
    if (AimSettings::Current().AimAssist == 0) return 1.0f;
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return 1.0f;
    const engine::Transform& t = cam->transform();
    return EnemyUnderCrosshair(t.position(), t.forward()) ? AimSettings::kAssistSlowdown : 1.0f;
}

}  // namespace game
