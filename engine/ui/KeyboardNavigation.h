#pragma once
// Works a page of widgets from the keyboard: Tab or the down arrow moves the focus to the next
// widget of `items` (Shift+Tab or the up arrow to the previous one), Return presses the focused
// button or flips the focused toggle, and the left and right arrows move the focused slider by
// a step. `focusMark` (a sibling of the items, usually an outline image) is laid over the
// focused widget; the focus stays hidden until a navigation key is used, so touch and mouse
// players never see it. Items that are inactive or not interactable are skipped. Put it on
// the page's root: it reads keys only while the page is shown.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace engine::ui {

class KeyboardNavigation final : public Component {
    ORLO_COMPONENT(KeyboardNavigation)
public:
    /// The widgets in focus order (objects with a Button, Toggle or Slider).
    std::vector<Ref<GameObject>> items;
    /// Laid over the focused widget, a little larger; hidden while nothing has the focus.
    Ref<GameObject> focusMark;
    /// Share of a slider's range one arrow press moves it. [Limit: 0.001-1]
    float sliderStep = 0.05f;
    /// Design pixels the mark stands out around the widget on each side. [Limit: >= 0]
    float markMargin = 6.0f;

    static constexpr auto Fields = FieldList{
        Field{"items", &KeyboardNavigation::items},
        Field{"focusMark", &KeyboardNavigation::focusMark},
        Field{"sliderStep", &KeyboardNavigation::sliderStep, Min{0.001f}, Max{1.0f}},
        Field{"markMargin", &KeyboardNavigation::markMargin, Min{0.0f}},
    };

    /// The focused item's index in `items`, or -1 while nothing has the focus.
    int focused() const { return focused_; }

    void OnEnable() override;
    void Update() override;

private:
    void MoveFocus(int direction);
    void Activate();
    void PlaceMark();
    bool Usable(int index) const;

    int focused_ = -1;
};

}  // namespace engine::ui
