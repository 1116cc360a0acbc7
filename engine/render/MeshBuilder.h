#pragma once
// Builds the primitive meshes on the CPU: unit shapes centred on the origin that fit the box
// -0.5..0.5 on each axis, with one normal per face (flat shading: every face keeps its own
// vertices). A MeshRenderer scales them to its size. Needs no GL; the renderer uploads them.

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

#include <cstdint>
#include <vector>

namespace engine::render {

/// Positions and normals (6 floats per vertex) and 16-bit triangle indices.
struct MeshData {
    std::vector<float> vertices;
    std::vector<uint16_t> indices;

    size_t vertexCount() const { return vertices.size() / 6; }
    size_t triangleCount() const { return indices.size() / 3; }
    Vec3 Position(size_t i) const { return {vertices[i * 6], vertices[i * 6 + 1], vertices[i * 6 + 2]}; }
    Vec3 Normal(size_t i) const { return {vertices[i * 6 + 3], vertices[i * 6 + 4], vertices[i * 6 + 5]}; }
};

class MeshBuilder {
public:
    /// Segments around round shapes: low-poly, but round enough at a distance.
    static constexpr int kRoundSegments = 12;
    /// Rings from pole to pole of a sphere.
    static constexpr int kSphereRings = 8;

    /// The unit shape of a kind. A capsule is built for a height-to-diameter ratio (>= 1) so
    /// that its ends stay round once scaled to a size of that shape.
    static MeshData Build(MeshKind kind, float capsuleAspect = 2.0f);
    static MeshData Box();
    static MeshData Cylinder(int segments = kRoundSegments);
    static MeshData Sphere(int segments = kRoundSegments, int rings = kSphereRings);
    static MeshData Capsule(float aspect, int segments = kRoundSegments);
    static MeshData Wedge();
    static MeshData Plane();
    static MeshData Cone(int segments = kRoundSegments);
    static MeshData Quad();

    /// The capsule ratio a size asks for, rounded to the steps meshes are cached at.
    static float CapsuleAspect(const Vec3& size);
};

}  // namespace engine::render
