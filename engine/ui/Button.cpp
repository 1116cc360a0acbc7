/*
 * Feeds pointer events to the press tracking and clicks when EndPress reports a completed press.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentType.h"

namespace engine::ui {

ORLO_DEFINE_COMPONENT(Button)

namespace {
std::function<void(std::string_view)>& ClickSoundPlayer() {
    // One player serves all buttons. It is built on first use, so static initialisers elsewhere
    // can install one.
    static std::function<void(std::string_view)> player;
    return player;
}
}  // namespace

void Button::SetClickSoundPlayer(std::function<void(std::string_view clip)> player) {
    ClickSoundPlayer() = std::move(player);
}

void Button::Click() {
    if (!clickSound.empty() && ClickSoundPlayer()) ClickSoundPlayer()(clickSound);
    onClick.Raise();
}

void Button::OnPointerDown(const PointerEvent& e) { BeginPress(e); }

void Button::OnPointerDrag(const PointerEvent& e) { TrackPress(e); }

void Button::OnPointerUp(const PointerEvent& e) {
    if (EndPress(e)) Click();
}

}  // namespace engine::ui
