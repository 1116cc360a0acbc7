/*
 * Counts the pointers resting on a widget and mirrors that into InputState as one held button: the
 * first press sets it, the last lift clears it. Disabling the component clears it too.
 */
#include "framework/player/TouchButton.h"

#include "engine/content/Content.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "framework/player/InputState.h"

namespace framework {

ORLO_DEFINE_COMPONENT(TouchButton)

void TouchButton::OnFieldsLoaded() {
    if (button < InputButton::Count) return;
    engine::log::Warn("TouchButton on '{}': button {} is not a control; Fire used", name(), static_cast<int>(button));
    engine::Content::CountWarning();
    button = InputButton::Fire;
}

void TouchButton::OnPointerDown(const engine::ui::PointerEvent&) {
    if (++pointers_ == 1) InputState::Get().SetButton(button, true);
}

void TouchButton::OnPointerUp(const engine::ui::PointerEvent&) {
    // The zero check ignores a lift that arrives after Release reset the count.
    if (pointers_ > 0 && --pointers_ == 0) InputState::Get().SetButton(button, false);
}

void TouchButton::Release() {
    if (pointers_ == 0) return;
    pointers_ = 0;
    InputState::Get().SetButton(button, false);
}

void TouchButton::OnDisable() { Release(); }

}  // namespace framework
