/*
 * Both message handlers go through Forward, which resends the same message name and amount to the
 * target object. The forwarding_ flag is raised just for the time of the send.
 */
#include "game/combat/QX_DamageTransfer.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_DamageTransfer)

namespace {
const engine::NameId kDamage = engine::InternName("Damage");
const engine::NameId kHeadShot = engine::InternName("HeadShot");
}  // namespace

void QX_DamageTransfer::Damage(float damage) { Forward(kDamage, damage); }

void QX_DamageTransfer::HeadShot(float damage) { Forward(kHeadShot, damage); }

void QX_DamageTransfer::Forward(engine::NameId message, float damage) {
    if (!enabled()) return;
    engine::GameObject* target = TargetObject.Get();
    if (!target) {
        engine::log::Error("There is no TargeObject!");
        return;
    }
    // A transfer whose target leads back to itself (bad scene data) would forward forever.
    if (forwarding_) {
        engine::log::Error("QX_DamageTransfer on '{}': the target leads back here; message dropped", name());
        return;
    }
    forwarding_ = true;
    target->SendMessage(message, damage);
    forwarding_ = false;
}

}  // namespace game
