/*
 * Fires a weapon: TryFire checks ammunition and cooldown, takes one unit from the inventory, aims,
 * spawns the projectiles and then announces the shot. ShotOrigin and ShotDirection make a shot
 * that leaves the muzzle meet the point the view ray hits. The factory, both hooks and the
 * ShotFired event are static, so all shooters share them.
 */
#include "framework/weapons/WeaponShooter.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "framework/inventory/Inventory.h"
#include "framework/weapons/Weapon.h"

namespace framework {

ORLO_DEFINE_COMPONENT(WeaponShooter)

namespace {
WeaponShooter::Factory& ProjectileFactory() {
    static WeaponShooter::Factory factory;
    return factory;
}
std::function<void()>& EmptyHook() {
    static std::function<void()> hook;
    return hook;
}
std::function<void(WeaponShooter&)>& ShotHook() {
    static std::function<void(WeaponShooter&)> hook;
    return hook;
}
const engine::NameId kCanFire = engine::InternName("OnMessage_CanFire");
const engine::NameId kShow = engine::InternName("Show");
}  // namespace

void WeaponShooter::SetProjectileFactory(Factory factory) { ProjectileFactory() = std::move(factory); }
void WeaponShooter::SetEmptyWeaponHook(std::function<void()> hook) { EmptyHook() = std::move(hook); }
void WeaponShooter::SetShotHook(std::function<void(WeaponShooter&)> hook) { ShotHook() = std::move(hook); }

engine::Event<WeaponShooter&>& WeaponShooter::ShotFired() {
    static engine::Event<WeaponShooter&> event;
    return event;
}

engine::Vec3 WeaponShooter::ShotOrigin(const engine::Vec3& eye) const {
    return MuzzlePoint ? MuzzlePoint->position() : eye;
}

engine::Vec3 WeaponShooter::ShotDirection(const engine::Vec3& eye, const engine::Vec3& view,
                                          const engine::Vec3& origin) const {
    // An empty mask turns the correction off, and shots run parallel to the view.
    if (AimMask.value == 0) return view;
    // Stands as the target when the ray hits nothing within AimRange.
    engine::Vec3 point = eye + view * AimRange;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(eye, view, hit, AimRange, AimMask, engine::QueryTriggerInteraction::Ignore))
        point = hit.point;
    // A mark between the eye and the muzzle (pressed against a wall or a soldier) would turn the
    // shot backwards: the shot then goes along the view.
    constexpr float kMinAhead = 0.05f;  // m past the muzzle along the view
    const engine::Vec3 toward = point - origin;
    // With the muzzle 0.5 m ahead of the eye and a wall at 0.3 m, the dot product is -0.2, so the
    // view direction is used.
    if (glm::dot(toward, view) < kMinAhead) return view;
    return glm::normalize(toward);
}

bool WeaponShooter::IsCoolingDown() const {
    // ProjectileFiringRate is the gap in seconds between shots, not shots per second: 0.1 allows
    // about ten a second.
    return engine::Time::time() - lastShot_ < ProjectileFiringRate;
}

bool WeaponShooter::TryFire(Inventory& inventory, const Weapon& weapon, const engine::Transform& aim) {
    const std::string& bank = weapon.weaponName();
    if (inventory.GetLoadedUnits(bank) <= 0) {
        // The hook runs only when the reserve is empty too; with reserve left, the caller can
        // reload instead.
        if (inventory.GetUnitCount(weapon.bank.unitType) <= 0) {
            if (auto& hook = EmptyHook()) hook();
        }
        return false;
    }
    if (IsCoolingDown()) return false;
    // Taken after the cooldown check, so a refused attempt costs no ammunition.
    if (!inventory.TryUseUnit(bank)) return false;
    lastShot_ = engine::Time::time();
    ++shotsFired_;

    const engine::Vec3 origin = ShotOrigin(aim.position());
    engine::Quat aimRotation = aim.rotation();
    if (AimMask.value != 0) {
        const engine::Vec3 view = aim.forward();
        const engine::Vec3 direction = ShotDirection(aim.position(), view, origin);
        // An unchanged direction keeps the aim's own rotation.
        if (direction != view) aimRotation = engine::LookRotation(direction, aim.up());
    }
    if (engine::GameObject* prefab = ProjectilePrefab.Get()) {
        // The single unit taken above pays for all ProjectileCount projectiles.
        for (int i = 0; i < ProjectileCount; ++i) {
            // A random direction inside the spread cone around the aim.
            const float angle = engine::Random::Range(0.0f, ProjectileSpread);
            const float around = engine::Random::Range(0.0f, 360.0f);
            // The right-hand turn applies first: it tilts the shot off the axis by angle, then the
            // other spins that tilt around the axis.
            const engine::Quat spread =
                engine::AngleAxis(around, engine::vec3::forward) * engine::AngleAxis(angle, engine::vec3::right);
            const engine::Quat rotation = aimRotation * spread;
            engine::GameObject* projectile = ProjectileFactory()
                                                 ? ProjectileFactory()(prefab, origin, rotation)
                                                 : engine::Instantiate(*prefab, origin, rotation);
            if (projectile) projectile->SendMessage(kCanFire);
        }
    }
    if (engine::GameObject* flash = MuzzleFlash.Get()) flash->SendMessage(kShow);
    // Listeners run last, so they see the updated shot count and cooldown.
    if (auto& hook = ShotHook()) hook(*this);
    ShotFired().Raise(*this);
    return true;
}

}  // namespace framework
