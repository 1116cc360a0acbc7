#pragma once
// A camera draws the layers of its culling mask from its object's place, looking along the
// object's forward (+z). Cameras draw in order of `depth` (lower first), so a weapon-model
// camera with a higher depth, clear flags Depth and the weapon layer in its mask draws the
// player's gun over the world. A disabled camera (or one on an inactive object) draws nothing.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/render/LayerMaskField.h"

namespace engine {

/// What a camera clears before it draws.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {
        {"Skybox", 0}, {"SolidColor", 1}, {"Depth", 2}, {"Nothing", 3}, {"DepthOnly", 2}, {"Color", 1}};
};

class Camera final : public Component {
    ORLO_COMPONENT(Camera)
public:
    /// Vertical field of view in degrees. [Limit: 1..179]
    float fieldOfView = 60.0f;
    /// Nearest distance drawn, metres. [Limit: > 0, below farClipPlane]
    float nearClipPlane = 0.1f;
    /// Farthest distance drawn, metres. [Limit: > nearClipPlane]
    float farClipPlane = 1000.0f;
    /// Draw order among cameras: lower first. [Limit: any]
    float depth = 0.0f;
    /// Layers this camera draws.
    LayerMask cullingMask = LayerMask::All();
    /// Sky (the scene's sky colours), a solid colour, depth only or nothing.
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    /// Colour cleared to with SolidColor (RGBA 0..1).
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Part of the screen drawn into: x, y, width, height as shares of the screen (y up). [Limit: 0..1]
    Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    /// Parallel projection instead of perspective.
    bool orthographic = false;
    /// Half the height seen by an orthographic camera, metres. [Limit: > 0]
    float orthographicSize = 5.0f;

    /// The first enabled camera tagged "MainCamera" on an active object, or null.
    static Camera* main();

    /// The part of the screen this camera draws into, in pixels (x, y, width, height; y up).
    Vec4 pixelRect() const;
    /// Width over height of that part.
    float aspect() const;
    /// World to camera space; the camera looks down its space's -z, as OpenGL expects.
    Mat4 worldToCameraMatrix() const;
    /// Camera space to OpenGL clip space.
    Mat4 projectionMatrix() const;
    /// Projection times view.
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    /// A world point to screen pixels (y up); z is the distance in front of the camera
    /// (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// A world point to shares of the camera's rectangle (0..1 across it); z as above.
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    /// A screen point (pixels, y up) at distance z in front of the camera, in world space.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// The ray through a screen point: origin on the near plane and unit direction.
    void ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static constexpr auto Fields = FieldList{
        Field{"fieldOfView", &Camera::fieldOfView, Min{1.0f}, Max{179.0f}},
        Field{"nearClipPlane", &Camera::nearClipPlane, Min{0.001f}},
        Field{"farClipPlane", &Camera::farClipPlane, Min{0.01f}},
        Field{"depth", &Camera::depth},
        Field{"cullingMask", &Camera::cullingMask},
        Field{"clearFlags", &Camera::clearFlags},
        Field{"backgroundColor", &Camera::backgroundColor},
        Field{"rect", &Camera::rect},
        Field{"orthographic", &Camera::orthographic},
        Field{"orthographicSize", &Camera::orthographicSize, Min{0.001f}},
    };

private:
    int renderSlot_ = -1;
};

}  // namespace engine
