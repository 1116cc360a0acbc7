/*
 * Turns a list of triangles into a static Bullet mesh shape, a world box and world-space
 * triangles. SetMesh stores the lists unchecked and calls ShapeChanged; when BuildShape runs, it
 * writes a scaled copy of the mesh for the Bullet shape to read and keeps that copy in mesh_.
 * Indices are checked as triangles are read, so BuildShape and AppendWorldTriangles leave out the
 * same ones.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletBridge.h"

#include <btBulletCollisionCommon.h>

namespace engine {

ORLO_DEFINE_COMPONENT(MeshCollider)

MeshCollider::MeshCollider() { alwaysOwnObject_ = true; }

// Defined here because the header only forward-declares btTriangleMesh, and unique_ptr needs the
// complete type to delete it.
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
}

// Reads indices_ up to t * 3 + 2, so t must be below indices_.size() / 3.
bool MeshCollider::ValidTriangle(size_t t) const {
    const size_t n = vertices_.size();
    for (size_t k = 0; k < 3; ++k) {
        const int i = indices_[t * 3 + k];
        if (i < 0 || static_cast<size_t>(i) >= n) return false;
    }
    return true;
}

Bounds MeshCollider::WorldBounds(const Vec3& position, const Quat& rotation, const Vec3& scale) const {
    const Vec3 origin = ShapeCenter(position, rotation, scale);
    // Without vertices the box shrinks to the shape's centre, and front() below is never called on
    // an empty list.
    if (vertices_.empty()) return Bounds{origin, Vec3(0.0f)};
    Bounds b{origin + rotation * (vertices_.front() * scale), Vec3(0.0f)};
    for (const Vec3& v : vertices_) b.Encapsulate(origin + rotation * (v * scale));
    return b;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale) {
    // The scale is baked into a copy of the vertices: Bullet's scaled-mesh wrapper takes a
    // slower ray path than the plain mesh.
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    const size_t triangles = indices_.size() / 3;
    // Leftover indices count as one dropped triangle: 7 indices give 2 triangles and 1 dropped.
    size_t dropped = indices_.size() % 3 != 0 ? 1 : 0;
    // A mirroring scale turns the faces around; swap two corners to keep their fronts.
    const bool mirrored = scale.x * scale.y * scale.z < 0.0f;
    for (size_t t = 0; t < triangles; ++t) {
        if (!ValidTriangle(t)) {
            ++dropped;
            continue;
        }
        const Vec3 a = vertices_[indices_[t * 3]] * scale;
        const Vec3 b = vertices_[indices_[t * 3 + (mirrored ? 2 : 1)]] * scale;
        const Vec3 c = vertices_[indices_[t * 3 + (mirrored ? 1 : 2)]] * scale;
        mesh->addTriangle(physics::ToBt(a), physics::ToBt(b), physics::ToBt(c), false);
    }
    if (dropped > 0) {
        log::Warn("MeshCollider on '{}': {} triangle(s) with missing vertices were left out",
                  gameObject().name(), dropped);
    }
    if (mesh->getNumTriangles() == 0) {
        if (!indices_.empty()) {
            log::Warn("MeshCollider on '{}' has no usable triangles; it collides with nothing",
                      gameObject().name());
        }
        mesh_.reset();
        return nullptr;
    }
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true, true);
    // The shape holds the raw pointer from mesh.get(); moving the unique_ptr changes the owner,
    // not the address.
    mesh_ = std::move(mesh);
    return shape;
}

void MeshCollider::AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    const Mat4 m = transform().localToWorldMatrix();
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
    const int base = static_cast<int>(vertices.size());
    // Vertices go in whole, used or not, so an index needs only base added: with 10 already
    // present, index 2 becomes 12.
    for (const Vec3& v : vertices_) vertices.push_back(Vec3(m * Vec4(v + center_, 1.0f)));
    const size_t triangles = indices_.size() / 3;
    for (size_t t = 0; t < triangles; ++t) {
        if (!ValidTriangle(t)) continue;
        indices.push_back(base + indices_[t * 3]);
        indices.push_back(base + indices_[t * 3 + (mirrored ? 2 : 1)]);
        indices.push_back(base + indices_[t * 3 + (mirrored ? 1 : 2)]);
    }
}

}  // namespace engine
