/*
 * Checks the fixed weapon table and the ad placement names that go with it. Each weapon is looked
 * up by battle name and tied to an ammo placement and, except for the Beretta, a trial placement.
 * The tests rely on weapon values counting up from 0.
 */
#include "game/state/WeaponCatalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace game {
namespace {

TEST(WeaponCatalogue, BattleNamesFindTheirWeapon) {
    for (const WeaponInfo& info : kWeaponCatalogue) {
        const WeaponInfo* found = FindWeaponByBattleName(info.battleName);
        ASSERT_NE(found, nullptr) << info.battleName;
        EXPECT_EQ(found->weapon, info.weapon);
        // The battle name is the weapon's number followed by its model.
        EXPECT_EQ(info.battleName.front(), static_cast<char>('1' + static_cast<int>(info.weapon)));
    }
    EXPECT_EQ(FindWeaponByBattleName("Beretta92FS"), nullptr);  // a shop name, not a battle name
    EXPECT_EQ(FindWeaponByBattleName(""), nullptr);
}

TEST(WeaponCatalogue, PlacementsAreDistinctAndOnlyTheBerettaHasNoTrial) {
    std::set<AdPlacement> placements;
    for (const WeaponInfo& info : kWeaponCatalogue) {
        const std::string trial{AdPlacementName(info.trialPlacement)};
        const std::string ammo{AdPlacementName(info.ammoPlacement)};
        EXPECT_TRUE(ammo.starts_with("Add") && ammo.ends_with("Bullet")) << ammo;
        placements.insert(info.ammoPlacement);
        if (info.weapon == Weapon::W01Beretta92Fs) {
            EXPECT_EQ(info.trialPlacement, AdPlacement::Null);
        } else {
            EXPECT_TRUE(trial.starts_with("Trial")) << trial;
            placements.insert(info.trialPlacement);
        }
    }
    // Seven ammo placements and six trial placements make 13. The set merges duplicates, so a
    // placement shared by two weapons would lower the count; the Beretta's Null is not inserted.
    EXPECT_EQ(placements.size(), 13u);
    EXPECT_EQ(WeaponInfoOf(Weapon::W05M134).bulletsPerInventoryUnit, 4);
    EXPECT_EQ(WeaponInfoOf(WeaponView::W05M134).clipBullets, 100);
}

TEST(AdPlacementNames, AreSpelledAsTheEnumerationAndUnique) {
    std::set<std::string_view> names;
    // The cast from a running index needs placement values that run from 0 without gaps up to
    // kAdPlacementCount.
    for (int i = 0; i < kAdPlacementCount; ++i) names.insert(AdPlacementName(static_cast<AdPlacement>(i)));
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kAdPlacementCount));
    EXPECT_EQ(AdPlacementName(AdPlacement::Null), "Null");
    EXPECT_EQ(AdPlacementName(AdPlacement::TrialW02M16A1), "TrialW02M16A1");
    EXPECT_EQ(AdPlacementName(AdPlacement::AddW04RemingtonM870Bullet), "AddW04RemingtonM870Bullet");
    EXPECT_EQ(AdPlacementName(AdPlacement::home_remove_ads), "home_remove_ads");
    EXPECT_EQ(AdPlacementName(AdPlacement::BnrHome), "BnrHome");
}

}  // namespace
}  // namespace game
