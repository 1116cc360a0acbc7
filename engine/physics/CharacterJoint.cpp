/*
 * Ties two rigid bodies together with a Bullet constraint. Enabling registers the joint with
 * PhysicsWorld, and disabling or destroying it takes it out again. TryAttach builds the constraint
 * only when both bodies are in the physics world, and Detach undoes that. A non-null constraint_
 * marks the joint as attached, and attachedA_ and attachedB_ are set and cleared along with it.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

ORLO_DEFINE_COMPONENT(CharacterJoint)

using physics::ToBt;

CharacterJoint::CharacterJoint() = default;

CharacterJoint::~CharacterJoint() {
    // OnDisable clears the flag, so a joint already disabled is not removed twice.
    if (registered_) {
        if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveJoint(*this);
    }
}

void CharacterJoint::OnEnable() {
    registered_ = true;
    PhysicsWorld::Get().AddJoint(*this);
}

void CharacterJoint::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveJoint(*this);
}

// Bullet gets the settings only when the constraint is built, so an attached joint is rebuilt,
// with the bodies' current pose as its new rest pose. An unattached one reads them at its next
// TryAttach.
void CharacterJoint::OnFieldsLoaded() {
    if (constraint_) {
        Detach();
        TryAttach();
    }
}

Vec3 CharacterJoint::worldAnchor() const { return transform().TransformPoint(anchor); }

// Checks the attached pair as well as the configured one, because connectedBody can be reassigned
// while the old constraint still holds.
bool CharacterJoint::Involves(const Rigidbody& body) const {
    return &body == attachedA_ || &body == attachedB_ || &body == GetComponent<Rigidbody>() ||
           &body == connectedBody.Get();
}

void CharacterJoint::TryAttach() {
    if (constraint_ || !isActiveAndEnabled()) return;
    Rigidbody* a = GetComponent<Rigidbody>();
    Rigidbody* b = connectedBody.Get();
    // Leaves the joint unattached without an error, so the call can be repeated once both bodies
    // are present.
    if (!a || !b || a == b || !a->isInPhysicsWorld() || !b->isInPhysicsWorld()) return;
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world) return;

    // The joint frame in world space: x along the twist axis, y along the swing axis.
    const Quat rotation = transform().rotation();
    Vec3 twist = SafeNormalize(rotation * axis);
    Vec3 swing = rotation * swingAxis;
    if (twist == vec3::zero) twist = rotation * vec3::right;
    // Removes the part of swing along twist: twist (1, 0, 0) and swing (1, 1, 0) give (0, 1, 0).
    // If nothing is left, a world axis not close to twist stands in and is squared up the same
    // way.
    swing = swing - twist * glm::dot(swing, twist);
    if (glm::length(swing) < 1e-4f) swing = glm::abs(twist.y) < 0.9f ? vec3::up : vec3::forward;
    swing = glm::normalize(swing - twist * glm::dot(swing, twist));
    const Vec3 third = glm::cross(twist, swing);
    // btMatrix3x3 takes its values row by row, so each axis fills a column.
    btMatrix3x3 basis(twist.x, swing.x, third.x, twist.y, swing.y, third.y, twist.z, swing.z, third.z);
    if (kind == JointKind::Hinge) {
        // Bullet hinges turn about the frame's z axis.
        basis = btMatrix3x3(swing.x, third.x, twist.x, swing.y, third.y, twist.y, swing.z, third.z, twist.z);
    }
    const btTransform pivot(basis, ToBt(worldAnchor()));
    btRigidBody& bodyA = *a->body_;
    btRigidBody& bodyB = *b->body_;
    // Both frames come from one world pivot, so the bodies' present pose is the zero angle the
    // limits are measured from.
    const btTransform frameA = bodyA.getWorldTransform().inverse() * pivot;
    const btTransform frameB = bodyB.getWorldTransform().inverse() * pivot;

    const float low = std::clamp(lowTwistLimit, -180.0f, 0.0f) * kDeg2Rad;
    const float high = std::clamp(highTwistLimit, 0.0f, 180.0f) * kDeg2Rad;
    if (kind == JointKind::Hinge) {
        auto hinge = std::make_unique<btHingeConstraint>(bodyA, bodyB, frameA, frameB);
        hinge->setLimit(low, high);
        constraint_ = std::move(hinge);
    } else {
        // The default limits of -20 and 70 degrees give a twist span of max(20, 70) = 70 either
        // way.
        auto cone = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, frameA, frameB);
        // Bullet's twist limit is symmetric: the wider side of the range is used.
        cone->setLimit(std::clamp(swing1Limit, 0.0f, 180.0f) * kDeg2Rad,
                       std::clamp(swing2Limit, 0.0f, 180.0f) * kDeg2Rad, std::max(-low, high));
        constraint_ = std::move(cone);
    }
    // Bullet's flag disables collisions between the linked bodies, hence the negation. The world
    // keeps only a raw pointer; constraint_ stays the owner.
    world->bullet().addConstraint(constraint_.get(), !enableCollision);
    attachedA_ = a;
    attachedB_ = b;
}

void CharacterJoint::Detach() {
    if (!constraint_) return;
    // Must come before the reset, or the world would be left with a dangling pointer.
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->bullet().removeConstraint(constraint_.get());
    constraint_.reset();
    attachedA_ = nullptr;
    attachedB_ = nullptr;
}

}  // namespace engine
