/*
 * Combines the widget's flag, its enclosing groups and one pointer's press into a single state,
 * and picks the tint from it. The tint is pulled, not pushed: binding leaves a pointer to this
 * widget in the graphic, and TintColor works the state out afresh on each call. Derived widgets
 * call BeginPress, TrackPress and EndPress in that order and may act on the click that EndPress
 * reports.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Walks from this object up to the root. A disabled group is skipped whole, its
    // ignoreParentGroups included, while an enabled group is checked itself before that flag ends
    // the walk.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

SelectionState Selectable::currentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPressed()) return SelectionState::Pressed;
    return SelectionState::Normal;
}

Color Selectable::TintColor() const {
    if (transition == Transition::None) return Color(1.0f);
    switch (currentState()) {
        case SelectionState::Pressed: return colors.pressedColor;
        case SelectionState::Disabled: return colors.disabledColor;
        case SelectionState::Normal: break;
    }
    return colors.normalColor;
}

void Selectable::OnEnable() { BindTargetGraphic(); }

void Selectable::OnFieldsLoaded() {
    if (isActiveAndEnabled()) BindTargetGraphic();
}

void Selectable::OnDisable() {
    // A press does not outlive disabling: the later release finds no press, so EndPress reports no
    // click.
    pressed_ = false;
    pressInside_ = false;
}

void Selectable::BindTargetGraphic() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    if (Graphic* g = targetGraphic.Get()) g->tintSource_ = this;
}

bool Selectable::BeginPress(const PointerEvent& e) {
    if (!IsInteractable()) return false;
    BindTargetGraphic();
    pressed_ = true;
    pressInside_ = true;
    pressPointer_ = e.pointerId;
    return true;
}

void Selectable::TrackPress(const PointerEvent& e) {
    if (pressed_ && e.pointerId == pressPointer_) pressInside_ = e.over;
}

bool Selectable::EndPress(const PointerEvent& e) {
    if (!pressed_ || e.pointerId != pressPointer_) return false;
    // Asked again because the widget may have been switched off while it was held.
    const bool click = e.over && !e.cancelled && IsInteractable();
    pressed_ = false;
    pressInside_ = false;
    return click;
}

}  // namespace engine::ui
