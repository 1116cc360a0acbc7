#pragma once
// Every key the game keeps between launches, with its type, its store and its default.
// Stores: P = platform preferences, T = tamper-resistant (sealed) preferences, S = save data.
// Keys loaded into GameData are GameDataKeys: their default is the field's current value,
// which at first launch is the field's initial value in GameDataState.

#include "engine/platform/SaveStore.h"
#include "game/state/GameConsts.h"
#include "game/state/GameDataState.h"
#include "game/state/MyConsts.h"

#include <array>
#include <string_view>

namespace game {

/// Which store holds a key.
enum class KeyStore {
    P,  ///< platform preference store
    T,  ///< tamper-resistant preference store
    S,  ///< save-data store
};

/// A key whose reader supplies the default (or that is only ever written).
template <typename T>
struct PersistentKey {
    std::string_view name;
    KeyStore store;
};

/// A key with a fixed default, used when the key is absent.
template <typename T>
struct PersistentKeyWithDefault {
    std::string_view name;
    KeyStore store;
    T defaultValue;
};

/// A key of store P that mirrors a GameData field.
template <typename T>
struct GameDataKey {
    std::string_view name;
    T GameDataState::*field;

    static constexpr KeyStore store = KeyStore::P;
    /// The default at first launch: the field's initial value.
    constexpr T InitialValue() const { return kInitialGameData.*field; }
};

namespace keys {

using DateTime = engine::platform::SaveStore::DateTime;
using TimeSpan = engine::platform::SaveStore::TimeSpan;

// Store T.
inline constexpr PersistentKeyWithDefault<int> HasCoinCount{GameConsts::MONEY_COUNT, KeyStore::T, 0};
inline constexpr PersistentKeyWithDefault<bool> adsRemoved{GameConsts::ADS_REMOVED, KeyStore::T, false};
inline constexpr PersistentKeyWithDefault<int> RemoveAdsLevel{"RemoveAdsLevel", KeyStore::T, 1};
inline constexpr PersistentKeyWithDefault<bool> VideoRemovedAds{"VideoRemovedAds", KeyStore::T, false};
inline constexpr PersistentKeyWithDefault<std::string_view> RemoveAdsStartTime{"RemoveAdsStartTime",
                                                                               KeyStore::T, ""};

// Store P, mirrored in GameData.
inline constexpr GameDataKey<int> HasRateGame{"HasRateGame", &GameDataState::HasRateGame};
inline constexpr GameDataKey<int> ShowGDPRUiTime{"ShowGDPRUiTime", &GameDataState::ShowGDPRUiTime};
inline constexpr GameDataKey<int> ShouldShake{"ShouldShake", &GameDataState::ShouldShake};
inline constexpr GameDataKey<int> ReduceEffects{"ReduceEffects", &GameDataState::ReduceEffects};
inline constexpr GameDataKey<int> ColorSafePalette{"ColorSafePalette", &GameDataState::ColorSafePalette};
inline constexpr GameDataKey<float> LookSensitivity{"LookSensitivity", &GameDataState::LookSensitivity};
inline constexpr GameDataKey<float> SmoothSensitivity{"SmoothSensitivity", &GameDataState::SmoothSensitivity};
inline constexpr GameDataKey<float> SoundSensitivity{"SoundSensitivity", &GameDataState::SoundVolume};

inline constexpr GameDataKey<int> HasW02M16A2Count{"HasW02M16A2Count", &GameDataState::HasW02M16A2Count};
inline constexpr GameDataKey<int> HasW03W066Count{"HasW03W066Count", &GameDataState::HasW03W066Count};
inline constexpr GameDataKey<int> HasW04RemingtonM870Count{"HasW04RemingtonM870Count",
                                                           &GameDataState::HasW04RemingtonM870Count};
inline constexpr GameDataKey<int> HasW05M134Count{"HasW05M134Count", &GameDataState::HasW05M134Count};
inline constexpr GameDataKey<int> HasW06BazookaCount{"HasW06BazookaCount", &GameDataState::HasW06BazookaCount};
inline constexpr GameDataKey<int> HasW07BarrettCount{"HasW07BarrettCount", &GameDataState::HasW07BarrettCount};

inline constexpr GameDataKey<int> CanTrialW02M16A1Time{"CanTrialW02M16A1Time", &GameDataState::CanTrialW02M16A1Time};
inline constexpr GameDataKey<int> CanTrialW03W066Time{"CanTrialW03W066Time", &GameDataState::CanTrialW03W066Time};
inline constexpr GameDataKey<int> CanTrialW04RemingtonM870Time{"CanTrialW04RemingtonM870Time",
                                                               &GameDataState::CanTrialW04RemingtonM870Time};
inline constexpr GameDataKey<int> CanTrialW05M134Time{"CanTrialW05M134Time", &GameDataState::CanTrialW05M134Time};
inline constexpr GameDataKey<int> CanTrialW06BazookaTime{"CanTrialW06BazookaTime",
                                                         &GameDataState::CanTrialW06BazookaTime};
inline constexpr GameDataKey<int> CanTrialW07BarrettTime{"CanTrialW07BarrettTime",
                                                         &GameDataState::CanTrialW07BarrettTime};

inline constexpr GameDataKey<int> HasW01Beretta92FsBullet{"HasW01Beretta92FsBullet",
                                                          &GameDataState::HasW01Beretta92FsBullet};
inline constexpr GameDataKey<int> HasW02M16A2Bullet{"HasW02M16A2Bullet", &GameDataState::HasW02M16A2Bullet};
inline constexpr GameDataKey<int> HasW03W066Bullet{"HasW03W066Bullet", &GameDataState::HasW03W066Bullet};
inline constexpr GameDataKey<int> HasW04RemingtonM870Bullet{"HasW04RemingtonM870Bullet",
                                                            &GameDataState::HasW04RemingtonM870Bullet};
inline constexpr GameDataKey<int> HasW05M134Bullet{"HasW05M134Bullet", &GameDataState::HasW05M134Bullet};
inline constexpr GameDataKey<int> HasW06BazookaBullet{"HasW06BazookaBullet", &GameDataState::HasW06BazookaBullet};
inline constexpr GameDataKey<int> HasW07BarrettBullet{"HasW07BarrettBullet", &GameDataState::HasW07BarrettBullet};

inline constexpr GameDataKey<int> DustPlayedMaxLevelMode{"DustPlayedMaxLevelMode",
                                                         &GameDataState::DustPlayedMaxLevelMode};
inline constexpr GameDataKey<int> IcePlayedMaxLevelMode{"IcePlayedMaxLevelMode", &GameDataState::IcePlayedMaxLevelMode};
inline constexpr GameDataKey<int> BuildingPlayedMaxLevelMode{"BuildingPlayedMaxLevelMode",
                                                             &GameDataState::BuildingPlayedMaxLevelMode};
inline constexpr GameDataKey<int> AwpPlayedMaxLevelMode{"AwpPlayedMaxLevelMode", &GameDataState::AwpPlayedMaxLevelMode};
inline constexpr GameDataKey<int> DustPlayedMaxZombieMode{"DustPlayedMaxZombieMode",
                                                          &GameDataState::DustPlayedMaxZombieMode};
inline constexpr GameDataKey<int> IcePlayedMaxZombieMode{"IcePlayedMaxZombieMode",
                                                         &GameDataState::IcePlayedMaxZombieMode};
inline constexpr GameDataKey<int> BuildingPlayedMaxZombieMode{"BuildingPlayedMaxZombieMode",
                                                              &GameDataState::BuildingPlayedMaxZombieMode};
inline constexpr GameDataKey<int> AwpPlayedMaxZombieMode{"AwpPlayedMaxZombieMode",
                                                         &GameDataState::AwpPlayedMaxZombieMode};

inline constexpr GameDataKey<int> HasOpenOfflineRewardsDouble{"HasOpenOfflineRewardsDouble",
                                                              &GameDataState::HasOpenOfflineRewardsDouble};
inline constexpr GameDataKey<int> KillRanking{"KillRanking", &GameDataState::KillRanking};
inline constexpr GameDataKey<int> HeadshotRanking{"HeadshotRanking", &GameDataState::HeadshotRanking};
inline constexpr GameDataKey<int> DeathRanking{"DeathRanking", &GameDataState::DeathRanking};
/// Written at every level end; never loaded.
inline constexpr GameDataKey<int> PlayTimesRanking{"PlayTimesRanking", &GameDataState::PlayTimesRanking};

// Store P, read where they are used.
inline constexpr PersistentKeyWithDefault<int> LastRewardDay{"LastRewardDay", KeyStore::P, 0};
/// ISO 8601 date-time with seven fraction digits and the UTC offset.
inline constexpr PersistentKeyWithDefault<std::string_view> LastRewardTime{"LastRewardTime", KeyStore::P, ""};
/// Default: the ad coordinator's start rate (seconds).
inline constexpr PersistentKey<int> adsRate{"adsRate", KeyStore::P};
inline constexpr PersistentKeyWithDefault<int> showPrivacy{GameConsts::SHOW_PRIVACY, KeyStore::P, 0};

// Store P, bullets of the second inventory bridge: written only.
inline constexpr PersistentKey<int> has_Beretta92FSBullet_Count{"has_Beretta92FSBullet_Count", KeyStore::P};
inline constexpr PersistentKey<int> has_M16A2Bullet_Count{"has_M16A2Bullet_Count", KeyStore::P};
inline constexpr PersistentKey<int> has_W066Bullet_Count{"has_W066Bullet_Count", KeyStore::P};
inline constexpr PersistentKey<int> has_RemingtonM870Bullet_Count{"has_RemingtonM870Bullet_Count", KeyStore::P};
inline constexpr PersistentKey<int> has_M134Bullet_Count{"has_M134Bullet_Count", KeyStore::P};
inline constexpr PersistentKey<int> has_BazookaBullet_Count{"has_BazookaBullet_Count", KeyStore::P};
inline constexpr PersistentKey<int> has_BarrettBullet_Count{"has_BarrettBullet_Count", KeyStore::P};
inline constexpr PersistentKey<int> has_GrenadeBullet_Count{"has_GrenadeBullet_Count", KeyStore::P};

// Store S.
inline constexpr PersistentKey<DateTime> LoseFocusTime{MyConsts::LoseFocusTime, KeyStore::S};
inline constexpr PersistentKeyWithDefault<bool> hasShowRemoveAdsUI{"hasShowRemoveAdsUI", KeyStore::S, false};
inline constexpr PersistentKey<bool> FirstLogin{"FirstLogin", KeyStore::S};
/// Network time minus device time.
inline constexpr PersistentKey<TimeSpan> DateTimeOffset{"DateTimeOffset", KeyStore::S};

}  // namespace keys

/// The keys of one weapon; the Beretta has neither an ownership nor a trial key.
struct WeaponKeys {
    const GameDataKey<int>* ownership;
    const GameDataKey<int>* trialUses;
    const GameDataKey<int>* bullets;
};

/// Weapon keys indexed by the Weapon value.
inline constexpr std::array<WeaponKeys, kWeaponCount> kWeaponKeys = {{
    {nullptr, nullptr, &keys::HasW01Beretta92FsBullet},
    {&keys::HasW02M16A2Count, &keys::CanTrialW02M16A1Time, &keys::HasW02M16A2Bullet},
    {&keys::HasW03W066Count, &keys::CanTrialW03W066Time, &keys::HasW03W066Bullet},
    {&keys::HasW04RemingtonM870Count, &keys::CanTrialW04RemingtonM870Time, &keys::HasW04RemingtonM870Bullet},
    {&keys::HasW05M134Count, &keys::CanTrialW05M134Time, &keys::HasW05M134Bullet},
    {&keys::HasW06BazookaCount, &keys::CanTrialW06BazookaTime, &keys::HasW06BazookaBullet},
    {&keys::HasW07BarrettCount, &keys::CanTrialW07BarrettTime, &keys::HasW07BarrettBullet},
}};

/// The keys of a weapon (the Beretta's for a value outside Weapon).
constexpr const WeaponKeys& WeaponKeysOf(Weapon weapon) {
    const auto index = static_cast<int>(weapon);
    if (index < 0 || index >= kWeaponCount) {
        QX_ASSERT(false, "WeaponKeysOf was given a value outside Weapon");
        return kWeaponKeys[0];
    }
    return kWeaponKeys[static_cast<std::size_t>(index)];
}

/// The key of a map's highest unlocked level in a mode (Dust2's for values outside the enums).
constexpr const GameDataKey<int>& ProgressKeyOf(MapId map, GameMode mode) {
    const bool zombies = mode == GameMode::ZombieMode;
    switch (map) {
        case MapId::Dust2: return zombies ? keys::DustPlayedMaxZombieMode : keys::DustPlayedMaxLevelMode;
        case MapId::IceWorld: return zombies ? keys::IcePlayedMaxZombieMode : keys::IcePlayedMaxLevelMode;
        case MapId::Awp: return zombies ? keys::AwpPlayedMaxZombieMode : keys::AwpPlayedMaxLevelMode;
    }
    QX_ASSERT(false, "ProgressKeyOf was given a value outside MapId");
    return zombies ? keys::DustPlayedMaxZombieMode : keys::DustPlayedMaxLevelMode;
}

}  // namespace game
