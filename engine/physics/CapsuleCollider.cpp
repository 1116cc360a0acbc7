/*
 * Turns a radius, a full height and a local axis into a Bullet capsule, a world box and triangles.
 * Setters clamp negative sizes to 0 and call ShapeChanged only when the value differs. The shape,
 * bounds and triangles take their size from ScaledDimensions, so they agree under any scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Transform.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine {

ORLO_DEFINE_COMPONENT(CapsuleCollider)

namespace {
// Floor in metres applied after scaling, so a zero radius or zero scale still yields a capsule
// with some thickness.
constexpr float kMinRadius = 0.0005f;
}

void CapsuleCollider::SetRadius(float radius) {
    radius = std::max(radius, 0.0f);
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height = std::max(height, 0.0f);
    if (height == height_) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    if (direction == direction_) return;
    direction_ = direction;
    ShapeChanged();
}

// With radius 0.5, height 2, direction Y and scale (1, 2, 3), cross is 3, so radius is 1.5 and
// halfSegment is 2 * 2 * 0.5 - 1.5 = 0.5. A height below the two caps gives 0, a sphere.
void CapsuleCollider::ScaledDimensions(const Vec3& scale, float& radius, float& halfSegment) const {
    const int axis = std::clamp(static_cast<int>(direction_), 0, 2);
    const Vec3 s = glm::abs(scale);
    const float cross = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    radius = std::max(radius_ * cross, kMinRadius);
    halfSegment = std::max(height_ * s[axis] * 0.5f - radius, 0.0f);
}

Bounds CapsuleCollider::WorldBounds(const Vec3& position, const Quat& rotation, const Vec3& scale) const {
    float r = 0.0f, half = 0.0f;
    ScaledDimensions(scale, r, half);
    Vec3 axis(0.0f);
    axis[std::clamp(static_cast<int>(direction_), 0, 2)] = 1.0f;
    // The caps reach r in every direction whatever the rotation; only the straight part has to be
    // turned.
    const Vec3 along = glm::abs(rotation * axis) * half;
    return Bounds{ShapeCenter(position, rotation, scale), along + Vec3(r)};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale) {
    float r = 0.0f, half = 0.0f;
    ScaledDimensions(scale, r, half);
    switch (direction_) {
        // Bullet's capsule height is the distance between the cap centres, without the caps.
        case CapsuleDirection::X: return std::make_unique<btCapsuleShapeX>(r, half * 2.0f);
        case CapsuleDirection::Z: return std::make_unique<btCapsuleShapeZ>(r, half * 2.0f);
        default: return std::make_unique<btCapsuleShape>(r, half * 2.0f);
    }
}

void CapsuleCollider::AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    // The box around the capsule, in the object's local space.
    const Vec3 scale = glm::abs(transform().lossyScale());
    float r = 0.0f, half = 0.0f;
    ScaledDimensions(scale, r, half);
    const int axis = std::clamp(static_cast<int>(direction_), 0, 2);
    Vec3 worldHalf(r);
    worldHalf[axis] = half + r;
    // The matrix below applies the scale again, so it is divided out here; a flattened axis gets 0
    // instead of a division by zero.
    const Vec3 localHalf(scale.x > 0 ? worldHalf.x / scale.x : 0.0f, scale.y > 0 ? worldHalf.y / scale.y : 0.0f,
                         scale.z > 0 ? worldHalf.z / scale.z : 0.0f);
    AppendLocalBox(transform().localToWorldMatrix(), center_, localHalf, vertices, indices);
}

}  // namespace engine
