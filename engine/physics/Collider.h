#pragma once
// Base of the shapes that take part in physics: solid colliders and trigger volumes.
//
// A collider on an object that has a Rigidbody, or below one, moves with that body. A collider
// with no rigid body above it is static geometry; code may still move its object, and the
// physics world follows at its next step (or at Physics::SyncTransforms). Trigger colliders
// never block anything: they report OnTriggerEnter/OnTriggerExit to the components of both
// objects when another collider starts or stops overlapping them, provided one of the two
// moves as a rigid body or character controller.
//
// The component's enabled flag and its object's active state decide whether the collider is
// in the physics world; OnDisable and OnDestroy take it out.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionObject;
class btCollisionShape;

namespace engine {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
public:
    ~Collider() override;

    /// True when this collider is a trigger volume (reports overlaps, blocks nothing).
    bool isTrigger() const { return isTrigger_; }
    /// Makes the collider a trigger volume or a solid shape.
    void SetIsTrigger(bool trigger);
    /// Offset of the shape from the object's origin, in the object's local space (metres).
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);

    /// World-space axis-aligned box around the shape (from the transform as it is now).
    Bounds bounds() const;
    /// The rigid body this collider moves with, or null for static geometry.
    Rigidbody* attachedRigidbody() const;
    /// True while the collider takes part in the physics world.
    bool isInPhysicsWorld() const { return attach_ != Attach::None; }

    /// Appends the shape's world-space surface as triangles: three indices per triangle into
    /// `vertices`, wound so that (b - a) x (c - a) points out of the solid. Boxes and meshes
    /// append their exact surface; rounded shapes a coarse polyhedron around them.
    virtual void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnFieldsLoaded() override;

protected:
    Collider();

    /// The world box of the shape for a pose of the object.
    virtual Bounds WorldBounds(const Vec3& position, const Quat& rotation, const Vec3& scale) const = 0;
    /// Builds the Bullet shape for the object's world scale (shape centred on its own origin).
    /// Null when the collider's data cannot make a shape (already logged).
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) = 0;
    /// Call after a change of the shape's size so that the physics world rebuilds it.
    void ShapeChanged();
    /// World position of the shape's centre for a pose of the object.
    Vec3 ShapeCenter(const Vec3& position, const Quat& rotation, const Vec3& scale) const {
        return position + rotation * (center_ * scale);
    }
    /// Appends an oriented box (centre and half size in the object's local space) as triangles.
    static void AppendLocalBox(const Mat4& localToWorld, const Vec3& localCenter, const Vec3& halfSize,
                               std::vector<Vec3>& vertices, std::vector<int>& indices);

    bool isTrigger_ = false;  ///< Trigger volume instead of a solid shape.
    Vec3 center_{0.0f};       ///< Local offset of the shape from the object's origin (metres).
    bool alwaysOwnObject_ = false;  ///< Never part of a rigid body (meshes, character capsules).

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class CharacterController;

    enum class Attach : uint8_t { None, Own, Body };

    Attach attach_ = Attach::None;
    Rigidbody* body_ = nullptr;  // the body this collider is part of (Attach::Body)
    Rigidbody* mover_ = nullptr;  // own-object collider that follows a rigid body (a trigger on it)
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own Bullet object (Attach::Own)
    Vec3 shapeScale_{1.0f};  // world scale the shape was built for
    Vec3 syncedPosition_{0.0f};
    Quat syncedRotation_ = QuatIdentity();
    uint64_t syncedStamp_ = 0;  // Transform::poseStamp the synced pose was checked at
    int syncedLayer_ = 0;
    uint32_t slot_ = UINT32_MAX;  // index in the physics world's list of own-object colliders
};

}  // namespace engine
