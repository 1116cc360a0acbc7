#pragma once
// Second static state holder: player-dead and silencer flags, the map the loading screen
// opens, and the counters of the second inventory bridge. Never instantiated; read and written
// directly. The fields live only in memory.

#include "game/state/QX_DataState.h"

namespace game {

namespace detail {
inline QX_DataState g_qxData{};
}  // namespace detail

/// Static state of the older combat components.
class QX_Data {
public:
    using MyGun = game::MyGun;
    using MyMap = game::MyMap;
    using MyWeapons = game::MyWeapons;

    QX_Data() = delete;

    static inline int& CurrentSelectedMap = detail::g_qxData.CurrentSelectedMap;
    static inline float& SoundVolume = detail::g_qxData.SoundVolume;
    static inline bool& hasSliencer_b = detail::g_qxData.hasSliencer_b;
    static inline bool& isPlayerDie = detail::g_qxData.isPlayerDie;
    static inline bool& isPlayerStand = detail::g_qxData.isPlayerStand;
    static inline engine::Vec3& throwDir = detail::g_qxData.throwDir;

    static inline int& has_Beretta92FS_Count = detail::g_qxData.has_Beretta92FS_Count;
    static inline int& has_M16A2_Count = detail::g_qxData.has_M16A2_Count;
    static inline int& has_M4A1_Count = detail::g_qxData.has_M4A1_Count;
    static inline int& has_W066_Count = detail::g_qxData.has_W066_Count;
    static inline int& has_RemingtonM870_Count = detail::g_qxData.has_RemingtonM870_Count;
    static inline int& has_M134_Count = detail::g_qxData.has_M134_Count;
    static inline int& has_M95_Count = detail::g_qxData.has_M95_Count;
    static inline int& has_Bazooka_Count = detail::g_qxData.has_Bazooka_Count;
    static inline int& has_Barrett_Count = detail::g_qxData.has_Barrett_Count;
    static inline int& has_SG552_Count = detail::g_qxData.has_SG552_Count;
    static inline int& has_AWP_Count = detail::g_qxData.has_AWP_Count;
    static inline int& has_Grenade_Count = detail::g_qxData.has_Grenade_Count;
    static inline int& has_BodyArmor_Count = detail::g_qxData.has_BodyArmor_Count;

    static inline int& has_Beretta92FSBullet_Count = detail::g_qxData.has_Beretta92FSBullet_Count;
    static inline int& has_M16A2Bullet_Count = detail::g_qxData.has_M16A2Bullet_Count;
    static inline int& has_M4A1Bullet_Count = detail::g_qxData.has_M4A1Bullet_Count;
    static inline int& has_W066Bullet_Count = detail::g_qxData.has_W066Bullet_Count;
    static inline int& has_RemingtonM870Bullet_Count = detail::g_qxData.has_RemingtonM870Bullet_Count;
    static inline int& has_M134Bullet_Count = detail::g_qxData.has_M134Bullet_Count;
    static inline int& has_M95Bullet_Count = detail::g_qxData.has_M95Bullet_Count;
    static inline int& has_BazookaBullet_Count = detail::g_qxData.has_BazookaBullet_Count;
    static inline int& has_BarrettBullet_Count = detail::g_qxData.has_BarrettBullet_Count;
    static inline int& has_SG552Bullet_Count = detail::g_qxData.has_SG552Bullet_Count;
    static inline int& has_AWPBullet_Count = detail::g_qxData.has_AWPBullet_Count;
    static inline int& has_GrenadeBullet_Count = detail::g_qxData.has_GrenadeBullet_Count;

    /// Puts every field back to its initial value, as at the start of a run (tests).
    static void ResetToInitialValues() { detail::g_qxData = kInitialQX_Data; }
};

}  // namespace game
