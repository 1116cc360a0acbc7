#pragma once
// The soldier's weapon definition, on the gun it holds: what it fires, from where, how fast and
// how wide. The soldier copies these values each time it becomes active.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class QX_MuzzleFlash;

class WeaponItem final : public engine::Component {
    ORLO_COMPONENT(WeaponItem)
public:
    engine::TemplateRef ProjectilePrefab;             ///< Spawned per projectile (normally a QX_AIBullet).
    engine::Ref<engine::Transform> ProjectileTransform;  ///< Muzzle: spawn point and aim; also the eye of combat sight tests.
    engine::Ref<QX_MuzzleFlash> MuzzleFlash;          ///< Flash shown per shot (optional).
    float ProjectileFiringRate = 0.2f;  ///< Least seconds between two shots. [Limit: >= 0]
    float ProjectileCount = 1.0f;       ///< Projectiles per shot (whole ones are fired). [Limit: >= 0]
    float ProjectileSpread = 0.0f;      ///< Half-width of the random yaw spread, degrees. [Limit: 0-90]
    int ClipBulletCount = 30;           ///< Clip size; copied, the soldier never reloads. [Limit: >= 0]
    float reloadTime = 2.0f;            ///< Seconds; copied, not read. [Limit: >= 0]
    engine::AudioClipPtr fireSound;     ///< Shot sound (optional).
    bool useSpread = true;              ///< Apply the random spread.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"ProjectilePrefab", &WeaponItem::ProjectilePrefab},
        engine::Field{"ProjectileTransform", &WeaponItem::ProjectileTransform},
        engine::Field{"MuzzleFlash", &WeaponItem::MuzzleFlash},
        engine::Field{"ProjectileFiringRate", &WeaponItem::ProjectileFiringRate, engine::Min{0.0f}},
        engine::Field{"ProjectileCount", &WeaponItem::ProjectileCount, engine::Min{0.0f}},
        engine::Field{"ProjectileSpread", &WeaponItem::ProjectileSpread, engine::Min{0.0f}, engine::Max{90.0f}},
        engine::Field{"ClipBulletCount", &WeaponItem::ClipBulletCount, engine::Min{0}},
        engine::Field{"reloadTime", &WeaponItem::reloadTime, engine::Min{0.0f}},
        engine::Field{"fireSound", &WeaponItem::fireSound},
        engine::Field{"useSpread", &WeaponItem::useSpread},
    };
};

}  // namespace game
