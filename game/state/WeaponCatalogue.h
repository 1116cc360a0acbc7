#pragma once
// The seven player weapons: the names and numbers that the shop, the battle HUD, the inventory
// bridge and the ammunition videos share. The initial ownership and bullets of GameData come
// from here as well.

#include "engine/core/Assert.h"
#include "game/state/AdPlacement.h"
#include "game/state/GameEnums.h"

#include <array>
#include <string_view>

namespace game {

/// One weapon's row of the catalogue.
struct WeaponInfo {
    Weapon weapon;
    std::string_view battleName;  ///< Name the inventory and shooter framework report ("1Beretta92Fs").
    std::string_view shopName;    ///< Name shown in the shop ("Beretta92FS").
    int clipBullets;              ///< Bullets in one clip. [Limit: > 0]
    int itemId;                   ///< Item id in the player inventory. [Limit: >= 0]
    bool initiallyOwned;          ///< Owned at first launch (the Beretta is owned always).
    int initialBullets;           ///< Saved bullets at first launch. [Limit: >= 0]
    AdPlacement trialPlacement;   ///< Video placement of the shop trial; Null for the Beretta (no trial).
    AdPlacement ammoPlacement;    ///< Video placement of the shop ammunition reward.
    /// Bullets per ammunition unit inside the framework inventory: 4 for the M134, else 1.
    /// Saved and displayed counts are always in bullets. [Limit: >= 1]
    int bulletsPerInventoryUnit;
};

/// The catalogue, indexed by the Weapon value.
inline constexpr std::array<WeaponInfo, kWeaponCount> kWeaponCatalogue = {{
    {Weapon::W01Beretta92Fs, "1Beretta92Fs", "Beretta92FS", 9, 0, true, 99, AdPlacement::Null,
     AdPlacement::AddW01Beretta92FsBullet, 1},
    {Weapon::W02M16A2, "2M16A2", "M16A2", 30, 2, true, 120, AdPlacement::TrialW02M16A1,
     AdPlacement::AddW02M16A2Bullet, 1},
    {Weapon::W03W066, "3W066", "W066", 12, 3, false, 0, AdPlacement::TrialW03W066,
     AdPlacement::AddW03W066Bullet, 1},
    {Weapon::W04RemingtonM870, "4RemingtonM870", "RemingtonM870", 7, 4, false, 0,
     AdPlacement::TrialW04RemingtonM870, AdPlacement::AddW04RemingtonM870Bullet, 1},
    {Weapon::W05M134, "5M134", "M134", 100, 5, false, 0, AdPlacement::TrialW05M134,
     AdPlacement::AddW05M134Bullet, 4},
    {Weapon::W06Bazooka, "6Bazooka", "Bazooka", 12, 6, false, 0, AdPlacement::TrialW06Bazooka,
     AdPlacement::AddW06BazookaBullet, 1},
    {Weapon::W07Barrett, "7Barrett", "Barrett", 10, 7, false, 0, AdPlacement::TrialW07Barrett,
     AdPlacement::AddW07BarrettBullet, 1},
}};

/// The catalogue row of a weapon (the Beretta's row for a value outside Weapon).
constexpr const WeaponInfo& WeaponInfoOf(Weapon weapon) {
    const auto index = static_cast<int>(weapon);
    if (index < 0 || index >= kWeaponCount) {
        QX_ASSERT(false, "WeaponInfoOf was given a value outside Weapon");
        return kWeaponCatalogue[0];
    }
    return kWeaponCatalogue[static_cast<std::size_t>(index)];
}

/// The catalogue row of the weapon a shop view shows.
constexpr const WeaponInfo& WeaponInfoOf(WeaponView view) { return WeaponInfoOf(ToWeapon(view)); }

/// The weapon whose battle name this is, or null when none has it.
constexpr const WeaponInfo* FindWeaponByBattleName(std::string_view battleName) {
    for (const WeaponInfo& info : kWeaponCatalogue) {
        if (info.battleName == battleName) return &info;
    }
    return nullptr;
}

// The table is indexed by the enumeration value.
static_assert([] {
    for (int i = 0; i < kWeaponCount; ++i) {
        if (static_cast<int>(kWeaponCatalogue[static_cast<std::size_t>(i)].weapon) != i) return false;
    }
    return true;
}());

}  // namespace game
