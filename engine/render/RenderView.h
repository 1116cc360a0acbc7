#pragma once
// Everything one camera's pass needs: matrices, the part of the target it covers, what it
// draws, the air it looks through and the lights it uses.

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace engine {
class Camera;
}

namespace engine::render {

struct RenderView {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 viewProjection{1.0f};
    Vec3 cameraPosition{0.0f};
    Vec3 cameraForward{0.0f, 0.0f, 1.0f};
    Vec4 pixelRect{0.0f};  ///< x, y, width, height in target pixels (y up).
    LayerMask mask = LayerMask::All();
    RenderEnvironment environment;
    bool fog = true;       ///< Off for the minimap's top-down view.
    Vec4 frustum[6];       ///< Planes (normal, distance); a point p is inside when dot(n, p) + d >= 0.

    Vec3 sunDirection{0.0f, 1.0f, 0.0f};  ///< Towards the sun.
    Vec3 sunColor{0.0f};
    int pointCount = 0;
    Vec4 pointPosition[Light::kMaxPointLights];  ///< xyz, range.
    Vec4 pointColor[Light::kMaxPointLights];     ///< rgb x intensity.

    /// Sets the matrices and the frustum planes.
    void SetMatrices(const Mat4& viewMatrix, const Mat4& projectionMatrix);
    /// True when a sphere touches the frustum.
    bool SphereVisible(const Vec3& center, float radius) const;
    /// Picks the sun and the point lights for this view from the enabled lights.
    void SelectLights();

    /// The view of an enabled camera, in a target of `targetSize` pixels.
    static RenderView ForCamera(const Camera& camera, Vec2 targetSize, const RenderEnvironment& env);
};

}  // namespace engine::render
