#pragma once
// Base of the UI components that draw something in their object's rectangle (Image, Text).
// A graphic is also what pointer hit tests look for: a pointer lands on the topmost graphic
// with `raycastTarget` under it, and the event goes to the nearest PointerTarget (Button,
// Slider, ... or a game control) on that object or above it. A fully transparent graphic
// still takes hits: an invisible Image is how a touch area is made.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {

class RectTransform;
class Selectable;

class Graphic : public Component {
public:
    /// Colour (RGBA, 0..1 each) the graphic is drawn with, before button tint and group alpha.
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Whether pointer hit tests can land on it.
    bool raycastTarget = true;

    /// The rectangle on the same object, or null (a graphic without one is not drawn).
    RectTransform* rectTransform() const;
    /// The colour as drawn, before group alpha: `color` times the tint of the button, slider
    /// or toggle that uses this graphic as its target.
    Color tintedColor() const;
    /// True while the selectable that tints this graphic is held down.
    bool tintSourcePressed() const;

private:
    friend class Selectable;
    friend class LayoutPass;
    Ref<Selectable> tintSource_;
    bool warnedNoRect_ = false;
};

}  // namespace engine::ui
