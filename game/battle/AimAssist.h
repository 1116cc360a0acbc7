#pragma once
// The touch aim assist: while the setting is on and the crosshair rests on a living enemy, the
// touch look turns slower, so a finger overshoots less. It never moves the view by itself and
// never acts on mouse look (TouchLook asks it only for finger drags).

#include "engine/core/Math.h"
#include "engine/core/Layers.h"

namespace game {

class AimAssist {
public:
    AimAssist() = delete;

    /// Metres the crosshair test reaches. [Limit: > 0]
    static constexpr float kRange = 120.0f;

    /// The look speed factor now (1 = unchanged): AimSettings::kAssistSlowdown while the assist
    /// is on and the main camera's centre ray meets an enemy before any wall, else 1.
    static float LookFactor();
    /// The same test from a given eye: true when the ray from `from` along `view` reaches an
    /// object on the "Enemy" layer before anything else it stops at.
    static bool EnemyUnderCrosshair(engine::Vec3 from, engine::Vec3 view);
};

}  // namespace game
