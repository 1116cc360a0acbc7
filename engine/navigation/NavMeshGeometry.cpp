/*
 * Builds an indexed triangle list in which each shape brings its own vertices, so every add shifts
 * its indices by the vertex count found on entry. Corners are not shared between shapes or merged.
 * The index list alone decides which vertices count, which is why the bounds are read through it.
 */
#include "engine/navigation/NavMeshGeometry.h"

#include <algorithm>

namespace engine {

void NavMeshGeometry::Clear() {
    vertices.clear();
    indices.clear();
}

void NavMeshGeometry::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void NavMeshGeometry::AddBox(const Mat4& localToWorld, const Vec3& center, const Vec3& size) {
    const Vec3 h = size * 0.5f;
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the sign per axis: i = 5 (binary 101) gives +x, -y, +z.
        const Vec3 local = center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        vertices.push_back(Vec3(localToWorld * Vec4(local, 1.0f)));
    }
    const Vec3 mid = Vec3(localToWorld * Vec4(center, 1.0f));
    // Corner bits: 1 = +x, 2 = +y, 4 = +z. Each face as a loop of four corners.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                              {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : kFaces) {
        const Vec3& a = vertices[base + f[0]];
        const Vec3& b = vertices[base + f[1]];
        const Vec3& c = vertices[base + f[2]];
        // The midpoint of a face's diagonal is its centre, so this points from the box centre out
        // through the face.
        const Vec3 outward = (a + c) * 0.5f - mid;
        // Clockwise seen from outside means cross(b - a, c - a) points outward; the loop order
        // above is not fixed per face (and a mirroring transform flips it), so test it.
        const bool keep = glm::dot(glm::cross(b - a, c - a), outward) >= 0.0f;
        // Swapping the second and fourth corners reverses the loop but keeps the q0-q2 diagonal.
        // Untransformed, face {0, 2, 6, 4} (-x) has its cross product along +x, so it becomes 0,
        // 4, 6 and 0, 6, 2.
        const int q0 = base + f[0], q1 = base + (keep ? f[1] : f[3]), q2 = base + f[2],
                       q3 = base + (keep ? f[3] : f[1]);
        indices.insert(indices.end(), {q0, q1, q2, q0, q2, q3});
    }
}

void NavMeshGeometry::Append(const NavMeshGeometry& other) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    indices.reserve(indices.size() + other.indices.size());
    for (int i : other.indices) indices.push_back(base + i);
}

Bounds NavMeshGeometry::ComputeBounds() const {
    bool first = true;
    Vec3 lo(0.0f), hi(0.0f);
    // Leaves out a trailing partial triangle: 8 indices count as 6.
    const size_t usable = indices.size() - indices.size() % 3;
    for (size_t i = 0; i < usable; ++i) {
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size()) continue;
        const Vec3& v = vertices[indices[i]];
        // The first valid vertex seeds both corners; starting from zero would pull the world
        // origin into the box.
        lo = first ? v : glm::min(lo, v);
        hi = first ? v : glm::max(hi, v);
        first = false;
    }
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine
