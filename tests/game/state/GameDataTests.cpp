/*
 * Checks how the game's state is loaded, saved and reset. Weapons, progress, settings and rankings
 * live in static fields that ReadGameData fills from plain preferences and Save writes back, while
 * the coin balance is kept out of those preferences and goes through AddMoney and GetMoneyCount.
 * The fixture opens the stores on a temporary folder and puts the static fields back to their
 * initial values. Restart does the same again on the same folder, so whatever a test still finds
 * afterwards came from disk.
 */
#include "game/state/GameData.h"
#include "game/state/QX_Data.h"

#include "engine/core/Log.h"
#include "engine/platform/Stores.h"
#include "support/RefusingDisk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::platform::Stores;

// A fresh install: empty data folder, state as at process start.
class GameDataTest : public ::testing::Test {
protected:
    // The fields are static and shared by all tests in the process, so they are reset here as well
    // as in TearDown. The stores open first, and a failure there ends the test before its body
    // runs.
    void SetUp() override {
        ASSERT_TRUE(Stores::Open(dir.Path()));
        GameData::ResetToInitialValues();
        QX_Data::ResetToInitialValues();
    }
    // gtest calls this before it destroys the fixture's members, so the stores are closed while
    // their folder still exists.
    void TearDown() override {
        Stores::Close();
        GameData::ResetToInitialValues();
        QX_Data::ResetToInitialValues();
    }
    // What a quit and a new launch do to the state.
    void Restart() {
        // The stores close before the fields are cleared and reopen after it, so no value in
        // memory can pass for a saved one. The ASSERT below leaves only this helper; the calling
        // test would run on, with the failure recorded.
        Stores::Close();
        GameData::ResetToInitialValues();
        QX_Data::ResetToInitialValues();
        ASSERT_TRUE(Stores::Open(dir.Path()));
    }

    testsupport::TempDir dir;
};

// Listed by hand, so a new weapon has to be added here to be covered by the key test at the end.
constexpr Weapon kAllWeapons[] = {Weapon::W01Beretta92Fs, Weapon::W02M16A2,  Weapon::W03W066,
                                  Weapon::W04RemingtonM870, Weapon::W05M134, Weapon::W06Bazooka,
                                  Weapon::W07Barrett};

TEST_F(GameDataTest, AtFirstLaunchTheBerettaAndM16A2AreOwnedAndEveryLevelOneIsOpen) {
    // No key is stored yet, so loading has to leave the initial values standing. The checks below
    // are therefore checks of those values too.
    GameData::ReadGameData();
    struct Case { Weapon weapon; int owned; int bullets; int trials; };
    const Case cases[] = {
        {Weapon::W01Beretta92Fs, 1, 99, -1}, {Weapon::W02M16A2, 1, 120, 3}, {Weapon::W03W066, 0, 0, 3},
        {Weapon::W04RemingtonM870, 0, 0, 3}, {Weapon::W05M134, 0, 0, 3},    {Weapon::W06Bazooka, 0, 0, 3},
        {Weapon::W07Barrett, 0, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "weapon " << static_cast<int>(c.weapon));
        EXPECT_EQ(GameData::Ownership(c.weapon), c.owned);
        EXPECT_EQ(GameData::Bullets(c.weapon), c.bullets);
        // The Beretta has no trial counter and returns a null pointer; the table writes that as
        // -1, which is not a count.
        const int* trials = GameData::TrialUses(c.weapon);
        EXPECT_EQ(trials != nullptr ? *trials : -1, c.trials);
    }
    EXPECT_EQ(GameData::GetMoneyCount(), 0);
    EXPECT_FALSE(GameData::HasAdsRemoved());
    for (MapId map : {MapId::Dust2, MapId::IceWorld, MapId::Awp}) {
        for (GameMode mode : {GameMode::LevelMode, GameMode::ZombieMode}) {
            EXPECT_EQ(GameData::PlayedMaxLevel(map, mode), 1);
        }
    }
    // The building map is not among the maps looped over above, so its two fields are checked by
    // name.
    EXPECT_EQ(GameData::BuildingPlayedMaxLevelMode, 1);
    EXPECT_EQ(GameData::BuildingPlayedMaxZombieMode, 1);

    EXPECT_EQ(GameData::RwdPlacement, AdPlacement::Null);
    EXPECT_FALSE(GameData::HasShowLoadingUI);
    EXPECT_EQ(GameData::CurrentMapId, MapId::Dust2);
    EXPECT_EQ(GameData::CurrentGameMode, GameMode::LevelMode);
    EXPECT_EQ(GameData::CurrentSelectLevelCount, 1);
    EXPECT_EQ(GameData::CurrentWeaponView, WeaponView::W01Beretta92Fs);
    EXPECT_EQ(GameData::CurrentEnemyCountWhoFindPlayer, 0);
    EXPECT_EQ(GameData::bombPos, engine::Vec3(0.0f));
    EXPECT_EQ(GameData::ShouldShake, 1);
    EXPECT_EQ(GameData::LookSensitivity, 0.5f);
    EXPECT_EQ(GameData::SmoothSensitivity, 0.5f);
    EXPECT_EQ(GameData::SoundVolume, 0.5f);
    // These eight counters start at zero and are checked as one sum, so a failure shows the total
    // and not which counter is off.
    EXPECT_EQ(GameData::KillRanking + GameData::HeadshotRanking + GameData::DeathRanking +
                  GameData::PlayTimesRanking + GameData::HasRateGame + GameData::ShowGDPRUiTime +
                  GameData::HasOpenOfflineRewardsDouble + GameData::skipedClaimRewardsTime,
              0);

    EXPECT_EQ(QX_Data::CurrentSelectedMap, static_cast<int>(QX_Data::MyMap::Dust));
    // QX_Data holds its own volume beside GameData's: 0.8 here against 0.5 above. Changing one
    // initial value does not change the other.
    EXPECT_EQ(QX_Data::SoundVolume, 0.8f);
    EXPECT_FALSE(QX_Data::hasSliencer_b);
    EXPECT_FALSE(QX_Data::isPlayerDie);
    EXPECT_TRUE(QX_Data::isPlayerStand);
    EXPECT_EQ(QX_Data::throwDir, engine::Vec3(0.0f));
    EXPECT_EQ(QX_Data::has_Grenade_Count, 1);
    EXPECT_EQ(QX_Data::has_BodyArmor_Count, 0);
    EXPECT_EQ(QX_Data::has_Beretta92FSBullet_Count, 720);
    EXPECT_EQ(QX_Data::has_AWPBullet_Count, 50);
    EXPECT_EQ(QX_Data::has_GrenadeBullet_Count, 50);
    // Loading at first launch writes nothing.
    EXPECT_FALSE(Stores::Prefs().HasKey("HasW02M16A2Count"));
}

TEST_F(GameDataTest, SpendingPastTheBalanceStoresANegativeBalance) {
    GameData::AddMoney(300);
    // There is no floor at zero: 300 - 500 is kept as -200. After the restart the balance is read
    // without a call to ReadGameData, since it does not depend on that load.
    GameData::AddMoney(-500);
    EXPECT_EQ(GameData::GetMoneyCount(), -200);
    Restart();
    EXPECT_EQ(GameData::GetMoneyCount(), -200);
}

TEST_F(GameDataTest, CoinsThatCouldNotBeSavedAreNotShownAndTheNextCoinsAre) {
    // This capture spans the whole test and counts the saves that worked; the one in the block
    // below looks only at the refused write.
    engine::log::Capture saved;
    ASSERT_TRUE(GameData::AddMoney(3124));
    {
        engine::log::Capture capture;
        // Writes are refused until the end of this block. The failed 1067 must be gone from memory
        // as well, otherwise the next save would carry it to disk: the final balance is 3124 +
        // 1275 = 4399, not 5466.
        testsupport::RefusingDisk full;
        EXPECT_FALSE(GameData::AddMoney(1067));
        EXPECT_EQ(GameData::GetMoneyCount(), 3124);
        EXPECT_TRUE(capture.Contains("1067 coins could not be saved"));
    }
    EXPECT_TRUE(GameData::AddMoney(1275));
    // Only a balance that reached the disk is logged as saved (the line the crash walk reads).
    EXPECT_EQ(saved.Count("coin balance saved"), 2);
    EXPECT_TRUE(saved.Contains("coin balance saved: 4399"));
    Restart();
    EXPECT_EQ(GameData::GetMoneyCount(), 4399);
}

TEST_F(GameDataTest, TheBalanceStopsAtTheIntLimitsInsteadOfWrapping) {
    GameData::AddMoney(std::numeric_limits<int>::max() - 10);
    GameData::AddMoney(100);
    EXPECT_EQ(GameData::GetMoneyCount(), std::numeric_limits<int>::max());
    // The first call lands on -1, because the largest int plus the smallest is -1, and nothing is
    // cut. The second would go below the limit and stops at the smallest int.
    GameData::AddMoney(std::numeric_limits<int>::min());
    GameData::AddMoney(std::numeric_limits<int>::min());
    EXPECT_EQ(GameData::GetMoneyCount(), std::numeric_limits<int>::min());
}

TEST_F(GameDataTest, AdsRemovedIsReadFromTheSealedStore) {
    Stores::Secure().SetBool("adsRemoved", true);
    // The flag is seen without a ReadGameData in between, so it is not one of the fields which
    // that load fills.
    EXPECT_TRUE(GameData::HasAdsRemoved());
    // A plain preference of that name does not count.
    Stores::Secure().DeleteKey("adsRemoved");
    Stores::Prefs().SetInt("adsRemoved", 1);
    EXPECT_FALSE(GameData::HasAdsRemoved());
}

TEST_F(GameDataTest, ATrialMarkerSurvivesAHomeReloadButNotARestart) {
    // Set in memory only, with no Save. ReadGameData finds no stored key and leaves the -1 alone,
    // while Restart puts the field back to its initial 0.
    GameData::HasW03W066Count = -1;
    GameData::ReadGameData();
    EXPECT_EQ(GameData::HasW03W066Count, -1);
    Restart();
    GameData::ReadGameData();
    EXPECT_EQ(GameData::HasW03W066Count, 0);
}

TEST_F(GameDataTest, ABoughtWeaponReadsOwnedAtEveryLaterLoad) {
    // Save stores the 1 on disk, so the later load replaces the -1 in memory. This is the opposite
    // of the unbought weapon above, whose marker stays because no key exists. The ownership
    // pointer may be dereferenced here; it is null only for the Beretta.
    GameData::Save(*WeaponKeysOf(Weapon::W05M134).ownership, 1);
    GameData::HasW05M134Count = -1;  // put on trial in memory afterwards
    GameData::ReadGameData();
    EXPECT_EQ(GameData::HasW05M134Count, 1);
    Restart();
    GameData::ReadGameData();
    EXPECT_EQ(GameData::HasW05M134Count, 1);
}

TEST_F(GameDataTest, CoinsAreNeverInThePreferencesOrAnyPlainFile) {
    GameData::AddMoney(7654321);
    EXPECT_EQ(GameData::GetMoneyCount(), 7654321);
    EXPECT_FALSE(Stores::Prefs().HasKey("HasCoinCount"));
    EXPECT_FALSE(Stores::Save().KeyExists("HasCoinCount"));
    // Read the files while the stores are open (journals present) and after closing.
    for (int pass = 0; pass < 2; ++pass) {
        int files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
            if (!entry.is_regular_file()) continue;
            ++files;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            EXPECT_EQ(bytes.find("7654321"), std::string::npos) << entry.path().filename();
        }
        // Without this an empty folder would pass, as the loop above would have checked nothing.
        EXPECT_GT(files, 0);
        Stores::Close();
    }
}

TEST_F(GameDataTest, EveryPersistedFieldIsLoadedFromItsKey) {
    struct IntCase { const GameDataKey<int>& key; int stored; };
    // The stored values differ from the initial ones, so a field that is not loaded shows up:
    // ShouldShake starts at 1 and is stored as 0. The -4 and 7 for trial uses also show that
    // loading takes numbers as they are, with no clamping.
    const IntCase ints[] = {
        {keys::HasRateGame, 11}, {keys::ShowGDPRUiTime, 12}, {keys::ShouldShake, 0},
        {keys::HasW02M16A2Count, 0}, {keys::HasW03W066Count, 1}, {keys::HasW04RemingtonM870Count, 1},
        {keys::HasW05M134Count, 1}, {keys::HasW06BazookaCount, 1}, {keys::HasW07BarrettCount, 1},
        {keys::CanTrialW02M16A1Time, 2}, {keys::CanTrialW03W066Time, 1}, {keys::CanTrialW04RemingtonM870Time, 0},
        {keys::CanTrialW05M134Time, -4}, {keys::CanTrialW06BazookaTime, 7}, {keys::CanTrialW07BarrettTime, 2},
        {keys::HasW01Beretta92FsBullet, 5}, {keys::HasW02M16A2Bullet, 6}, {keys::HasW03W066Bullet, 7},
        {keys::HasW04RemingtonM870Bullet, 8}, {keys::HasW05M134Bullet, 900}, {keys::HasW06BazookaBullet, 10},
        {keys::HasW07BarrettBullet, 11}, {keys::DustPlayedMaxLevelMode, 13}, {keys::IcePlayedMaxLevelMode, 14},
        {keys::BuildingPlayedMaxLevelMode, 15}, {keys::AwpPlayedMaxLevelMode, 16},
        {keys::DustPlayedMaxZombieMode, 17}, {keys::IcePlayedMaxZombieMode, 18},
        {keys::BuildingPlayedMaxZombieMode, 19}, {keys::AwpPlayedMaxZombieMode, 20},
        {keys::HasOpenOfflineRewardsDouble, 21}, {keys::KillRanking, 2000000000}, {keys::HeadshotRanking, 23},
        {keys::DeathRanking, 24},
    };
    struct FloatCase { const GameDataKey<float>& key; float stored; };
    const FloatCase floats[] = {
        {keys::LookSensitivity, 0.56f}, {keys::SmoothSensitivity, 0.01f}, {keys::SoundSensitivity, 0.99f}};
    // Written by key name straight into the preferences, without Save, which would set the fields
    // as well. After Restart only ReadGameData can bring these values into them.
    for (const auto& c : ints) Stores::Prefs().SetInt(c.key.name, c.stored);
    for (const auto& c : floats) Stores::Prefs().SetFloat(c.key.name, c.stored);
    Stores::Prefs().SetInt(keys::PlayTimesRanking.name, 77);  // written only, never loaded
    Restart();
    GameData::ReadGameData();
    for (const auto& c : ints) EXPECT_EQ(GameData::Field(c.key), c.stored) << c.key.name;
    for (const auto& c : floats) EXPECT_EQ(GameData::Field(c.key), c.stored) << c.key.name;
    // The key and its field have different names: SoundSensitivity is the key that fills
    // SoundVolume.
    EXPECT_EQ(GameData::SoundVolume, 0.99f);
    EXPECT_EQ(GameData::PlayTimesRanking, 0);
}

TEST_F(GameDataTest, AKeyOfAnotherTypeLeavesTheFieldAsItIs) {
    Stores::Prefs().SetString("KillRanking", "12");
    Stores::Prefs().SetInt("LookSensitivity", 1);
    // A value that is neither the initial 0 nor the stored text's 12, so a reset and a conversion
    // would both be noticed. In the same way the stored integer 1 must not turn LookSensitivity
    // from 0.5 into 1.0.
    GameData::KillRanking = 5;
    GameData::ReadGameData();
    EXPECT_EQ(GameData::KillRanking, 5);
    EXPECT_EQ(GameData::LookSensitivity, 0.5f);
}

TEST_F(GameDataTest, SaveWritesThroughAtOnce) {
    GameData::Save(keys::LookSensitivity, 0.56f);
    GameData::Save(keys::ShouldShake, 0);
    GameData::Save(ProgressKeyOf(MapId::IceWorld, GameMode::ZombieMode), 4);
    GameData::Save(*WeaponKeysOf(Weapon::W07Barrett).bullets, 20);
    GameData::Save(keys::PlayTimesRanking, 3);
    // Save sets the field along with the store: these checks come before any load.
    EXPECT_EQ(GameData::LookSensitivity, 0.56f);
    EXPECT_EQ(GameData::IcePlayedMaxZombieMode, 4);
    EXPECT_EQ(GameData::HasW07BarrettBullet, 20);
    Restart();
    // Read from the store itself, because ReadGameData does not load this key. The default of -1
    // tells a missing key from a stored count.
    EXPECT_EQ(Stores::Prefs().GetInt("PlayTimesRanking", -1), 3);
    GameData::ReadGameData();
    EXPECT_EQ(GameData::LookSensitivity, 0.56f);
    EXPECT_EQ(GameData::ShouldShake, 0);
    EXPECT_EQ(GameData::IcePlayedMaxZombieMode, 4);
    EXPECT_EQ(GameData::Bullets(Weapon::W07Barrett), 20);
}

TEST(GameDataKeys, ProgressAndWeaponKeysNameTheirMapModeAndWeapon) {
    struct Case { MapId map; GameMode mode; std::string_view key; };
    const Case cases[] = {
        {MapId::Dust2, GameMode::LevelMode, "DustPlayedMaxLevelMode"},
        {MapId::Dust2, GameMode::ZombieMode, "DustPlayedMaxZombieMode"},
        {MapId::IceWorld, GameMode::LevelMode, "IcePlayedMaxLevelMode"},
        {MapId::IceWorld, GameMode::ZombieMode, "IcePlayedMaxZombieMode"},
        {MapId::Awp, GameMode::LevelMode, "AwpPlayedMaxLevelMode"},
        {MapId::Awp, GameMode::ZombieMode, "AwpPlayedMaxZombieMode"},
    };
    for (const Case& c : cases) EXPECT_EQ(ProgressKeyOf(c.map, c.mode).name, c.key);

    // Each weapon's keys carry its W0n number; the Beretta has only a bullets key.
    EXPECT_EQ(WeaponKeysOf(Weapon::W01Beretta92Fs).ownership, nullptr);
    EXPECT_EQ(WeaponKeysOf(Weapon::W01Beretta92Fs).trialUses, nullptr);
    for (Weapon weapon : kAllWeapons) {
        const WeaponKeys& k = WeaponKeysOf(weapon);
        // The enumerators count from 0 and the names from 1: W05M134 has the value 4 and gives
        // "W05". Reordering the enum would break this.
        const std::string number = "W0" + std::to_string(static_cast<int>(weapon) + 1);
        // The bullets key is used without a null check, so each weapon must have one; the other
        // two may be null. Only the start of a name is compared, since the rest can differ: weapon
        // W02M16A2 has the trial key CanTrialW02M16A1Time.
        EXPECT_TRUE(k.bullets->name.starts_with("Has" + number)) << k.bullets->name;
        if (k.ownership != nullptr) {
            EXPECT_TRUE(k.ownership->name.starts_with("Has" + number)) << k.ownership->name;
        }
        if (k.trialUses != nullptr) {
            EXPECT_TRUE(k.trialUses->name.starts_with("CanTrial" + number)) << k.trialUses->name;
        }
    }
    EXPECT_EQ(keys::SoundSensitivity.InitialValue(), 0.5f);
    EXPECT_EQ(keys::HasW02M16A2Count.InitialValue(), 1);
}

}  // namespace
}  // namespace game
