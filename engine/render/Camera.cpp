/*
 * Turns a camera's fields and its object's transform into view and projection matrices, and
 * converts points between world, viewport and screen. Both directions go through the same
 * viewProjectionMatrix and pixelRect, so a change to either affects drawing and picking alike.
 * Nothing is stored here between calls: each result follows the current fields, transform and
 * screen size.
 */
#include "engine/render/Camera.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Layout.h"

#include <algorithm>

namespace engine {

ORLO_DEFINE_COMPONENT(Camera)

Camera* Camera::main() {
    // On equal depths the camera listed first stays, because the comparison below is strict.
    Camera* best = nullptr;
    for (Camera* c : render::RenderRegistry::Main().cameras.items()) {
        if (!c->gameObject().CompareTag("MainCamera")) continue;
        // The lowest depth wins, as the one drawn first is the one the world is seen through.
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

Vec4 Camera::pixelRect() const {
    const Vec2 screen = ui::ScreenSize();
    const Vec4 r = glm::clamp(rect, Vec4(0.0f), Vec4(1.0f));
    // Width and height are cut at the screen edge: x 0.75 with width 0.5 keeps 0.25, so on a
    // 1920-pixel screen the part starts at 1440 and is 480 wide.
    const float w = std::min(r.z, 1.0f - r.x), h = std::min(r.w, 1.0f - r.y);
    return {r.x * screen.x, r.y * screen.y, std::max(w, 0.0f) * screen.x, std::max(h, 0.0f) * screen.y};
}

float Camera::aspect() const {
    const Vec4 r = pixelRect();
    return r.w > 0.0f ? r.z / r.w : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Rigid part only: a scaled camera object does not squash the view.
    const Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // Our frame looks down +z; OpenGL's camera space looks down -z.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
    // Code can set the public fields past the limits in Fields, so the planes are forced apart
    // here; equal ones would divide by zero.
    const float n = std::max(nearClipPlane, 0.001f);
    const float f = std::max(farClipPlane, n + 0.01f);
    const float a = aspect();
    if (orthographic) {
        const float h = std::max(orthographicSize, 0.001f);
        return glm::ortho(-h * a, h * a, -h, h, n, f);
    }
    return glm::perspective(glm::clamp(fieldOfView, 1.0f, 179.0f) * kDeg2Rad, a, n, f);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 clip = viewProjectionMatrix() * Vec4(world, 1.0f);
    const float distance = glm::dot(world - transform().position(), transform().forward());
    // In perspective, a point level with the eye has w near 0 and no place on the screen, so the
    // centre stands in.
    if (std::abs(clip.w) < 1e-6f) return {0.5f, 0.5f, distance};
    const Vec3 ndc = Vec3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, distance};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 v = WorldToViewportPoint(world);
    const Vec4 r = pixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    Vec3 origin, direction;
    ScreenPointToRay(Vec2(screen), origin, direction);
    // The point at `screen.z` along the camera's forward on that ray.
    const Vec3 fwd = transform().forward();
    // This is the cosine between ray and forward: at 0.5, a depth of 10 lies 20 along the ray.
    const float along = glm::dot(direction, fwd);
    const Vec3 eye = transform().position();
    // The origin already lies at near-plane depth, so only the rest is added: 9.9 for z 10 and
    // near 0.1.
    if (orthographic) return origin + fwd * (screen.z - glm::dot(origin - eye, fwd));
    return along > 1e-6f ? eye + direction * (screen.z / along) : eye;
}

void Camera::ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const {
    const Vec4 r = pixelRect();
    const float nx = r.z > 0.0f ? (screen.x - r.x) / r.z * 2.0f - 1.0f : 0.0f;
    const float ny = r.w > 0.0f ? (screen.y - r.y) / r.w * 2.0f - 1.0f : 0.0f;
    const Mat4 inv = glm::inverse(viewProjectionMatrix());
    // Unprojects the same pixel at both ends of the clip depth range, -1 near and 1 far.
    Vec4 a = inv * Vec4(nx, ny, -1.0f, 1.0f);
    Vec4 b = inv * Vec4(nx, ny, 1.0f, 1.0f);
    a /= a.w;
    b /= b.w;
    origin = Vec3(a);
    direction = SafeNormalize(Vec3(b) - Vec3(a));
}

void Camera::OnEnable() { render::RenderRegistry::Main().cameras.Add(this, renderSlot_); }
void Camera::OnDisable() { render::RenderRegistry::Main().cameras.Remove(renderSlot_); }
void Camera::OnDestroy() { render::RenderRegistry::Main().cameras.Remove(renderSlot_); }

}  // namespace engine
