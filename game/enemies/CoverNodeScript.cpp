/*
 * Judges a cover point by line tests from two stored positions. SetPositions derives them from the
 * marker and Start calls it once, so a marker that moves later needs another call before the
 * checks fit its new place.
 */
#include "game/enemies/CoverNodeScript.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Sequence.h"
#include "engine/physics/Physics.h"

namespace game {

ORLO_DEFINE_COMPONENT(CoverNodeScript)

void CoverNodeScript::Start() { SetPositions(); }

void CoverNodeScript::SetPositions() {
    const engine::Transform& t = transform();
    hideNodePosition = t.position();
    // The default offset (0, 1, 0) puts the firing spot one metre from the hiding spot along the
    // marker's up axis.
    fireNodePosition = hideNodePosition + t.forward() * fireNodeOffSet.x + t.up() * fireNodeOffSet.y +
                       t.right() * fireNodeOffSet.z;
}

bool CoverNodeScript::AvaliableCoverCheck(const engine::Vec3& target) const {
    return isActive_b && engine::Physics::Linecast(hideNodePosition, target, layerMask) &&
           !engine::Physics::Linecast(fireNodePosition, target, layerMask);
}

bool CoverNodeScript::CheckForSafe_b(const engine::Vec3& target) const {
    return engine::Physics::Linecast(hideNodePosition, target, layerMask);
}

void CoverNodeScript::ActiveNode(float t) { StartSequence("ActiveNode", ActivateLater(t)); }

engine::Sequence CoverNodeScript::ActivateLater(float t) {
    co_await engine::Wait(t);
    isActive_b = true;
}

}  // namespace game
