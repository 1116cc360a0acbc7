#pragma once
// A sphere collider: grenades, heads, small props.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
    ORLO_COMPONENT(SphereCollider)
public:
    /// Radius in metres, scaled by the largest axis of the transform's scale.
    float radius() const { return radius_; }
    void SetRadius(float radius);

    void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

protected:
    Bounds WorldBounds(const Vec3& position, const Quat& rotation, const Vec3& scale) const override;
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;

private:
    float radius_ = 0.5f;  ///< Metres before scaling. [Limit: >= 0]

public:
    static constexpr auto Fields = FieldList{
        Field{"isTrigger", &SphereCollider::isTrigger_},
        Field{"center", &SphereCollider::center_},
        Field{"radius", &SphereCollider::radius_, Min{0.0f}},
    };
};

}  // namespace engine
