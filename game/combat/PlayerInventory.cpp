/*
 * Converts between saved bullets and the units the framework inventory counts. Awake finds the
 * inventory, Start then hands over the weapons by ownership, AddClip tops up a reserve during
 * play, and UpdateAmmo turns what is left back into saved bullets. SlotOf ties each Weapon value
 * to its three fields, which lets one routine serve all the weapons.
 */
#include "game/combat/PlayerInventory.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/audio/AudioSource.h"
#include "game/state/GameData.h"
#include "game/state/PersistentKeys.h"
#include "game/state/QX_Data.h"

#include <string>

namespace game {

ORLO_DEFINE_COMPONENT(PlayerInventory)

namespace {
// Start and UpdateAmmo walk this list, so a weapon left out would be neither given nor saved.
constexpr std::array<Weapon, kWeaponCount> kAllWeapons = {
    Weapon::W01Beretta92Fs, Weapon::W02M16A2,  Weapon::W03W066,   Weapon::W04RemingtonM870,
    Weapon::W05M134,        Weapon::W06Bazooka, Weapon::W07Barrett,
};

/// The availability flag of QX_Data tested before a clip is added.
int& AvailabilityFlag(Weapon weapon) {
    switch (weapon) {
        case Weapon::W01Beretta92Fs: return QX_Data::has_Beretta92FS_Count;
        case Weapon::W02M16A2: return QX_Data::has_M16A2_Count;
        case Weapon::W03W066: return QX_Data::has_W066_Count;
        case Weapon::W04RemingtonM870: return QX_Data::has_RemingtonM870_Count;
        case Weapon::W05M134: return QX_Data::has_M134_Count;
        case Weapon::W06Bazooka: return QX_Data::has_Bazooka_Count;
        case Weapon::W07Barrett: return QX_Data::has_Barrett_Count;
    }
    // Only a value outside the enum gets here; the return below still supplies a valid reference.
    QX_ASSERT(false, "AvailabilityFlag was given a value outside Weapon");
    return QX_Data::has_Beretta92FS_Count;
}
}  // namespace

framework::UnitBankType PlayerInventory::DefaultBank(Weapon weapon) {
    const WeaponInfo& info = WeaponInfoOf(weapon);
    framework::UnitBankType type;
    type.name = std::string(info.battleName);
    // Capacity is in whole units: a clip of 400 bullets at 4 per unit makes 100.
    type.capacity = info.clipBullets / info.bulletsPerInventoryUnit;
    // Must be spelled exactly as in DefaultAmmo, since this name is what links the weapon type to
    // its reserve.
    type.unitType = std::string(info.battleName) + "Bullet";
    return type;
}

framework::UnitType PlayerInventory::DefaultAmmo(Weapon weapon) {
    framework::UnitType type;
    type.name = std::string(WeaponInfoOf(weapon).battleName) + "Bullet";
    return type;
}

// The pointers lead to this component's own fields, so a Slot must not outlive the component.
PlayerInventory::Slot PlayerInventory::SlotOf(Weapon weapon) const {
    switch (weapon) {
        case Weapon::W01Beretta92Fs: return {&w01Beretta92Fs, &w01Beretta92FsBullet, &w01Beretta92FsWeapon};
        case Weapon::W02M16A2: return {&w02M16A2, &w02M16A2Bullet, &w02M16A2Weapon};
        case Weapon::W03W066: return {&w03W066, &w03W066Bullet, &w03W066Weapon};
        case Weapon::W04RemingtonM870:
            return {&w04RemingtonM870, &w04RemingtonM870Bullet, &w04RemingtonM870Weapon};
        case Weapon::W05M134: return {&w05M134, &w05M134Bullet, &w05M134Weapon};
        case Weapon::W06Bazooka: return {&w06Bazooka, &w06BazookaBullet, &w06BazookaWeapon};
        case Weapon::W07Barrett: return {&w07Barrett, &w07BarrettBullet, &w07BarrettWeapon};
    }
    QX_ASSERT(false, "SlotOf was given a value outside Weapon");
    return {&w01Beretta92Fs, &w01Beretta92FsBullet, &w01Beretta92FsWeapon};
}

void PlayerInventory::Awake() {
    _vpPlayerInventory = GetComponent<framework::Inventory>();
    // Only logged: the methods that use the inventory test for null again and skip their inventory
    // work.
    if (!_vpPlayerInventory) {
        engine::log::Error("PlayerInventory on '{}': no framework Inventory on the same object", name());
    }
}

void PlayerInventory::Start() {
    for (Weapon weapon : kAllWeapons) GiveWeapon(weapon);
}

void PlayerInventory::GiveWeapon(Weapon weapon) {
    framework::Inventory* inv = inventory();
    if (!inv) return;
    const WeaponInfo& info = WeaponInfoOf(weapon);
    const Slot slot = SlotOf(weapon);
    // 1 or more means owned and uses the saved bullets, -1 means on trial and gets a fixed amount,
    // and any other value gives nothing.
    const int ownership = GameData::Ownership(weapon);
    // Saved counts are bullets; the inventory counts units (4 bullets each for the minigun).
    const int perUnit = info.bulletsPerInventoryUnit;
    const int clipUnits = info.clipBullets / perUnit;
    int loaded = 0;
    int reserve = 0;
    if (ownership >= 1) {
        const int bullets = GameData::Bullets(weapon);
        // Fills the clip first and puts the rest in reserve. With a 30-bullet clip and 1 bullet
        // per unit, 20 saved bullets load 20 with no reserve, and 100 load 30 and leave 70. With a
        // 400-bullet clip at 4 per unit, 1000 bullets load 100 units and leave 150.
        if (bullets < info.clipBullets) {
            loaded = bullets / perUnit;
        } else {
            loaded = clipUnits;
            reserve = bullets / perUnit - clipUnits;
        }
    } else if (ownership == -1) {
        loaded = clipUnits;
        // The clip is part of the trial total, so a 30-unit clip leaves 969 in reserve.
        reserve = kTrialUnits - clipUnits;
    } else {
        return;
    }
    // The reserve comes with the weapon: a weapon the inventory refuses (already held) must not
    // bring a second reserve.
    if (!inv->TryGiveUnitBank(*slot.bank, loaded, info.itemId)) return;
    if (reserve > 0) inv->TryGiveUnits(*slot.ammo, reserve);
}

void PlayerInventory::UpdateAmmo() {
    framework::Inventory* inv = inventory();
    if (!inv) {
        // Without the inventory every count would read 0 and wipe the saved ammunition.
        engine::log::Error("PlayerInventory.UpdateAmmo: no inventory; the saved ammunition is kept as it was");
        return;
    }
    for (Weapon weapon : kAllWeapons) {
        const Slot slot = SlotOf(weapon);
        const framework::Weapon* fw = slot.weapon->Get();
        // The loaded units are looked up by weapon name, and the linked framework weapon's name
        // takes precedence over the one in the type.
        const std::string& bankName = fw ? fw->weaponName() : slot.bank->name;
        const int units = inv->GetUnitCount(slot.ammo->name) + inv->GetLoadedUnits(bankName);
        // Reverses the split made in GiveWeapon: 150 reserve and 100 loaded units at 4 bullets
        // each save as 1000.
        const int total = units * WeaponInfoOf(weapon).bulletsPerInventoryUnit;
        GameData::Save(*WeaponKeysOf(weapon).bullets, total);
    }
}

void PlayerInventory::AddClip(Weapon weapon) {
    // A zero flag stops both the sound and the ammunition.
    if (AvailabilityFlag(weapon) == 0) return;
    // A flat sound on the player's own 2D source.
    if (auto* source = GetComponent<engine::AudioSource>(); source && gunPickUp) {
        source->PlayOneShot(gunPickUp, GameData::SoundVolume);
    }
    if (framework::Inventory* inv = inventory()) {
        // The table is indexed by the Weapon value, so its order must follow the enum. The units
        // join the reserve, and the saved count changes only at the next UpdateAmmo.
        inv->TryGiveUnits(*SlotOf(weapon).ammo, kAddClipUnits[static_cast<size_t>(weapon)]);
    }
}

// These wrappers take no argument so that the Messages list can bind each weapon's top-up to its
// own name.
void PlayerInventory::AddBeretta92FsBullet() { AddClip(Weapon::W01Beretta92Fs); }
void PlayerInventory::AddM16A2Bullet() { AddClip(Weapon::W02M16A2); }
void PlayerInventory::AddW066Bullet() { AddClip(Weapon::W03W066); }
void PlayerInventory::AddRemingtonM870Bullet() { AddClip(Weapon::W04RemingtonM870); }
void PlayerInventory::AddM134Bullet() { AddClip(Weapon::W05M134); }
void PlayerInventory::AddBazookaBullet() { AddClip(Weapon::W06Bazooka); }
void PlayerInventory::AddBarrettBullet() { AddClip(Weapon::W07Barrett); }

}  // namespace game
