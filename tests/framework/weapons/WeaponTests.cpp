// Weapons through the hub: firing rate, projectiles, the empty-weapon hook, reloads and the
// reload lock, switching between held weapons.

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/inventory/Inventory.h"
#include "framework/player/PlayerEventHub.h"
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponHandler.h"
#include "framework/weapons/WeaponReloader.h"
#include "framework/weapons/WeaponShooter.h"

#include <gtest/gtest.h>

namespace {

using namespace framework;

// Exercises weapons through the player's event hub, with projectiles that merely count the fire
// message they receive. The fixture builds an inactive player holding a pistol and a rifle, and
// each test fills the inventory with Give before activating the player and stepping once. From
// there the tests try hub actions, step time and read the hub's values back. The projectile count
// and the empty-weapon hook are static, so SetUp zeroes the one and TearDown clears the other.
class Projectile final : public engine::Component {
    ORLO_COMPONENT(Projectile)
public:
    // Static because the tests hold no pointer to the projectiles that get fired; one total covers
    // them all.
    static inline int released = 0;
    void CanFire() { ++released; }
    static constexpr auto Messages = engine::MessageList{engine::Message{"OnMessage_CanFire", &Projectile::CanFire}};
};
ORLO_DEFINE_COMPONENT(Projectile)

class WeaponTest : public ::testing::Test {
protected:
    void SetUp() override {
        Projectile::released = 0;
        bullet = &engine::GameObject::Create("Bullet", &world.scenes().templateScene());
        bullet->AddComponent<Projectile>();
        // Activation is left to each test, so that the inventory can be filled first.
        player.SetActive(false);
        hub = &player.AddComponent<PlayerEventHub>();
        inventory = &player.AddComponent<Inventory>();
        pistol = AddWeapon("1Beretta92Fs", 9, 0, 0.5f);
        rifle = AddWeapon("2M16A2", 30, 2, 0.1f);
        handler = &player.AddComponent<WeaponHandler>();
        handler->ReloadAttackSleepDuration = 0.5f;
    }
    // A test's hook captures a local variable by reference, so it must not outlive that test.
    void TearDown() override { WeaponShooter::SetEmptyWeaponHook({}); }

    Weapon* AddWeapon(const char* name, int capacity, int id, float rate) {
        auto& go = engine::GameObject::Create(name);
        go.transform().SetParent(&player.transform());
        auto& w = go.AddComponent<Weapon>();
        w.bank = UnitBankType{name, capacity, std::string(name) + "Bullet"};
        w.itemId = id;
        auto& s = go.AddComponent<WeaponShooter>();
        s.ProjectileFiringRate = rate;
        s.ProjectilePrefab.root = bullet;
        auto& r = go.AddComponent<WeaponReloader>();
        r.reloadDuration = 1.0f;
        return &w;
    }
    // Loaded rounds go in with the weapon itself, while the reserve is added separately under the
    // weapon's unit type.
    void Give(Weapon* w, int loaded, int reserve) {
        inventory->TryGiveUnitBank(w->bank, loaded, w->itemId);
        inventory->TryGiveUnits(w->bank.unitType, reserve);
    }

    engine::World world;
    engine::GameObject* bullet = nullptr;
    // Declared after the world because members initialize in declaration order, and this
    // initializer already creates an object.
    engine::GameObject& player = engine::GameObject::Create("Player");
    PlayerEventHub* hub = nullptr;
    Inventory* inventory = nullptr;
    Weapon* pistol = nullptr;
    Weapon* rifle = nullptr;
    WeaponHandler* handler = nullptr;
};

TEST_F(WeaponTest, FiringRateLimitsShotsAndEachShotReleasesAProjectile) {
    Give(pistol, 9, 0);
    player.SetActive(true);
    world.Step(1.0f / 60);
    EXPECT_EQ(hub->CurrentWeaponName.Get(), "1Beretta92Fs");
    int shots = 0;
    for (int f = 0; f < 60; ++f) {  // hold fire for one second at 0.5 s per shot
        shots += hub->Fire.Try() ? 1 : 0;
        world.Step(1.0f / 60);
    }
    // Shots leave at about 0 s and 0.5 s; a third would be due at 1.0 s, but the last try comes at
    // 59/60 s.
    EXPECT_EQ(shots, 2);
    EXPECT_EQ(Projectile::released, 2);
    EXPECT_EQ(hub->CurrentWeaponAmmoCount.Get(), 7);
}

TEST_F(WeaponTest, EmptyWeaponWithNoReserveCallsTheHook) {
    Give(pistol, 0, 0);
    int empty = 0;
    WeaponShooter::SetEmptyWeaponHook([&] { ++empty; });
    player.SetActive(true);
    world.Step(1.0f / 60);
    EXPECT_FALSE(hub->Fire.Try());
    EXPECT_EQ(empty, 1);
    EXPECT_FALSE(hub->Reload.TryStart());  // nothing to reload from
}

TEST_F(WeaponTest, ReloadMovesReserveUnitsAndBlocksAttacksMeanwhile) {
    Give(pistol, 0, 20);
    player.SetActive(true);
    world.Step(1.0f / 60);
    EXPECT_FALSE(hub->Fire.Try());  // empty clip: starts a reload by itself
    EXPECT_TRUE(hub->Reload.Active());
    world.StepFrames(30);
    EXPECT_FALSE(hub->Fire.Try());
    // Together with the 30 frames above this makes 62, about 1.03 s, just past the reload duration
    // of 1 s.
    world.StepFrames(32);
    EXPECT_FALSE(hub->Reload.Active());
    EXPECT_EQ(hub->CurrentWeaponAmmoCount.Get(), 9);
    // The clip count shows the reserve here: filling the pistol takes 9 of the 20 units and leaves
    // 11.
    EXPECT_EQ(hub->CurrentWeaponClipCount.Get(), 11);
    EXPECT_TRUE(hub->Fire.Try());
}

TEST_F(WeaponTest, ReloadLockBlocksAttacksForItsDuration) {
    // A partly filled rifle, 20 of 30, has room for a reload and still has rounds to fire once the
    // lock ends.
    Give(rifle, 20, 30);
    player.SetActive(true);
    world.Step(1.0f / 60);
    handler->ReloadAttackSleepDuration = 0.5f;
    ASSERT_TRUE(hub->Reload.TryStart());
    EXPECT_GT(handler->AttackBlockedFor(), 0.4f);
    hub->Reload.Stop();  // even with the reload cut short, the lock holds
    EXPECT_FALSE(hub->Fire.Try());
    // 31 frames are about 0.52 s, just over the 0.5 s lock.
    world.StepFrames(31);
    EXPECT_TRUE(hub->Fire.Try());
}

TEST_F(WeaponTest, SwitchingSkipsWeaponsTheInventoryDoesNotHold) {
    Give(pistol, 9, 0);
    player.SetActive(true);
    world.Step(1.0f / 60);
    EXPECT_FALSE(hub->SetNextWeapon.Try());  // only the pistol is held
    // Given while the player is already active, so the next switch has to notice a weapon added
    // during play.
    Give(rifle, 30, 0);
    EXPECT_TRUE(hub->SetNextWeapon.Try());
    EXPECT_EQ(hub->CurrentWeaponName.Get(), "2M16A2");
    EXPECT_TRUE(rifle->gameObject().activeSelf());
    EXPECT_FALSE(pistol->gameObject().activeSelf());
    EXPECT_TRUE(hub->SetPrevWeapon.Try());
    EXPECT_EQ(hub->CurrentWeaponName.Get(), "1Beretta92Fs");
}

TEST_F(WeaponTest, DeadPlayersCannotFire) {
    Give(pistol, 9, 0);
    player.SetActive(true);
    world.Step(1.0f / 60);
    hub->Dead.Start();
    EXPECT_FALSE(hub->Fire.Try());
    // Death is lifted before gameplay input is switched off, so the second refusal can only come
    // from the input setting.
    hub->Dead.Stop();
    hub->SetAllowGameplayInput(false);
    EXPECT_FALSE(hub->Fire.Try());
}

}  // namespace
