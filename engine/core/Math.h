#pragma once
// Vector and rotation types of the engine. The world is y-up with +z forward and +x right
// (a left-handed frame, as on the phone engines the content was designed for); angles that
// appear in content and public APIs are in degrees.

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;

inline constexpr float kDeg2Rad = 0.017453292f;
inline constexpr float kRad2Deg = 57.29578f;

namespace vec3 {
inline constexpr Vec3 zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 one{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 down{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 back{0.0f, 0.0f, -1.0f};
inline constexpr Vec3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 left{-1.0f, 0.0f, 0.0f};
}  // namespace vec3

/// The identity rotation.
inline Quat QuatIdentity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

/// Rotation of `degrees` about `axis` (need not be unit length).
inline Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

/// Rotation from Euler angles in degrees, applied about z, then x, then y.
inline Quat Euler(const Vec3& degrees) {
    return AngleAxis(degrees.y, vec3::up) * AngleAxis(degrees.x, vec3::right) *
           AngleAxis(degrees.z, vec3::forward);
}
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }

/// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of Euler().
Vec3 EulerAngles(const Quat& q);

/// Rotation whose forward (+z) points along `forward` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = vec3::up);

/// Unsigned angle in degrees between two vectors (0 when either is near zero).
float Angle(const Vec3& a, const Vec3& b);

/// Vector with its length clamped to at most `maxLength`.
Vec3 ClampMagnitude(const Vec3& v, float maxLength);

/// Moves `current` toward `target` by at most `maxDelta`.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);

/// The vector scaled to unit length, or zero when it is too short to normalise.
inline Vec3 SafeNormalize(const Vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : vec3::zero;
}

/// Linear interpolation with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * glm::clamp(t, 0.0f, 1.0f); }

/// Distance between two points.
inline float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

/// An axis-aligned box.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};  ///< Half the size on each axis.

    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
    /// Grows the box to hold the point.
    void Encapsulate(const Vec3& p);
    bool Contains(const Vec3& p) const;
};

}  // namespace engine
