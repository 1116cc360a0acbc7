/*
 * Turns a reported death into a timed reactivation; the timer holds a Ref, not a bare pointer, so
 * a component destroyed during the delay is simply not respawned.
 */
#include "game/battle/QX_Respawner.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "framework/timers/Timers.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_Respawner)

void QX_Respawner::OnDie() {
    if (respawnMode != RespawnMode::SamePosition) return;
    const float delay = engine::Random::Range(MinRespawnTime, MaxRespawnTime);
    const engine::Ref<QX_Respawner> self(this);
    framework::Timers::Schedule(delay, [self] {
        if (QX_Respawner* r = self.Get()) r->Respawn();
    });
}

void QX_Respawner::Respawn() { gameObject().SetActive(true); }

}  // namespace game
