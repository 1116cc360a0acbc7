#pragma once
// Keeps the player's health. Receives "Damage" (an amount), and at zero health raises the
// player-died event once and starts the hub's Dead activity. Revival sets the health again.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"

namespace framework {

class PlayerEventHub;

class PlayerDamageHandler final : public engine::Component {
    ORLO_COMPONENT(PlayerDamageHandler)
public:
    float MaxHealth = 100.0f;  ///< Health of a fresh player. [Limit: > 0]
    float CurrentHealth = 100.0f;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"MaxHealth", &PlayerDamageHandler::MaxHealth, engine::Min{0.001f}},
    };
    /// Subtracts `amount` of health (negative amounts are ignored); dies at zero.
    void Damage(float amount);
    static constexpr auto Messages = engine::MessageList{
        engine::Message{"Damage", &PlayerDamageHandler::Damage},
    };

    /// Sets the current health (revival), cut to [0, MaxHealth].
    void SetCurrentHealth(float health);
    /// True once the player died and until the health is set above zero again.
    bool IsDead() const { return dead_; }

    /// Raised once per death.
    engine::Event<> playerDied;
    /// Raised for every hit, with the amount.
    engine::Event<float> damaged;

    void Awake() override;
    void OnFieldsLoaded() override { CurrentHealth = MaxHealth; }

private:
    PlayerEventHub* hub_ = nullptr;
    bool dead_ = false;
};

}  // namespace framework
