#pragma once
// A capsule collider: limbs and bodies of characters.

#include "engine/physics/Collider.h"

namespace engine {

/// Local axis a capsule runs along.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

template <>
struct EnumNames<CapsuleDirection> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"X", 0}, {"Y", 1}, {"Z", 2}};
};

class CapsuleCollider final : public Collider {
    ORLO_COMPONENT(CapsuleCollider)
public:
    /// Radius of the rounded ends in metres (scaled by the larger of the two cross axes).
    float radius() const { return radius_; }
    void SetRadius(float radius);
    /// Full length including both rounded ends, in metres (scaled along the axis).
    float height() const { return height_; }
    void SetHeight(float height);
    /// Local axis the capsule runs along.
    CapsuleDirection direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction);

    void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

    /// Radius and half length of the straight part for a world scale (both in metres).
    void ScaledDimensions(const Vec3& scale, float& radius, float& halfSegment) const;

protected:
    Bounds WorldBounds(const Vec3& position, const Quat& rotation, const Vec3& scale) const override;
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;

private:
    float radius_ = 0.5f;  ///< Metres before scaling. [Limit: >= 0]
    float height_ = 2.0f;  ///< Metres before scaling; below 2 x radius the capsule is a sphere. [Limit: >= 0]
    CapsuleDirection direction_ = CapsuleDirection::Y;

public:
    static constexpr auto Fields = FieldList{
        Field{"isTrigger", &CapsuleCollider::isTrigger_},
        Field{"center", &CapsuleCollider::center_},
        Field{"radius", &CapsuleCollider::radius_, Min{0.0f}},
        Field{"height", &CapsuleCollider::height_, Min{0.0f}},
        Field{"direction", &CapsuleCollider::direction_},
    };
};

}  // namespace engine
