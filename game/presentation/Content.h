#pragma once
// A strip of grid cells (a scrolling list's content): when made, its width becomes the grid's
// cell width times the number of children, its height stays.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
namespace ui {
class GridLayoutGroup;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace game {

class Content final : public engine::Component {
    ORLO_COMPONENT(Content)
public:
    engine::Ref<engine::ui::GridLayoutGroup> _gridLayoutGroup;
    engine::Ref<engine::ui::RectTransform> _rectTransform;
    engine::Ref<engine::Transform> _transform;

    void Awake() override;
};

}  // namespace game
