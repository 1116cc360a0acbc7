/*
 * Works out what a camera's pass needs before drawing: clip planes taken from the matrices, the
 * pixels covered, and the sun and point lights that matter to the view. ForCamera runs these steps
 * for a camera. SelectLights tests lights against the frustum and scores them by distance to
 * cameraPosition, so SetMatrices and the camera position have to come before it.
 */
#include "engine/render/RenderView.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <array>

namespace engine::render {

void RenderView::SetMatrices(const Mat4& viewMatrix, const Mat4& projectionMatrix) {
    view = viewMatrix;
    projection = projectionMatrix;
    viewProjection = projection * view;
    // glm stores columns, so the transpose makes m[i] row i. A point is inside when -w <= x <= w,
    // which gives the planes row 3 + row 0 and row 3 - row 0, and likewise for y and z.
    const Mat4 m = glm::transpose(viewProjection);
    const Vec4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (int i = 0; i < 6; ++i) {
        const float len = glm::length(Vec3(planes[i]));
        // A unit normal turns the plane value into a world-space distance, which SphereVisible
        // compares with a radius.
        frustum[i] = len > 0.0f ? planes[i] / len : planes[i];
    }
}

bool RenderView::SphereVisible(const Vec3& c, float r) const {
    for (const Vec4& p : frustum) {
        if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    }
    return true;
}

void RenderView::SelectLights() {
    const auto& lights = RenderRegistry::Main().lights.items();
    const Light* sun = nullptr;
    struct Candidate {
        const Light* light;
        float score;
    };
    std::array<Candidate, 64> candidates{};
    size_t count = 0;
    for (const Light* l : lights) {
        if (l->type == LightType::Directional) {
            if (!sun || l->intensity > sun->intensity) sun = l;
            continue;
        }
        // A full list skips the light, but the loop goes on because a later directional light may
        // still become the sun.
        if (l->intensity <= 0.0f || count >= candidates.size()) continue;
        const Vec3 p = l->transform().position();
        if (!SphereVisible(p, l->range)) continue;
        // Nearer and brighter first: what lights the most of what this camera sees.
        const float gap = std::max(Distance(p, cameraPosition) - l->range, 0.0f);
        // Intensity 2 and range 10 score 2 / (1 + 3) = 0.5 from 13 away, and the full 2 once the
        // camera is within range.
        candidates[count++] = {l, l->intensity / (1.0f + gap)};
    }
    if (sun) {
        sunDirection = -SafeNormalize(sun->transform().forward());
        sunColor = Vec3(sun->color) * sun->intensity;
    } else {
        sunDirection = Vec3(0.0f, 1.0f, 0.0f);
        sunColor = Vec3(0.0f);
    }
    const size_t used = std::min<size_t>(count, Light::kMaxPointLights);
    std::partial_sort(candidates.begin(), candidates.begin() + long(used), candidates.begin() + long(count),
                      [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    pointCount = int(used);
    for (size_t i = 0; i < used; ++i) {
        const Light* l = candidates[i].light;
        pointPosition[i] = Vec4(l->transform().position(), std::max(l->range, 0.01f));
        pointColor[i] = Vec4(Vec3(l->color) * l->intensity, 1.0f);
    }
}

RenderView RenderView::ForCamera(const Camera& camera, Vec2 targetSize, const RenderEnvironment& env) {
    RenderView v;
    const Vec4 r = glm::clamp(camera.rect, Vec4(0.0f), Vec4(1.0f));
    // Cuts the rect at the target's edge: x 0.75 with width 0.5 on an 800 pixel wide target covers
    // 600 to 800.
    v.pixelRect = Vec4(r.x * targetSize.x, r.y * targetSize.y, std::min(r.z, 1.0f - r.x) * targetSize.x,
                       std::min(r.w, 1.0f - r.y) * targetSize.y);
    v.SetMatrices(camera.worldToCameraMatrix(), camera.projectionMatrix());
    v.cameraPosition = camera.transform().position();
    v.cameraForward = camera.transform().forward();
    v.mask = camera.cullingMask;
    v.environment = env;
    v.SelectLights();
    return v;
}

}  // namespace engine::render
