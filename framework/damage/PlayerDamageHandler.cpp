/*
 * Keeps health and death in step for direct calls, messages and the hub, whose health values read
 * and write this component's fields.
 */
#include "framework/damage/PlayerDamageHandler.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "framework/player/PlayerEventHub.h"

#include <algorithm>

namespace framework {

ORLO_DEFINE_COMPONENT(PlayerDamageHandler)

void PlayerDamageHandler::Awake() {
    hub_ = gameObject().GetComponent<PlayerEventHub>();
    if (hub_) {
        hub_->Health.Provide([this] { return CurrentHealth; }, [this](const float& h) { SetCurrentHealth(h); });
        // The floor matches the field's own minimum and keeps the range [0, MaxHealth] valid for
        // std::clamp.
        hub_->MaxHealth.Provide([this] { return MaxHealth; }, [this](const float& m) { MaxHealth = std::max(m, 0.001f); });
    }
}

void PlayerDamageHandler::Damage(float amount) {
    if (dead_ || amount <= 0.0f) return;
    CurrentHealth = std::max(0.0f, CurrentHealth - amount);
    damaged.Raise(amount);
    if (CurrentHealth > 0.0f) return;
    // Set before the announcements, so a listener that deals damage cannot start a second death.
    dead_ = true;
    if (hub_) hub_->Dead.Start();
    playerDied.Raise();
}

void PlayerDamageHandler::SetCurrentHealth(float health) {
    CurrentHealth = std::clamp(health, 0.0f, MaxHealth);
    if (CurrentHealth > 0.0f) dead_ = false;
}

}  // namespace framework
