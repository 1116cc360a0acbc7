#pragma once
// The triangles a navigation mesh is baked from, in world space. Triangles wind clockwise seen
// from their front (the engine's left-handed convention), so the top of a floor faces up;
// surfaces facing up and no steeper than the slope limit are walkable.

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

struct NavMeshGeometry {
    std::vector<Vec3> vertices;    ///< World-space positions, m.
    std::vector<int> indices;      ///< Three vertex indices per triangle.

    /// Number of triangles.
    size_t triangleCount() const { return indices.size() / 3; }
    /// True when there is no triangle.
    bool empty() const { return indices.size() < 3; }
    /// Removes every triangle.
    void Clear();
    /// Adds one triangle (clockwise seen from its front).
    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
    /// Adds the 12 outward-facing triangles of a box of `size` (m) around `center`, placed by `localToWorld`.
    void AddBox(const Mat4& localToWorld, const Vec3& center, const Vec3& size);
    /// Adds an axis-aligned box by its world-space centre and size (m).
    void AddBox(const Vec3& center, const Vec3& size) { AddBox(Mat4(1.0f), center, size); }
    /// Appends another geometry's triangles.
    void Append(const NavMeshGeometry& other);
    /// World-space bounds of the vertices that triangles use (zero box when empty).
    Bounds ComputeBounds() const;
};

}  // namespace engine
