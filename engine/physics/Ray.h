#pragma once
// A half-line: an origin and a unit direction.

#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  ///< Unit length (normalised by the constructor).

    Ray() = default;
    /// A ray from `origin` along `direction` (any length; zero stays zero).
    Ray(const Vec3& origin, const Vec3& direction) : origin(origin), direction(SafeNormalize(direction)) {}

    /// The point `distance` metres along the ray.
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
