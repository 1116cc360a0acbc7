/*
 * Finds a graphic's rectangle and derives its drawn colour and pressed state from the Selectable
 * in tintSource_, for LayoutPass::Finish to copy into draw items.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Color Graphic::tintedColor() const {
    const Selectable* s = tintSource_.Get();
    // The selectable must still name this graphic as its target; otherwise the plain colour is
    // used.
    if (s && s->isActiveAndEnabled() && s->targetGraphic.Get() == this) return color * s->TintColor();
    return color;
}

bool Graphic::tintSourcePressed() const {
    const Selectable* s = tintSource_.Get();
    return s && s->isActiveAndEnabled() && s->targetGraphic.Get() == this && s->isPressed();
}

}  // namespace engine::ui
