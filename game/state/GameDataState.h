#pragma once
// Every field of the game state with its initial value. This struct is the one place those
// values are written: GameData's static fields refer into one instance of it, and resetting the
// state assigns a fresh one.

#include "engine/core/Math.h"
#include "game/state/AdPlacement.h"
#include "game/state/GameEnums.h"
#include "game/state/WeaponCatalogue.h"

namespace game {

namespace detail {
constexpr int InitialOwnership(Weapon weapon) { return WeaponInfoOf(weapon).initiallyOwned ? 1 : 0; }
constexpr int InitialBullets(Weapon weapon) { return WeaponInfoOf(weapon).initialBullets; }
}  // namespace detail

/// Trial uses each of the weapons W02 to W07 starts with.
inline constexpr int kInitialTrialUses = 3;

/// The fields of GameData. Ownership counters: 1 = owned, 0 = not owned, -1 = on trial for the
/// next battle (never saved). Bullet counters count bullets as shown to the player.
struct GameDataState {
    // In memory only: each launch starts from these.
    AdPlacement RwdPlacement = AdPlacement::Null;
    bool HasShowLoadingUI = false;
    MapId CurrentMapId = MapId::Dust2;
    GameMode CurrentGameMode = GameMode::LevelMode;
    int CurrentSelectLevelCount = 1;  ///< Level chosen in the home menu, 1-based.
    WeaponView CurrentWeaponView = WeaponView::W01Beretta92Fs;
    int CurrentEnemyCountWhoFindPlayer = 0;
    engine::Vec3 bombPos{0.0f, 0.0f, 0.0f};  ///< World position of the explosion that last pushed a body (m).
    int HasW01Beretta92FsCount = detail::InitialOwnership(Weapon::W01Beretta92Fs);
    int skipedClaimRewardsTime = 0;  ///< Reward-video offers declined in this run.

    // Saved under the key of the same name (see PersistentKeys.h).
    int HasW02M16A2Count = detail::InitialOwnership(Weapon::W02M16A2);
    int HasW03W066Count = detail::InitialOwnership(Weapon::W03W066);
    int HasW04RemingtonM870Count = detail::InitialOwnership(Weapon::W04RemingtonM870);
    int HasW05M134Count = detail::InitialOwnership(Weapon::W05M134);
    int HasW06BazookaCount = detail::InitialOwnership(Weapon::W06Bazooka);
    int HasW07BarrettCount = detail::InitialOwnership(Weapon::W07Barrett);

    int HasW01Beretta92FsBullet = detail::InitialBullets(Weapon::W01Beretta92Fs);
    int HasW02M16A2Bullet = detail::InitialBullets(Weapon::W02M16A2);
    int HasW03W066Bullet = detail::InitialBullets(Weapon::W03W066);
    int HasW04RemingtonM870Bullet = detail::InitialBullets(Weapon::W04RemingtonM870);
    int HasW05M134Bullet = detail::InitialBullets(Weapon::W05M134);
    int HasW06BazookaBullet = detail::InitialBullets(Weapon::W06Bazooka);
    int HasW07BarrettBullet = detail::InitialBullets(Weapon::W07Barrett);

    int CanTrialW02M16A1Time = kInitialTrialUses;
    int CanTrialW03W066Time = kInitialTrialUses;
    int CanTrialW04RemingtonM870Time = kInitialTrialUses;
    int CanTrialW05M134Time = kInitialTrialUses;
    int CanTrialW06BazookaTime = kInitialTrialUses;
    int CanTrialW07BarrettTime = kInitialTrialUses;

    int DustPlayedMaxLevelMode = 1;  ///< Highest unlocked LevelMode level of the map.
    int IcePlayedMaxLevelMode = 1;
    int BuildingPlayedMaxLevelMode = 1;  ///< Loaded and kept; no MapId reaches it.
    int AwpPlayedMaxLevelMode = 1;
    int DustPlayedMaxZombieMode = 1;  ///< Highest unlocked ZombieMode level of the map.
    int IcePlayedMaxZombieMode = 1;
    int BuildingPlayedMaxZombieMode = 1;
    int AwpPlayedMaxZombieMode = 1;

    int ShouldShake = 1;             ///< The "shake" setting. [0 or 1]
    int ReduceEffects = 0;           ///< Fewer flashes: no muzzle flashes, little bomb shake, a faint low-health tint. [0 or 1]
    int ColorSafePalette = 0;        ///< Markers, minimap and low-health overlay in colours every colour vision tells apart. [0 or 1]
    float LookSensitivity = 0.5f;    ///< Look sensitivity setting. [0 to 1]
    float SmoothSensitivity = 0.5f;  ///< Look smoothing setting. [0 to 1]
    float SoundVolume = 0.5f;        ///< Sound-effect volume, saved as "SoundSensitivity". [0 to 1]

    int KillRanking = 0;       ///< Lifetime enemies killed.
    int HeadshotRanking = 0;   ///< Lifetime headshots.
    int DeathRanking = 0;      ///< Lifetime player deaths.
    int PlayTimesRanking = 0;  ///< Finished levels (passed or lost); saved, never loaded.

    int HasRateGame = 0;  ///< Loaded at home start; nothing else uses it.
    int ShowGDPRUiTime = 0;
    int HasOpenOfflineRewardsDouble = 0;
};

/// The state at first use in a run.
inline constexpr GameDataState kInitialGameData{};

}  // namespace game
