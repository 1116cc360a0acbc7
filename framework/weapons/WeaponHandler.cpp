/*
 * Puts one weapon at a time in the player's hand and answers the hub on its behalf. Awake collects
 * the weapons and hides them, Bind connects handlers, a reload condition and value getters to the
 * hub, and Start picks the first weapon. Fire attempts pass through OnFire to the weapon's
 * shooter. A started Reload activity blocks attacks for a time and runs a sequence that loads the
 * bank and stops the activity.
 */
#include "framework/weapons/WeaponHandler.h"

#include "engine/animation/Animation.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Time.h"
#include "framework/inventory/Inventory.h"
#include "framework/player/PlayerEventHub.h"
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponReloader.h"
#include "framework/weapons/WeaponShooter.h"

#include <algorithm>

namespace framework {

ORLO_DEFINE_COMPONENT(WeaponHandler)

void WeaponHandler::Awake() {
    // Must be set before OnEnable, since Bind does nothing without a hub.
    hub_ = PlayerEventHub::Of(gameObject());
    inventory_ = gameObject().GetComponentInParent<Inventory>();
    weapons_.clear();
    gameObject().GetComponentsInChildren<Weapon>(weapons_, true);
    for (Weapon* w : weapons_) w->gameObject().SetActive(false);
}

void WeaponHandler::Start() {
    // A weapon wielded before Start ran is kept.
    if (current_ >= 0) return;
    if (startWeapon >= 0 && SetWeapon(startWeapon)) return;
    // Also reached when the inventory lacks the bank of startWeapon. With nothing in hand the
    // search begins at index 0.
    CycleWeapon(1);
}

void WeaponHandler::OnEnable() { Bind(); }
void WeaponHandler::OnDisable() { Unbind(); }

void WeaponHandler::Bind() {
    if (!hub_) return;
    fireHandler_ = hub_->Fire.AddHandler([this] { return OnFire(); });
    nextHandler_ = hub_->SetNextWeapon.AddHandler([this] { return CycleWeapon(1); });
    prevHandler_ = hub_->SetPrevWeapon.AddHandler([this] { return CycleWeapon(-1); });
    reloadCondition_ = hub_->Reload.AddStartCondition([this] {
        Weapon* w = CurrentWeapon();
        if (!w || !inventory_ || hub_->Dead.Active()) return false;
        const Inventory::Bank* bank = inventory_->FindBank(w->weaponName());
        return bank && bank->loaded < bank->capacity && inventory_->GetUnitCount(w->bank.unitType) > 0;
    });
    reloadSubscription_ = hub_->Reload.onStart.Subscribe([this] { OnReloadStarted(); }).id;
    // These getters come without setters, so a Set on the hub only changes its own copy, which
    // stays hidden while the getter is installed.
    hub_->CurrentWeaponName.Provide([this] {
        Weapon* w = CurrentWeapon();
        return w ? w->weaponName() : std::string();
    });
    hub_->CurrentWeaponAmmoCount.Provide([this] {
        Weapon* w = CurrentWeapon();
        return w && inventory_ ? inventory_->GetLoadedUnits(w->weaponName()) : 0;
    });
    hub_->CurrentWeaponClipCount.Provide([this] {
        Weapon* w = CurrentWeapon();
        return w && inventory_ ? inventory_->GetUnitCount(w->bank.unitType) : 0;
    });
}

void WeaponHandler::Unbind() {
    if (!hub_) return;
    hub_->Fire.RemoveHandler(fireHandler_);
    hub_->SetNextWeapon.RemoveHandler(nextHandler_);
    hub_->SetPrevWeapon.RemoveHandler(prevHandler_);
    hub_->Reload.RemoveCondition(reloadCondition_);
    hub_->Reload.onStart.Unsubscribe(engine::Subscription{reloadSubscription_});
    // With empty functions the hub returns to its own copies. The lambdas capture this, so they
    // must not stay behind.
    hub_->CurrentWeaponName.Provide({});
    hub_->CurrentWeaponAmmoCount.Provide({});
    hub_->CurrentWeaponClipCount.Provide({});
}

Weapon* WeaponHandler::CurrentWeapon() const {
    return current_ >= 0 && current_ < static_cast<int>(weapons_.size()) ? weapons_[current_] : nullptr;
}

bool WeaponHandler::SetWeapon(int index) {
    if (index < 0 || index >= static_cast<int>(weapons_.size()) || !inventory_) return false;
    Weapon* next = weapons_[index];
    if (!inventory_->HasBank(next->weaponName())) return false;
    // The old reload has to end before the switch: ReloadRoutine asks for the current weapon after
    // its wait and would otherwise load the new one. Wielding the same weapon again cancels its
    // reload as well.
    if (hub_ && hub_->Reload.Active()) hub_->Reload.Stop();
    StopSequence("Reload");
    if (Weapon* old = CurrentWeapon(); old && old != next) old->gameObject().SetActive(false);
    current_ = index;
    next->gameObject().SetActive(true);
    if (!next->AnimationWield.empty()) {
        if (auto* anim = next->gameObject().GetComponentInChildren<engine::Animation>()) anim->Play(next->AnimationWield);
    }
    return true;
}

bool WeaponHandler::SetWeaponByName(const std::string& name) {
    for (size_t i = 0; i < weapons_.size(); ++i) {
        if (weapons_[i]->weaponName() == name) return SetWeapon(static_cast<int>(i));
    }
    return false;
}

bool WeaponHandler::CycleWeapon(int direction) {
    const int n = static_cast<int>(weapons_.size());
    if (n == 0) return false;
    const int step = direction >= 0 ? 1 : -1;
    for (int k = 1; k <= n; ++k) {
        // Adding n * 2 keeps the left side of % from going negative. With 3 weapons and index 0 in
        // hand, a step back gives (0 - 1 + 6) % 3 = 2. With none in hand, the base of -1 or 0
        // makes the first try index 0 going forward and the last index going back.
        const int index = ((current_ < 0 ? (step > 0 ? -1 : 0) : current_) + step * k + n * 2) % n;
        // Back at the weapon in hand: no other one could be wielded.
        if (index == current_) break;
        if (SetWeapon(index)) return true;
    }
    return false;
}

float WeaponHandler::AttackBlockedFor() const {
    return std::max(0.0f, static_cast<float>(attackBlockedUntil_ - engine::Time::time()));
}

bool WeaponHandler::OnFire() {
    Weapon* w = CurrentWeapon();
    if (!w || !inventory_ || (hub_ && (hub_->Dead.Active() || !hub_->AllowGameplayInput()))) return false;
    // Two separate blocks: the time limit can outlast a reload that was short or was cut off by a
    // weapon change.
    if (engine::Time::time() < attackBlockedUntil_ || (hub_ && hub_->Reload.Active())) return false;
    auto* shooter = w->gameObject().GetComponent<WeaponShooter>();
    if (!shooter) return false;
    const engine::Transform& from = aim ? *aim : transform();
    const bool fired = shooter->TryFire(*inventory_, *w, from);
    // An empty clip with reserve left reloads by itself, as players expect.
    if (!fired && hub_ && inventory_->GetLoadedUnits(w->weaponName()) == 0) hub_->Reload.TryStart();
    return fired;
}

void WeaponHandler::OnReloadStarted() {
    Weapon* w = CurrentWeapon();
    if (!w) return;
    attackBlockedUntil_ = engine::Time::time() + ReloadAttackSleepDuration;
    // Used when the weapon has no WeaponReloader.
    float seconds = 1.5f;
    if (auto* reloader = w->gameObject().GetComponent<WeaponReloader>()) {
        seconds = reloader->ReloadTime();
        if (!reloader->AnimationReload.empty()) {
            if (auto* anim = w->gameObject().GetComponentInChildren<engine::Animation>()) anim->Play(reloader->AnimationReload);
        }
    }
    StartSequence("Reload", ReloadRoutine(seconds));
}

// Units move only after the full wait, so an interrupted reload loads nothing. The activity is
// stopped even if no weapon is in hand, since OnFire refuses while it runs.
engine::Sequence WeaponHandler::ReloadRoutine(float seconds) {
    co_await engine::Wait(seconds);
    if (Weapon* w = CurrentWeapon(); w && inventory_) inventory_->TryReload(w->weaponName());
    if (hub_) hub_->Reload.Stop();
}

}  // namespace framework
