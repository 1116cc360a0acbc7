/*
 * Walks a character to a marker, with CanGo as the switch. Start looks up the character and the
 * marker, turns to the marker and starts RunToTarget, which sets CanGo after the wait. Update then
 * moves this component's own object forward each frame until OnTriggerEnter meets the marker and
 * clears CanGo.
 */
#include "game/frontend/HomeNPC.h"

#include "engine/core/ComponentType.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace game {

ORLO_DEFINE_COMPONENT(HomeNPC)

void HomeNPC::Start() {
    if (engine::GameObject* npc = engine::GameObject::FindWithTag("NPC")) NPC = engine::Ref<engine::GameObject>(npc);
    if (engine::GameObject* marker = engine::GameObject::Find("TargetPos"))
        TargetPos = engine::Ref<engine::Transform>(&marker->transform());
    FaceTarget();
    if (engine::GameObject* npc = NPC.Get()) {
        if (auto* a = npc->GetComponentInChildren<engine::Animator>()) animator = engine::Ref<engine::Animator>(a);
    }
    StartSequence("RunToTarget", RunToTarget());
}

engine::Sequence HomeNPC::RunToTarget() {
    co_await engine::Wait(kStandSeconds);
    CanGo = true;
}

void HomeNPC::FaceTarget() {
    const engine::Transform* target = TargetPos.Get();
    if (!target) return;
    engine::Transform& self = transform();
    const engine::Vec3 here = self.position();
    const engine::Vec3 there = target->position();
    if (there.x == here.x && there.z == here.z) return;  // on the marker: no direction to face
    // Taking the marker's x and z but its own height keeps the character from tilting up or down.
    self.LookAt(engine::Vec3(there.x, here.y, there.z));
}

void HomeNPC::Update() {
    if (!CanGo) return;
    FaceTarget();
    engine::Transform& self = transform();
    // Scaled by the frame time, so the speed does not depend on the frame rate.
    self.SetPosition(self.position() + self.forward() * (Speed * engine::Time::deltaTime()));
    if (engine::Animator* a = animator.Get()) a->SetBool("IsRun", true);
}

void HomeNPC::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().name() != "TargetPos") return;
    CanGo = false;
    if (engine::Animator* a = animator.Get()) a->SetBool("IsDance", true);
}

}  // namespace game
