// The older inventory bridge on QX_Data's counters, with grenades.

#include "game/combat/QX_PlayerInventory.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Stores.h"
#include "framework/inventory/Inventory.h"
#include "game/frontend/SoundManager.h"
#include "game/state/QX_Data.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using engine::platform::Stores;
using framework::Inventory;
using game::QX_Data;
using game::QX_PlayerInventory;

// Each test gets its own stores folder and world, while the counters in QX_Data are static and
// outlive both. They are therefore reset before and after every test, so that counts changed by
// one test cannot reach the next.
class QX_PlayerInventoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // open stores.
        ASSERT_TRUE(Stores::Open(dir.Path()));
        QX_Data::ResetToInitialValues();
    }
    void TearDown() override {
        Stores::Close();
        QX_Data::ResetToInitialValues();
    }
    // Set any QX_Data counter that the scene start should see before calling this, because the
    // weapons are handed out during the single step below. Counters changed afterwards only affect
    // later calls on the bridge.
    QX_PlayerInventory& StartScene() {
        engine::GameObject& player = engine::GameObject::Create("Player");
        player.SetTag("Player");
        // The player stays inactive until both components are attached, so the bridge finds the
        // Inventory beside it when it wakes.
        player.SetActive(false);
        inventory = &player.AddComponent<Inventory>();
        auto& bridge = player.AddComponent<QX_PlayerInventory>();
        player.SetActive(true);
        world.Step(1.0f / 60);
        return bridge;
    }

    // Members are destroyed in reverse order, so the folder object outlives the world.
    testsupport::TempDir dir;
    engine::World world{{.seed = 1, .headless = true}};
    Inventory* inventory = nullptr;
};

// A saved counter is one total that the start splits in two: the clip is filled first and the rest
// becomes reserve. With 720 saved and a clip of 12 that gives 12 and 708; with 5 saved and a clip
// of 7 it gives 5 and 0.
TEST_F(QX_PlayerInventoryTest, TheSceneStartGivesEachAvailableWeaponWithItsOwnIdsAndClips) {
    QX_Data::has_W066_Count = 0;
    QX_Data::has_BarrettBullet_Count = 5;
    StartScene();
    struct Case { const char* bank; int itemId; int loaded; int reserve; };
    // The item id does not follow the digit in the bank name: 4RemingtonM870 has id 5 and 7Barrett
    // has id 8.
    const Case cases[] = {
        {"1Beretta92Fs", 1, 12, 708},   // 720 saved
        {"2M16A2", 2, 30, 20},          // 50 saved, clips of 30
        {"4RemingtonM870", 5, 50, 0},   // clips of 50
        {"5M134", 6, 30, 20},           // no minigun rule here
        {"6Bazooka", 7, 30, 20},
        {"7Barrett", 8, 5, 0},          // 5 saved, below its clip of 7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bank);
        const Inventory::Bank* bank = inventory->FindBank(c.bank);
        // Stops the test before a missing bank is dereferenced below.
        ASSERT_NE(bank, nullptr);
        EXPECT_EQ(bank->itemId, c.itemId);
        EXPECT_EQ(bank->loaded, c.loaded);
        // Reserve ammo is held as units named after the bank plus "Bullet", such as
        // "2M16A2Bullet".
        EXPECT_EQ(inventory->GetUnitCount(std::string(c.bank) + "Bullet"), c.reserve);
    }
    EXPECT_FALSE(inventory->HasBank("3W066"));  // its flag is 0
}

// The start has already turned the 50 saved rounds into 30 loaded and 20 in reserve. A second
// listing must find the banks in place and leave the reserve at 20.
TEST_F(QX_PlayerInventoryTest, ListingTheWeaponsAgainGivesNoSecondReserve) {
    QX_PlayerInventory& bridge = StartScene();
    bridge.OnUpdateWeaponList();
    EXPECT_EQ(inventory->GetUnitCount("2M16A2Bullet"), 20);
    EXPECT_EQ(inventory->banks().size(), 7u);
}

// The method names do not match the ammo they feed: AddAK47Bullet, for instance, gives
// 2M16A2Bullet. The table pins down each pairing and its amount.
TEST_F(QX_PlayerInventoryTest, EachAddOperationGivesItsUnitsWhenTheWeaponIsAvailable) {
    using Add = void (QX_PlayerInventory::*)();
    struct Case { Add add; const char* ammo; int units; };
    const Case cases[] = {
        {&QX_PlayerInventory::AddBeretta92FSBullet, "1Beretta92FsBullet", 12},
        {&QX_PlayerInventory::AddAK47Bullet, "2M16A2Bullet", 30},
        {&QX_PlayerInventory::AddMAC10Bullet, "3W066Bullet", 30},
        {&QX_PlayerInventory::AddP90Bullet, "4RemingtonM870Bullet", 50},
        {&QX_PlayerInventory::AddAUGBullet, "5M134Bullet", 30},
        {&QX_PlayerInventory::AddMP5Bullet, "6BazookaBullet", 30},
        {&QX_PlayerInventory::AddM3Bullet, "7BarrettBullet", 7},
    };
    QX_PlayerInventory& bridge = StartScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ammo);
        // Only the difference is checked, so the reserve from the scene start does not matter.
        const int before = inventory->GetUnitCount(c.ammo);
        (bridge.*c.add)();
        EXPECT_EQ(inventory->GetUnitCount(c.ammo) - before, c.units);
    }
    // The bank is still in the inventory here, so the refusal comes from the counter being read at
    // the time of the call.
    QX_Data::has_Bazooka_Count = 0;
    const int before = inventory->GetUnitCount("6BazookaBullet");
    bridge.AddMP5Bullet();
    EXPECT_EQ(inventory->GetUnitCount("6BazookaBullet"), before);
}

TEST_F(QX_PlayerInventoryTest, ThePickUpSoundPlaysAtTheSoundPlayersVolume) {
    // The volume is static, so the destructor puts it back to 1 even when an ASSERT leaves the
    // test early.
    struct Volume {
        explicit Volume(float v) { game::SoundManager::soundVolume = v; }
        ~Volume() { game::SoundManager::soundVolume = 1.0f; }
    } quiet(0.4f);
    QX_PlayerInventory& bridge = StartScene();
    auto& source = bridge.gameObject().AddComponent<engine::AudioSource>();
    // Keeps the source from starting by itself, so the one voice counted below is the pick-up
    // sound.
    source.playOnAwake = false;
    bridge.gunPickUp = std::make_shared<engine::AudioClip>("pickup", 1, 8000, std::vector<float>(800, 0.0f));
    bridge.AddAK47Bullet();
    std::vector<float> volumes;
    source.ForEachVoice([&](const engine::AudioSource::Voice& v) { volumes.push_back(v.volumeScale); });
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_FLOAT_EQ(volumes[0], 0.4f);
}

// The counter starts at 50, so adding 3 and 6 makes 59. The inventory holds just the 9, because
// the scene start gives no grenade units.
TEST_F(QX_PlayerInventoryTest, GrenadesAreCountedGivenAndRemoved) {
    QX_PlayerInventory& bridge = StartScene();
    bridge.Add3GrenadeBullet();
    bridge.Add6GrenadeBullet();
    EXPECT_EQ(QX_Data::has_GrenadeBullet_Count, 59);
    EXPECT_EQ(inventory->GetUnitCount("GrenadeBullet"), 9);
    // With the weapon flag at 0 the add changes nothing, and the counter stays at 59.
    QX_Data::has_Grenade_Count = 0;
    bridge.Add3GrenadeBullet();
    EXPECT_EQ(QX_Data::has_GrenadeBullet_Count, 59);

    ASSERT_TRUE(inventory->TryGiveUnitBank(bridge.Grenade, 1, QX_PlayerInventory::kGrenadeItemId));
    bridge.RemoveGrenade();
    EXPECT_FALSE(inventory->HasBank("Grenade"));
}

// Each weapon's counter becomes loaded plus reserve rounds, and the same number goes to the
// preferences under the counter's name. Untouched weapons come back to their starting totals, such
// as 12 + 708 = 720.
TEST_F(QX_PlayerInventoryTest, OnUpdateAmmoStoresAndSavesEachCounterAndRefreshesTheGrenades) {
    QX_PlayerInventory& bridge = StartScene();
    ASSERT_TRUE(inventory->TryUseUnit("2M16A2", 4));  // 26 loaded + 20 reserve
    inventory->TryGiveUnits("GrenadeBullet", 2);
    bridge.OnUpdateAmmo();
    EXPECT_EQ(QX_Data::has_M16A2Bullet_Count, 46);
    // The fallback of -1 tells a key that was never written from one saved as 0.
    EXPECT_EQ(Stores::Prefs().GetInt("has_M16A2Bullet_Count", -1), 46);
    EXPECT_EQ(Stores::Prefs().GetInt("has_Beretta92FSBullet_Count", -1), 720);
    EXPECT_EQ(Stores::Prefs().GetInt("has_BarrettBullet_Count", -1), 50);
    // The grenade key gets the counter as it stood; the counter then follows the inventory.
    EXPECT_EQ(Stores::Prefs().GetInt("has_GrenadeBullet_Count", -1), 50);
    EXPECT_EQ(QX_Data::has_GrenadeBullet_Count, 2);
}

}  // namespace
