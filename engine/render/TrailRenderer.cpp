/*
 * Keeps the trail's points in a ring with the newest at head_, and lists the object in the render
 * registry while it is enabled. Because ages grow with the index, LateUpdate expires points by
 * lowering count_ alone.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ORLO_DEFINE_COMPONENT(TrailRenderer)

void TrailRenderer::Clear() { count_ = 0; }

void TrailRenderer::AddPosition(const Vec3& position) {
    // Wraps from 63 to 0; once the ring is full this overwrites the oldest point.
    head_ = (head_ + 1) % kMaxPoints;
    points_[size_t(head_)] = Point{position, Time::time()};
    if (count_ < kMaxPoints) ++count_;
}

Vec3 TrailRenderer::PointPosition(int i) const { return At(i).position; }

float TrailRenderer::PointAge(int i) const { return float(Time::time() - At(i).born); }

void TrailRenderer::OnEnable() {
    Clear();
    render::RenderRegistry::Main().trails.Add(this, renderSlot_);
    if (emitting) AddPosition(transform().position());
}

void TrailRenderer::OnDisable() { render::RenderRegistry::Main().trails.Remove(renderSlot_); }
void TrailRenderer::OnDestroy() { render::RenderRegistry::Main().trails.Remove(renderSlot_); }

// Expiry comes before the emitting test, so a trail that stopped emitting still runs out.
void TrailRenderer::LateUpdate() {
    while (count_ > 0 && PointAge(count_ - 1) > time) --count_;
    if (!emitting) return;
    const Vec3 p = transform().position();
    if (count_ == 0 || Distance(p, At(0).position) >= minVertexDistance) AddPosition(p);
}

}  // namespace engine
