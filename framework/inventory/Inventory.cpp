/*
 * Keeps held weapons and spare ammunition in two vectors that are searched from the front. Banks
 * are unique by item id, while calls that take a weapon type act on the first bank of that type;
 * reserves hold one entry per ammunition type. TryReload joins the two by matching a bank's
 * unitType to a reserve's type. The methods that alter the vectors raise changed after the update,
 * so listeners see the new state.
 */
#include "framework/inventory/Inventory.h"

#include "engine/core/ComponentType.h"

#include <algorithm>

namespace framework {

ORLO_DEFINE_COMPONENT(Inventory)

bool Inventory::TryGiveUnitBank(const UnitBankType& type, int loaded, int itemId) {
    if (!enabled() || type.name.empty()) return false;
    for (const Bank& b : banks_) {
        if (b.itemId == itemId) return false;
    }
    Bank bank;
    bank.type = type.name;
    bank.itemId = itemId;
    bank.capacity = type.capacity;
    bank.unitType = type.unitType;
    // The count is forced into 0..capacity: 20 units for a capacity of 15 become 15, and -3
    // becomes 0. std::clamp needs capacity to be at least 0.
    bank.loaded = std::clamp(loaded, 0, type.capacity);
    banks_.push_back(bank);
    changed.Raise();
    return true;
}

bool Inventory::TryGiveUnits(const UnitType& type, int amount) { return TryGiveUnits(type.name, amount); }

bool Inventory::TryGiveUnits(const std::string& unitType, int amount) {
    if (!enabled() || amount <= 0 || unitType.empty()) return false;
    for (Reserve& r : reserves_) {
        if (r.type == unitType) {
            r.units += amount;
            changed.Raise();
            return true;
        }
    }
    reserves_.push_back(Reserve{unitType, amount});
    changed.Raise();
    return true;
}

bool Inventory::TryRemoveUnitBank(int itemId) {
    if (!enabled()) return false;
    const auto before = banks_.size();
    std::erase_if(banks_, [itemId](const Bank& b) { return b.itemId == itemId; });
    if (banks_.size() == before) return false;
    changed.Raise();
    return true;
}

int Inventory::GetUnitCount(const std::string& unitType) const {
    for (const Reserve& r : reserves_) {
        if (r.type == unitType) return r.units;
    }
    return 0;
}

// The pointer leads into banks_, so giving or removing a weapon can invalidate it; do not keep it
// across such calls.
Inventory::Bank* Inventory::FindBank(const std::string& bankType) {
    for (Bank& b : banks_) {
        if (b.type == bankType) return &b;
    }
    return nullptr;
}

const Inventory::Bank* Inventory::FindBank(const std::string& bankType) const {
    return const_cast<Inventory*>(this)->FindBank(bankType);
}

int Inventory::GetLoadedUnits(const std::string& bankType) const {
    const Bank* b = FindBank(bankType);
    return b ? b->loaded : 0;
}

int Inventory::GetItemCount(const std::string& bankType) const {
    return static_cast<int>(std::count_if(banks_.begin(), banks_.end(),
                                          [&](const Bank& b) { return b.type == bankType; }));
}

bool Inventory::TryUseUnit(const std::string& bankType, int units) {
    Bank* b = FindBank(bankType);
    // All or nothing: asking for 3 units with 2 loaded takes none.
    if (!b || b->loaded < units || units <= 0) return false;
    b->loaded -= units;
    changed.Raise();
    return true;
}

bool Inventory::TryReload(const std::string& bankType) {
    Bank* b = FindBank(bankType);
    if (!b) return false;
    const int room = b->capacity - b->loaded;
    if (room <= 0) return false;
    for (Reserve& r : reserves_) {
        if (r.type != b->unitType || r.units <= 0) continue;
        // With capacity 15, 4 loaded and 8 in reserve, room is 11 and 8 units move, leaving 12
        // loaded. The emptied reserve entry stays in the list at 0 units.
        const int moved = std::min(room, r.units);
        r.units -= moved;
        b->loaded += moved;
        changed.Raise();
        return true;
    }
    return false;
}

// Unlike the give and remove calls, this also works while disabled, and it raises changed even if
// nothing was held.
void Inventory::Clear() {
    banks_.clear();
    reserves_.clear();
    changed.Raise();
}

}  // namespace framework
