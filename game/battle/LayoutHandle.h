#pragma once
// One control as the touch layout editor shows it: dragging the handle moves the control,
// dragging its corner grip resizes it. The handle only reports the finger to the editor
// (LayoutEditor), which keeps the rules. Made by the editor, not by content.

#include "engine/core/Object.h"
#include "engine/ui/PointerTarget.h"
#include "game/state/TouchLayout.h"

namespace game {

class LayoutEditor;

class LayoutHandle final : public engine::ui::PointerTarget {
    ORLO_COMPONENT(LayoutHandle)
public:
    HudControl control = HudControl::Fire;  ///< The control this handle stands for.
    bool grip = false;                      ///< The corner grip (resizes) rather than the body (moves).
    engine::Ref<LayoutEditor> editor;

    void OnPointerDown(const engine::ui::PointerEvent& e) override;
    void OnPointerDrag(const engine::ui::PointerEvent& e) override;
    void OnPointerUp(const engine::ui::PointerEvent& e) override;
};

}  // namespace game
