/*
 * Places a unit shape in the world, derives its bounds, and keeps the renderer's registry in step
 * with the component's enabled state.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ORLO_DEFINE_COMPONENT(MeshRenderer)

Mat4 MeshRenderer::ShapeMatrix() const {
    Mat4 m = transform().localToWorldMatrix();
    m = glm::translate(m, center);
    // A zero axis would make a singular matrix; a hair of thickness draws the same.
    return glm::scale(m, glm::max(glm::abs(size), Vec3(1e-4f)));
}

// Each matrix column is a full edge of the turned box, so half their absolute values add up to the
// extents: a 2 x 1 x 1 box turned 45 degrees about y reaches 0.71 + 0.35 = 1.06 along x.
Bounds MeshRenderer::worldBounds() const {
    const Mat4 m = ShapeMatrix();
    const Vec3 c = Vec3(m[3]);
    Vec3 extents(0.0f);
    for (int axis = 0; axis < 3; ++axis) extents += glm::abs(Vec3(m[axis])) * 0.5f;
    return Bounds{c, extents};
}

void MeshRenderer::OnEnable() { render::RenderRegistry::Main().meshRenderers.Add(this, renderSlot_); }
void MeshRenderer::OnDisable() { render::RenderRegistry::Main().meshRenderers.Remove(renderSlot_); }
void MeshRenderer::OnDestroy() { render::RenderRegistry::Main().meshRenderers.Remove(renderSlot_); }

}  // namespace engine
