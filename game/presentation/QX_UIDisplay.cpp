/*
 * Applies the two lists in turn, then releases the pause; an object in both lists ends up on,
 * since showing comes after hiding.
 */
#include "game/presentation/QX_UIDisplay.h"

#include "engine/core/ComponentType.h"
#include "framework/player/PauseUtility.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_UIDisplay)

void QX_UIDisplay::UIHideAndShow() {
    for (const auto& o : hide) {
        if (engine::GameObject* go = o.Get()) go->SetActive(false);
    }
    for (const auto& o : show) {
        if (engine::GameObject* go = o.Get()) go->SetActive(true);
    }
    framework::PauseUtility::Pause(false);
}

}  // namespace game
