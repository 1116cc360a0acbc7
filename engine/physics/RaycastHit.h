#pragma once
// What a ray or a sweep hit. Caller-owned; the collider is held by handle, so a hit kept
// across frames reads null once the collider is gone.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace engine {

class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point{0.0f};       ///< World point where the surface was met.
    Vec3 normal{0.0f};      ///< Unit surface normal there, facing back along the ray.
    float distance = 0.0f;  ///< Metres from the origin to the point.
    Ref<Collider> colliderRef;

    /// The collider hit, or null (no hit, or destroyed since).
    Collider* collider() const { return colliderRef.Get(); }
    /// The hit collider's object.
    GameObject* gameObject() const;
    /// The hit collider's transform.
    Transform* transform() const;
    /// Top of the hit collider's hierarchy (transform().root()).
    Transform* root() const;
    /// The rigid body the hit collider moves with, or null.
    Rigidbody* rigidbody() const;
    /// World box around the hit collider (empty at the origin when there is none).
    Bounds bounds() const;
    /// True when the record holds a hit on a live collider.
    explicit operator bool() const { return collider() != nullptr; }
};

}  // namespace engine
