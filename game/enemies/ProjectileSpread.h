#pragma once
// The enemies' shot spread: a projectile is rolled about its own forward axis by a random whole
// number of degrees, then turned about its own up axis by up to `spread` degrees either way, so
// it leaves within a cone of half-width `spread` in a random direction.

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace game {

/// Turns a freshly spawned projectile by the spread (two draws of engine::Random).
inline void ApplySpread(engine::Transform& projectile, float spread) {
    projectile.Rotate(engine::Vec3(0.0f, 0.0f, static_cast<float>(engine::Random::Range(0, 360))), true);
    projectile.Rotate(engine::Vec3(0.0f, engine::Random::Range(-spread, spread), 0.0f), true);
}

}  // namespace game
