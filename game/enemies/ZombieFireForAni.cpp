/*
 * Forwards the Attack event of the animation to the linked shooter, doing nothing when there is
 * none.
 */
#include "game/enemies/ZombieFireForAni.h"

#include "engine/core/ComponentType.h"
#include "game/enemies/QX_AIShooter.h"

namespace game {

ORLO_DEFINE_COMPONENT(ZombieFireForAni)

void ZombieFireForAni::Attack() {
    if (QX_AIShooter* shooter = myQX_AIShooter.Get()) shooter->Fire();
}

}  // namespace game
