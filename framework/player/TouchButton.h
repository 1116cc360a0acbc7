#pragma once
// An on-screen control of the player (the big fire button, or any HUD button that should act
// like a held key): put it on a widget with a graphic that takes hits, and while a finger or
// the mouse holds the widget, the control's InputButton reads as held for MobileInput. A tap
// reads as gone down for one frame.

#include "engine/ui/PointerTarget.h"
#include "engine/core/Fields.h"
#include "framework/player/InputSource.h"

namespace framework {

class TouchButton final : public engine::ui::PointerTarget {
    ORLO_COMPONENT(TouchButton)
public:
    InputButton button = InputButton::Fire;  ///< The control this widget holds.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"button", &TouchButton::button},
    };

    /// True while a pointer holds the widget.
    bool held() const { return pointers_ > 0; }

    void OnPointerDown(const engine::ui::PointerEvent& e) override;
    void OnPointerUp(const engine::ui::PointerEvent& e) override;
    void OnDisable() override;
    void OnFieldsLoaded() override;

private:
    void Release();
    int pointers_ = 0;
};

}  // namespace framework
