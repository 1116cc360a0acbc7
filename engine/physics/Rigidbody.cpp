/*
 * Carries a component's physics settings over to the Bullet body in `body_`. Setters store their
 * value in a field at once, so they also work before the body has joined the world, and touch
 * Bullet only while `inWorld_` is set. The two Apply methods copy the stored fields to Bullet,
 * while joining, leaving and switching to or from kinematic go through the physics world. Forces
 * and velocities are dropped unless the body is simulated and dynamic; MovePosition and
 * MoveRotation only record a target.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

ORLO_DEFINE_COMPONENT(Rigidbody)

using physics::ToBt;
using physics::ToVec3;

namespace {
// Mass must stay above zero, because Bullet reads zero mass as a body that cannot move.
constexpr float kMinMass = 0.0001f;

// Drag in 1/s (velocity falls as e^-drag*t) as Bullet's damping, which keeps (1 - d) of the
// velocity per second.
float DampingOf(float drag) { return std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f); }

int Bits(RigidbodyConstraints c) { return static_cast<int>(c); }
}  // namespace

// Defined here rather than in the header, where the Bullet types held by unique_ptr are only
// forward declared.
Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (inWorld_) {
        // Find can return null, unlike Get, so tearing down a body does not need a world to exist.
        if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveBody(*this);
    }
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (!inWorld_) return;
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveBody(*this);
}

// Loading writes the fields directly, past the setters, so the mass limit is applied again here.
// The previous kinematic state is unknown, so the world is told even if it did not change.
void Rigidbody::OnFieldsLoaded() {
    mass_ = std::max(mass_, kMinMass);
    if (!inWorld_) return;
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->SetBodyKinematic(*this);
}

void Rigidbody::SetMass(float kg) {
    mass_ = std::max(kg, kMinMass);
    // Inertia depends on mass, so both are worked out again together.
    if (inWorld_) ApplyMassProperties();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    if (inWorld_) ApplyMotionSettings();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    if (inWorld_) ApplyMotionSettings();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (inWorld_) ApplyMotionSettings();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (!inWorld_) return;
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->SetBodyKinematic(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    if (inWorld_) ApplyMotionSettings();
}

bool Rigidbody::freezeRotation() const {
    // Compares with the whole mask, so a partly frozen body gives false: X alone is 16 & 112 = 16,
    // not 112.
    return (Bits(constraints_) & Bits(RigidbodyConstraints::FreezeRotation)) == Bits(RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    const int rotation = Bits(RigidbodyConstraints::FreezeRotation);
    // Position bits survive both ways: 2 | 112 = 114 when freezing, 114 & ~112 = 2 when freeing.
    const int bits = freeze ? (Bits(constraints_) | rotation) : (Bits(constraints_) & ~rotation);
    SetConstraints(static_cast<RigidbodyConstraints>(bits));
}

// Needs `body_` with its collision shape in place; the setters ensure this by checking `inWorld_`.
void Rigidbody::ApplyMassProperties() {
    btRigidBody& body = *body_;
    if (isKinematic_) {
        // Bullet flags a zero-mass body as static here, so the flags are corrected afterwards.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // Kinematic, not static: Bullet then works out its velocity from how it moves.
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        body.getCollisionShape()->calculateLocalInertia(mass_, inertia);
        body.setCollisionFlags(body.getCollisionFlags() &
                               ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
        body.setMassProps(mass_, inertia);
        // Forced, because a plain setActivationState would not replace DISABLE_DEACTIVATION and
        // the body could never sleep again.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0.0f);
    }
    body.updateInertiaTensor();
}

void Rigidbody::ApplyMotionSettings() {
    btRigidBody& body = *body_;
    body.setDamping(DampingOf(drag_), DampingOf(angularDrag_));
    const int c = Bits(constraints_);
    // A factor of 0 cancels motion from forces on that axis. Constraints 2 | 64 = 66 give linear
    // (0, 1, 1) and angular (1, 1, 0).
    body.setLinearFactor(btVector3(c & Bits(RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                   c & Bits(RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                   c & Bits(RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3(c & Bits(RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                    c & Bits(RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                    c & Bits(RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    PhysicsWorld* world = PhysicsWorld::Find();
    if (useGravity_ && world) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(world->gravity()));
    } else {
        // Without this flag, Bullet would overwrite the zero gravity below with the world's own.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // Small fast bodies (grenades, dropped guns) are swept so they do not pass through walls.
    btVector3 lo, hi;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    // A 0.2 x 0.3 x 1 box gives 0.2: it is swept once it moves over 0.1 in a step, with a sphere
    // of radius 0.08. The 0.01 floor keeps both values above zero for flat shapes.
    const float smallest = std::max(0.01f, float(std::min({size.x(), size.y(), size.z()})));
    body.setCcdMotionThreshold(smallest * 0.5f);
    body.setCcdSweptSphereRadius(smallest * 0.4f);
}

Vec3 Rigidbody::velocity() const { return inWorld_ ? ToVec3(body_->getLinearVelocity()) : Vec3(0.0f); }

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!inWorld_ || isKinematic_) return;
    body_->setLinearVelocity(ToBt(v));
    // A sleeping body is not integrated, so the new velocity would have no effect without waking
    // it.
    body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const { return inWorld_ ? ToVec3(body_->getAngularVelocity()) : Vec3(0.0f); }

void Rigidbody::SetAngularVelocity(const Vec3& v) {
    if (!inWorld_ || isKinematic_) return;
    body_->setAngularVelocity(ToBt(v));
    body_->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!inWorld_ || isKinematic_) return;
    btRigidBody& body = *body_;
    body.activate(true);
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(ToBt(force)); break;
        // Multiplying by mass cancels Bullet's division: 3 m/s² on 2 kg becomes 6 N, which gives 3
        // m/s² again.
        case ForceMode::Acceleration: body.applyCentralForce(ToBt(force * mass_)); break;
        case ForceMode::Impulse: body.applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: body.applyCentralImpulse(ToBt(force * mass_)); break;
    }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    if (!inWorld_ || isKinematic_) return;
    btRigidBody& body = *body_;
    body.activate(true);
    // Bullet expects the lever arm from the centre of mass, not a world point.
    const btVector3 offset = ToBt(position) - body.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: body.applyForce(ToBt(force), offset); break;
        case ForceMode::Acceleration: body.applyForce(ToBt(force * mass_), offset); break;
        case ForceMode::Impulse: body.applyImpulse(ToBt(force), offset); break;
        case ForceMode::VelocityChange: body.applyImpulse(ToBt(force * mass_), offset); break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!inWorld_ || isKinematic_) return;
    btRigidBody& body = *body_;
    body.activate(true);
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: body.applyTorque(t); break;
        // Multiplies by the world inertia tensor, so that Bullet's inverse inertia cancels out and
        // the shape does not matter.
        case ForceMode::Acceleration: body.applyTorque(body.getInvInertiaTensorWorld().inverse() * t); break;
        case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            // Setting the velocity directly skips the angular factor, so it is applied by hand to
            // keep frozen axes still.
            body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
            break;
    }
}

// Only the last target set before the step counts. Position and rotation have separate flags, so
// either can be requested alone.
void Rigidbody::MovePosition(const Vec3& position) {
    movePosition_ = position;
    movePending_ = true;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    moveRotation_ = glm::normalize(rotation);
    rotatePending_ = true;
}

Vec3 Rigidbody::worldCenterOfMass() const {
    return inWorld_ ? ToVec3(body_->getCenterOfMassPosition()) : transform().position();
}

// False also covers kinematic bodies and those outside the world, so it does not prove that the
// body is moving.
bool Rigidbody::IsSleeping() const { return inWorld_ && !isKinematic_ && !body_->isActive(); }

void Rigidbody::WakeUp() {
    if (inWorld_) body_->activate(true);
}

}  // namespace engine
