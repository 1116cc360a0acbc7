#pragma once
// What a player projectile pushes when it hits a body part of a soldier ("Enemy") or a zombie
// ("Zombie"): the AI component on the root of that body takes the push, and applies it only to
// a dead body (a ragdoll).

#include "engine/core/Math.h"
#include "engine/physics/Ray.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace game {

class BodyPushTarget {
public:
    /// A projectile flying along `ray` hit the body part `rig` at `hitPoint` with `force` newtons.
    virtual void TryAddForce(engine::Rigidbody* rig, const engine::Ray& ray, const engine::Vec3& hitPoint,
                             float force) = 0;

protected:
    ~BodyPushTarget() = default;
};

}  // namespace game
