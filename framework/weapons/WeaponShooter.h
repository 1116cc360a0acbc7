#pragma once
// Fires a weapon: at most one shot per firing interval, each shot one unit from the loaded
// bank and `ProjectileCount` projectiles spread around the aim. Each projectile is made by the
// creation operation the game installs (pooled creation), placed at the muzzle facing its
// direction, and then sent "OnMessage_CanFire". The muzzle sits below and beside the eye, so the
// shots are turned toward what the crosshair is on (the first thing the view's ray meets
// through `AimMask`); without an aim mask they leave parallel to the view. A fire attempt that
// finds neither loaded nor reserve units calls the empty-weapon hook.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/LayerMaskField.h"

#include <functional>
#include <string>

namespace framework {

class Inventory;
class Weapon;

class WeaponShooter final : public engine::Component {
    ORLO_COMPONENT(WeaponShooter)
public:
    float ProjectileFiringRate = 0.3f;  ///< Seconds between shots. [Limit: >= 0.01]
    engine::TemplateRef ProjectilePrefab;
    int ProjectileCount = 1;            ///< Projectiles per shot (pellets). [Limit: 1-32]
    float ProjectileSpread = 1.0f;      ///< Cone half-angle of the spread in degrees. [Limit: 0-45]
    engine::Ref<engine::Transform> MuzzlePoint;     ///< Where projectiles appear (defaults to the aim).
    engine::Ref<engine::GameObject> MuzzleFlash;    ///< Sent "Show" each shot.
    std::string FireSound;              ///< Clip name played at each shot.
    std::string AnimationFire;          ///< Clip played at each shot ("" none).
    float RecoilPitch = 1.0f;           ///< Degrees the view kicks up per shot. [Limit: 0-30]
    float RecoilYaw = 0.3f;             ///< Largest sideways kick in degrees per shot. [Limit: 0-30]
    engine::LayerMask AimMask{};        ///< What the crosshair's aim stops at (none: shots parallel to the view).
    float AimRange = 500.0f;            ///< Farthest aim point in metres. [Limit: 1-5000]

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"ProjectileFiringRate", &WeaponShooter::ProjectileFiringRate, engine::Min{0.01f}},
        engine::Field{"ProjectilePrefab", &WeaponShooter::ProjectilePrefab},
        engine::Field{"ProjectileCount", &WeaponShooter::ProjectileCount, engine::Min{1}, engine::Max{32}},
        engine::Field{"ProjectileSpread", &WeaponShooter::ProjectileSpread, engine::Min{0.0f}, engine::Max{45.0f}},
        engine::Field{"MuzzlePoint", &WeaponShooter::MuzzlePoint},
        engine::Field{"MuzzleFlash", &WeaponShooter::MuzzleFlash},
        engine::Field{"FireSound", &WeaponShooter::FireSound},
        engine::Field{"AnimationFire", &WeaponShooter::AnimationFire},
        engine::Field{"RecoilPitch", &WeaponShooter::RecoilPitch, engine::Min{0.0f}, engine::Max{30.0f}},
        engine::Field{"RecoilYaw", &WeaponShooter::RecoilYaw, engine::Min{0.0f}, engine::Max{30.0f}},
        engine::Field{"AimMask", &WeaponShooter::AimMask},
        engine::Field{"AimRange", &WeaponShooter::AimRange, engine::Min{1.0f}, engine::Max{5000.0f}},
    };

    /// How projectiles are made; the game installs its pooled creation. Defaults to a plain copy.
    using Factory = std::function<engine::GameObject*(engine::GameObject* prefab, const engine::Vec3& position,
                                                      const engine::Quat& rotation)>;
    static void SetProjectileFactory(Factory factory);
    /// Called when a fire attempt finds the weapon in hand with no loaded and no reserve units.
    static void SetEmptyWeaponHook(std::function<void()> hook);
    /// Called after every shot with the shooter (sound, recoil and flash presentation).
    static void SetShotHook(std::function<void(WeaponShooter&)> hook);
    /// Raised after every shot of any weapon, after the shot hook, with the shooter. Unlike the
    /// one hook it takes any number of listeners (the first-person camera's recoil is one).
    static engine::Event<WeaponShooter&>& ShotFired();

    /// Fires once if the rate allows and a unit is loaded, aiming along `aim`. Returns whether
    /// a shot left the weapon.
    bool TryFire(Inventory& inventory, const Weapon& weapon, const engine::Transform& aim);
    /// The unit direction shots leave `origin` in for a view from `eye` along `view` (unit):
    /// toward the point the view's ray meets within AimRange through AimMask, or the point at
    /// AimRange; along the view when there is no aim mask or that point is not ahead of `origin`.
    engine::Vec3 ShotDirection(const engine::Vec3& eye, const engine::Vec3& view, const engine::Vec3& origin) const;
    /// Where the projectiles of a shot appear: the muzzle, or `eye` without one.
    engine::Vec3 ShotOrigin(const engine::Vec3& eye) const;
    /// True while the firing interval since the last shot has not passed.
    bool IsCoolingDown() const;
    /// Number of shots fired since the weapon was made.
    int shotsFired() const { return shotsFired_; }

private:
    double lastShot_ = -1e9;
    int shotsFired_ = 0;
};

}  // namespace framework
