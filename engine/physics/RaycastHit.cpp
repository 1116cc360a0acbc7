/*
 * Answers questions about a hit by resolving its collider handle anew on each call, so a hit kept
 * after its collider is gone gives null, or a default Bounds, and a result should not be stored in
 * its place.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

GameObject* RaycastHit::gameObject() const {
    Collider* c = collider();
    return c ? &c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    Collider* c = collider();
    return c ? &c->transform() : nullptr;
}

Transform* RaycastHit::root() const {
    Collider* c = collider();
    return c ? &c->transform().root() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider();
    return c ? c->attachedRigidbody() : nullptr;
}

Bounds RaycastHit::bounds() const {
    Collider* c = collider();
    return c ? c->bounds() : Bounds{};
}

}  // namespace engine
