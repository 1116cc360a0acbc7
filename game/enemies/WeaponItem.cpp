/*
 * Registers the weapon component, which holds data and has no behaviour.
 */
#include "game/enemies/WeaponItem.h"

#include "engine/core/ComponentType.h"
#include "game/enemies/QX_MuzzleFlash.h"

namespace game {

ORLO_DEFINE_COMPONENT(WeaponItem)

}  // namespace game
