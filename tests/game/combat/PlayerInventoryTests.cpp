// The bridge between saved ammunition and the framework inventory: the split of saved bullets
// at the start of a battle, what the end of a level saves, and the in-level add-a-clip.

#include "game/combat/PlayerInventory.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/content/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/platform/Stores.h"
#include "framework/inventory/Inventory.h"
#include "framework/player/PlayerEventHub.h"
#include "game/state/GameData.h"
#include "game/state/QX_Data.h"
#include "game/state/WeaponCatalogue.h"
#include "support/ContentDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::platform::Stores;
using framework::Inventory;
using game::GameData;
using game::PlayerInventory;
using game::Weapon;

// Runs the bridge between saved game state and the framework inventory in both directions. A test
// writes ownership and bullets into GameData, calls StartBattle so that the bridge turns them into
// weapon banks and reserve units, then reads the inventory, or spends units and calls UpdateAmmo
// to see what is written back. The saved values have to be set before StartBattle, because the
// split is made while the player starts. GameData, QX_Data and Stores are shared static state, so
// SetUp and TearDown both put them back.
class PlayerInventoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Stores::Open(dir.Path()));
        GameData::ResetToInitialValues();
        game::QX_Data::ResetToInitialValues();
    }
    void TearDown() override {
        // The store is closed while its directory still exists: dir is a member, so it is
        // destroyed after TearDown returns.
        Stores::Close();
        GameData::ResetToInitialValues();
        game::QX_Data::ResetToInitialValues();
    }
    /// A player object as the battle scene has it, started.
    PlayerInventory& StartBattle() {
        engine::GameObject& player = engine::GameObject::Create("Player");
        // Held inactive while the components go on, so that the inventory is already beside the
        // bridge when the player wakes and the bridge looks for it.
        player.SetActive(false);
        player.AddComponent<Inventory>();
        auto& bridge = player.AddComponent<PlayerInventory>();
        player.SetActive(true);
        world.Step(1.0f / 60);
        return bridge;
    }
    static std::string Bank(Weapon w) { return std::string(game::WeaponInfoOf(w).battleName); }
    // Reserve units are kept under the bank name plus "Bullet": the bank "5M134" draws from
    // "5M134Bullet".
    static std::string Ammo(Weapon w) { return Bank(w) + "Bullet"; }
    /// Only the Beretta (always owned) and the given weapon are in the player's hands.
    static void OwnOnly(Weapon w, int ownership, int bullets) {
        // Starts at 1 to leave index 0, the Beretta, with the ownership that the reset gave it.
        for (int i = 1; i < game::kWeaponCount; ++i) GameData::Ownership(Weapon(i)) = 0;
        // For the Beretta the ownership argument is not used; the bullets are still written.
        if (w != Weapon::W01Beretta92Fs) GameData::Ownership(w) = ownership;
        GameData::Bullets(w) = bullets;
    }

    testsupport::TempDir dir;
    engine::World world{{.seed = 1, .headless = true}};
};

// A full clip is loaded first and the rest becomes reserve: 99 bullets with a clip of 9 give 9 and
// 90, while 5 bullets give 5 and 0. For the minigun the division by 4 comes first and drops the
// remainder: 150 / 4 is 37 units, split into 25 and 12. A trial replaces the saved count, so 999
// units with a clip of 30 leave 969.
TEST_F(PlayerInventoryTest, TheBattleStartSplitsSavedBulletsIntoALoadedClipAndAReserve) {
    // Ownership is 1 for an owned weapon and -1 for one on trial. The bullets are in saved
    // bullets, but loaded and reserve are in inventory units, which differ for the minigun.
    struct Case { Weapon weapon; int ownership; int bullets; int loaded; int reserve; };
    const Case cases[] = {
        {Weapon::W01Beretta92Fs, 1, 5, 5, 0},
        {Weapon::W01Beretta92Fs, 1, 99, 9, 90},
        {Weapon::W02M16A2, 1, 30, 30, 0},
        {Weapon::W04RemingtonM870, 1, 3, 3, 0},
        {Weapon::W07Barrett, 1, 4, 4, 0},
        {Weapon::W06Bazooka, 1, 13, 12, 1},
        // The minigun counts units of 4 bullets: below a 100-bullet clip it loads B / 4.
        {Weapon::W05M134, 1, 99, 24, 0},
        {Weapon::W05M134, 1, 100, 25, 0},
        {Weapon::W05M134, 1, 150, 25, 12},
        // A weapon on trial starts with 999 units whatever it had saved.
        {Weapon::W02M16A2, -1, 0, 30, 969},
        {Weapon::W03W066, -1, 500, 12, 987},
        {Weapon::W04RemingtonM870, -1, 0, 7, 992},
        {Weapon::W05M134, -1, 40, 25, 974},
        {Weapon::W06Bazooka, -1, 0, 12, 987},
        {Weapon::W07Barrett, -1, 0, 10, 989},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Bank(c.weapon) << " ownership " << c.ownership << " bullets " << c.bullets);
        OwnOnly(c.weapon, c.ownership, c.bullets);
        // Each case adds another player to the same world, so the inventory is taken from the
        // bridge just made and not looked up by name.
        Inventory& inv = *StartBattle().inventory();
        const Inventory::Bank* bank = inv.FindBank(Bank(c.weapon));
        ASSERT_NE(bank, nullptr);
        EXPECT_EQ(bank->itemId, game::WeaponInfoOf(c.weapon).itemId);
        EXPECT_EQ(bank->loaded, c.loaded);
        EXPECT_EQ(inv.GetUnitCount(Ammo(c.weapon)), c.reserve);
    }
}

// 150 bullets become 37 units, 25 loaded and 12 in reserve. Multiplied back by 4 they read 100 and
// 48, so the 2 bullets that do not fill a unit are not shown.
TEST_F(PlayerInventoryTest, UnownedWeaponsAreNotGivenAndTheMinigunIsShownInBullets) {
    OwnOnly(Weapon::W05M134, 1, 150);
    Inventory& inv = *StartBattle().inventory();
    EXPECT_EQ(inv.banks().size(), 2u);  // the Beretta and the minigun
    EXPECT_FALSE(inv.HasBank(Bank(Weapon::W03W066)));
    // The HUD shows units times the bullets per unit: 100 loaded, 48 in reserve.
    const int perUnit = game::WeaponInfoOf(Weapon::W05M134).bulletsPerInventoryUnit;
    EXPECT_EQ(inv.GetLoadedUnits("5M134") * perUnit, 100);
    EXPECT_EQ(inv.GetUnitCount("5M134Bullet") * perUnit, 48);
}

// The saved value is (loaded + reserve) times the bullets per unit, written to GameData and to the
// preferences. Only three weapons are fired here; the M16A2 is untouched and comes back as the 120
// it started with.
TEST_F(PlayerInventoryTest, UpdateAmmoSavesReserveAndLoadedOfEveryWeaponInBullets) {
    GameData::Ownership(Weapon::W05M134) = 1;
    GameData::Bullets(Weapon::W05M134) = 120;  // 25 loaded + 5 in reserve
    GameData::Ownership(Weapon::W06Bazooka) = -1;
    // The 7 saved bullets play no part during a trial: the weapon starts at 999, and after 3 shots
    // 996 is saved over the 7.
    GameData::Bullets(Weapon::W06Bazooka) = 7;
    GameData::Ownership(Weapon::W03W066) = 0;
    // Bullets left on an unowned weapon. It gets no bank at the start, so the save counts nothing
    // for it and writes 0 over the 40.
    GameData::Bullets(Weapon::W03W066) = 40;
    PlayerInventory& bridge = StartBattle();
    Inventory& inv = *bridge.inventory();
    ASSERT_TRUE(inv.TryUseUnit("5M134", 5));      // 20 loaded, 5 in reserve
    ASSERT_TRUE(inv.TryUseUnit("6Bazooka", 3));   // 996 of the trial's 999 left
    // Takes the loaded clip from 9 to 7; with the 90 in reserve that makes the 97 expected below.
    ASSERT_TRUE(inv.TryUseUnit("1Beretta92Fs", 2));
    bridge.UpdateAmmo();

    struct Case { Weapon weapon; int saved; };
    const Case cases[] = {
        {Weapon::W01Beretta92Fs, 97}, {Weapon::W02M16A2, 120}, {Weapon::W03W066, 0},  // unowned: 0
        {Weapon::W04RemingtonM870, 0}, {Weapon::W05M134, 100},                          // (20 + 5) x 4
        {Weapon::W06Bazooka, 996},     {Weapon::W07Barrett, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Bank(c.weapon));
        EXPECT_EQ(GameData::Bullets(c.weapon), c.saved);
        const auto& key = *game::WeaponKeysOf(c.weapon).bullets;
        // The default of -1 tells a key that was not written from a saved 0, which three of the
        // cases expect.
        EXPECT_EQ(Stores::Prefs().GetInt(key.name, -1), c.saved);
    }
}

// With no inventory to count, UpdateAmmo must leave without writing. Saving zeros here would wipe
// the player's ammunition. 99 is the value after the reset, and -1 shows that the preference key
// was not created.
TEST_F(PlayerInventoryTest, UpdateAmmoWithoutAnInventoryKeepsTheSavedBullets) {
    engine::GameObject& player = engine::GameObject::Create("Player");
    auto& bridge = player.AddComponent<PlayerInventory>();
    world.Step(1.0f / 60);
    bridge.UpdateAmmo();
    EXPECT_EQ(GameData::HasW01Beretta92FsBullet, 99);
    EXPECT_EQ(Stores::Prefs().GetInt("HasW01Beretta92FsBullet", -1), -1);
}

// The added units go to the reserve and leave the loaded clip alone. Most weapons get one clip,
// but the minigun gets 100 units, four times its 25-unit clip. The calls also work for weapons
// that the reset leaves unowned, since they depend on QX_Data's flags and not on GameData's
// ownership.
TEST_F(PlayerInventoryTest, AddAClipGivesEachWeaponsUnitsInReserve) {
    using Add = void (PlayerInventory::*)();
    struct Case { Add add; Weapon weapon; int units; };
    const Case cases[] = {
        {&PlayerInventory::AddBeretta92FsBullet, Weapon::W01Beretta92Fs, 9},
        {&PlayerInventory::AddM16A2Bullet, Weapon::W02M16A2, 30},
        {&PlayerInventory::AddW066Bullet, Weapon::W03W066, 12},
        {&PlayerInventory::AddRemingtonM870Bullet, Weapon::W04RemingtonM870, 7},
        {&PlayerInventory::AddM134Bullet, Weapon::W05M134, 100},  // 400 bullets as shown
        {&PlayerInventory::AddBazookaBullet, Weapon::W06Bazooka, 12},
        {&PlayerInventory::AddBarrettBullet, Weapon::W07Barrett, 10},
    };
    PlayerInventory& bridge = StartBattle();
    auto& source = bridge.gameObject().AddComponent<engine::AudioSource>();
    // Off, so that isPlaying below can only be true because an add operation started the sound.
    source.playOnAwake = false;
    // 800 silent samples at 8000 a second last a tenth of a second, and no frame is stepped before
    // the check, so the clip is still playing then.
    bridge.gunPickUp = std::make_shared<engine::AudioClip>("pickup", 1, 8000, std::vector<float>(800, 0.0f));
    Inventory& inv = *bridge.inventory();
    for (const Case& c : cases) {
        SCOPED_TRACE(Bank(c.weapon));
        // The difference is compared because a weapon owned from the start, such as the M16A2,
        // already has a reserve.
        const int before = inv.GetUnitCount(Ammo(c.weapon));
        (bridge.*c.add)();
        EXPECT_EQ(inv.GetUnitCount(Ammo(c.weapon)) - before, c.units);
    }
    EXPECT_TRUE(source.isPlaying());  // the pick-up sound
    // The battle's ammunition video finds the operation by message as well.
    bridge.gameObject().SendMessage("AddM134Bullet");
    // 100 units from the loop and 100 from the message; the unowned minigun began with none.
    EXPECT_EQ(inv.GetUnitCount("5M134Bullet"), 200);
}

TEST_F(PlayerInventoryTest, AddAClipNeedsTheWeaponsAvailabilityFlag) {
    PlayerInventory& bridge = StartBattle();
    // Cleared after the battle has started, so the test shows that the flag is read at the time of
    // the call.
    game::QX_Data::has_M16A2_Count = 0;
    const int before = bridge.inventory()->GetUnitCount("2M16A2Bullet");
    bridge.AddM16A2Bullet();
    EXPECT_EQ(bridge.inventory()->GetUnitCount("2M16A2Bullet"), before);
}

// The bank types are defined twice, as the bridge's defaults and in the weapon templates. If a
// name, capacity or unit type differed, the bridge would fill a bank or reserve that the weapon
// does not fire from.
TEST_F(PlayerInventoryTest, TheBridgeGivesTheSameWeaponTypesTheWeaponModelsFireFrom) {
    ASSERT_TRUE(engine::Layers::Load(testsupport::ContentDir() / "config/layers.json"));
    engine::Content::SetRoot(testsupport::ContentDir());
    const PlayerInventory& defaults = engine::GameObject::Create("Defaults").AddComponent<PlayerInventory>();
    // Must stay in the order of kWeaponCatalogue, as both are read with the same index.
    const framework::UnitBankType* types[] = {&defaults.w01Beretta92Fs, &defaults.w02M16A2, &defaults.w03W066,
                                              &defaults.w04RemingtonM870, &defaults.w05M134, &defaults.w06Bazooka,
                                              &defaults.w07Barrett};
    for (int i = 0; i < game::kWeaponCount; ++i) {
        const auto& info = game::kWeaponCatalogue[static_cast<size_t>(i)];
        SCOPED_TRACE(std::string(info.battleName));
        engine::GameObject* model = engine::Templates::Get("Weapon_" + std::string(info.battleName));
        ASSERT_NE(model, nullptr);
        auto* weapon = model->GetComponent<framework::Weapon>();
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->bank.name, types[i]->name);
        EXPECT_EQ(weapon->bank.capacity, types[i]->capacity);
        EXPECT_EQ(weapon->bank.unitType, types[i]->unitType);
        EXPECT_EQ(weapon->itemId, info.itemId);
        EXPECT_EQ(weapon->bulletsPerUnit, info.bulletsPerInventoryUnit);
    }
    // Templates, content root and layers are static, so they are put back for the tests that
    // follow.
    engine::Templates::Clear();
    engine::Content::SetRoot("content");
    engine::Layers::Reset();
}

// Checks the whole path from saved bullets through the bridge and the framework to the values that
// the event hub publishes. CurrentWeaponClipCount holds reserve units and not a number of clips:
// 45 saved M16A2 bullets show as 30 and 15.
TEST_F(PlayerInventoryTest, ThePlayerOfTheBattleScenesStartsWieldingTheBerettaWithItsSavedBullets) {
    ASSERT_TRUE(engine::Layers::Load(testsupport::ContentDir() / "config/layers.json"));
    engine::Content::SetRoot(testsupport::ContentDir());
    engine::GameObject* root = engine::Templates::Get("Player");
    ASSERT_NE(root, nullptr);
    // The bridge sits on the player's root, beside the framework's inventory.
    root->AddComponent<PlayerInventory>();
    GameData::Bullets(Weapon::W02M16A2) = 45;
    engine::GameObject* player = engine::Instantiate(*root, engine::Vec3(0, 0.02f, 0), engine::QuatIdentity());
    ASSERT_NE(player, nullptr);
    world.StepFrames(2);
    auto* hub = player->GetComponent<framework::PlayerEventHub>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->CurrentWeaponName.Get(), "1Beretta92Fs");
    EXPECT_EQ(hub->CurrentWeaponAmmoCount.Get(), 9);
    EXPECT_EQ(hub->CurrentWeaponClipCount.Get(), 90);
    ASSERT_TRUE(hub->SetNextWeapon.Try());
    EXPECT_EQ(hub->CurrentWeaponName.Get(), "2M16A2");
    EXPECT_EQ(hub->CurrentWeaponAmmoCount.Get(), 30);
    EXPECT_EQ(hub->CurrentWeaponClipCount.Get(), 15);
    ASSERT_TRUE(hub->SetNextWeapon.Try());  // nothing else is owned: back to the Beretta
    EXPECT_EQ(hub->CurrentWeaponName.Get(), "1Beretta92Fs");
    engine::Templates::Clear();
    engine::Content::SetRoot("content");
    engine::Layers::Reset();
}

}  // namespace
