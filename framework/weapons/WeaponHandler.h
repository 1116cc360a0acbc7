#pragma once
// Wields one of the player's weapons at a time and connects it to the hub: the Fire and
// weapon-change attempts, the Reload activity, and the current weapon's name and ammunition
// values. Weapons are the Weapon components below the handler's object (in child order); only
// those the inventory holds can be wielded.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace framework {

class Inventory;
class PlayerEventHub;
class Weapon;
class WeaponReloader;
class WeaponShooter;

class WeaponHandler final : public engine::Component {
    ORLO_COMPONENT(WeaponHandler)
public:
    /// Seconds after a reload starts during which attacks are blocked. [Limit: >= 0]
    float ReloadAttackSleepDuration = 0.5f;
    /// Where shots aim from (the first-person camera); defaults to the handler's transform.
    engine::Ref<engine::Transform> aim;
    /// Index of the weapon wielded at start (-1: the first held one).
    int startWeapon = -1;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"ReloadAttackSleepDuration", &WeaponHandler::ReloadAttackSleepDuration, engine::Min{0.0f}},
        engine::Field{"aim", &WeaponHandler::aim},
        engine::Field{"startWeapon", &WeaponHandler::startWeapon},
    };

    /// The weapon in hand, or null.
    Weapon* CurrentWeapon() const;
    /// Index of the weapon in hand among weapons(), -1 for none.
    int CurrentWeaponIndex() const { return current_; }
    /// Every weapon below the handler, held or not.
    const std::vector<Weapon*>& weapons() const { return weapons_; }
    /// Wields the weapon at `index` when the inventory holds it; false otherwise.
    bool SetWeapon(int index);
    /// Wields the weapon with this name.
    bool SetWeaponByName(const std::string& name);
    /// Steps to the next (or previous) held weapon; false when there is none other.
    bool CycleWeapon(int direction);
    /// Seconds until attacks are allowed again after a reload started.
    float AttackBlockedFor() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool OnFire();
    void OnReloadStarted();
    void OnInventoryChanged();
    engine::Sequence ReloadRoutine(float seconds);
    void Bind();
    void Unbind();

    PlayerEventHub* hub_ = nullptr;
    Inventory* inventory_ = nullptr;
    std::vector<Weapon*> weapons_;
    int current_ = -1;
    double attackBlockedUntil_ = 0.0;
    int fireHandler_ = 0, nextHandler_ = 0, prevHandler_ = 0, reloadCondition_ = 0;
    uint64_t reloadSubscription_ = 0;
};

}  // namespace framework
