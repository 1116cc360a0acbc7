#pragma once
// Base of every component that takes pointer input from the UI: buttons, sliders, toggles
// and the game's own touch controls (look area, move stick). A pointer that goes down on a
// graphic is given to the nearest enabled PointerTarget on that graphic's object or above it;
// that target then receives the pointer's moves and its release, wherever they happen, until
// the pointer goes up (a finger that slides off a stick keeps steering it).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

/// One pointer event as a target sees it. Positions are screen pixels, y up, origin at the
/// lower-left corner of the screen.
struct PointerEvent {
    int pointerId = 0;        ///< Which finger or mouse button.
    Vec2 position{0.0f};      ///< Where the pointer is now.
    Vec2 pressPosition{0.0f}; ///< Where it went down.
    Vec2 delta{0.0f};         ///< Move since the previous event of this pointer.
    /// True when the topmost target under the pointer now is the receiving target.
    bool over = false;
    /// True on a release that did not come from the pointer (focus lost, scene change, or a
    /// second down of the same pointer id): no click should follow.
    bool cancelled = false;
};

class PointerTarget : public Component {
public:
    /// The pointer went down on this target.
    virtual void OnPointerDown(const PointerEvent& e) {}
    /// The pointer moved while held after going down on this target.
    virtual void OnPointerDrag(const PointerEvent& e) {}
    /// The pointer that went down on this target went up (or was cancelled).
    virtual void OnPointerUp(const PointerEvent& e) {}
    /// Whether a tap would act now; scripted presses report "not interactable" otherwise.
    virtual bool IsInteractable() const { return isActiveAndEnabled(); }
};

}  // namespace engine::ui
