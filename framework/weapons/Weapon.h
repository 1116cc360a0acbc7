#pragma once
// A weapon the player can wield: its model and the inventory bank it fires from. The weapon
// handler wields one weapon at a time by activating its object.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "framework/inventory/Inventory.h"

#include <string>

namespace framework {

class Weapon final : public engine::Component {
    ORLO_COMPONENT(Weapon)
public:
    /// The inventory bank (weapon type) this weapon loads from; also the name the hub reports.
    UnitBankType bank;
    int itemId = 0;                 ///< Item id the inventory holds it under.
    std::string AnimationWield;     ///< Clip played when the weapon is drawn ("" none).
    engine::Ref<engine::GameObject> model;  ///< The visible model (defaults to this object).
    bool hasScope = false;          ///< Sniper weapons zoom through a scope.
    int bulletsPerUnit = 1;         ///< Bullets one inventory unit stands for (4 for the minigun). [Limit: >= 1]

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"bank", &Weapon::bank},
        engine::Field{"itemId", &Weapon::itemId},
        engine::Field{"AnimationWield", &Weapon::AnimationWield},
        engine::Field{"model", &Weapon::model},
        engine::Field{"hasScope", &Weapon::hasScope},
        engine::Field{"bulletsPerUnit", &Weapon::bulletsPerUnit, engine::Min{1}},
    };

    /// The name of the weapon as the inventory and the hub report it ("1Beretta92Fs").
    const std::string& weaponName() const { return bank.name; }
};

}  // namespace framework
