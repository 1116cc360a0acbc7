/*
 * Reads the canvas rectangle and the sprite's size once, at start, and gives the object's own
 * rectangle the covering size worked out from their two shapes; if a part or the sprite's size is
 * missing, it warns and leaves the rectangle alone.
 */
#include "game/presentation/BGResize.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"

namespace game {

ORLO_DEFINE_COMPONENT(BGResize)

engine::Vec2 BGResize::CoverSize(engine::Vec2 area, engine::Vec2 image) {
    // Keeps zero and negative sides out of the divisions below.
    if (area.x <= 0.0f || area.y <= 0.0f || image.x <= 0.0f || image.y <= 0.0f) return area;
    const float q = image.x / image.y;
    const float c = area.x / area.y;
    if (q == c) return area;
    // The wider shape fills the height and overflows sideways: 1000 x 500 over 960 x 640 has q = 2
    // against c = 1.5 and gives 1280 x 640.
    if (q > c) return {q * area.y, area.y};
    return {area.x, area.x / q};
}

void BGResize::Start() {
    auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
    auto* image = gameObject().GetComponent<engine::ui::Image>();
    const engine::ui::RectTransform* area = canvas.Get();
    if (!rect || !image || !area) {
        engine::log::Warn("'{}': the background cover needs a canvas, a rectangle and an image", gameObject().name());
        return;
    }
    const engine::ui::Rect r = area->rect();
    canvasW = r.width;
    canvasH = r.height;
    const auto sprite = engine::ui::Sprites::Size(image->sprite);
    if (!sprite) {
        engine::log::Warn("'{}': the sprite '{}' has no size; the background keeps its own", gameObject().name(), image->sprite);
        return;
    }
    imgW = sprite->x;
    imgH = sprite->y;
    rect->SetSize(CoverSize({canvasW, canvasH}, {imgW, imgH}));
}

}  // namespace game
