/*
 * Gives one box, stored as a local centre and edge lengths, in three forms: world bounds, a Bullet
 * shape and triangles such as the navigation bake gathers. Sizes go through abs, so a negative
 * edge still yields a positive half extent.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletBridge.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine {

ORLO_DEFINE_COMPONENT(BoxCollider)

namespace {
// Bullet keeps a collision margin inside a box; thin boxes get a thinner one.
constexpr float kBoxMargin = 0.04f;
constexpr float kMinHalfExtent = 0.0005f;
}  // namespace

void BoxCollider::SetSize(const Vec3& size) {
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

Bounds BoxCollider::WorldBounds(const Vec3& position, const Quat& rotation, const Vec3& scale) const {
    const Vec3 half = glm::abs(size_ * scale) * 0.5f;
    const glm::mat3 r = glm::mat3_cast(rotation);
    Vec3 extents(0.0f);
    // Sums how far each rotated half axis reaches along the world axes. A box with half extents of
    // 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 in x and z.
    for (int axis = 0; axis < 3; ++axis) extents += glm::abs(r[axis]) * half[axis];
    return Bounds{ShapeCenter(position, rotation, scale), extents};
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale) {
    const Vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vec3(kMinHalfExtent));
    auto shape = std::make_unique<btBoxShape>(physics::ToBt(half));
    const float smallest = std::min({half.x, half.y, half.z});
    // The margin is at most half the smallest half extent: 0.01 gives 0.005, while from 0.08
    // upwards kBoxMargin applies.
    shape->setMargin(std::min(kBoxMargin, smallest * 0.5f));
    return shape;
}

void BoxCollider::AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    AppendLocalBox(transform().localToWorldMatrix(), center_, glm::abs(size_) * 0.5f, vertices, indices);
}

}  // namespace engine
