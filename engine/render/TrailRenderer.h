#pragma once
// A fading ribbon behind a moving object: bullet tracers, rocket smoke. Each frame (after
// LateUpdate moves) the object's position is added when it moved at least
// `minVertexDistance`; points older than `time` seconds drop off. Drawn facing the camera,
// `startWidth` wide at the object and `endWidth` at the tail, from startColor to endColor.
// Points live in a fixed ring of kMaxPoints; enabling the object starts a fresh trail, so a
// pooled tracer does not streak from where it was last used.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <array>

namespace engine {

class TrailRenderer final : public Component {
    ORLO_COMPONENT(TrailRenderer)
public:
    /// Points a trail keeps at most.
    static constexpr int kMaxPoints = 64;

    /// Seconds a point stays. [Limit: > 0]
    float time = 0.1f;
    /// Width at the object, metres. [Limit: >= 0]
    float startWidth = 0.04f;
    /// Width at the tail, metres. [Limit: >= 0]
    float endWidth = 0.0f;
    /// Colour at the object (RGBA 0..1).
    Color startColor{1.0f, 0.9f, 0.6f, 1.0f};
    /// Colour at the tail (RGBA 0..1).
    Color endColor{1.0f, 0.8f, 0.4f, 0.0f};
    /// Distance the object must move before a point is added, metres. [Limit: >= 0]
    float minVertexDistance = 0.05f;
    /// Whether new points are added.
    bool emitting = true;
    /// Adds light (tracers) instead of covering what is behind (smoke).
    bool additive = true;

    /// Drops every point.
    void Clear();
    /// Adds a point now (also used by the frame update).
    void AddPosition(const Vec3& position);

    /// Points from the newest (index 0) to the oldest, with their ages in seconds.
    int pointCount() const { return count_; }
    Vec3 PointPosition(int i) const;
    float PointAge(int i) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    static constexpr auto Fields = FieldList{
        Field{"time", &TrailRenderer::time, Min{0.001f}},
        Field{"startWidth", &TrailRenderer::startWidth, Min{0.0f}},
        Field{"endWidth", &TrailRenderer::endWidth, Min{0.0f}},
        Field{"startColor", &TrailRenderer::startColor},
        Field{"endColor", &TrailRenderer::endColor},
        Field{"minVertexDistance", &TrailRenderer::minVertexDistance, Min{0.0f}},
        Field{"emitting", &TrailRenderer::emitting},
        Field{"additive", &TrailRenderer::additive},
    };

private:
    struct Point {
        Vec3 position{0.0f};
        double born = 0.0;
    };
    const Point& At(int i) const { return points_[size_t((head_ - i + kMaxPoints) % kMaxPoints)]; }

    std::array<Point, kMaxPoints> points_{};
    int head_ = 0;   // index of the newest point
    int count_ = 0;
    int renderSlot_ = -1;
};

}  // namespace engine
