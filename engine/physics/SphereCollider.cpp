/*
 * Turns one radius and the transform's scale into world bounds, a Bullet sphere and a box of
 * triangles. All three multiply the radius by the scale's largest absolute axis, so a stretched
 * transform still gives a round shape.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Transform.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine {

ORLO_DEFINE_COMPONENT(SphereCollider)

namespace {
constexpr float kMinRadius = 0.0005f;

float MaxAbs(const Vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }
}  // namespace

void SphereCollider::SetRadius(float radius) {
    radius = std::max(radius, 0.0f);
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

Bounds SphereCollider::WorldBounds(const Vec3& position, const Quat& rotation, const Vec3& scale) const {
    return Bounds{ShapeCenter(position, rotation, scale), Vec3(radius_ * MaxAbs(scale))};
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale) {
    // The floor keeps a zero radius or a zero scale from building a sphere of no size.
    return std::make_unique<btSphereShape>(std::max(radius_ * MaxAbs(scale), kMinRadius));
}

void SphereCollider::AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    // The box around the sphere: navigation treats round props as blocks.
    const Vec3 scale = glm::abs(transform().lossyScale());
    const float r = radius_ * MaxAbs(scale);
    // The half sizes are local, before the matrix scales them: radius 0.5 with scale (1, 2, 4)
    // gives r = 2 and half (2, 1, 0.5). A zero axis gets 0 instead of a division by zero.
    const Vec3 half(scale.x > 0 ? r / scale.x : 0.0f, scale.y > 0 ? r / scale.y : 0.0f,
                    scale.z > 0 ? r / scale.z : 0.0f);
    AppendLocalBox(transform().localToWorldMatrix(), center_, half, vertices, indices);
}

}  // namespace engine
