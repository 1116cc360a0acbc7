#pragma once
// A rigid body: the object moves under gravity, forces and contacts (dynamic), or follows its
// transform and pushes dynamic bodies out of the way (kinematic). The solid colliders on its
// object and on child objects without a rigid body of their own form its shape.
//
// While dynamic, the physics step writes the body's pose to the transform; setting the
// transform from code teleports the body at the next step. While kinematic, the body follows
// the transform (animated ragdoll bones, a gun held in a hand).
//
// Colliders on child objects are placed in the body's shape where they are when they join;
// moving such a child relative to the body later takes a disable/enable of the collider. The
// same holds for re-parenting a collider under another body.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;

/// How AddForce and AddForceAtPosition interpret their vector.
enum class ForceMode {
    Force = 0,           ///< newtons, applied over the next physics step (mass matters)
    Acceleration = 5,    ///< m/s², applied over the next physics step (mass ignored)
    Impulse = 1,         ///< newton-seconds, applied at once (mass matters)
    VelocityChange = 2,  ///< m/s, applied at once (mass ignored)
};

template <>
struct EnumNames<ForceMode> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {
        {"Force", 0}, {"Acceleration", 5}, {"Impulse", 1}, {"VelocityChange", 2}};
};

/// Axes a body may not move along or turn about (bit flags).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezePosition = 14,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezeRotation = 112,
    FreezeAll = 126,
};

template <>
struct EnumNames<RigidbodyConstraints> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {
        {"None", 0},           {"FreezePositionX", 2}, {"FreezePositionY", 4},  {"FreezePositionZ", 8},
        {"FreezePosition", 14}, {"FreezeRotationX", 16}, {"FreezeRotationY", 32}, {"FreezeRotationZ", 64},
        {"FreezeRotation", 112}, {"FreezeAll", 126}};
};

class Rigidbody final : public Component {
    ORLO_COMPONENT(Rigidbody)
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Mass in kilograms. [Limit: >= 0.0001]
    float mass() const { return mass_; }
    void SetMass(float kg);
    /// Linear drag in 1/s: velocity falls by the factor e^-drag each second. [Limit: >= 0]
    float drag() const { return drag_; }
    void SetDrag(float drag);
    /// Angular drag in 1/s, as drag for the spin. [Limit: >= 0]
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    /// Whether the world's gravity pulls the body.
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    /// Kinematic bodies follow their transform; dynamic ones are moved by the simulation.
    bool isKinematic() const { return isKinematic_; }
    /// Switches at once, so a force applied right after making a body dynamic takes effect.
    void SetIsKinematic(bool kinematic);
    /// Frozen axes of movement and rotation.
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    /// True when every rotation axis is frozen.
    bool freezeRotation() const;
    /// Freezes (or frees) all three rotation axes.
    void SetFreezeRotation(bool freeze);

    /// Linear velocity in m/s (zero while kinematic or outside the physics world).
    Vec3 velocity() const;
    void SetVelocity(const Vec3& velocity);
    /// Angular velocity in radians per second about the world axes.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& velocity);

    /// Pushes the body's centre of mass. Ignored while kinematic or outside the physics world.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Pushes the body at a world point (which also makes it spin).
    void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    /// Turns the body; torque in newton-metres (or as the mode says) about the world axes.
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// Moves the body to a world position at the next physics step (a kinematic body sweeps
    /// there and pushes what is in the way; a dynamic one is placed there).
    void MovePosition(const Vec3& position);
    /// Turns the body to a world rotation at the next physics step.
    void MoveRotation(const Quat& rotation);

    /// World position of the centre of mass (the object's position while not simulated).
    Vec3 worldCenterOfMass() const;
    /// True while the simulation has put the body to rest.
    bool IsSleeping() const;
    /// Wakes the body so that the simulation moves it again.
    void WakeUp();
    /// True while the body takes part in the physics world.
    bool isInPhysicsWorld() const { return inWorld_; }
    /// The colliders that make up the body's shape.
    const std::vector<Collider*>& attachedColliders() const { return colliders_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnFieldsLoaded() override;

private:
    friend class PhysicsWorld;
    friend class CharacterJoint;
    friend class Ragdoll;

    /// Mass and inertia as the body currently needs them (zero while kinematic).
    void ApplyMassProperties();
    /// Damping, gravity and frozen axes on the Bullet body.
    void ApplyMotionSettings();

    float mass_ = 1.0f;          ///< kg. [Limit: >= 0.0001]
    float drag_ = 0.0f;          ///< 1/s. [Limit: >= 0]
    float angularDrag_ = 0.05f;  ///< 1/s. [Limit: >= 0]
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

    // Simulation state, owned here and driven by the physics world.
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;  // when several colliders form the shape
    std::vector<Collider*> colliders_;
    Vec3 frameOffset_{0.0f};  // body frame (centre of mass) relative to the object, world units
    Quat frameRotation_ = QuatIdentity();
    Vec3 syncedPosition_{0.0f};  // object pose last exchanged with the simulation
    Quat syncedRotation_ = QuatIdentity();
    Vec3 syncedScale_{1.0f};
    uint64_t syncedStamp_ = 0;  // Transform::poseStamp the synced pose was checked at
    int syncedLayer_ = 0;
    Vec3 movePosition_{0.0f};
    Quat moveRotation_ = QuatIdentity();
    bool movePending_ = false;
    bool rotatePending_ = false;
    bool inWorld_ = false;
    bool parked_ = false;  // out of Bullet for a moment while its object goes inactive
    uint32_t slot_ = UINT32_MAX;
    uint32_t ignoreGroup_ = 0;  // bodies of one ragdoll share a group and do not collide
    int depth_ = 0;             // hierarchy depth, parents written before children

public:
    static constexpr auto Fields = FieldList{
        Field{"mass", &Rigidbody::mass_, Min{0.0001f}},
        Field{"drag", &Rigidbody::drag_, Min{0.0f}},
        Field{"angularDrag", &Rigidbody::angularDrag_, Min{0.0f}},
        Field{"useGravity", &Rigidbody::useGravity_},
        Field{"isKinematic", &Rigidbody::isKinematic_},
        Field{"constraints", &Rigidbody::constraints_},
    };
};

}  // namespace engine
