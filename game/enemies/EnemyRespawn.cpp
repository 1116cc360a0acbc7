/*
 * Registers the marker component; its state and behaviour are defined in the header.
 */
#include "game/enemies/EnemyRespawn.h"

#include "engine/core/ComponentType.h"

namespace game {

ORLO_REGISTER_COMPONENT(EnemyRespawn)

}  // namespace game
