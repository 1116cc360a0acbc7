#pragma once
// A static triangle-mesh collider for map geometry that boxes do not fit. It never moves
// with a rigid body; code may still move its object like any static collider. Rays do not
// hit the back faces of its triangles.

#include "engine/physics/Collider.h"

class btTriangleMesh;

namespace engine {

class MeshCollider final : public Collider {
    ORLO_COMPONENT(MeshCollider)
public:
    MeshCollider();
    ~MeshCollider() override;

    /// Vertices in the object's local space (metres).
    const std::vector<Vec3>& vertices() const { return vertices_; }
    /// Three vertex indices per triangle; front faces wind so that (b - a) x (c - a) points out.
    const std::vector<int>& indices() const { return indices_; }
    /// Replaces the mesh; triangles with an index out of range are dropped with a warning.
    void SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);

    void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

protected:
    Bounds WorldBounds(const Vec3& position, const Quat& rotation, const Vec3& scale) const override;
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;

private:
    /// True when triangle t (of indices_) names vertices that exist.
    bool ValidTriangle(size_t t) const;

    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleMesh> mesh_;  // scaled copy the Bullet shape reads

public:
    static constexpr auto Fields = FieldList{
        Field{"isTrigger", &MeshCollider::isTrigger_},
        Field{"center", &MeshCollider::center_},
        Field{"vertices", &MeshCollider::vertices_},
        Field{"indices", &MeshCollider::indices_},
    };
};

}  // namespace engine
