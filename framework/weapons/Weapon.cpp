/*
 * Defines the Weapon component type; the header holds everything else.
 */
#include "framework/weapons/Weapon.h"

#include "engine/core/ComponentType.h"

namespace framework {
ORLO_DEFINE_COMPONENT(Weapon)
}
