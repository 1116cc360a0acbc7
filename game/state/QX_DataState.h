#pragma once
// The second holder of static state, used by the older combat components, the loading screen
// and the soldier AI: its enumerations and every field with its initial value (written here
// only; QX_Data's static fields refer into one instance).

#include "engine/core/Math.h"

#include <cstdint>

namespace game {

/// Gun models of the older combat components.
enum class MyGun : std::int32_t {
    BodyArmor = 0,
    Deagle = 1,
    AK47 = 2,
    M4A1 = 3,
    MAC10 = 4,
    P90 = 5,
    AUG = 6,
    MP5 = 7,
    M3 = 8,
    SG552 = 9,
    AWP = 10,
    Grenade = 11,
};

/// Map the loading screen opens.
enum class MyMap : std::int32_t {
    Null = 0,
    Dust = 1,
    Ice = 2,
    Awp = 3,
    Building = 4,
    Home = 5,
};

/// Weapon kinds of the older combat components.
enum class MyWeapons : std::int32_t {
    None = 0,
    Grenade = 1,
    AWP = 2,
    Others = 3,
};

/// The fields of QX_Data. Availability flags: non-zero = the weapon may be given ammunition.
struct QX_DataState {
    int CurrentSelectedMap = static_cast<int>(MyMap::Dust);  ///< A MyMap value.
    float SoundVolume = 0.8f;  ///< Volume of the daily-reward sound. [0 to 1]
    bool hasSliencer_b = false;
    bool isPlayerDie = false;
    bool isPlayerStand = true;
    engine::Vec3 throwDir{0.0f, 0.0f, 0.0f};  ///< Direction given to a grenade when it becomes active.

    int has_Beretta92FS_Count = 1;
    int has_M16A2_Count = 1;
    int has_M4A1_Count = 1;
    int has_W066_Count = 1;
    int has_RemingtonM870_Count = 1;
    int has_M134_Count = 1;
    int has_M95_Count = 1;
    int has_Bazooka_Count = 1;
    int has_Barrett_Count = 1;
    int has_SG552_Count = 1;
    int has_AWP_Count = 1;
    int has_Grenade_Count = 1;
    int has_BodyArmor_Count = 0;

    int has_Beretta92FSBullet_Count = 720;
    int has_M16A2Bullet_Count = 50;
    int has_M4A1Bullet_Count = 50;
    int has_W066Bullet_Count = 50;
    int has_RemingtonM870Bullet_Count = 50;
    int has_M134Bullet_Count = 50;
    int has_M95Bullet_Count = 50;
    int has_BazookaBullet_Count = 50;
    int has_BarrettBullet_Count = 50;
    int has_SG552Bullet_Count = 50;
    int has_AWPBullet_Count = 50;
    int has_GrenadeBullet_Count = 50;
};

/// The state at first use in a run.
inline constexpr QX_DataState kInitialQX_Data{};

}  // namespace game
