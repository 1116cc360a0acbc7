/*
 * Clamps the fill share, sizes an image's rectangle to its sprite, and works out the part that a
 * straight fill shows.
 */
#include "engine/ui/Image.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"

namespace engine::ui {

ORLO_DEFINE_COMPONENT(Image)

void Image::SetFillAmount(float amount) { fillAmount_ = glm::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    const std::optional<Vec2> size = sprite.empty() ? std::nullopt : Sprites::Size(sprite);
    if (!rt || !size) {
        log::Warn("image '{}': sprite '{}' has no known size; SetNativeSize keeps the size", name(), sprite);
        return;
    }
    // With both anchors at one point the size delta is the whole size, with nothing added from the
    // parent.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(*size);
}

Rect Image::FilledRect(const Rect& full) const {
    if (type != ImageType::Filled) return full;
    Rect r = full;
    if (fillMethod == FillMethod::Horizontal) {
        r.width = full.width * fillAmount_;
        // A fill from the right keeps the right edge in place: x -50, width 100 and amount 0.25
        // give x 25 and width 25.
        if (fillOrigin == 1) r.x = full.x + full.width - r.width;
    } else if (fillMethod == FillMethod::Vertical) {
        r.height = full.height * fillAmount_;
        if (fillOrigin == 1) r.y = full.y + full.height - r.height;
    }
    return r;
}

}  // namespace engine::ui
