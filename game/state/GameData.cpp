/*
 * Moves the game state between memory, the preference store and the sealed store. ReadGameData
 * fills the fields key by key, and Save does the reverse for one key, field first and store
 * second. Coins bypass the fields: they are read from and written to the sealed store on each
 * call. The per-weapon and per-map accessors hand out references or pointers into the same state,
 * so a write through them changes memory only and needs a Save to last.
 */
#include "game/state/GameData.h"

#include "engine/core/Log.h"
#include "engine/platform/Stores.h"
#include "game/state/AimSettings.h"
#include "game/state/HudSettings.h"
#include "game/state/InputSettings.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace game {

using engine::platform::Stores;

int GameData::GetMoneyCount() {
    return Stores::Secure().GetInt(keys::HasCoinCount.name, keys::HasCoinCount.defaultValue);
}

bool GameData::AddMoney(int count) {
    // The sum is taken in 64 bits: a balance at the int limit stays there instead of wrapping
    // (a rich player must not turn poor by earning more).
    const long long sum = static_cast<long long>(GetMoneyCount()) + count;
    // With 2147483647 coins, adding 100 stays at 2147483647; with 50 coins, adding -80 gives -30,
    // since the lower limit is the int minimum and not zero.
    const long long clamped = std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max());
    if (Stores::Secure().SetInt(keys::HasCoinCount.name, static_cast<int>(clamped))) {
        // The balance is on disk from here on: what a crash check holds the next launch to. A
        // run without a data folder keeps it for the run only, and says so.
        if (Stores::Secure().IsPersistent()) {
            engine::log::Info("coin balance saved: {}", clamped);
        } else {
            engine::log::Info("coin balance {} (kept for this run only)", clamped);
        }
        return true;
    }
    engine::log::Error("{} coins could not be saved; the balance stays {} and the next coin write tries again",
                       count, GetMoneyCount());
    return false;
}

bool GameData::HasAdsRemoved() {
    return Stores::Secure().GetBool(keys::adsRemoved.name, keys::adsRemoved.defaultValue);
}

void GameData::ReadGameData() {
    auto& prefs = Stores::Prefs();
    // The lambda is generic because keys come in int and float forms. The type of the field a key
    // points to picks the getter at compile time, so the branch for the other type is never
    // instantiated.
    const auto load = [&prefs](const auto& key) {
        auto& field = Field(key);
        if constexpr (std::is_same_v<std::remove_reference_t<decltype(field)>, float>) {
            field = prefs.GetFloat(key.name, field);
        } else {
            field = prefs.GetInt(key.name, field);
        }
    };
    // The order of the home scene's load.
    load(keys::HasRateGame);
    load(keys::ShowGDPRUiTime);
    load(keys::ShouldShake);
    load(keys::ReduceEffects);
    load(keys::ColorSafePalette);
    load(keys::LookSensitivity);
    load(keys::SmoothSensitivity);
    load(keys::SoundSensitivity);

    load(keys::HasW02M16A2Count);
    load(keys::HasW03W066Count);
    load(keys::HasW04RemingtonM870Count);
    load(keys::HasW05M134Count);
    load(keys::HasW06BazookaCount);
    load(keys::HasW07BarrettCount);

    load(keys::CanTrialW02M16A1Time);
    load(keys::CanTrialW03W066Time);
    load(keys::CanTrialW04RemingtonM870Time);
    load(keys::CanTrialW05M134Time);
    load(keys::CanTrialW06BazookaTime);
    load(keys::CanTrialW07BarrettTime);

    load(keys::HasW01Beretta92FsBullet);
    load(keys::HasW02M16A2Bullet);
    load(keys::HasW03W066Bullet);
    load(keys::HasW04RemingtonM870Bullet);
    load(keys::HasW05M134Bullet);
    load(keys::HasW06BazookaBullet);
    load(keys::HasW07BarrettBullet);

    load(keys::DustPlayedMaxLevelMode);
    load(keys::IcePlayedMaxLevelMode);
    load(keys::BuildingPlayedMaxLevelMode);
    load(keys::AwpPlayedMaxLevelMode);
    load(keys::DustPlayedMaxZombieMode);
    load(keys::IcePlayedMaxZombieMode);
    load(keys::BuildingPlayedMaxZombieMode);
    load(keys::AwpPlayedMaxZombieMode);

    load(keys::HasOpenOfflineRewardsDouble);
    load(keys::KillRanking);
    load(keys::HeadshotRanking);
    load(keys::DeathRanking);

    // Aim and HUD settings live outside GameDataState, so the key loads above do not reach them.
    AimSettings::Load();
    InputSettings::Load();
    HudSettings::Load();

    engine::log::Info("saved game read: {}", SavedSummary());
}

// Each map's pair is LevelMode then ZombieMode, so "Dust2 4/2" means level 4 in the first and
// level 2 in the second; the bullets run from W01 to W07.
std::string GameData::SavedSummary() {
    return fmt::format("look sensitivity {}, smoothing {}, sound {}; highest levels Dust2 {}/{}, IceWorld {}/{}, "
                       "Awp {}/{}; bullets {} {} {} {} {} {} {}",
                       LookSensitivity, SmoothSensitivity, SoundVolume, DustPlayedMaxLevelMode, DustPlayedMaxZombieMode,
                       IcePlayedMaxLevelMode, IcePlayedMaxZombieMode, AwpPlayedMaxLevelMode, AwpPlayedMaxZombieMode,
                       HasW01Beretta92FsBullet, HasW02M16A2Bullet, HasW03W066Bullet, HasW04RemingtonM870Bullet,
                       HasW05M134Bullet, HasW06BazookaBullet, HasW07BarrettBullet);
}

void GameData::Save(const GameDataKey<int>& key, int value) {
    Field(key) = value;
    Stores::Prefs().SetInt(key.name, value);
}

void GameData::Save(const GameDataKey<float>& key, float value) {
    Field(key) = value;
    Stores::Prefs().SetFloat(key.name, value);
}

// A null ownership key marks a weapon without a saved counter; it gets the memory-only Beretta
// field, so the caller still receives a valid reference.
int& GameData::Ownership(Weapon weapon) {
    const WeaponKeys& k = WeaponKeysOf(weapon);
    return k.ownership != nullptr ? Field(*k.ownership) : HasW01Beretta92FsCount;
}

// The key pointer is dereferenced without a test, so each weapon's entry must name a bullets key.
int& GameData::Bullets(Weapon weapon) { return Field(*WeaponKeysOf(weapon).bullets); }

// The pointer leads into the live state, so lowering the value takes effect at once; callers must
// test for null first.
int* GameData::TrialUses(Weapon weapon) {
    const WeaponKeys& k = WeaponKeysOf(weapon);
    return k.trialUses != nullptr ? &Field(*k.trialUses) : nullptr;
}

int& GameData::PlayedMaxLevel(MapId map, GameMode mode) { return Field(ProgressKeyOf(map, mode)); }

void GameData::ResetToInitialValues() {
    // Assigns into the existing object instead of replacing it, because GameData's static members
    // are references bound to that object's fields.
    detail::g_gameData = kInitialGameData;
    AimSettings::Current() = AimSettings{};
    InputSettings::ResetToDefaults();
    HudSettings::Current() = HudSettings{};
}

}  // namespace game
