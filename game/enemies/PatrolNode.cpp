/*
 * Registers the patrol point component; its data and accessors are inline in the header.
 */
#include "game/enemies/PatrolNode.h"

#include "engine/core/ComponentType.h"

namespace game {

ORLO_REGISTER_COMPONENT(PatrolNode)

}  // namespace game
