#include "game/enemies/Zombie.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MinimapIcon.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/enemies/AiDamageHandler.h"
#include "game/state/GameData.h"

namespace game {

ORLO_DEFINE_COMPONENT(Zombie)

void Zombie::Awake() {
    navMeshAgent = GetComponent<engine::NavMeshAgent>();
    damageHandler = GetComponent<AiDamageHandler>();
    animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    DamageHash = engine::Animator::StringToHash("Damage");
}

void Zombie::OnEnable() {
    isDie = false;
    // The body parts, kinematic until the ragdoll takes over (gathered again for every life:
    // a zombie reused from the pool has new handles).
    ragdollRigidbodys.clear();
    ragdollColliders.clear();
    std::vector<engine::Rigidbody*> bodies;
    gameObject().GetComponentsInChildren<engine::Rigidbody>(bodies, true);
    for (engine::Rigidbody* body : bodies) {
        body->SetIsKinematic(true);
        ragdollRigidbodys.emplace_back(body);
        engine::Collider* collider = body->GetComponent<engine::Collider>();
        if (collider) collider->SetIsTrigger(false);
        ragdollColliders.emplace_back(collider);
    }
    if (engine::ui::Slider* bar = healthSlider.Get()) {
        if (damageHandler) bar->SetValue(damageHandler->currentHealth / 100.0f);
        bar->gameObject().SetActive(false);
    }
    if (engine::Transform* marker = dieOver.Get()) marker->gameObject().SetActive(false);
    if (engine::MinimapIcon* icon = miniMapIcon.Get()) icon->Show();
}

void Zombie::GetDamaged() {
    if (engine::ui::Slider* bar = healthSlider.Get()) bar->gameObject().SetActive(true);
    if (animator) animator->SetTrigger(DamageHash);
}

void Zombie::GetDie() {
    isDie = true;
    if (navMeshAgent && navMeshAgent->isActiveAndEnabled()) navMeshAgent->SetIsStopped(true);
    StopAllSequences();
    if (engine::ui::Slider* bar = healthSlider.Get()) bar->gameObject().SetActive(false);
    if (engine::Transform* marker = dieOver.Get()) marker->gameObject().SetActive(true);
    if (engine::MinimapIcon* icon = miniMapIcon.Get()) icon->Remove();
}

bool Zombie::HandlerIsDead() const { return damageHandler && damageHandler->currentHealth <= 0; }

void Zombie::EnableRagdoll() {
    for (size_t i = 0; i < ragdollRigidbodys.size(); ++i) {
        if (engine::Rigidbody* body = ragdollRigidbodys[i].Get()) body->SetIsKinematic(false);
        if (engine::Collider* collider = ragdollColliders[i].Get()) collider->SetIsTrigger(false);
    }
    StartSequence("SettleRagdoll", SettleRagdoll());
}

engine::Sequence Zombie::SettleRagdoll() {
    co_await engine::EndOfFrame();
    if (animator) animator->SetEnabled(false);
    if (navMeshAgent && navMeshAgent->isActiveAndEnabled()) navMeshAgent->SetIsStopped(true);
    lookAtPlayer = false;
}

void Zombie::TryAddForce(engine::Rigidbody* rig, const engine::Ray& ray, const engine::Vec3& hitPoint, float force) {
    if (!HandlerIsDead()) return;
    EnableRagdoll();
    if (rig) rig->AddForceAtPosition(ray.direction * force, hitPoint);
}

void Zombie::AddBodyForce(float force) {
    if (!HandlerIsDead()) return;
    EnableRagdoll();
    engine::Rigidbody* body = enemyBodyRig.Get();
    if (!body) return;
    const engine::Transform* parent = body->transform().parent();
    const engine::Vec3 from = parent ? parent->position() : body->transform().position();
    body->AddForce(engine::SafeNormalize(from - GameData::bombPos) * force);
}

}  // namespace game
