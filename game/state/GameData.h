#pragma once
// The process-wide game state: the home-menu selection, settings, progress and possessions,
// and a few flags that outlive scene loads. Never instantiated; every scene reads and writes
// the static fields directly. Persisted fields are written through to the preference store by
// Save the moment they change, and reloaded by ReadGameData each time the home scene
// starts (and before a battle entered straight from the command line). The coin balance is
// never held in memory: it lives in the sealed store only.

#include "game/state/AdPlacement.h"
#include "game/state/GameDataState.h"
#include "game/state/GameEnums.h"
#include "game/state/PersistentKeys.h"

#include <string>


namespace game {

namespace detail {
inline GameDataState g_gameData{};
}  // namespace detail

/// Static game state.
class GameData {
public:
    using GameMode = game::GameMode;
    using MapId = game::MapId;
    using Weapon = game::Weapon;
    using WeaponView = game::WeaponView;
    using View = game::View;
    using Language = game::Language;
    using AdPlacement = game::AdPlacement;

    GameData() = delete;

    // In memory only (initial values and meanings in GameDataState).
    static inline AdPlacement& RwdPlacement = detail::g_gameData.RwdPlacement;
    static inline bool& HasShowLoadingUI = detail::g_gameData.HasShowLoadingUI;
    static inline MapId& CurrentMapId = detail::g_gameData.CurrentMapId;
    static inline GameMode& CurrentGameMode = detail::g_gameData.CurrentGameMode;
    static inline int& CurrentSelectLevelCount = detail::g_gameData.CurrentSelectLevelCount;
    static inline WeaponView& CurrentWeaponView = detail::g_gameData.CurrentWeaponView;
    static inline int& CurrentEnemyCountWhoFindPlayer = detail::g_gameData.CurrentEnemyCountWhoFindPlayer;
    static inline engine::Vec3& bombPos = detail::g_gameData.bombPos;
    static inline int& HasW01Beretta92FsCount = detail::g_gameData.HasW01Beretta92FsCount;
    static inline int& skipedClaimRewardsTime = detail::g_gameData.skipedClaimRewardsTime;

    // Persisted under the key of the same name (SoundVolume under "SoundSensitivity").
    static inline int& HasW02M16A2Count = detail::g_gameData.HasW02M16A2Count;
    static inline int& HasW03W066Count = detail::g_gameData.HasW03W066Count;
    static inline int& HasW04RemingtonM870Count = detail::g_gameData.HasW04RemingtonM870Count;
    static inline int& HasW05M134Count = detail::g_gameData.HasW05M134Count;
    static inline int& HasW06BazookaCount = detail::g_gameData.HasW06BazookaCount;
    static inline int& HasW07BarrettCount = detail::g_gameData.HasW07BarrettCount;
    static inline int& HasW01Beretta92FsBullet = detail::g_gameData.HasW01Beretta92FsBullet;
    static inline int& HasW02M16A2Bullet = detail::g_gameData.HasW02M16A2Bullet;
    static inline int& HasW03W066Bullet = detail::g_gameData.HasW03W066Bullet;
    static inline int& HasW04RemingtonM870Bullet = detail::g_gameData.HasW04RemingtonM870Bullet;
    static inline int& HasW05M134Bullet = detail::g_gameData.HasW05M134Bullet;
    static inline int& HasW06BazookaBullet = detail::g_gameData.HasW06BazookaBullet;
    static inline int& HasW07BarrettBullet = detail::g_gameData.HasW07BarrettBullet;
    static inline int& CanTrialW02M16A1Time = detail::g_gameData.CanTrialW02M16A1Time;
    static inline int& CanTrialW03W066Time = detail::g_gameData.CanTrialW03W066Time;
    static inline int& CanTrialW04RemingtonM870Time = detail::g_gameData.CanTrialW04RemingtonM870Time;
    static inline int& CanTrialW05M134Time = detail::g_gameData.CanTrialW05M134Time;
    static inline int& CanTrialW06BazookaTime = detail::g_gameData.CanTrialW06BazookaTime;
    static inline int& CanTrialW07BarrettTime = detail::g_gameData.CanTrialW07BarrettTime;
    static inline int& DustPlayedMaxLevelMode = detail::g_gameData.DustPlayedMaxLevelMode;
    static inline int& IcePlayedMaxLevelMode = detail::g_gameData.IcePlayedMaxLevelMode;
    static inline int& BuildingPlayedMaxLevelMode = detail::g_gameData.BuildingPlayedMaxLevelMode;
    static inline int& AwpPlayedMaxLevelMode = detail::g_gameData.AwpPlayedMaxLevelMode;
    static inline int& DustPlayedMaxZombieMode = detail::g_gameData.DustPlayedMaxZombieMode;
    static inline int& IcePlayedMaxZombieMode = detail::g_gameData.IcePlayedMaxZombieMode;
    static inline int& BuildingPlayedMaxZombieMode = detail::g_gameData.BuildingPlayedMaxZombieMode;
    static inline int& AwpPlayedMaxZombieMode = detail::g_gameData.AwpPlayedMaxZombieMode;
    static inline int& ShouldShake = detail::g_gameData.ShouldShake;
    static inline int& ReduceEffects = detail::g_gameData.ReduceEffects;
    static inline int& ColorSafePalette = detail::g_gameData.ColorSafePalette;
    static inline float& LookSensitivity = detail::g_gameData.LookSensitivity;
    static inline float& SmoothSensitivity = detail::g_gameData.SmoothSensitivity;
    static inline float& SoundVolume = detail::g_gameData.SoundVolume;
    static inline int& KillRanking = detail::g_gameData.KillRanking;
    static inline int& HeadshotRanking = detail::g_gameData.HeadshotRanking;
    static inline int& DeathRanking = detail::g_gameData.DeathRanking;
    static inline int& PlayTimesRanking = detail::g_gameData.PlayTimesRanking;
    static inline int& HasRateGame = detail::g_gameData.HasRateGame;
    static inline int& ShowGDPRUiTime = detail::g_gameData.ShowGDPRUiTime;
    static inline int& HasOpenOfflineRewardsDouble = detail::g_gameData.HasOpenOfflineRewardsDouble;

    /// The coin balance: the int under "HasCoinCount" in the sealed store, 0 when absent.
    static int GetMoneyCount();
    /// Stores count + GetMoneyCount() as the balance. Negative counts spend and no lower bound
    /// applies (callers that spend test the balance first); the sum stops at the int range.
    /// False (logged as an error) when the balance could not be saved: it then stays what the
    /// disk holds, and the next coin write tries again.
    static bool AddMoney(int count);
    /// True when ads were removed for good: the bool under "adsRemoved" in the sealed store.
    static bool HasAdsRemoved();

    /// Loads every persisted field from the preference store, passing the field's current value
    /// as the default, so a value changed in memory but never saved survives until a restart.
    /// The home scene calls it each time it starts; a battle started straight from the command
    /// line calls it before the battle scene loads.
    static void ReadGameData();
    /// The settings, progress and bullets as one log line (what ReadGameData read, or what the
    /// game holds now).
    static std::string SavedSummary();

    /// The field a key mirrors.
    template <typename T>
    static T& Field(const GameDataKey<T>& key) { return detail::g_gameData.*key.field; }
    /// Sets the field a key mirrors and writes the key at once.
    static void Save(const GameDataKey<int>& key, int value);
    /// Sets the float field a key mirrors and writes the key at once.
    static void Save(const GameDataKey<float>& key, float value);

    /// Ownership counter of a weapon (1 owned, 0 not owned, -1 on trial for the next battle).
    static int& Ownership(Weapon weapon);
    /// Saved bullets of a weapon.
    static int& Bullets(Weapon weapon);
    /// Trial uses left of a weapon; null for the Beretta, which has no trial.
    static int* TrialUses(Weapon weapon);
    /// Highest unlocked level of a map in a mode.
    static int& PlayedMaxLevel(MapId map, GameMode mode);

    /// Puts every field back to its initial value, as at the start of a run (tests).
    static void ResetToInitialValues();
};

}  // namespace game
