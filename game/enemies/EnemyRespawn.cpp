/*
 * Defines the component; its only method is inline in the class.
 */
#include "game/enemies/EnemyRespawn.h"

#include "engine/core/ComponentType.h"

namespace game {

ORLO_DEFINE_COMPONENT(EnemyRespawn)

}  // namespace game
