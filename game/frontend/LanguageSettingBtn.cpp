/*
 * Wires the button on its own object, once in Awake, to LanguageSetting::Show; without a button it
 * only logs.
 */
#include "game/frontend/LanguageSettingBtn.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/frontend/LanguageSetting.h"

namespace game {

ORLO_DEFINE_COMPONENT(LanguageSettingBtn)

void LanguageSettingBtn::Awake() {
    engine::ui::Button* button = gameObject().GetComponent<engine::ui::Button>();
    if (!button) {
        engine::log::Warn("'{}' opens the language panel but has no button", gameObject().name());
        return;
    }
    // The handler captures nothing, so it does not depend on this component staying alive.
    button->onClick.Subscribe([] { LanguageSetting::Show(); });
}

}  // namespace game
