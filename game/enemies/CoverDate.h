#pragma once
// The answer of a cover search: whether a cover point was found, where to hide, where to fire
// from, and which point it is. Built with all four values, or empty (nothing found).

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/enemies/CoverNodeScript.h"

namespace game {

struct CoverDate {
    bool foundCover = false;
    engine::Vec3 hidingPosition{0.0f};
    engine::Vec3 firingPosition{0.0f};
    engine::Ref<CoverNodeScript> coverNodeScript;

    /// Nothing found.
    CoverDate() = default;
    /// A found cover point.
    CoverDate(bool found, const engine::Vec3& hiding, const engine::Vec3& firing, CoverNodeScript* node)
        : foundCover(found), hidingPosition(hiding), firingPosition(firing), coverNodeScript(node) {}
};

}  // namespace game
