/*
 * Exposes switching off its own object as a message without arguments.
 */
#include "game/presentation/ObjDisable.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"

namespace game {

ORLO_DEFINE_COMPONENT(ObjDisable)

void ObjDisable::DisableObj() { gameObject().SetActive(false); }

}  // namespace game
