/*
 * Turns an ad placement into its text by using the enumerator's number as an index into a constant
 * table.
 */
#include "game/state/AdPlacement.h"

#include "engine/core/Assert.h"

#include <array>

namespace game {

namespace {

// Entries stand in enumerator order: MenuGetCoins is 1, so its name is at index 1. A swapped pair
// would still compile.
constexpr std::array<std::string_view, kAdPlacementCount> kNames = {
    "Null",
    "MenuGetCoins",
    "GameOverGetCoins",
    "TrialW02M16A1",
    "TrialW03W066",
    "TrialW04RemingtonM870",
    "TrialW05M134",
    "TrialW06Bazooka",
    "TrialW07Barrett",
    "AddW01Beretta92FsBullet",
    "AddW02M16A2Bullet",
    "AddW03W066Bullet",
    "AddW04RemingtonM870Bullet",
    "AddW05M134Bullet",
    "AddW06BazookaBullet",
    "AddW07BarrettBullet",
    "AddBullet",
    "GameOverReborn",
    "PassLevelDouble",
    "home_remove_ads",
    "QuitGame",
    "LoadingGame",
    "PassLevel",
    "GameOver",
    "PausedGame",
    "Dust",
    "Ice",
    "Awp",
    "Building",
    "Home",
    "BnrHome",
};

}  // namespace

std::string_view AdPlacementName(AdPlacement placement) {
    const auto index = static_cast<std::int32_t>(placement);
    // The enum's integer is signed, so both ends are tested; 30 is the last valid index.
    if (index >= 0 && index < kAdPlacementCount) return kNames[static_cast<std::size_t>(index)];
    QX_ASSERT(false, "AdPlacementName was given a value outside AdPlacement");
    return {};
}

}  // namespace game
