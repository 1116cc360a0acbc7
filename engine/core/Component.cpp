/*
 * Runs the enable and disable callbacks of a component and forwards its named sequences and
 * invokes to the current world's scheduler, with itself as their owner. Names are interned on the
 * way, so equal text reaches the same entries. The flags awoken_ and live_ record which callbacks
 * have already run.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; no callback runs now.
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (enabled) {
        if (!awoken_) {
            // Set before the call, so a SetEnabled made inside Awake cannot run Awake again.
            awoken_ = true;
            Awake();
        }
        // Awake may have disabled this component, deactivated its object or already made it live,
        // so all three are tested again.
        if (!live_ && enabled_ && owner_->activeInHierarchy()) {
            live_ = true;
            World::Current().QueueStart(*this);
            OnEnable();
        }
    } else if (live_) {
        live_ = false;
        OnDisable();
    }
}

uint64_t Component::StartSequence(std::string_view name, Sequence sequence) {
    return World::Current().sequences().Start(*this, InternName(name), std::move(sequence));
}

void Component::StopSequence(std::string_view name) {
    World::Current().sequences().Stop(*this, InternName(name));
}

void Component::StopAllSequences() { World::Current().sequences().StopAll(*this); }

bool Component::IsSequenceRunning(std::string_view name) const {
    return World::Current().sequences().IsRunning(*this, InternName(name));
}

void Component::Invoke(std::string_view name, std::function<void()> fn, float delay) {
    World::Current().sequences().Invoke(*this, InternName(name), std::move(fn), delay);
}

void Component::CancelInvoke(std::string_view name) {
    World::Current().sequences().CancelInvoke(*this, InternName(name));
}

void Component::CancelInvoke() { World::Current().sequences().CancelInvoke(*this, NameId{}); }

bool Component::IsInvoking(std::string_view name) const {
    return World::Current().sequences().IsInvoking(*this, InternName(name));
}

}  // namespace engine
