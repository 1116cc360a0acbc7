/*
 * Carries weapon and ammunition counts between QX_Data and the framework inventory, in both
 * directions. OnUpdateWeaponList fills the inventory from the counters at start, and OnUpdateAmmo
 * later reads the inventory back into the counters and the preferences. SlotAt joins the two sides
 * by weapon index. Bullet pickups go to the inventory alone, so their counters follow at the next
 * OnUpdateAmmo, whereas grenade pickups raise their counter at once.
 */
#include "game/combat/QX_PlayerInventory.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/platform/Stores.h"
#include "engine/audio/AudioSource.h"
#include "game/frontend/SoundManager.h"
#include "game/state/PersistentKeys.h"
#include "game/state/QX_Data.h"
#include "game/state/WeaponCatalogue.h"

#include <string>

namespace game {

ORLO_DEFINE_COMPONENT(QX_PlayerInventory)

framework::UnitBankType QX_PlayerInventory::DefaultBank(int index) {
    // The third value names the ammunition of the bank and has to equal the name DefaultAmmo
    // builds for the same index, or the weapon would not find its reserve. The index is not
    // checked and must lie within both tables.
    const std::string name(kWeaponCatalogue[static_cast<size_t>(index)].battleName);
    return framework::UnitBankType{name, kClipUnits[static_cast<size_t>(index)], name + "Bullet"};
}

framework::UnitType QX_PlayerInventory::DefaultAmmo(int index) {
    return framework::UnitType{std::string(kWeaponCatalogue[static_cast<size_t>(index)].battleName) + "Bullet"};
}

// Returns pointers to the members and to the QX_Data counters, not copies, so writing through a
// slot changes the real counter. The order of the cases must match kWeaponCatalogue, kClipUnits
// and kItemIds, which are read with the same index.
QX_PlayerInventory::Slot QX_PlayerInventory::SlotAt(int index) const {
    switch (index) {
        case 0:
            return {&w01Beretta92Fs, &w01Beretta92FsBullet, &w01Beretta92FsWeapon, &QX_Data::has_Beretta92FS_Count,
                    &QX_Data::has_Beretta92FSBullet_Count, keys::has_Beretta92FSBullet_Count.name};
        case 1:
            return {&w02M16A2, &w02M16A2Bullet, &w02M16A2Weapon, &QX_Data::has_M16A2_Count,
                    &QX_Data::has_M16A2Bullet_Count, keys::has_M16A2Bullet_Count.name};
        case 2:
            return {&w03W066, &w03W066Bullet, &w03W066Weapon, &QX_Data::has_W066_Count,
                    &QX_Data::has_W066Bullet_Count, keys::has_W066Bullet_Count.name};
        case 3:
            return {&w04RemingtonM870, &w04RemingtonM870Bullet, &w04RemingtonM870Weapon,
                    &QX_Data::has_RemingtonM870_Count, &QX_Data::has_RemingtonM870Bullet_Count,
                    keys::has_RemingtonM870Bullet_Count.name};
        case 4:
            return {&w05M134, &w05M134Bullet, &w05M134Weapon, &QX_Data::has_M134_Count,
                    &QX_Data::has_M134Bullet_Count, keys::has_M134Bullet_Count.name};
        case 5:
            return {&w06Bazooka, &w06BazookaBullet, &w06BazookaWeapon, &QX_Data::has_Bazooka_Count,
                    &QX_Data::has_BazookaBullet_Count, keys::has_BazookaBullet_Count.name};
        default:
            QX_ASSERT(index == 6, "SlotAt was given an index outside 0-6");
            return {&w07Barrett, &w07BarrettBullet, &w07BarrettWeapon, &QX_Data::has_Barrett_Count,
                    &QX_Data::has_BarrettBullet_Count, keys::has_BarrettBullet_Count.name};
    }
}

void QX_PlayerInventory::Awake() {
    myInventory = GetComponent<framework::Inventory>();
    if (!myInventory) {
        engine::log::Error("QX_PlayerInventory on '{}': no framework Inventory on the same object", name());
    }
}

// Waits for Start because the inventory reference is filled in Awake.
void QX_PlayerInventory::Start() { OnUpdateWeaponList(); }

void QX_PlayerInventory::OnUpdateWeaponList() {
    framework::Inventory* inv = myInventory.Get();
    if (!inv) return;
    for (int i = 0; i < kWeaponCount; ++i) {
        const Slot slot = SlotAt(i);
        // A weapon the player does not own is left out, and its bullets stay in the counter
        // without reaching the inventory.
        if (*slot.available == 0) continue;
        const int bullets = *slot.bullets;
        const int clip = kClipUnits[static_cast<size_t>(i)];
        // The stored total is split into a loaded clip and a reserve: with a clip of 30, 45
        // bullets give 30 loaded and 15 in reserve, while 12 give 12 loaded and none in reserve.
        const int loaded = bullets < clip ? bullets : clip;
        const int reserve = bullets < clip ? 0 : bullets - clip;
        // Listing again gives nothing twice: a weapon already held is refused, and its reserve
        // is not added a second time.
        if (!inv->TryGiveUnitBank(*slot.bank, loaded, kItemIds[static_cast<size_t>(i)])) continue;
        if (reserve > 0) inv->TryGiveUnits(*slot.ammo, reserve);
    }
}

// Gives one full clip of reserve ammunition for the weapon at the index. The sound comes before
// the ownership check, so a pickup is heard even when the weapon is not owned and nothing is
// added.
void QX_PlayerInventory::AddUnits(int index) {
    // A flat sound on the player's own 2D source, at the sound player's volume.
    if (auto* source = GetComponent<engine::AudioSource>(); source && gunPickUp)
        source->PlayOneShot(gunPickUp, SoundManager::soundVolume);
    const Slot slot = SlotAt(index);
    if (*slot.available == 0) return;
    if (framework::Inventory* inv = myInventory.Get()) inv->TryGiveUnits(*slot.ammo, kClipUnits[static_cast<size_t>(index)]);
}

// In this group the number decides which weapon is served, through SlotAt, whatever the method is
// called: index 1, for example, is the w02M16A2 slot. The names are what callers use, so check
// both before changing either.
void QX_PlayerInventory::AddBeretta92FSBullet() { AddUnits(0); }
void QX_PlayerInventory::AddAK47Bullet() { AddUnits(1); }
void QX_PlayerInventory::AddMAC10Bullet() { AddUnits(2); }
void QX_PlayerInventory::AddP90Bullet() { AddUnits(3); }
void QX_PlayerInventory::AddAUGBullet() { AddUnits(4); }
void QX_PlayerInventory::AddMP5Bullet() { AddUnits(5); }
void QX_PlayerInventory::AddM3Bullet() { AddUnits(6); }

// Does nothing unless the player has the grenade weapon. Otherwise the counter and the inventory
// go up by the same amount, which keeps them level without waiting for OnUpdateAmmo.
void QX_PlayerInventory::AddGrenades(int count) {
    if (QX_Data::has_Grenade_Count == 0) return;
    QX_Data::has_GrenadeBullet_Count += count;
    if (framework::Inventory* inv = myInventory.Get()) inv->TryGiveUnits(Grenade_Bullet, count);
}

void QX_PlayerInventory::Add3GrenadeBullet() { AddGrenades(3); }
void QX_PlayerInventory::Add6GrenadeBullet() { AddGrenades(6); }

// Takes the grenade bank out of the inventory by its item id and leaves the grenade counters in
// QX_Data alone.
void QX_PlayerInventory::RemoveGrenade() {
    if (framework::Inventory* inv = myInventory.Get()) inv->TryRemoveUnitBank(kGrenadeItemId);
}

// Adds the reserve to what is loaded, so 60 in reserve and 12 in the weapon count as 72. The
// inventory is used unchecked, so callers must make sure it exists, as OnUpdateAmmo does.
int QX_PlayerInventory::HeldUnits(const framework::UnitBankType& bank, const framework::UnitType& ammo,
                                  const engine::Ref<framework::Weapon>& weapon) const {
    const framework::Inventory* inv = myInventory.Get();
    const framework::Weapon* fw = weapon.Get();
    // Loaded units are looked up under the weapon's own name; the bank's name stands in when no
    // weapon is assigned.
    return inv->GetUnitCount(ammo.name) + inv->GetLoadedUnits(fw ? fw->weaponName() : bank.name);
}

void QX_PlayerInventory::OnUpdateAmmo() {
    if (!myInventory) {
        // Without the inventory every count would read 0 and wipe the counters.
        engine::log::Error("QX_PlayerInventory.OnUpdateAmmo: no inventory; the counters are kept as they were");
        return;
    }
    auto& prefs = engine::platform::Stores::Prefs();
    // Goes through every slot, owned or not, and replaces each counter with what the inventory
    // holds now. This undoes the split made in OnUpdateWeaponList: 30 loaded and 15 in reserve are
    // stored as 45 again.
    for (int i = 0; i < kWeaponCount; ++i) {
        const Slot slot = SlotAt(i);
        *slot.bullets = HeldUnits(*slot.bank, *slot.ammo, *slot.weapon);
        prefs.SetInt(slot.key, *slot.bullets);
    }
    prefs.SetInt(keys::has_GrenadeBullet_Count.name, QX_Data::has_GrenadeBullet_Count);
    QX_Data::has_GrenadeBullet_Count = HeldUnits(Grenade, Grenade_Bullet, Grenade_Weapon);
}

}  // namespace game
