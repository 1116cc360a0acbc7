#include "engine/physics/Ragdoll.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

ORLO_DEFINE_COMPONENT(Ragdoll)

namespace {
uint32_t NextGroup() {
    static uint32_t next = 0;
    next = next == UINT32_MAX ? 1 : next + 1;
    return next;
}
}  // namespace

void Ragdoll::Gather() {
    // The children are not yet active while this root is being enabled, so inactive parts
    // are gathered too; a part that stays inactive is simply not simulated.
    std::vector<Rigidbody*> found;
    gameObject().GetComponentsInChildren<Rigidbody>(found, true);
    bodies_.clear();
    bodies_.reserve(found.size());
    for (Rigidbody* b : found) bodies_.emplace_back(b);
}

void Ragdoll::OnEnable() {
    Gather();
    if (group_ == 0) group_ = NextGroup();
    enabled_ = false;
    for (const Ref<Rigidbody>& ref : bodies_) {
        Rigidbody* b = ref.Get();
        if (!b) continue;
        // The group must be set before the parts meet in the simulation, which is when they
        // turn dynamic.
        b->ignoreGroup_ = selfCollision ? 0 : group_;
        b->SetIsKinematic(true);
    }
}

void Ragdoll::OnDisable() {
    for (const Ref<Rigidbody>& ref : bodies_) {
        if (Rigidbody* b = ref.Get(); b && b->ignoreGroup_ == group_) b->ignoreGroup_ = 0;
    }
}

void Ragdoll::SetRagdollEnabled(bool enabled) {
    enabled_ = enabled;
    for (const Ref<Rigidbody>& ref : bodies_) {
        Rigidbody* b = ref.Get();
        if (!b) continue;
        b->SetIsKinematic(!enabled);
    }
}

void Ragdoll::AddForceToAll(const Vec3& force, ForceMode mode) {
    for (const Ref<Rigidbody>& ref : bodies_) {
        if (Rigidbody* b = ref.Get()) b->AddForce(force, mode);
    }
}

}  // namespace engine
