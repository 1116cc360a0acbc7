#pragma once
// Enumerations of the game state. All are stored as 32-bit integers; the numbers are part of
// saved data and of scene content, so they never change.

#include <cstdint>

namespace game {

/// Game mode chosen in the home menu.
enum class GameMode : std::int32_t {
    LevelMode = 0,
    ZombieMode = 1,
};

/// Playable map; each has its own battle scene.
enum class MapId : std::int32_t {
    Dust2 = 0,
    IceWorld = 1,
    Awp = 2,
};

/// The player's seven weapons.
enum class Weapon : std::int32_t {
    W01Beretta92Fs = 0,
    W02M16A2 = 1,
    W03W066 = 2,
    W04RemingtonM870 = 3,
    W05M134 = 4,
    W06Bazooka = 5,
    W07Barrett = 6,
};

/// The weapon shown in the shop; same names and values as Weapon.
enum class WeaponView : std::int32_t {
    W01Beretta92Fs = 0,
    W02M16A2 = 1,
    W03W066 = 2,
    W04RemingtonM870 = 3,
    W05M134 = 4,
    W06Bazooka = 5,
    W07Barrett = 6,
};

/// Declared with the game state; nothing uses it.
enum class View : std::int32_t {
    HomeUI = 0,
    MenuUI = 1,
};

/// Declared with the game state; the interface language is chosen elsewhere.
enum class Language : std::int32_t {
    ChineseSimplified = 0,
    English = 1,
};

/// Number of Weapon (and WeaponView) values.
inline constexpr int kWeaponCount = 7;

/// The weapon a shop view shows.
constexpr Weapon ToWeapon(WeaponView view) { return static_cast<Weapon>(static_cast<std::int32_t>(view)); }
/// The shop view of a weapon.
constexpr WeaponView ToWeaponView(Weapon weapon) {
    return static_cast<WeaponView>(static_cast<std::int32_t>(weapon));
}

}  // namespace game
