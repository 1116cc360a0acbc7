/*
 * Sizes the strip once, in Awake, from the children present at that moment, and leaves it alone
 * unless the object has both a grid and a rectangle.
 */
#include "game/presentation/Content.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace game {

ORLO_DEFINE_COMPONENT(Content)

void Content::Awake() {
    _gridLayoutGroup = gameObject().GetComponent<engine::ui::GridLayoutGroup>();
    _rectTransform = gameObject().GetComponent<engine::ui::RectTransform>();
    _transform = &transform();
    engine::ui::GridLayoutGroup* grid = _gridLayoutGroup.Get();
    engine::ui::RectTransform* rect = _rectTransform.Get();
    if (!grid || !rect) return;
    // Five children with cells 100 wide give 500.
    const float width = grid->cellSize().x * float(transform().children().size());
    rect->SetSize({width, rect->rect().height});
}

}  // namespace game
