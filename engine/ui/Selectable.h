#pragma once
// Base of the widgets a player presses: Button, Slider, Toggle. It holds the interactable
// flag and the pressed state, and tints its target graphic by state (normal, pressed,
// disabled) so that the renderer shows a held button without knowing about buttons.

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerTarget.h"

namespace engine::ui {

class Graphic;

enum class SelectionState { Normal, Pressed, Disabled };
enum class Transition { None, ColorTint };

/// Tints by state; multiplied with the target graphic's own colour.
struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    static constexpr auto Fields = FieldList{
        Field{"normalColor", &ColorBlock::normalColor},
        Field{"pressedColor", &ColorBlock::pressedColor},
        Field{"disabledColor", &ColorBlock::disabledColor},
    };
};

}  // namespace engine::ui

namespace engine {
template <>
struct EnumNames<ui::Transition> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"None", 0}, {"ColorTint", 1}};
};
}  // namespace engine

/// The data fields every selectable widget shares; put first in the widget's Fields list.
#define ORLO_SELECTABLE_FIELDS(Class)                                   \
    ::engine::Field{"interactable", &Class::interactable},              \
        ::engine::Field{"transition", &Class::transition},              \
        ::engine::Field{"colors", &Class::colors},                      \
        ::engine::Field{"targetGraphic", &Class::targetGraphic}

namespace engine::ui {

class Selectable : public PointerTarget {
public:
    /// Whether the widget reacts to the player. A non-interactable widget still covers what
    /// lies under it (a greyed button is not a hole).
    bool interactable = true;
    /// How the state shows on the target graphic.
    Transition transition = Transition::ColorTint;
    /// Tints per state.
    ColorBlock colors;
    /// The graphic tinted by state; the Graphic on the same object when left empty.
    Ref<Graphic> targetGraphic;

    /// Interactable, enabled, active, and not switched off by an enclosing CanvasGroup.
    bool IsInteractable() const override;
    /// Normal, pressed (held with the pointer over it) or disabled.
    SelectionState currentState() const;
    /// True while a pointer holds the widget down with the pointer over it.
    bool isPressed() const { return pressed_ && pressInside_; }
    /// The tint for the current state (white when `transition` is None).
    Color TintColor() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnFieldsLoaded() override;

protected:
    /// Starts a press by `pointerId` when interactable; true when it started.
    bool BeginPress(const PointerEvent& e);
    /// Tracks whether the pressing pointer is still over the widget.
    void TrackPress(const PointerEvent& e);
    /// Ends the press; true when it ends as a click (released over the widget, not cancelled,
    /// still interactable).
    bool EndPress(const PointerEvent& e);
    /// True while a pointer holds the widget, over it or not.
    bool held() const { return pressed_; }

private:
    void BindTargetGraphic();

    bool pressed_ = false;
    bool pressInside_ = false;
    int pressPointer_ = 0;
};

}  // namespace engine::ui
