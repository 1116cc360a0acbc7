/*
 * Activates the component's own game object on request and keeps no state.
 */
#include "game/frontend/LoadingText.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"

namespace game {

ORLO_DEFINE_COMPONENT(LoadingText)

void LoadingText::OnShowLoading() { gameObject().SetActive(true); }

}  // namespace game
