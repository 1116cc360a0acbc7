#include "engine/ui/KeyboardNavigation.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

ORLO_DEFINE_COMPONENT(KeyboardNavigation)

namespace {

Selectable* WidgetOf(GameObject& o) {
    if (auto* b = o.GetComponent<Button>()) return b;
    if (auto* t = o.GetComponent<Toggle>()) return t;
    return o.GetComponent<Slider>();
}

}  // namespace

void KeyboardNavigation::OnEnable() {
    // Each opening of the page starts without a focus, as a tap would leave it.
    focused_ = -1;
    PlaceMark();
}

bool KeyboardNavigation::Usable(int index) const {
    GameObject* o = items[size_t(index)].Get();
    if (!o || !o->activeInHierarchy()) return false;
    Selectable* widget = WidgetOf(*o);
    return widget && widget->IsInteractable();
}

void KeyboardNavigation::Update() {
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    if (Input::GetKeyDown(KeyCode::Tab)) MoveFocus(shift ? -1 : 1);
    if (Input::GetKeyDown(KeyCode::DownArrow)) MoveFocus(1);
    if (Input::GetKeyDown(KeyCode::UpArrow)) MoveFocus(-1);
    if (focused_ < 0) return;
    if (!Usable(focused_)) {  // the focused widget went away (a page change, a greyed button)
        focused_ = -1;
        PlaceMark();
        return;
    }
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) Activate();
    const int side = (Input::GetKeyDown(KeyCode::RightArrow) ? 1 : 0) - (Input::GetKeyDown(KeyCode::LeftArrow) ? 1 : 0);
    if (side == 0) return;
    if (auto* slider = items[size_t(focused_)]->GetComponent<Slider>()) {
        const float step = (slider->maxValue() - slider->minValue()) * sliderStep;
        slider->SetValue(slider->value() + float(side) * (slider->wholeNumbers() ? std::max(1.0f, std::round(step)) : step));
    }
}

void KeyboardNavigation::MoveFocus(int direction) {
    const int n = int(items.size());
    if (n == 0) return;
    // From no focus, the first step lands on the first (or, backwards, the last) usable item.
    int at = focused_ < 0 ? (direction > 0 ? -1 : n) : focused_;
    for (int tried = 0; tried < n; ++tried) {
        at = ((at + direction) % n + n) % n;
        if (Usable(at)) {
            focused_ = at;
            PlaceMark();
            return;
        }
    }
    focused_ = -1;
    PlaceMark();
}

void KeyboardNavigation::Activate() {
    GameObject& o = *items[size_t(focused_)];
    // Straight to the widget: the key itself is the recorded input, so no scripted tap is made.
    if (auto* button = o.GetComponent<Button>()) {
        button->Click();
    } else if (auto* toggle = o.GetComponent<Toggle>()) {
        toggle->SetIsOn(!toggle->isOn());
    }
}

void KeyboardNavigation::PlaceMark() {
    GameObject* mark = focusMark.Get();
    if (!mark) return;
    GameObject* target = focused_ >= 0 ? items[size_t(focused_)].Get() : nullptr;
    auto* markRect = mark->GetComponent<RectTransform>();
    auto* targetRect = target ? target->GetComponent<RectTransform>() : nullptr;
    if (!markRect || !targetRect) {
        mark->SetActive(false);
        return;
    }
    // The mark copies the widget's placement (both hang from the page), grown around its centre.
    const Vec2 grow(2.0f * markMargin);
    markRect->SetAnchors(targetRect->anchorMin(), targetRect->anchorMax());
    markRect->SetPivot(targetRect->pivot());
    markRect->SetSizeDelta(targetRect->sizeDelta() + grow);
    markRect->SetAnchoredPosition(targetRect->anchoredPosition() - (Vec2(0.5f) - targetRect->pivot()) * grow);
    mark->SetActive(true);
}

}  // namespace engine::ui
