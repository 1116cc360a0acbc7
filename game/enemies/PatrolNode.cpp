/*
 * Defines the component; its occupancy accessors are inline in the class.
 */
#include "game/enemies/PatrolNode.h"

#include "engine/core/ComponentType.h"

namespace game {

ORLO_DEFINE_COMPONENT(PatrolNode)

}  // namespace game
