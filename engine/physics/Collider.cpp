#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletCollisionCommon.h>

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    // OnDisable has taken the collider out already; this covers a world torn down mid-frame.
    if (attach_ != Attach::None) {
        if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveCollider(*this);
    }
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // A trigger is never part of a body's shape, so the collider moves between the two.
    if (isActiveAndEnabled()) {
        if (PhysicsWorld* world = PhysicsWorld::Find()) {
            world->RemoveCollider(*this);
            world->AddCollider(*this);
        }
    }
}

void Collider::SetCenter(const Vec3& center) {
    if (center == center_) return;
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (!isActiveAndEnabled()) return;
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->RebuildCollider(*this);
}

Bounds Collider::bounds() const {
    const physics::Pose pose = physics::WorldPose(transform());
    return WorldBounds(pose.position, pose.rotation, pose.scale);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (attach_ == Attach::Body) return body_;
    if (mover_) return mover_;
    if (attach_ == Attach::None) {
        // Not simulated: report the body it would join.
        return gameObject().GetComponentInParent<Rigidbody>();
    }
    return nullptr;
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }

void Collider::OnDisable() {
    if (attach_ == Attach::None) return;
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveCollider(*this);
}

void Collider::OnFieldsLoaded() { ShapeChanged(); }

void Collider::AppendLocalBox(const Mat4& m, const Vec3& c, const Vec3& h, std::vector<Vec3>& vertices,
                              std::vector<int>& indices) {
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        vertices.push_back(Vec3(m * Vec4(c + corner, 1.0f)));
    }
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2. Each face is listed so
    // that (b - a) x (c - a) points out of the box in a right-handed cross product.
    static constexpr int kFaces[12][3] = {
        {0, 4, 6}, {0, 6, 2},  // -x
        {1, 3, 7}, {1, 7, 5},  // +x
        {0, 1, 5}, {0, 5, 4},  // -y
        {2, 6, 7}, {2, 7, 3},  // +y
        {0, 2, 3}, {0, 3, 1},  // -z
        {4, 5, 7}, {4, 7, 6},  // +z
    };
    // A mirroring scale turns the faces inside out; swap two corners to keep them outward.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
    for (const auto& f : kFaces) {
        indices.push_back(base + f[0]);
        indices.push_back(base + (mirrored ? f[2] : f[1]));
        indices.push_back(base + (mirrored ? f[1] : f[2]));
    }
}

namespace physics {

Pose WorldPose(const Transform& t) {
    Pose p{t.localPosition(), t.localRotation(), t.localScale()};
    for (const Transform* a = t.parent(); a; a = a->parent()) {
        p.position = a->localRotation() * (a->localScale() * p.position) + a->localPosition();
        p.rotation = a->localRotation() * p.rotation;
        p.scale = a->localScale() * p.scale;
    }
    return p;
}

Collider* ColliderOf(const btCollisionObject& object, int childIndex) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape) return nullptr;
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        shape = compound->getChildShape(childIndex);
    }
    return static_cast<Collider*>(shape->getUserPointer());
}

}  // namespace physics
}  // namespace engine
