#pragma once
// A box collider: the most common shape of map geometry and props.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
    ORLO_COMPONENT(BoxCollider)
public:
    /// Edge lengths of the box in the object's local space (metres, scaled by the transform).
    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& size);

    void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

protected:
    Bounds WorldBounds(const Vec3& position, const Quat& rotation, const Vec3& scale) const override;
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;

private:
    Vec3 size_{1.0f};  ///< Edge lengths in metres before scaling. [Limit: >= 0 on each axis]

public:
    static constexpr auto Fields = FieldList{
        Field{"isTrigger", &BoxCollider::isTrigger_},
        Field{"center", &BoxCollider::center_},
        Field{"size", &BoxCollider::size_},
    };
};

}  // namespace engine
