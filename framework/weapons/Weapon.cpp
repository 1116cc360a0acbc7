/*
 * Registers the Weapon component, whose fields and accessor are defined in its header.
 */
#include "framework/weapons/Weapon.h"

#include "engine/core/ComponentType.h"

namespace framework {
ORLO_REGISTER_COMPONENT(Weapon)
}
