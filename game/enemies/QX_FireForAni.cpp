/*
 * Passes both firing events to Fire, which ignores the firing rate; without a shooter they do
 * nothing.
 */
#include "game/enemies/QX_FireForAni.h"

#include "engine/core/ComponentType.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/QX_AIShooter.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_FireForAni)

void QX_FireForAni::CrouchFire() {
    if (QX_AIShooter* shooter = myQX_AIShooter.Get()) shooter->Fire();
}

void QX_FireForAni::StandFire() {
    if (QX_AIShooter* shooter = myQX_AIShooter.Get()) shooter->Fire();
}

}  // namespace game
