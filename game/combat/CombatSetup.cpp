/*
 * Gives the framework one creation function for both projectiles and surface effects, so that the
 * two go through QX_Utility::Instantiate. The hooks are static state in the framework and stay
 * until Uninstall replaces them with empty ones.
 */
#include "game/combat/CombatSetup.h"

#include "framework/effects/SurfaceEffects.h"
#include "framework/weapons/WeaponShooter.h"
#include "game/common/QX_Utility.h"

namespace game {

namespace {
engine::GameObject* PooledCreate(engine::GameObject* prefab, const engine::Vec3& position, const engine::Quat& rotation) {
    return QX_Utility::Instantiate(prefab, position, rotation, nullptr);
}
}  // namespace

void CombatSetup::Install() {
    framework::WeaponShooter::SetProjectileFactory(&PooledCreate);
    framework::SurfaceEffects::SetCreationHook(&PooledCreate);
}

void CombatSetup::PrepareBattle() { framework::SurfaceEffects::Get().Preload(); }

void CombatSetup::Uninstall() {
    framework::WeaponShooter::SetProjectileFactory({});
    framework::SurfaceEffects::SetCreationHook({});
}

}  // namespace game
