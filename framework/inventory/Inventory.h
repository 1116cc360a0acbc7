#pragma once
// The player's inventory: weapons are unit banks (they hold loaded units of one ammunition
// type, up to a capacity) and ammunition is plain units of a type held in reserve. A weapon is
// given with an item id, so that the same type can be told apart and removed again.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"

#include <string>
#include <vector>

namespace framework {

/// A kind of ammunition ("1Beretta92FsBullet").
struct UnitType {
    std::string name;
    static constexpr auto Fields = engine::FieldList{engine::Field{"name", &UnitType::name}};
};

/// A kind of weapon: holds up to `capacity` units of `unitType` loaded.
struct UnitBankType {
    std::string name;      ///< The weapon's name as the framework reports it ("1Beretta92Fs").
    int capacity = 0;      ///< Units a full load holds. [Limit: >= 0]
    std::string unitType;  ///< Name of the ammunition type it loads.
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"name", &UnitBankType::name},
        engine::Field{"capacity", &UnitBankType::capacity, engine::Min{0}},
        engine::Field{"unitType", &UnitBankType::unitType},
    };
};

class Inventory final : public engine::Component {
    ORLO_COMPONENT(Inventory)
public:
    /// A weapon held in the inventory.
    struct Bank {
        std::string type;  ///< UnitBankType name
        int itemId = 0;
        int capacity = 0;
        std::string unitType;
        int loaded = 0;
    };

    /// Gives a weapon with `loaded` units in it (cut to its capacity). False when disabled or a
    /// weapon with that item id is already held.
    bool TryGiveUnitBank(const UnitBankType& type, int loaded, int itemId);
    /// Adds units of an ammunition type to the reserve. False when disabled or amount <= 0.
    bool TryGiveUnits(const UnitType& type, int amount);
    bool TryGiveUnits(const std::string& unitType, int amount);
    /// Removes the weapon with this item id (its loaded units go with it).
    bool TryRemoveUnitBank(int itemId);

    /// Units of an ammunition type in reserve.
    int GetUnitCount(const std::string& unitType) const;
    /// Units loaded in the held weapon of this type (0 when not held).
    int GetLoadedUnits(const std::string& bankType) const;
    /// Number of held weapons of this type.
    int GetItemCount(const std::string& bankType) const;
    /// True when a weapon of this type is held.
    bool HasBank(const std::string& bankType) const { return GetItemCount(bankType) > 0; }
    /// The held weapon of this type, or null.
    Bank* FindBank(const std::string& bankType);
    const Bank* FindBank(const std::string& bankType) const;

    /// Takes one unit out of the weapon; false when it is empty.
    bool TryUseUnit(const std::string& bankType, int units = 1);
    /// Moves reserve units into the weapon up to its capacity; false when nothing moved.
    bool TryReload(const std::string& bankType);

    /// Held weapons in the order they were given.
    const std::vector<Bank>& banks() const { return banks_; }
    /// Removes everything.
    void Clear();

    /// Raised after any change.
    engine::Event<> changed;


private:
    struct Reserve {
        std::string type;
        int units = 0;
    };
    std::vector<Bank> banks_;
    std::vector<Reserve> reserves_;
};

}  // namespace framework
