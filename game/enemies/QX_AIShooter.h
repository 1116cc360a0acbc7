#pragma once
// A reusable enemy shooter (turrets, zombie attacks, animation events through QX_FireForAni):
// spawns its projectiles at ProjectileTransform with the shooter's own rotation, spreads and
// releases them, plays its shot sound and flashes one muzzle-flash object that it spawns on the
// first shot and keeps.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class QX_AIShooter final : public engine::Component {
    ORLO_COMPONENT(QX_AIShooter)
public:
    engine::TemplateRef ProjectilePrefab;               ///< Projectile to spawn.
    engine::Ref<engine::Transform> ProjectileTransform; ///< Spawn point.
    float ProjectileFiringRate = 0.3f;  ///< Least seconds between two shots through TryFire. [Limit: >= 0]
    float ProjectileCount = 1.0f;       ///< Projectiles per shot (whole ones are fired). [Limit: >= 0]
    bool useSpread = true;              ///< Apply the random spread.
    float ProjectileSpread = 0.0f;      ///< Half-width of the yaw spread, degrees. [Limit: 0-90]
    engine::TemplateRef MuzzleFlashPrefab;          ///< Muzzle flash object (answers "Shoot").
    engine::Ref<engine::Transform> MuzzleTransform; ///< Where the muzzle flash sits.
    bool needShowMuzzle = true;         ///< Show a muzzle flash.
    engine::AudioClipPtr FireAudio;     ///< Shot sound (optional).

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"ProjectilePrefab", &QX_AIShooter::ProjectilePrefab},
        engine::Field{"ProjectileTransform", &QX_AIShooter::ProjectileTransform},
        engine::Field{"ProjectileFiringRate", &QX_AIShooter::ProjectileFiringRate, engine::Min{0.0f}},
        engine::Field{"ProjectileCount", &QX_AIShooter::ProjectileCount, engine::Min{0.0f}},
        engine::Field{"useSpread", &QX_AIShooter::useSpread},
        engine::Field{"ProjectileSpread", &QX_AIShooter::ProjectileSpread, engine::Min{0.0f}, engine::Max{90.0f}},
        engine::Field{"MuzzleFlashPrefab", &QX_AIShooter::MuzzleFlashPrefab},
        engine::Field{"MuzzleTransform", &QX_AIShooter::MuzzleTransform},
        engine::Field{"needShowMuzzle", &QX_AIShooter::needShowMuzzle},
        engine::Field{"FireAudio", &QX_AIShooter::FireAudio},
    };

    /// True when the firing rate allows a shot now.
    bool IsCanFire() const;
    /// Fires when the firing rate allows; returns whether it fired.
    bool TryFire();
    /// Fires at once whatever the rate (animation events), moving the next allowed time on.
    void Fire();
    /// Flashes the muzzle-flash object, spawning it on the first shot.
    void ShowMuzzleFlash();

    /// Game time of the next shot TryFire allows.
    double nextAllowedFireTime() const { return m_NextAllowedFireTime; }
    /// The muzzle-flash object, once spawned.
    engine::GameObject* muzzleFlashObject() const { return M.Get(); }

    void Awake() override;

private:
    double m_NextAllowedFireTime = 0.0;
    bool hasShowMuzzleFlash = false;
    engine::Ref<engine::GameObject> M;
};

}  // namespace game
