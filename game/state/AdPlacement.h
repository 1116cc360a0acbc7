#pragma once
// The purpose of a rewarded-video request. A screen stores it in GameData::RwdPlacement just
// before asking for a video; every listener of the completed video reads it to see whether the
// reward is its own. The names are sent with analytics events, so their spelling is fixed.

#include <cstdint>
#include <string_view>

namespace game {

/// Purpose of a rewarded video.
enum class AdPlacement : std::int32_t {
    Null = 0,
    MenuGetCoins = 1,
    GameOverGetCoins = 2,
    TrialW02M16A1 = 3,
    TrialW03W066 = 4,
    TrialW04RemingtonM870 = 5,
    TrialW05M134 = 6,
    TrialW06Bazooka = 7,
    TrialW07Barrett = 8,
    AddW01Beretta92FsBullet = 9,
    AddW02M16A2Bullet = 10,
    AddW03W066Bullet = 11,
    AddW04RemingtonM870Bullet = 12,
    AddW05M134Bullet = 13,
    AddW06BazookaBullet = 14,
    AddW07BarrettBullet = 15,
    AddBullet = 16,
    GameOverReborn = 17,
    PassLevelDouble = 18,
    home_remove_ads = 19,
    QuitGame = 20,
    LoadingGame = 21,
    PassLevel = 22,
    GameOver = 23,
    PausedGame = 24,
    Dust = 25,
    Ice = 26,
    Awp = 27,
    Building = 28,
    Home = 29,
    BnrHome = 30,
};

/// Number of AdPlacement values (they run from 0 without gaps).
inline constexpr int kAdPlacementCount = 31;

/// The placement's name exactly as spelled in the enumeration ("MenuGetCoins"), as analytics
/// sends it. Empty for a value outside the enumeration.
std::string_view AdPlacementName(AdPlacement placement);

}  // namespace game
