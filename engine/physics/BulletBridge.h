#pragma once
// Shared helpers of the physics .cpp files: conversions between our math types and Bullet's,
// and what our objects store in Bullet's user fields. It names Bullet types without including
// Bullet; only the .cpp files that use these helpers include the Bullet headers.

#include "engine/core/Math.h"

class btCollisionObject;
class btCollisionShape;
class btQuaternion;
class btTransform;
class btVector3;

namespace engine {

class Collider;
class Rigidbody;
class Transform;

namespace physics {

/// What a Bullet collision object stands for (its user index).
enum class ObjectKind : int {
    None = 0,
    Collider = 1,   ///< one collider of its own (static geometry or a trigger); user pointer: Collider*
    Body = 2,       ///< a Rigidbody with its solid colliders; user pointer: Rigidbody*
    Character = 3,  ///< a CharacterController capsule; user pointer: Collider*
};

/// What the queries read from a Bullet object's broadphase entry without touching the object:
/// its filter group holds the layer bits of its colliders, its filter mask these flags.
inline constexpr int kProxyTrigger = 1;  ///< a trigger volume
inline constexpr int kProxyEmpty = 2;    ///< a body with no collider: found by nothing

/// Our vector as Bullet's (instantiated where Bullet is included).
template <typename V = btVector3>
inline V ToBt(const Vec3& v) {
    return V(v.x, v.y, v.z);
}

/// Our rotation as Bullet's.
template <typename Q = btQuaternion>
inline Q ToBtQuat(const Quat& q) {
    return Q(q.x, q.y, q.z, q.w);
}

/// Bullet's vector as ours.
template <typename V>
inline Vec3 ToVec3(const V& v) {
    return Vec3(float(v.x()), float(v.y()), float(v.z()));
}

/// Bullet's rotation as ours.
template <typename Q>
inline Quat ToQuat(const Q& q) {
    return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}

/// The collider a hit on `object` belongs to; `childIndex` picks the part of a body made of
/// several colliders. Null for objects that stand for no collider.
Collider* ColliderOf(const btCollisionObject& object, int childIndex);

/// World position, rotation and scale of a transform in one walk up the hierarchy.
struct Pose {
    Vec3 position{0.0f};
    Quat rotation = QuatIdentity();
    Vec3 scale{1.0f};

    friend bool operator==(const Pose&, const Pose&) = default;
};

/// The transform's world pose (exactly what position(), rotation() and lossyScale() give).
Pose WorldPose(const Transform& transform);

}  // namespace physics
}  // namespace engine
