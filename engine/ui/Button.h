#pragma once
// A push button: a press on it followed by a release on it raises onClick. A release
// elsewhere, a cancelled pointer, or a button that is not interactable does nothing.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine::ui {

class Button final : public Selectable {
    ORLO_COMPONENT(Button)
public:
    /// Raised on every click. Handlers are wired by code; copies of a template start empty.
    Event<> onClick;
    /// Name of a sound clip played on each click through the click-sound player ("" plays
    /// nothing; the game's screens play their own button sounds).
    std::string clickSound;

    /// Sets who plays click sounds (the audio layer installs one; null removes it).
    static void SetClickSoundPlayer(std::function<void(std::string_view clip)> player);

    /// Clicks the button as a completed tap would: the click sound, then onClick. Used by
    /// the pointer route; tests and the bot use ui::Press, which goes through hit testing.
    void Click();

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

public:
    static constexpr auto Fields = FieldList{
        ORLO_SELECTABLE_FIELDS(Button),
        Field{"clickSound", &Button::clickSound},
    };
};

}  // namespace engine::ui
