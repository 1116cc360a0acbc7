#pragma once
// The older bridge between ammunition counters and the shooter framework's inventory: the same
// job as PlayerInventory, on the counters of QX_Data, with its own item ids and clip sizes, and
// grenades. Its operations are bound to scene controls; no game code calls them.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "framework/inventory/Inventory.h"
#include "framework/weapons/Weapon.h"

#include <array>
#include <string_view>

namespace game {

class QX_PlayerInventory final : public engine::Component {
    ORLO_COMPONENT(QX_PlayerInventory)
public:
    /// The seven weapons of this bridge, in its table's order.
    static constexpr int kWeaponCount = 7;
    /// Item ids of the seven weapons.
    static constexpr std::array<int, kWeaponCount> kItemIds = {1, 2, 4, 5, 6, 7, 8};
    /// Clip sizes (units) of the seven weapons; also what each add operation gives.
    static constexpr std::array<int, kWeaponCount> kClipUnits = {12, 30, 30, 50, 30, 30, 7};
    /// Item id of the grenade.
    static constexpr int kGrenadeItemId = 11;

    engine::Ref<framework::Inventory> myInventory;  ///< Found on the same object when created.
    engine::AudioClipPtr gunPickUp;                 ///< Played by every weapon add operation (own audio source).

    framework::UnitBankType w01Beretta92Fs = DefaultBank(0);
    framework::UnitBankType w02M16A2 = DefaultBank(1);
    framework::UnitBankType w03W066 = DefaultBank(2);
    framework::UnitBankType w04RemingtonM870 = DefaultBank(3);
    framework::UnitBankType w05M134 = DefaultBank(4);
    framework::UnitBankType w06Bazooka = DefaultBank(5);
    framework::UnitBankType w07Barrett = DefaultBank(6);
    framework::UnitBankType Grenade{"Grenade", 1, "GrenadeBullet"};

    framework::UnitType w01Beretta92FsBullet = DefaultAmmo(0);
    framework::UnitType w02M16A2Bullet = DefaultAmmo(1);
    framework::UnitType w03W066Bullet = DefaultAmmo(2);
    framework::UnitType w04RemingtonM870Bullet = DefaultAmmo(3);
    framework::UnitType w05M134Bullet = DefaultAmmo(4);
    framework::UnitType w06BazookaBullet = DefaultAmmo(5);
    framework::UnitType w07BarrettBullet = DefaultAmmo(6);
    framework::UnitType Grenade_Bullet{"GrenadeBullet"};

    // Asked how many units are loaded (empty: the weapon type's name).
    engine::Ref<framework::Weapon> w01Beretta92FsWeapon;
    engine::Ref<framework::Weapon> w02M16A2Weapon;
    engine::Ref<framework::Weapon> w03W066Weapon;
    engine::Ref<framework::Weapon> w04RemingtonM870Weapon;
    engine::Ref<framework::Weapon> w05M134Weapon;
    engine::Ref<framework::Weapon> w06BazookaWeapon;
    engine::Ref<framework::Weapon> w07BarrettWeapon;
    engine::Ref<framework::Weapon> Grenade_Weapon;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"gunPickUp", &QX_PlayerInventory::gunPickUp},
        engine::Field{"w01Beretta92Fs", &QX_PlayerInventory::w01Beretta92Fs},
        engine::Field{"w02M16A2", &QX_PlayerInventory::w02M16A2},
        engine::Field{"w03W066", &QX_PlayerInventory::w03W066},
        engine::Field{"w04RemingtonM870", &QX_PlayerInventory::w04RemingtonM870},
        engine::Field{"w05M134", &QX_PlayerInventory::w05M134},
        engine::Field{"w06Bazooka", &QX_PlayerInventory::w06Bazooka},
        engine::Field{"w07Barrett", &QX_PlayerInventory::w07Barrett},
        engine::Field{"Grenade", &QX_PlayerInventory::Grenade},
        engine::Field{"w01Beretta92FsBullet", &QX_PlayerInventory::w01Beretta92FsBullet},
        engine::Field{"w02M16A2Bullet", &QX_PlayerInventory::w02M16A2Bullet},
        engine::Field{"w03W066Bullet", &QX_PlayerInventory::w03W066Bullet},
        engine::Field{"w04RemingtonM870Bullet", &QX_PlayerInventory::w04RemingtonM870Bullet},
        engine::Field{"w05M134Bullet", &QX_PlayerInventory::w05M134Bullet},
        engine::Field{"w06BazookaBullet", &QX_PlayerInventory::w06BazookaBullet},
        engine::Field{"w07BarrettBullet", &QX_PlayerInventory::w07BarrettBullet},
        engine::Field{"Grenade_Bullet", &QX_PlayerInventory::Grenade_Bullet},
        engine::Field{"w01Beretta92FsWeapon", &QX_PlayerInventory::w01Beretta92FsWeapon},
        engine::Field{"w02M16A2Weapon", &QX_PlayerInventory::w02M16A2Weapon},
        engine::Field{"w03W066Weapon", &QX_PlayerInventory::w03W066Weapon},
        engine::Field{"w04RemingtonM870Weapon", &QX_PlayerInventory::w04RemingtonM870Weapon},
        engine::Field{"w05M134Weapon", &QX_PlayerInventory::w05M134Weapon},
        engine::Field{"w06BazookaWeapon", &QX_PlayerInventory::w06BazookaWeapon},
        engine::Field{"w07BarrettWeapon", &QX_PlayerInventory::w07BarrettWeapon},
        engine::Field{"Grenade_Weapon", &QX_PlayerInventory::Grenade_Weapon},
    };

    /// Gives every weapon whose availability flag is set, with its counter split into a
    /// loaded clip and a reserve (also done when the scene starts).
    void OnUpdateWeaponList();
    /// Adds 12 units of the Beretta's ammunition.
    void AddBeretta92FSBullet();
    /// Adds 30 units of the M16A2's ammunition.
    void AddAK47Bullet();
    /// Adds 30 units of the W066's ammunition.
    void AddMAC10Bullet();
    /// Adds 50 units of the RemingtonM870's ammunition.
    void AddP90Bullet();
    /// Adds 30 units of the M134's ammunition.
    void AddAUGBullet();
    /// Adds 30 units of the Bazooka's ammunition.
    void AddMP5Bullet();
    /// Adds 7 units of the Barrett's ammunition.
    void AddM3Bullet();
    /// Adds 3 grenades (counter and inventory).
    void Add3GrenadeBullet();
    /// Adds 6 grenades (counter and inventory).
    void Add6GrenadeBullet();
    /// Takes the grenade weapon out of the inventory.
    void RemoveGrenade();
    /// Stores each weapon's reserve + loaded units in its counter and saves it; refreshes the
    /// grenade counter.
    void OnUpdateAmmo();

    static constexpr auto Messages = engine::MessageList{
        engine::Message{"OnUpdateWeaponList", &QX_PlayerInventory::OnUpdateWeaponList},
        engine::Message{"AddBeretta92FSBullet", &QX_PlayerInventory::AddBeretta92FSBullet},
        engine::Message{"AddAK47Bullet", &QX_PlayerInventory::AddAK47Bullet},
        engine::Message{"AddMAC10Bullet", &QX_PlayerInventory::AddMAC10Bullet},
        engine::Message{"AddP90Bullet", &QX_PlayerInventory::AddP90Bullet},
        engine::Message{"AddAUGBullet", &QX_PlayerInventory::AddAUGBullet},
        engine::Message{"AddMP5Bullet", &QX_PlayerInventory::AddMP5Bullet},
        engine::Message{"AddM3Bullet", &QX_PlayerInventory::AddM3Bullet},
        engine::Message{"Add3GrenadeBullet", &QX_PlayerInventory::Add3GrenadeBullet},
        engine::Message{"Add6GrenadeBullet", &QX_PlayerInventory::Add6GrenadeBullet},
        engine::Message{"RemoveGrenade", &QX_PlayerInventory::RemoveGrenade},
        engine::Message{"OnUpdateAmmo", &QX_PlayerInventory::OnUpdateAmmo},
    };

    void Awake() override;
    void Start() override;

private:
    struct Slot {
        const framework::UnitBankType* bank;
        const framework::UnitType* ammo;
        const engine::Ref<framework::Weapon>* weapon;
        int* available;
        int* bullets;
        std::string_view key;
    };
    static framework::UnitBankType DefaultBank(int index);
    static framework::UnitType DefaultAmmo(int index);
    Slot SlotAt(int index) const;
    int HeldUnits(const framework::UnitBankType& bank, const framework::UnitType& ammo,
                  const engine::Ref<framework::Weapon>& weapon) const;
    void AddUnits(int index);
    void AddGrenades(int count);
};

}  // namespace game
