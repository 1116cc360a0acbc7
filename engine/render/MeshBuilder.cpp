/*
 * Generates each primitive as flat polygons in a MeshData. The shape functions work out corner
 * points and roughly which way each face looks; Writer derives the normal, fixes the winding and
 * appends vertices and indices. Corners therefore need to go around a face in order, but either
 * direction will do. Round shapes step around the y axis in segments, and the last segment ends at
 * a full turn to close the ring.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {

constexpr float kPi = 3.14159265f;

/// Appends flat faces. Triangles are wound so that they face the camera when seen from the
/// side their normal points to (in our left-handed frame this is clockwise about the normal).
struct Writer {
    MeshData& m;

    // The index is taken before the floats go in, so it is the new vertex's own position. Indices
    // are 16-bit, which limits a mesh to 65536 vertices.
    uint16_t Vertex(const Vec3& p, const Vec3& n) {
        const auto index = static_cast<uint16_t>(m.vertexCount());
        m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        return index;
    }

    /// A flat polygon (convex, vertices in order around it) facing `normal`.
    void Polygon(std::initializer_list<Vec3> points, const Vec3& normal) {
        const Vec3* p = points.begin();
        const size_t count = points.size();
        if (count < 3) return;
        // The winding is judged from the first three points alone, so they must not lie on one
        // line.
        const Vec3 n = SafeNormalize(normal);
        // Our front faces have cross(b - a, c - a) pointing away from the viewer.
        const bool flip = glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), n) > 0.0f;
        const uint16_t first = static_cast<uint16_t>(m.vertexCount());
        for (size_t i = 0; i < count; ++i) Vertex(p[i], n);
        // Fans out from the first point: four points give (0, 1, 2) and (0, 2, 3), or (0, 2, 1)
        // and (0, 3, 2) when flipped.
        for (size_t i = 1; i + 1 < count; ++i) {
            const uint16_t a = first, b = static_cast<uint16_t>(first + i), c = static_cast<uint16_t>(first + i + 1);
            if (flip) m.indices.insert(m.indices.end(), {a, c, b});
            else m.indices.insert(m.indices.end(), {a, b, c});
        }
    }

    // The outward vector only picks the side; the normal itself comes from the corners, so a rough
    // direction is enough.
    void Triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward) {
        Vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, outward) < 0.0f) n = -n;
        Polygon({a, b, c}, n);
    }

    void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward) {
        Vec3 n = glm::cross(b - a, c - a);
        // If the first three corners span no area, the other half of the quad supplies the normal.
        if (glm::length(n) < 1e-8f) n = glm::cross(c - a, d - a);
        if (glm::dot(n, outward) < 0.0f) n = -n;
        Polygon({a, b, c, d}, n);
    }
};

Vec3 Ring(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }

}  // namespace

MeshData MeshBuilder::Build(MeshKind kind, float capsuleAspect) {
    switch (kind) {
        case MeshKind::Box: return Box();
        case MeshKind::Cylinder: return Cylinder();
        case MeshKind::Sphere: return Sphere();
        case MeshKind::Capsule: return Capsule(capsuleAspect);
        case MeshKind::Wedge: return Wedge();
        case MeshKind::Plane: return Plane();
        case MeshKind::Cone: return Cone();
        case MeshKind::Quad: return Quad();
        // Count names no shape; it and values outside the enum end up as a box.
        case MeshKind::Count: break;
    }
    return Box();
}

MeshData MeshBuilder::Box() {
    MeshData m;
    Writer w{m};
    const float h = 0.5f;
    // These corners give a cross product along +z, against the back normal, so their order stays;
    // the next face lists its corners the same way and is flipped.
    w.Polygon({{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}}, vec3::back);
    w.Polygon({{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, vec3::forward);
    w.Polygon({{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}}, vec3::left);
    w.Polygon({{h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}}, vec3::right);
    w.Polygon({{-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}}, vec3::up);
    w.Polygon({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, vec3::down);
    return m;
}

MeshData MeshBuilder::Wedge() {
    MeshData m;
    Writer w{m};
    const float h = 0.5f;
    // Low edge along the front (-z) at the bottom, high edge along the back (+z) at the top.
    w.Polygon({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, vec3::down);
    w.Polygon({{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, vec3::forward);
    // The cross product of these corners is (0, -1, 1) and its dot product with the hint is -2, so
    // Quad turns it to (0, 1, -1), up and to the front.
    w.Quad({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}, Vec3(0.0f, 1.0f, -1.0f));
    w.Triangle({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, vec3::left);
    w.Triangle({h, -h, -h}, {h, -h, h}, {h, h, h}, vec3::right);
    return m;
}

MeshData MeshBuilder::Plane() {
    MeshData m;
    Writer w{m};
    const float h = 0.5f;
    w.Polygon({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}}, vec3::up);
    return m;
}

MeshData MeshBuilder::Quad() {
    MeshData m;
    Writer w{m};
    const float h = 0.5f;
    w.Polygon({{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}}, vec3::back);
    return m;
}

MeshData MeshBuilder::Cylinder(int segments) {
    MeshData m;
    Writer w{m};
    segments = std::max(segments, 3);
    const float r = 0.5f, h = 0.5f;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * kPi * float(i) / float(segments);
        const float a1 = 2.0f * kPi * float(i + 1) / float(segments);
        // Points through the middle of the side. With 12 segments each spans 30 degrees and gets
        // 10 vertices of its own, 4 for the side and 3 per cap: 120 in all.
        const Vec3 mid = Ring((a0 + a1) * 0.5f, 1.0f, 0.0f);
        w.Quad(Ring(a0, r, -h), Ring(a1, r, -h), Ring(a1, r, h), Ring(a0, r, h), mid);
        w.Triangle(Vec3(0, h, 0), Ring(a0, r, h), Ring(a1, r, h), vec3::up);
        w.Triangle(Vec3(0, -h, 0), Ring(a0, r, -h), Ring(a1, r, -h), vec3::down);
    }
    return m;
}

MeshData MeshBuilder::Cone(int segments) {
    MeshData m;
    Writer w{m};
    segments = std::max(segments, 3);
    const float r = 0.5f, h = 0.5f;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * kPi * float(i) / float(segments);
        const float a1 = 2.0f * kPi * float(i + 1) / float(segments);
        // The side rises 1 while its radius shrinks by 0.5, so its normal climbs about 0.5 per
        // unit outwards.
        const Vec3 mid = Ring((a0 + a1) * 0.5f, 1.0f, 0.5f);
        w.Triangle(Vec3(0, h, 0), Ring(a0, r, -h), Ring(a1, r, -h), mid);
        w.Triangle(Vec3(0, -h, 0), Ring(a0, r, -h), Ring(a1, r, -h), vec3::down);
    }
    return m;
}

MeshData MeshBuilder::Sphere(int segments, int rings) {
    MeshData m;
    Writer w{m};
    segments = std::max(segments, 3);
    // The first and last ring are built differently, so there must be at least two.
    rings = std::max(rings, 2);
    const float r = 0.5f;
    // With 8 rings, ring 4 has a polar angle of 90 degrees: y is 0 and the radius is the full 0.5.
    const auto point = [&](int ring, int seg) {
        const float polar = kPi * float(ring) / float(rings);  // 0 at the top
        const float a = 2.0f * kPi * float(seg) / float(segments);
        return Vec3(std::cos(a) * std::sin(polar) * r, std::cos(polar) * r, std::sin(a) * std::sin(polar) * r);
    };
    for (int ring = 0; ring < rings; ++ring) {
        for (int seg = 0; seg < segments; ++seg) {
            const Vec3 a = point(ring, seg), b = point(ring, seg + 1);
            const Vec3 c = point(ring + 1, seg + 1), d = point(ring + 1, seg);
            const Vec3 outward = (a + b + c + d) * 0.25f;
            // At the top pole a and b coincide, at the bottom c and d, so those patches are single
            // triangles; a quad there would add one without area.
            if (ring == 0) w.Triangle(a, c, d, outward);
            else if (ring == rings - 1) w.Triangle(a, b, d, outward);
            else w.Quad(a, b, c, d, outward);
        }
    }
    return m;
}

MeshData MeshBuilder::Capsule(float aspect, int segments) {
    MeshData m;
    Writer w{m};
    segments = std::max(segments, 3);
    // Below 1, ry would pass 0.5 and half would turn negative. An aspect of 2 gives ry 0.25 and
    // half 0.25.
    aspect = std::max(aspect, 1.0f);
    // In unit space the radius is 0.5 across and 0.5 / aspect along y, so that the ends are
    // round once the unit shape is scaled to (d, d * aspect, d).
    const float ry = 0.5f / aspect;
    const float half = 0.5f - ry;  // half length of the straight part
    const int capRings = 3;
    const auto point = [&](int ring, int seg) {
        // ring 0 is the top pole, capRings the top of the straight part, capRings + 1 its
        // bottom, 2 * capRings + 1 the bottom pole.
        const float a = 2.0f * kPi * float(seg) / float(segments);
        float polar, y;
        // Ring 3 ends this cap at y = half with the full radius; ring 4 starts the other at -half
        // with the same radius, which leaves the straight side between them.
        if (ring <= capRings) {
            polar = 0.5f * kPi * float(ring) / float(capRings);
            y = half + std::cos(polar) * ry;
        } else {
            polar = 0.5f * kPi + 0.5f * kPi * float(ring - capRings - 1) / float(capRings);
            y = -half + std::cos(polar) * ry;
        }
        return Vec3(std::cos(a) * std::sin(polar) * 0.5f, y, std::sin(a) * std::sin(polar) * 0.5f);
    };
    const int rings = 2 * capRings + 1;
    for (int ring = 0; ring < rings; ++ring) {
        for (int seg = 0; seg < segments; ++seg) {
            const Vec3 a = point(ring, seg), b = point(ring, seg + 1);
            const Vec3 c = point(ring + 1, seg + 1), d = point(ring + 1, seg);
            Vec3 outward = (a + b + c + d) * 0.25f;
            if (ring == capRings) outward.y = 0.0f;
            if (ring == 0) w.Triangle(a, c, d, outward);
            else if (ring == rings - 1) w.Triangle(a, b, d, outward);
            else w.Quad(a, b, c, d, outward);
        }
    }
    return m;
}

float MeshBuilder::CapsuleAspect(const Vec3& size) {
    // The floor keeps a size without width from dividing by zero.
    const float d = std::max(std::max(std::abs(size.x), std::abs(size.z)), 1e-4f);
    const float a = std::clamp(std::abs(size.y) / d, 1.0f, 8.0f);
    // Quarter steps keep the number of different meshes small: size (1, 1.8, 0.6) has ratio 1.8,
    // which times 4 is 7.2, rounds to 7 and gives 1.75.
    return std::round(a * 4.0f) / 4.0f;
}

}  // namespace engine::render
