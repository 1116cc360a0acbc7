/*
 * Answers line-of-fire questions for one cover point from two positions cached in Start. Moving
 * the marker afterwards changes no answer until SetPositions runs again.
 */
#include "game/enemies/QX_CoverNode.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Sequence.h"
#include "engine/physics/Physics.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_CoverNode)

void QX_CoverNode::Start() { SetPositions(); }

void QX_CoverNode::SetPositions() {
    myPosition = transform().position();
    myWeaponSightPosition = myPosition + myWeaponSightPositionOffset;
}

bool QX_CoverNode::CheckValidCover(const engine::Vec3& target) const {
    // An inactive point returns false before either line is cast.
    return isActive && engine::Physics::Linecast(myPosition, target, myLayerMask) &&
           !engine::Physics::Linecast(myWeaponSightPosition, target, myLayerMask);
}

bool QX_CoverNode::CheckForSafety(const engine::Vec3& target) const {
    return engine::Physics::Linecast(myPosition, target, myLayerMask);
}

void QX_CoverNode::OnActiveNode(float t) { StartSequence("OnActiveNode", ActivateLater(t)); }

engine::Sequence QX_CoverNode::ActivateLater(float t) {
    // isActive is untouched until the wait ends, so a DeActiveNode call made meanwhile is undone
    // on resuming.
    co_await engine::Wait(t);
    isActive = true;
}

}  // namespace game
