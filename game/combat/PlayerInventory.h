#pragma once
// The bridge between the saved ammunition and the shooter framework's inventory, on the
// player's object. When the battle starts it gives the framework every weapon the player owns
// or is trying, the saved bullets split into a loaded clip and a reserve; at the end of the
// level UpdateAmmo counts what is left and saves it; the Add...Bullet operations add one
// clip's worth for the in-level ammunition video.
//
// The minigun is counted in units of 4 bullets inside the inventory and in bullets everywhere
// else (saved counts, the HUD).

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "framework/inventory/Inventory.h"
#include "framework/weapons/Weapon.h"
#include "game/state/WeaponCatalogue.h"

#include <array>

namespace game {

class PlayerInventory final : public engine::Component {
    ORLO_COMPONENT(PlayerInventory)
public:
    // Clip sizes in bullets.
    static constexpr int W01Beretta92FsClipBulletCount = kWeaponCatalogue[0].clipBullets;
    static constexpr int W02M16A2ClipBulletCount = kWeaponCatalogue[1].clipBullets;
    static constexpr int W03W066ClipBulletCount = kWeaponCatalogue[2].clipBullets;
    static constexpr int W04RemingtonM870ClipBulletCount = kWeaponCatalogue[3].clipBullets;
    static constexpr int W05M134ClipBulletCount = kWeaponCatalogue[4].clipBullets;
    static constexpr int W06BazookaClipBulletCount = kWeaponCatalogue[5].clipBullets;
    static constexpr int W07BarrettClipBulletCount = kWeaponCatalogue[6].clipBullets;

    /// Units (loaded + reserve) a weapon on trial starts the battle with.
    static constexpr int kTrialUnits = 999;
    /// Units one add-a-clip gives, by Weapon value (the minigun gets 100 units, 400 bullets).
    static constexpr std::array<int, kWeaponCount> kAddClipUnits = {9, 30, 12, 7, 100, 12, 10};

    engine::AudioClipPtr gunPickUp;  ///< Played when ammunition is added (on the object's own 2D audio source).

    // The weapon types (name, capacity in units, ammunition type) given to the inventory. By
    // default the catalogue's names and clips: "1Beretta92Fs" loading "1Beretta92FsBullet".
    framework::UnitBankType w01Beretta92Fs = DefaultBank(Weapon::W01Beretta92Fs);
    framework::UnitBankType w02M16A2 = DefaultBank(Weapon::W02M16A2);
    framework::UnitBankType w03W066 = DefaultBank(Weapon::W03W066);
    framework::UnitBankType w04RemingtonM870 = DefaultBank(Weapon::W04RemingtonM870);
    framework::UnitBankType w05M134 = DefaultBank(Weapon::W05M134);
    framework::UnitBankType w06Bazooka = DefaultBank(Weapon::W06Bazooka);
    framework::UnitBankType w07Barrett = DefaultBank(Weapon::W07Barrett);

    // The reserve ammunition of each weapon.
    framework::UnitType w01Beretta92FsBullet = DefaultAmmo(Weapon::W01Beretta92Fs);
    framework::UnitType w02M16A2Bullet = DefaultAmmo(Weapon::W02M16A2);
    framework::UnitType w03W066Bullet = DefaultAmmo(Weapon::W03W066);
    framework::UnitType w04RemingtonM870Bullet = DefaultAmmo(Weapon::W04RemingtonM870);
    framework::UnitType w05M134Bullet = DefaultAmmo(Weapon::W05M134);
    framework::UnitType w06BazookaBullet = DefaultAmmo(Weapon::W06Bazooka);
    framework::UnitType w07BarrettBullet = DefaultAmmo(Weapon::W07Barrett);

    // The framework weapons, asked how many units they hold loaded (empty: the type's name).
    engine::Ref<framework::Weapon> w01Beretta92FsWeapon;
    engine::Ref<framework::Weapon> w02M16A2Weapon;
    engine::Ref<framework::Weapon> w03W066Weapon;
    engine::Ref<framework::Weapon> w04RemingtonM870Weapon;
    engine::Ref<framework::Weapon> w05M134Weapon;
    engine::Ref<framework::Weapon> w06BazookaWeapon;
    engine::Ref<framework::Weapon> w07BarrettWeapon;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"gunPickUp", &PlayerInventory::gunPickUp},
        engine::Field{"w01Beretta92Fs", &PlayerInventory::w01Beretta92Fs},
        engine::Field{"w02M16A2", &PlayerInventory::w02M16A2},
        engine::Field{"w03W066", &PlayerInventory::w03W066},
        engine::Field{"w04RemingtonM870", &PlayerInventory::w04RemingtonM870},
        engine::Field{"w05M134", &PlayerInventory::w05M134},
        engine::Field{"w06Bazooka", &PlayerInventory::w06Bazooka},
        engine::Field{"w07Barrett", &PlayerInventory::w07Barrett},
        engine::Field{"w01Beretta92FsBullet", &PlayerInventory::w01Beretta92FsBullet},
        engine::Field{"w02M16A2Bullet", &PlayerInventory::w02M16A2Bullet},
        engine::Field{"w03W066Bullet", &PlayerInventory::w03W066Bullet},
        engine::Field{"w04RemingtonM870Bullet", &PlayerInventory::w04RemingtonM870Bullet},
        engine::Field{"w05M134Bullet", &PlayerInventory::w05M134Bullet},
        engine::Field{"w06BazookaBullet", &PlayerInventory::w06BazookaBullet},
        engine::Field{"w07BarrettBullet", &PlayerInventory::w07BarrettBullet},
        engine::Field{"w01Beretta92FsWeapon", &PlayerInventory::w01Beretta92FsWeapon},
        engine::Field{"w02M16A2Weapon", &PlayerInventory::w02M16A2Weapon},
        engine::Field{"w03W066Weapon", &PlayerInventory::w03W066Weapon},
        engine::Field{"w04RemingtonM870Weapon", &PlayerInventory::w04RemingtonM870Weapon},
        engine::Field{"w05M134Weapon", &PlayerInventory::w05M134Weapon},
        engine::Field{"w06BazookaWeapon", &PlayerInventory::w06BazookaWeapon},
        engine::Field{"w07BarrettWeapon", &PlayerInventory::w07BarrettWeapon},
    };

    /// Counts each weapon's reserve + loaded units (x4 for the minigun) and saves them as its
    /// bullets. Called by the battle when the countdown runs out and when a level ends.
    void UpdateAmmo();

    /// Adds one clip's units of the Beretta's ammunition (in-level ammunition video).
    void AddBeretta92FsBullet();
    /// Adds one clip's units of the M16A2's ammunition.
    void AddM16A2Bullet();
    /// Adds one clip's units of the W066's ammunition.
    void AddW066Bullet();
    /// Adds one clip's units of the RemingtonM870's ammunition.
    void AddRemingtonM870Bullet();
    /// Adds 100 units (400 bullets) of the M134's ammunition.
    void AddM134Bullet();
    /// Adds one clip's units of the Bazooka's ammunition.
    void AddBazookaBullet();
    /// Adds one clip's units of the Barrett's ammunition.
    void AddBarrettBullet();

    static constexpr auto Messages = engine::MessageList{
        engine::Message{"UpdateAmmo", &PlayerInventory::UpdateAmmo},
        engine::Message{"AddBeretta92FsBullet", &PlayerInventory::AddBeretta92FsBullet},
        engine::Message{"AddM16A2Bullet", &PlayerInventory::AddM16A2Bullet},
        engine::Message{"AddW066Bullet", &PlayerInventory::AddW066Bullet},
        engine::Message{"AddRemingtonM870Bullet", &PlayerInventory::AddRemingtonM870Bullet},
        engine::Message{"AddM134Bullet", &PlayerInventory::AddM134Bullet},
        engine::Message{"AddBazookaBullet", &PlayerInventory::AddBazookaBullet},
        engine::Message{"AddBarrettBullet", &PlayerInventory::AddBarrettBullet},
    };

    /// The framework inventory on the same object (found when the component is created).
    framework::Inventory* inventory() const { return _vpPlayerInventory.Get(); }

    void Awake() override;
    void Start() override;

private:
    struct Slot {
        const framework::UnitBankType* bank;
        const framework::UnitType* ammo;
        const engine::Ref<framework::Weapon>* weapon;
    };
    static framework::UnitBankType DefaultBank(Weapon weapon);
    static framework::UnitType DefaultAmmo(Weapon weapon);
    Slot SlotOf(Weapon weapon) const;
    void GiveWeapon(Weapon weapon);
    void AddClip(Weapon weapon);

    engine::Ref<framework::Inventory> _vpPlayerInventory;
};

}  // namespace game
