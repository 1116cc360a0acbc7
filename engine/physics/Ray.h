#pragma once
// A half-line: an origin and a unit direction.

#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  ///< Unit length (normalised by the constructor).

    Ray() = default;
    /// A ray from `from` along `along` (any length; zero stays zero).
    Ray(const Vec3& from, const Vec3& along) : origin(from), direction(SafeNormalize(along)) {}

    /// The point `distance` metres along the ray.
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
