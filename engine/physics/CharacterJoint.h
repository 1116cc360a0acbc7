#pragma once
// A joint between this object's rigid body and a connected body: a ball-and-socket with a
// cone of swing and a limited twist (shoulders, hips, neck), or a hinge (knees, elbows).
// Ragdolls are built from these. The joint holds the two bodies in the pose they have when
// it joins the physics world (when both bodies are in it).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>

class btTypedConstraint;

namespace engine {

class PhysicsWorld;
class Rigidbody;

/// How a CharacterJoint lets its bodies move.
enum class JointKind {
    ConeTwist = 0,  ///< swing within a cone about the swing axes, twist about the main axis
    Hinge = 1,      ///< turn about the main axis only, between the low and high twist limits
};

template <>
struct EnumNames<JointKind> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"ConeTwist", 0}, {"Hinge", 1}};
};

class CharacterJoint final : public Component {
    ORLO_COMPONENT(CharacterJoint)
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Ref<Rigidbody> connectedBody;    ///< The body this one hangs from (usually the parent bone's).
    Vec3 anchor{0.0f};               ///< Pivot in this object's local space (metres).
    Vec3 axis{1.0f, 0.0f, 0.0f};     ///< Twist (or hinge) axis in local space.
    Vec3 swingAxis{0.0f, 1.0f, 0.0f};  ///< First swing axis in local space.
    JointKind kind = JointKind::ConeTwist;
    float lowTwistLimit = -20.0f;    ///< Degrees. [Limit: -180 to 0]
    float highTwistLimit = 70.0f;    ///< Degrees. [Limit: 0 to 180]
    float swing1Limit = 40.0f;       ///< Degrees about the swing axis. [Limit: 0 to 180]
    float swing2Limit = 40.0f;       ///< Degrees about the third axis. [Limit: 0 to 180]
    bool enableCollision = false;    ///< Whether the two joined bodies collide with each other.

    /// True while the joint holds its two bodies together in the simulation.
    bool isAttached() const { return constraint_ != nullptr; }
    /// World position of the pivot.
    Vec3 worldAnchor() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnFieldsLoaded() override;

    static constexpr auto Fields = FieldList{
        Field{"connectedBody", &CharacterJoint::connectedBody},
        Field{"anchor", &CharacterJoint::anchor},
        Field{"axis", &CharacterJoint::axis},
        Field{"swingAxis", &CharacterJoint::swingAxis},
        Field{"kind", &CharacterJoint::kind},
        Field{"lowTwistLimit", &CharacterJoint::lowTwistLimit, Min{-180.0f}, Max{0.0f}},
        Field{"highTwistLimit", &CharacterJoint::highTwistLimit, Min{0.0f}, Max{180.0f}},
        Field{"swing1Limit", &CharacterJoint::swing1Limit, Min{0.0f}, Max{180.0f}},
        Field{"swing2Limit", &CharacterJoint::swing2Limit, Min{0.0f}, Max{180.0f}},
        Field{"enableCollision", &CharacterJoint::enableCollision},
    };

private:
    friend class PhysicsWorld;

    /// Joins the bodies in the simulation if both are in it.
    void TryAttach();
    /// Takes the constraint out of the simulation.
    void Detach();
    /// True when `body` is one of the joint's two bodies.
    bool Involves(const Rigidbody& body) const;

    std::unique_ptr<btTypedConstraint> constraint_;
    Rigidbody* attachedA_ = nullptr;
    Rigidbody* attachedB_ = nullptr;
    bool registered_ = false;
};

}  // namespace engine
